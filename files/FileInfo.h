// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UniqueFd.h"

#include <QString>

// What one look at the path found (links followed), so that the values of one name
// share a single stat.
struct FileLook
{
    bool found = false;
    bool directory = false;
    bool regular = false;
    qint64 size = -1;
    qint64 modifiedSeconds = 0; // since 1970 UTC, the fraction cut off
};
FileLook LookAt(const QString& path);
// The same from a stat already taken.
FileLook LookOf(const struct stat& st);

// A regular file open for reading, closed when the object goes. Opening never blocks:
// the path is checked before it is opened and the descriptor after, so a named pipe,
// socket or device is refused without waiting for a writer or touching hardware.
class RegularFile
{
public:
    // Throws IoError: "PATH: <system message>", or "PATH: Not a regular file".
    static RegularFile Open(const QString& path);
    // Gives a closed object on any failure.
    static RegularFile TryOpen(const QString& path) noexcept;
    // TryOpen for a path that look has just found to be a regular file: the look before
    // the open is not repeated, the check of what was opened is.
    static RegularFile TryOpen(const QString& path, const FileLook& look) noexcept;

    bool isOpen() const { return m_fd.isOpen(); }
    int fd() const { return m_fd.get(); }
    qint64 size() const { return m_size; }
    // Hands the descriptor over to the caller, who closes it.
    int release() { return m_fd.release(); }

private:
    enum class Failure { None, System, NotRegular };
    static RegularFile OpenChecked(const QByteArray& encodedPath, bool lookFirst, Failure& failure, int& errnum);
    static RegularFile TryOpenChecked(const QString& path, bool lookFirst) noexcept;

    UniqueFd m_fd;
    qint64 m_size = 0;
};
