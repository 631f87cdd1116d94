// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileOps.h"

#include "FsName.h"
#include "IoBlock.h"
#include "IoError.h"
#include "PendingFile.h"
#include "UniqueFd.h"

#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool ReadAll(int fd, QByteArray& into)
{
    qsizetype used = into.size();
    for (;;) {
        into.resize(used + IoBlockSize);
        const ssize_t n = ::read(fd, into.data() + used, IoBlockSize);
        if (n > 0) {
            used += n;
        } else if (n == 0 || errno != EINTR) {
            const int err = errno;
            into.truncate(used);
            errno = err;
            return n == 0;
        }
    }
}

qint64 ReadAt(int fd, quint64 offset, char* into, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, into + done, length - done, off_t(offset + done));
        if (n > 0)
            done += size_t(n);
        else if (n == 0)
            break;
        else if (errno != EINTR)
            return -1;
    }
    return qint64(done);
}

bool RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    return RenameNoReplaceAt(AT_FDCWD, from, AT_FDCWD, to);
}

bool RenameNoReplaceAt(int fromDirectory, const QByteArray& from, int toDirectory, const QByteArray& to)
{
    if (::renameat2(fromDirectory, from.constData(), toDirectory, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // The file system cannot refuse to replace in one step: a new link refuses instead.
    if (::linkat(fromDirectory, from.constData(), toDirectory, to.constData(), 0) == 0) {
        if (::unlinkat(fromDirectory, from.constData(), 0) == 0)
            return true;
        const int err = errno;
        ::unlinkat(toDirectory, to.constData(), 0);
        errno = err;
        return false;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return false;
    // Nor hard links (FAT): look, then rename; only a race with another program remains.
    struct stat st;
    if (::fstatat(toDirectory, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(fromDirectory, from.constData(), toDirectory, to.constData()) == 0;
}

namespace {

bool CopyContents(int in, PendingFile& out)
{
    // copy_file_range lets the kernel (or the file system, by sharing extents) move the
    // bytes; where it cannot, or reports nothing at the start, plain reads take over.
    bool started = false;
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out.fd(), nullptr, size_t(1) << 30, 0);
        if (n > 0) {
            started = true;
            continue;
        }
        if (n == 0 && started)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && started)
            return false;
        if (n < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP
            && errno != EBADF && errno != EPERM)
            return false;
        break;
    }

    const std::unique_ptr<char[]> block(new char[IoBlockSize]);
    for (;;) {
        const ssize_t n = ::read(in, block.get(), IoBlockSize);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out.writeAll(block.get(), n);
    }
}

} // namespace

bool CopyFileKeepingTime(const QString& source, const QString& destination, bool replace)
{
    if (destination.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    return CopyFileKeepingTime(source, AT_FDCWD, FsEncode(destination), destination, replace);
}

bool CopyFileKeepingTime(const QString& source, int directoryFd, const QByteArray& name, const QString& destination,
                         bool replace)
{
    Failure failure;
    if (CopyFileKeepingTime(source, directoryFd, name, destination, replace, failure))
        return true;
    errno = failure.error;
    return false;
}

bool CopyFileKeepingTime(const QString& source, int directoryFd, const QByteArray& name, const QString& destination,
                         bool replace, Failure& failure)
{
    auto fail = [&](int errnum) {
        failure = Failure{destination, errnum, {}};
        return false;
    };
    if (name.isEmpty())
        return fail(ENOENT);
    // Non-blocking, so that a named pipe in the list cannot hold the run.
    const UniqueFd in(::open(FsEncode(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!in.isOpen())
        return fail(errno);
    return CopyFileKeepingTime(in.get(), directoryFd, name, destination, replace, failure);
}

bool CopyFileKeepingTime(int sourceFd, int directoryFd, const QByteArray& name, const QString& destination,
                         bool replace, Failure& failure)
{
    auto fail = [&](int errnum) {
        failure = Failure{destination, errnum, {}};
        return false;
    };
    if (name.isEmpty())
        return fail(ENOENT);
    struct stat st;
    if (::fstat(sourceFd, &st) != 0)
        return fail(errno);
    // From the start, whatever an earlier attempt read of it.
    if (S_ISREG(st.st_mode) && ::lseek(sourceFd, 0, SEEK_SET) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    try {
        PendingFile copy(directoryFd, name, destination, 0600);
        if (!CopyContents(sourceFd, copy))
            return fail(errno);
        // Set-user and set-group bits stay behind: the copy has another owner. A file
        // system without modes (FAT) has nothing to keep them in.
        if (::fchmod(copy.fd(), st.st_mode & 0777) != 0 && errno != ENOSYS && errno != EPERM)
            return fail(errno);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::futimens(copy.fd(), times) != 0)
            return fail(errno);
        // Once the rename has replaced an old destination, a power cut before the new
        // contents reach the disk can leave an empty file under its name on some file
        // systems: those copies go to the disk first. A copy under a new name risks
        // nothing (the source stays), so it is not made to wait.
        struct stat old;
        if (replace && ::fstatat(directoryFd, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0)
            copy.syncToDisk();
        if (!copy.commit(replace))
            return fail(errno);
        return true;
    } catch (const IoError& error) {
        // The pending file's own words, not a guess from errno after its clean-up.
        failure = error.failure();
        return false;
    }
}

int ForEachName(const QByteArray& directory, const std::function<bool(int directoryFd, const char* name)>& visit)
{
    UniqueFd fd(::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    const UniqueDir dir(fd.isOpen() ? ::fdopendir(fd.get()) : nullptr);
    if (!dir)
        return errno;
    const int dirFd = fd.release();
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry)
            return errno;
        if (!visit(dirFd, entry->d_name))
            return 0;
    }
}

bool ListedInodesHold(int directoryFd, dev_t device, const char* name, quint64 listedInode)
{
    struct stat st;
    return ::fstatat(directoryFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
           && quint64(st.st_ino) == listedInode && st.st_dev == device;
}

std::optional<dev_t> ListInsteadOfLooks(const QByteArray& directory, size_t looks,
                                        const std::function<bool(const dirent& entry)>& keep)
{
    UniqueFd fd(::open(directory.isEmpty() ? "." : directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    struct stat self;
    if (!fd.isOpen() || ::fstat(fd.get(), &self) != 0 || qint64(self.st_size) > qint64(looks) * BytesListedPerLook)
        return std::nullopt;
    const UniqueDir dir(::fdopendir(fd.get()));
    if (!dir)
        return std::nullopt;
    const int dirFd = fd.release();
    std::optional<std::pair<QByteArray, quint64>> probe;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (keep(*entry) && !probe && entry->d_type == DT_REG)
            probe.emplace(QByteArray(entry->d_name), quint64(entry->d_ino));
    }
    if (!probe || !ListedInodesHold(dirFd, self.st_dev, probe->first.constData(), probe->second))
        return std::nullopt;
    return self.st_dev;
}
