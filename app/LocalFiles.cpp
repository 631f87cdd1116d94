// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalFiles.h"

#include "FileOps.h"
#include "FsName.h"
#include "OpenFileLimit.h"
#include "UniqueFd.h"

#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Converts names between Qt strings and the bytes of the file system, and answers simple questions
// about paths with POSIX calls. Names go out through FsEncode and come in through FsDecode. The
// read-only file is opened once, in its constructor, which also notes the size; Size and Read rely
// on that noted size and do not ask for it again.
QString PathOfArgument(const char* argument)
{
    return FsDecode(argument, qsizetype(std::strlen(argument)));
}

QString PathOfDroppedUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // The encoded form is plain ASCII, so toLatin1 loses nothing; "%FF" becomes the single byte
    // 0xFF before FsDecode sees it.
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    const QString path = FsDecode(QByteArray::fromPercentEncoding(encoded));
    return path.isEmpty() ? url.toLocalFile() : path;
}

bool IsDirectoryPath(const QString& path)
{
    struct stat st;
    return ::stat(FsEncode(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(FsEncode(path).constData(), &st) == 0;
}

QString AbsolutePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/'))
        return path;
    QByteArray here(4096, '\0');
    while (::getcwd(here.data(), size_t(here.size())) == nullptr) {
        if (errno != ERANGE)
            return path;
        // ERANGE means the buffer was too short, so it doubles: 4096, 8192 and so on.
        here.resize(here.size() * 2);
    }
    here.truncate(qsizetype(std::strlen(here.constData())));
    QString relative = path;
    while (relative.startsWith(u"./"))
        relative.remove(0, 2);
    // In the root directory here is already "/", so no second slash is added.
    return FsDecode(here) + (here.endsWith('/') ? QString() : QStringLiteral("/")) + relative;
}

void RaiseProcessFileLimit()
{
    RaiseOpenFileLimit();
}

struct ReadOnlyFile::Open
{
    UniqueFd fd;
    qint64 size = -1;
};

ReadOnlyFile::ReadOnlyFile(const QString& fileName) : m_open(std::make_unique<Open>())
{
    const QByteArray encoded = FsEncode(fileName);
    int fd;
    do {
        fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    m_open->fd.reset(fd);
    struct stat st {};
    // Otherwise the size stays -1, which sets a failed open or a directory apart from an empty
    // file of size 0.
    if (m_open->fd.isOpen() && ::fstat(m_open->fd.get(), &st) == 0 && S_ISREG(st.st_mode))
        m_open->size = st.st_size;
}

ReadOnlyFile::~ReadOnlyFile() = default;

std::uint64_t ReadOnlyFile::Size() const
{
    return m_open->size < 0 ? 0 : std::uint64_t(m_open->size);
}

bool ReadOnlyFile::Read(std::uint64_t offset, void* out, std::uint64_t count) const
{
    const qint64 size = m_open->size;
    // Subtracting cannot wrap once offset is known to be within size, while offset + count could.
    // With size 10 and offset 8, a count of 3 exceeds the 2 bytes left.
    if (size < 0 || offset > std::uint64_t(size) || count > std::uint64_t(size) - offset)
        return false;
    return ReadAt(m_open->fd.get(), offset, static_cast<char*>(out), size_t(count)) == qint64(count);
}
