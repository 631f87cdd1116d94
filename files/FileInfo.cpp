// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileInfo.h"

#include "FsName.h"
#include "IoError.h"
#include "LocalText.h"

#include <QCoreApplication>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Looks at paths and opens regular files for reading without waiting on pipes. LookAt and LookOf
// turn one stat into a FileLook; the open functions all end in OpenChecked, which reports through
// a failure kind and an error number. Open turns these into an IoError, while the TryOpen pair
// drops them and gives a closed object.
const LocalText NotRegularCapital{"Files", QT_TRANSLATE_NOOP("Files", "Not a regular file")};

bool StatPath(const QString& path, struct stat& st)
{
    if (path.isEmpty())
        return false;
    return ::stat(FsEncode(path).constData(), &st) == 0;
}

} // namespace

FileLook LookAt(const QString& path)
{
    struct stat st;
    // The default look has found false and size -1, so a missing path differs from an empty file
    // with size 0.
    if (!StatPath(path, st))
        return {};
    return LookOf(st);
}

FileLook LookOf(const struct stat& st)
{
    FileLook look;
    look.found = true;
    look.directory = S_ISDIR(st.st_mode);
    look.regular = S_ISREG(st.st_mode);
    look.size = qint64(st.st_size);
    look.modifiedSeconds = qint64(st.st_mtim.tv_sec);
    return look;
}

// With lookFirst false the caller answers for the look; the fstat after the open still runs.
// errnum counts only when failure is System.
RegularFile RegularFile::OpenChecked(const QByteArray& encodedPath, bool lookFirst, Failure& failure, int& errnum)
{
    failure = Failure::None;
    errnum = 0;
    RegularFile file;
    struct stat st;
    if (encodedPath.isEmpty()) {
        failure = Failure::System;
        errnum = ENOENT;
        return file;
    }
    // Look before opening: opening a device may have effects of its own.
    if (lookFirst) {
        if (::stat(encodedPath.constData(), &st) != 0) {
            failure = Failure::System;
            errnum = errno;
            return file;
        }
        if (S_ISDIR(st.st_mode)) {
            failure = Failure::System;
            errnum = EISDIR;
            return file;
        }
        if (!S_ISREG(st.st_mode)) {
            failure = Failure::NotRegular;
            return file;
        }
    }
    // O_NONBLOCK: the path may have become a pipe since the look.
    int opened;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started later; O_NOCTTY keeps a terminal
        // from becoming the controlling one.
        opened = ::open(encodedPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
        failure = Failure::System;
        errnum = errno;
        return file;
    }
    UniqueFd fd(opened);
    if (::fstat(fd.get(), &st) != 0) {
        failure = Failure::System;
        // Copied before the return, as closing fd on the way out may change errno.
        errnum = errno;
        return file;
    }
    if (!S_ISREG(st.st_mode)) {
        failure = S_ISDIR(st.st_mode) ? Failure::System : Failure::NotRegular;
        // Set for both kinds, but Open reads it only for a directory, the System case here.
        errnum = EISDIR;
        return file;
    }
    file.m_fd = std::move(fd);
    file.m_size = qint64(st.st_size);
    return file;
}

RegularFile RegularFile::Open(const QString& path)
{
    Failure failure;
    int errnum;
    RegularFile file = OpenChecked(FsEncode(path), true, failure, errnum);
    if (failure == Failure::System)
        ThrowSystemError(path, errnum);
    if (failure == Failure::NotRegular)
        throw IoError(ProblemText(path, NotRegularCapital()));
    return file;
}

RegularFile RegularFile::TryOpenChecked(const QString& path, bool lookFirst) noexcept
{
    Failure failure;
    int errnum;
    try {
        // Encoding the path may run out of memory, and an exception leaving a noexcept function
        // would end the program.
        return OpenChecked(FsEncode(path), lookFirst, failure, errnum);
    } catch (...) {
        return {};
    }
}

RegularFile RegularFile::TryOpen(const QString& path) noexcept
{
    return TryOpenChecked(path, true);
}

RegularFile RegularFile::TryOpen(const QString& path, const FileLook& look) noexcept
{
    return look.regular ? TryOpenChecked(path, false) : RegularFile();
}
