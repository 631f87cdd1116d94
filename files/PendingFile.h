// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UniqueFd.h"

#include <QString>

#include <sys/types.h>

// A file written in the directory of its target that appears under the target's name
// only when complete, so a failed copy or save never leaves a partial file behind and
// never harms an existing target. Where the file system allows it, and /proc is there
// to name it later, the file has no name until it is committed, so even a crash leaves
// nothing behind; elsewhere it has a hidden name beside the target until then.
class PendingFile
{
public:
    // Throws IoError naming the target when the directory cannot take a new file.
    explicit PendingFile(const QString& targetPath, mode_t mode = 0666);
    // The same for the target name in the directory open at directoryFd, which must stay
    // open while the file lives; targetPath is what errors name.
    PendingFile(int directoryFd, const QByteArray& name, const QString& targetPath, mode_t mode = 0666);
    ~PendingFile();

    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    int fd() const { return m_fd.get(); }

    // Writes everything or throws IoError; a short write (a full disk) is an error.
    void writeAll(const char* data, qint64 size);
    // Flushes the contents to the disk; throws IoError.
    void syncToDisk();

    // Gives the file the target's name. Without replace an existing target is kept and
    // the commit fails with EEXIST; with replace an existing target is swapped out in
    // one rename. Returns false with errno set on failure; the file is then discarded.
    bool commit(bool replace);

private:
    void create(const QByteArray& directory, mode_t mode);
    void discard();
    // Discards the file and gives committed, keeping errno.
    bool finish(bool committed);

    QString m_target;
    int m_directory; // what m_targetBytes and m_tempName are relative to
    QByteArray m_targetBytes;
    QByteArray m_tempName; // empty while the file has no name
    UniqueFd m_fd;
};
