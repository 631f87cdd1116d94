// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Failure.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

struct dirent;

// The file operations of a run. Each gives false with errno set when it fails; the run
// logs the failure and goes on.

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
// The same; when it fails, failure says what went wrong, as the step that failed saw
// it (errno is not kept).
bool CopyFileKeepingTime(const QString& source, int directoryFd, const QByteArray& name, const QString& destination,
                         bool replace, Failure& failure);
// The same from the file open at sourceFd (read from where it stands), so that the file
// copied is the one that was looked at, whatever its path names meanwhile.
bool CopyFileKeepingTime(int sourceFd, int directoryFd, const QByteArray& name, const QString& destination,
                         bool replace, Failure& failure);

// Calls visit with the descriptor of the directory at path and each name that it lists
// ("." and ".." too), until visit returns false. 0, or the errno of the open or of the
// read that failed. A named pipe in the directory's place cannot hold the caller.
int ForEachName(const QByteArray& directory, const std::function<bool(int directoryFd, const char* name)>& visit);

// About what one look at a name costs, in bytes of a directory listed: where fewer
// names are asked about than the directory's size over this, a look at each is cheaper
// than one listing.
inline constexpr qint64 BytesListedPerLook = 512;

// Whether the inode numbers that the directory open at directoryFd (on device) lists
// are those a look gives: some file systems list others (FUSE without numbers of its
// own, overlays over several file systems). Told by one look at name, a regular file
// the listing gave listedInode.
bool ListedInodesHold(int directoryFd, dev_t device, const char* name, quint64 listedInode);

// Lists the directory at path once instead of looking at `looks` names in it, where
// that costs less, handing keep each entry it lists; keep says whether it takes the
// entry. The directory's device when it was listed and its inode numbers are those a
// look gives (one look at the first regular file taken agrees), else none: the caller
// then looks at each name instead.
std::optional<dev_t> ListInsteadOfLooks(const QByteArray& directory, size_t looks,
                                        const std::function<bool(const dirent& entry)>& keep);
