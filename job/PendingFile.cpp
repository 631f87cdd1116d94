// SPDX-License-Identifier: GPL-3.0-or-later
#include "PendingFile.h"

#include "FsName.h"
#include "IoError.h"
#include "PathText.h"
#include "TemporaryNames.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray DirectoryOf(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return target.left(slash);
}

// A hidden name beside the target; hidden names are never listed by a run.
QByteArray TempNameBeside(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray() : target.left(slash + 1);
    return dir + TemporaryName(ThisProcess());
}

QByteArray ProcPathOf(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// An unnamed file gets its name through /proc; a container or sandbox may have none.
bool CanBeNamed(int fd)
{
    const int probe = ::open(ProcPathOf(fd).constData(), O_PATH | O_CLOEXEC);
    if (probe < 0)
        return false;
    ::close(probe);
    return true;
}

} // namespace

PendingFile::PendingFile(const QString& targetPath, mode_t mode)
    : m_target(targetPath)
    , m_targetBytes(FsEncode(targetPath))
{
    const QByteArray dir = DirectoryOf(m_targetBytes);
    m_fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (m_fd >= 0) {
        if (CanBeNamed(m_fd))
            return;
        ::close(m_fd);
        m_fd = -1;
    } else {
        const int tmpfileError = errno;
        // File systems without unnamed files say so with one of these; anything else
        // (no such directory, no access) is the real answer.
        if (tmpfileError != EOPNOTSUPP && tmpfileError != EISDIR && tmpfileError != EINVAL)
            ThrowSystemError(m_target, tmpfileError);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_tempName = TempNameBeside(m_targetBytes);
        m_fd = ::open(m_tempName.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode);
        if (m_fd >= 0)
            return;
        if (errno != EEXIST)
            break;
    }
    const int err = errno;
    m_tempName.clear();
    ThrowSystemError(m_target, err);
}

PendingFile::~PendingFile()
{
    discard();
}

void PendingFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.isEmpty()) {
        ::unlink(m_tempName.constData());
        m_tempName.clear();
    }
}

void PendingFile::writeAll(const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowSystemError(m_target, errno);
        }
        if (n == 0)
            ThrowSystemError(m_target, ENOSPC);
        data += n;
        size -= n;
    }
}

void PendingFile::syncToDisk()
{
    if (::fsync(m_fd) != 0)
        ThrowSystemError(m_target, errno);
}

bool PendingFile::commit(bool replace)
{
    int err = 0;
    if (m_tempName.isEmpty()) {
        const QByteArray procPath = ProcPathOf(m_fd);
        if (!replace) {
            if (::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, m_targetBytes.constData(),
                         AT_SYMLINK_FOLLOW) == 0) {
                discard();
                return true;
            }
            err = errno;
            discard();
            errno = err;
            return false;
        }
        // Replacing needs a name first; rename(2) then swaps it in atomically.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = TempNameBeside(m_targetBytes);
            if (::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
                m_tempName = name;
                break;
            }
            if (errno != EEXIST) {
                err = errno;
                discard();
                errno = err;
                return false;
            }
        }
        if (m_tempName.isEmpty()) {
            discard();
            errno = EEXIST;
            return false;
        }
    }
    if (replace) {
        if (::rename(m_tempName.constData(), m_targetBytes.constData()) == 0) {
            m_tempName.clear();
            discard();
            return true;
        }
    } else {
        // One atomic step, so the temporary name cannot outlive the commit (link and
        // unlink would leave it behind when the unlink fails); link only where the file
        // system lacks RENAME_NOREPLACE.
        if (::renameat2(AT_FDCWD, m_tempName.constData(), AT_FDCWD, m_targetBytes.constData(),
                        RENAME_NOREPLACE) == 0) {
            m_tempName.clear();
            discard();
            return true;
        }
        if ((errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
            && ::link(m_tempName.constData(), m_targetBytes.constData()) == 0) {
            discard();
            return true;
        }
    }
    err = errno;
    discard();
    errno = err;
    return false;
}
