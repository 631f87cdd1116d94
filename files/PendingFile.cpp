// SPDX-License-Identifier: GPL-3.0-or-later
#include "PendingFile.h"

#include "FileOps.h"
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

// A hidden name beside the target; hidden names are never listed by a run.
QByteArray TempNameBeside(const QByteArray& target)
{
    // The slash stays with the directory: "a/b" gives "a/" plus the temporary name. Staying in the
    // target's directory lets the later rename work within one file system.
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
    return UniqueFd(::open(ProcPathOf(fd).constData(), O_PATH | O_CLOEXEC)).isOpen();
}

} // namespace

PendingFile::PendingFile(const QString& targetPath, mode_t mode)
    : m_target(targetPath)
    , m_directory(AT_FDCWD)
    , m_targetBytes(FsEncode(targetPath))
{
    create(DirectoryOf(m_targetBytes), mode);
}

PendingFile::PendingFile(int directoryFd, const QByteArray& name, const QString& targetPath, mode_t mode)
    : m_target(targetPath)
    , m_directory(directoryFd)
    , m_targetBytes(name)
{
    // The name is relative to the open descriptor, so "." opens that very directory, wherever its
    // path leads now.
    create(directoryFd == AT_FDCWD ? DirectoryOf(m_targetBytes) : QByteArrayLiteral("."), mode);
}

void PendingFile::create(const QByteArray& dir, mode_t mode)
{
    // O_EXCL is left out on purpose: with O_TMPFILE it would forbid the linkat that commit relies
    // on.
    m_fd.reset(::openat(m_directory, dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (m_fd.isOpen()) {
        if (CanBeNamed(m_fd.get()))
            return;
        // A file that could never be linked is useless to commit, so it is dropped and a named one
        // made below.
        m_fd.reset();
    } else {
        const int tmpfileError = errno;
        // File systems without unnamed files say so with one of these; anything else
        // (no such directory, no access) is the real answer.
        if (tmpfileError != EOPNOTSUPP && tmpfileError != EISDIR && tmpfileError != EINVAL)
            ThrowSystemError(m_target, tmpfileError);
    }
    // O_EXCL refuses a name already taken; only that error is worth another random name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_tempName = TempNameBeside(m_targetBytes);
        m_fd.reset(::openat(m_directory, m_tempName.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode));
        if (m_fd.isOpen())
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
    m_fd.reset();
    // Closing is enough for an unnamed file, while a named one must also be unlinked. Clearing the
    // name makes a second call harmless, such as the destructor's after finish.
    if (!m_tempName.isEmpty()) {
        ::unlinkat(m_directory, m_tempName.constData(), 0);
        m_tempName.clear();
    }
}

void PendingFile::writeAll(const char* data, qint64 size)
{
    if (!WriteAll(m_fd.get(), data, size))
        ThrowSystemError(m_target, errno);
}

void PendingFile::syncToDisk()
{
    // Has to be called before commit, which closes the descriptor whether it succeeds or not.
    if (::fsync(m_fd.get()) != 0)
        ThrowSystemError(m_target, errno);
}

bool PendingFile::finish(bool committed)
{
    // The close and unlink in discard can overwrite errno, which the caller reads after a false
    // result.
    const int err = errno;
    discard();
    errno = err;
    return committed;
}

bool PendingFile::commit(bool replace)
{
    // No temporary name means that create got an unnamed file. Without replace one linkat is the
    // whole commit, as it fails with EEXIST when the target exists.
    if (m_tempName.isEmpty()) {
        const QByteArray procPath = ProcPathOf(m_fd.get());
        if (!replace)
            return finish(::linkat(AT_FDCWD, procPath.constData(), m_directory, m_targetBytes.constData(),
                                   AT_SYMLINK_FOLLOW) == 0);
        // Replacing needs a name first; rename(2) then swaps it in atomically.
        for (int attempt = 0; attempt < 100 && m_tempName.isEmpty(); ++attempt) {
            const QByteArray name = TempNameBeside(m_targetBytes);
            // Recorded as soon as the link exists, so that discard removes it if the rename below
            // fails.
            if (::linkat(AT_FDCWD, procPath.constData(), m_directory, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                m_tempName = name;
            else if (errno != EEXIST)
                return finish(false);
        }
        if (m_tempName.isEmpty())
            return finish(false); // errno is EEXIST from the last attempt
    }
    const bool named = replace ? ::renameat(m_directory, m_tempName.constData(), m_directory, m_targetBytes.constData()) == 0
                               : RenameNoReplaceAt(m_directory, m_tempName, m_directory, m_targetBytes);
    // The temporary name is gone after the rename; clearing it keeps discard from unlinking a name
    // that is no longer this file's.
    if (named)
        m_tempName.clear();
    return finish(named);
}
