// SPDX-License-Identifier: GPL-3.0-or-later
#include "InPlaceFile.h"

#include "FileOps.h"
#include "FsName.h"
#include "IoError.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

InPlaceFile::InPlaceFile(const QString& path)
    : m_path(path)
{
    // Non-blocking, so that a named pipe cannot hold the save before it is refused.
    m_fd.reset(::open(FsEncode(path).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!m_fd.isOpen())
        ThrowSystemError(path, errno);
    struct stat st;
    if (::fstat(m_fd.get(), &st) != 0)
        ThrowSystemError(path, errno);
    if (!S_ISREG(st.st_mode))
        throw IoError(ProblemText(path, NotRegularFile()));
    if (!ReadAll(m_fd.get(), m_old))
        ThrowSystemError(path, errno);
}

bool InPlaceFile::writeAt(qint64 offset, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(m_fd.get(), data, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

void InPlaceFile::writeAll(const char* data, qint64 size)
{
    if (!writeAt(m_written, data, size))
        restoreAndThrow(errno);
    m_written += size;
}

void InPlaceFile::commit()
{
    if (::ftruncate(m_fd.get(), off_t(m_written)) != 0 || ::fsync(m_fd.get()) != 0)
        restoreAndThrow(errno);
}

void InPlaceFile::restoreAndThrow(int err)
{
    // The old contents go back over blocks the file already has, so a full disk does
    // not stop them; what cannot be put back is beyond help here.
    if (writeAt(0, m_old.constData(), m_old.size()) && ::ftruncate(m_fd.get(), off_t(m_old.size())) == 0)
        (void)::fsync(m_fd.get());
    ThrowSystemError(m_path, err);
}
