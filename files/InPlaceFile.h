// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UniqueFd.h"

#include <QByteArray>
#include <QString>

// An existing regular file rewritten where it stands, for where no replacement can take
// its place: it has a second hard link, its directory takes no new file, or it has an
// owner or extended attributes that a new file cannot be given. The file keeps its
// inode and all that hangs on it. Every write is checked; the old contents are kept in
// memory and put back when a write, the truncation or the flush to disk fails. A power
// cut in the middle can still leave the file half rewritten: only a replacement is
// atomic.
class InPlaceFile
{
public:
    // Opens the file and reads its contents; throws IoError naming path (also for
    // anything that is not a regular file).
    explicit InPlaceFile(const QString& path);
    // Writes after what was written before; throws IoError once the old contents are
    // back.
    void writeAll(const char* data, qint64 size);
    // Cuts the file to what was written and flushes it to the disk; throws IoError once
    // the old contents are back.
    void commit();

private:
    [[noreturn]] void restoreAndThrow(int err);
    bool writeAt(qint64 offset, const char* data, qint64 size);

    QString m_path;
    UniqueFd m_fd;
    QByteArray m_old;
    qint64 m_written = 0;
};
