// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers shared by the job tests: files made on the spot, a named pipe that
// releases a reader that should never have waited, and a way to meet "access denied"
// even when the tests run as root.

#include "Failure.h"
#include "FsName.h"
#include "RawFs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixtures {

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Deterministic bytes that no digest could guess from their length.
inline QByteArray PatternBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qint64 i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x);
    }
    return bytes;
}

inline bool SetModifiedTime(const QString& path, qint64 seconds, long nanoseconds = 0)
{
    const struct timespec times[2] = {{time_t(seconds), nanoseconds}, {time_t(seconds), nanoseconds}};
    return ::utimensat(AT_FDCWD, FsEncode(path).constData(), times, 0) == 0;
}

inline bool MakeFifo(const QString& path)
{
    return ::mkfifo(FsEncode(path).constData(), 0600) == 0;
}

// Runs call on another thread and gives its result; when it has not returned after a
// generous time it is taken to be stuck on the pipe: a writer is opened to release it
// and the test fails. A correct call returns at once, so nobody waits here.
inline QString WithoutBlockingOn(const QString& fifoPath, const std::function<QString()>& call)
{
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        const int writer = ::open(FsEncode(fifoPath).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        result.wait();
        return QStringLiteral("BLOCKED ON THE PIPE");
    }
    return result.get();
}

// Runs call with the rights of an ordinary user: directly when the test is not root,
// otherwise in a child process that gives up root for "nobody" (root reads every file).
// Gives false when root cannot be given up here; lines then stays as it was.
inline bool RunUnprivileged(const std::function<QStringList()>& call, QStringList& lines)
{
    if (::geteuid() != 0) {
        lines = call();
        return true;
    }
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::close(fds[0]);
        QByteArray out;
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
            out = "\x01";
        } else {
            try {
                out = call().join(u'\n').toUtf8();
            } catch (...) {
                out = "unexpected exception";
            }
        }
        qsizetype written = 0;
        while (written < out.size()) {
            const ssize_t n = ::write(fds[1], out.constData() + written, size_t(out.size() - written));
            if (n <= 0)
                break;
            written += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            out.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (out == "\x01")
        return false;
    lines = QString::fromUtf8(out).split(u'\n');
    return true;
}

// A file in a directory that everybody may search, that only root can read.
inline QString MakeUnreadableFile(const QString& directory, const QString& name, const QByteArray& bytes)
{
    QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                         | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                         | QFileDevice::ExeOther);
    const QString path = directory + u'/' + name;
    if (!WriteFile(path, bytes) || ::chmod(FsEncode(path).constData(), 0) != 0)
        return {};
    return path;
}

using RawFs::BytesReadByProcess;

} // namespace fixtures
