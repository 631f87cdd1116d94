// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FsName.h"

#include <QProcess>
#include <QString>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// Scratch space of its own file system where the test runs as root: a tmpfs that is
// seen by this process and its children only, and unmounted whole (removing a big tree
// one by one takes a minute on a disk mounted with discard). Elsewhere the directory
// stays on the file system it is on and is removed at the end.
class ScratchTree
{
public:
    explicit ScratchTree(const QString& dir)
        : m_dir(dir)
    {
        static const bool privateMounts = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        m_mounted = privateMounts && ::mount("tmpfs", FsEncode(dir).constData(), "tmpfs", 0, "mode=0755") == 0;
    }
    ~ScratchTree()
    {
        if (m_mounted)
            ::umount2(FsEncode(m_dir).constData(), MNT_DETACH);
        else
            QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QStringLiteral("--"), m_dir}); // goes to any depth
    }

    bool mounted() const { return m_mounted; }

private:
    QString m_dir;
    bool m_mounted = false;
};
