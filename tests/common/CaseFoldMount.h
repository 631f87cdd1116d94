// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file system that ignores case (casefold_fs.py, a pass-through FUSE file system)
// mounted for one test in a temporary directory, and unmounted when the object goes,
// also when a check of the test failed. Where FUSE cannot be had, whyNot() says why,
// for the test's QSKIP.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class CaseFoldMount
{
public:
    // options: those of casefold_fs.py ("--fat", "--case-rename-ignored").
    explicit CaseFoldMount(const QStringList& options = {})
    {
        const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fuse < 0) {
            m_whyNot = QStringLiteral("no usable /dev/fuse here: a file system that ignores case cannot be mounted");
            return;
        }
        ::close(fuse);
        if (!m_dir.isValid() || !QDir().mkpath(backing()) || !QDir().mkpath(path())) {
            m_whyNot = QStringLiteral("cannot make the directories of the mount");
            return;
        }
        m_fs.setProcessChannelMode(QProcess::MergedChannels);
        // Debian's interpreter, whatever else PATH offers: the module is its package.
        m_fs.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(TESSELLON_CASEFOLD_FS)} + options + QStringList{backing(), path()});
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && m_fs.state() != QProcess::NotRunning && !isMountPoint())
            QThread::msleep(20);
        if (!isMountPoint()) {
            m_fs.kill();
            m_fs.waitForFinished(5000);
            m_whyNot = QStringLiteral("the case-insensitive FUSE file system could not be mounted: ")
                       + QString::fromLocal8Bit(m_fs.readAll()).trimmed();
        }
    }

    ~CaseFoldMount()
    {
        if (m_fs.state() == QProcess::NotRunning)
            return;
        // A file still open in the test keeps the mount busy: then it goes lazily.
        if (QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), path()}) != 0)
            QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), path()});
        if (!m_fs.waitForFinished(10000)) {
            m_fs.kill();
            m_fs.waitForFinished(5000);
        }
    }

    CaseFoldMount(const CaseFoldMount&) = delete;
    CaseFoldMount& operator=(const CaseFoldMount&) = delete;

    bool isMounted() const { return m_whyNot.isEmpty(); }
    QString whyNot() const { return m_whyNot; }

    // The mounted directory; what is made in it lands in backing().
    QString path() const { return m_dir.path() + QStringLiteral("/mount"); }
    QString backing() const { return m_dir.path() + QStringLiteral("/backing"); }

private:
    bool isMountPoint() const
    {
        struct stat inside;
        struct stat outside;
        return ::stat(QFile::encodeName(path()).constData(), &inside) == 0
               && ::stat(QFile::encodeName(m_dir.path()).constData(), &outside) == 0
               && inside.st_dev != outside.st_dev;
    }

    QTemporaryDir m_dir;
    QProcess m_fs;
    QString m_whyNot;
};
