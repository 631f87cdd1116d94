// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The file operations of a run. Each gives false with errno set when it fails; the run
// logs the failure and goes on.

// Moves source to destination, also into another existing directory. Without replace an
// existing destination is never replaced; with replace an existing destination that is
// not a directory is swapped out in one rename, so it is never lost when the rename
// fails. A file renamed to its own path stays and counts as renamed; a directory at
// source is never moved (EISDIR).
bool RenameFile(const QString& source, const QString& destination, bool replace);

// Writes all of data, going on after interrupted and short writes; false with errno
// set on failure (ENOSPC when the file system takes nothing more).
bool WriteAll(int fd, const char* data, qsizetype size);

// Appends what is left of the file to into, going on after interrupted reads; false with
// errno set on failure.
bool ReadAll(int fd, QByteArray& into);

// Reads up to length bytes at offset, fewer only at the end of the file; the count read,
// or -1 with errno set.
qint64 ReadAt(int fd, quint64 offset, char* into, size_t length);

// The byte paths' rename that never replaces: renameat2 with RENAME_NOREPLACE, or
// link and unlink, or a look before the rename on file systems that have neither.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to);
// The same between names relative to directory descriptors (AT_FDCWD for paths).
bool RenameNoReplaceAt(int fromDirectory, const QByteArray& from, int toDirectory, const QByteArray& to);

// Copies the regular file source to destination with its modification and access times
// (to the nanosecond) and its permission bits. The copy is written beside the
// destination and appears under its name only when complete: a failed copy leaves no
// partial file and an existing destination untouched. Without replace an existing
// destination is kept and the copy fails. No directory is ever created.
bool CopyFileKeepingTime(const QString& source, const QString& destination, bool replace);
// The same into the directory open at directoryFd under name, whatever its path has
// become meanwhile (a directory swapped for a link receives nothing); destination is
// the path that errors name.
bool CopyFileKeepingTime(const QString& source, int directoryFd, const QByteArray& name, const QString& destination,
                         bool replace);

// Whether the two paths name one file: the same device and inode, links followed; two
// paths where nothing exists are the same when they are equal.
bool IsSameFile(const QString& first, const QString& second);
