// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemporaryNames.h"

#include "FileOps.h"
#include "FsName.h"
#include "UniqueFd.h"

#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names temporary files after the process that makes them, and removes those whose process has
// ended. TemporaryName writes process id, start time, host hash and a random part;
// OwnerOfTemporary accepts only that form, so the two must change together. FateOf weighs such an
// owner against this process and the running ones, and keeps the file when a start time is
// unknown. RemoveStaleTemporaries applies both to each name in a directory.
constexpr char Prefix[] = ".tessellon-";
constexpr char Suffix[] = ".tmp";

quint32 HostHash()
{
    // The last byte is never handed to gethostname, so even a truncated name ends in zero.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return 0;
    // FNV-1a: the same on every run and every build.
    quint32 hash = 2166136261u;
    for (const char* p = name; *p; ++p)
        hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
    return hash;
}

std::optional<quint64> ParseNumber(const QByteArray& text, int base = 10)
{
    if (text.isEmpty())
        return std::nullopt;
    // toULongLong alone would also take signs, blanks and capital digits, which TemporaryName
    // never writes.
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (!(digit || (base == 16 && c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, base);
    // ok is false when the digits overflow 64 bits.
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

enum class Fate { Keep, Remove };

Fate FateOf(const TemporaryOwner& owner, const TemporaryOwner& self)
{
    // Another machine's process cannot be looked at from here.
    if (owner.host != self.host)
        return Fate::Keep;
    // The same id with another start time is an earlier process whose number was reused. Both
    // times must be known, since 0 means unknown.
    if (owner.pid == self.pid)
        return owner.startTime != self.startTime && owner.startTime != 0 && self.startTime != 0 ? Fate::Remove
                                                                                                : Fate::Keep;
    // To kill, zero and negative ids mean process groups, and a larger one would not survive the
    // cast.
    if (owner.pid <= 0 || owner.pid > INT_MAX)
        return Fate::Keep;
    // Signal 0 only tests for existence. EPERM still means that the process is there, so only
    // ESRCH counts as gone.
    if (::kill(pid_t(owner.pid), 0) != 0 && errno == ESRCH)
        return Fate::Remove;
    // That process id is in use: by the owner, unless it started at another time.
    if (owner.startTime == 0)
        return Fate::Keep;
    const std::optional<quint64> started = ProcessStartTime(owner.pid);
    return started && *started != owner.startTime ? Fate::Remove : Fate::Keep;
}

} // namespace

std::optional<quint64> ProcessStartTime(qint64 pid)
{
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const UniqueFd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen())
        return std::nullopt;
    char buffer[1024];
    const qint64 n = ReadAt(fd.get(), 0, buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::nullopt;
    // The name in parentheses may hold blanks and ")"; the fields after the last ")"
    // start with the third, the start time is the 22nd.
    const QByteArray text(buffer, n);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // Skipping ") " makes index 0 the third field, so the 22nd is at index 19 and 20 entries are
    // needed.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    return ParseNumber(fields.at(19));
}

bool IsOwnerGone(const TemporaryOwner& owner)
{
    return FateOf(owner, ThisProcess()) == Fate::Remove;
}

TemporaryOwner ThisProcess()
{
    // Read once, as neither value changes while the process runs; an unreadable start time becomes
    // 0.
    static const TemporaryOwner self{qint64(::getpid()), ProcessStartTime(::getpid()).value_or(0), HostHash()};
    return self;
}

QByteArray TemporaryName(const TemporaryOwner& owner)
{
    // The hash is padded to the eight digits the parser demands: 1a2b becomes 00001a2b. Base 36
    // gives only digits and small letters, so the random part never adds a '-'.
    return Prefix + QByteArray::number(owner.pid) + '-' + QByteArray::number(owner.startTime) + '-'
        + QByteArray::number(owner.host, 16).rightJustified(8, '0') + '-'
        + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + Suffix;
}

std::optional<TemporaryOwner> OwnerOfTemporary(const QByteArray& name)
{
    if (!name.startsWith(Prefix) || !name.endsWith(Suffix))
        return std::nullopt;
    const QList<QByteArray> parts =
        name.mid(qsizetype(sizeof Prefix - 1), name.size() - qsizetype(sizeof Prefix - 1 + sizeof Suffix - 1)).split('-');
    if (parts.size() != 4 || parts.at(2).size() != 8 || parts.at(3).isEmpty())
        return std::nullopt;
    for (char c : parts.at(3)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return std::nullopt;
    }
    const std::optional<quint64> pid = ParseNumber(parts.at(0));
    const std::optional<quint64> start = ParseNumber(parts.at(1));
    const std::optional<quint64> host = ParseNumber(parts.at(2), 16);
    // The bound keeps the id within pid_t; eight hexadecimal digits always fit the 32-bit hash.
    if (!pid || !start || !host || *pid > quint64(INT_MAX))
        return std::nullopt;
    return TemporaryOwner{qint64(*pid), *start, quint32(*host)};
}

void RemoveStaleTemporaries(const QString& directory)
{
    if (directory.isEmpty())
        return;
    const TemporaryOwner self = ThisProcess();
    ForEachName(FsEncode(directory), [&](int fd, const char* name) {
        // A cheap look at the prefix spares other names the parsing; returning true goes on to the
        // next name.
        if (std::strncmp(name, Prefix, sizeof Prefix - 1) != 0)
            return true;
        const std::optional<TemporaryOwner> owner = OwnerOfTemporary(QByteArray(name));
        if (!owner || FateOf(*owner, self) != Fate::Remove)
            return true;
        struct stat st;
        // Looked up and unlinked relative to the listed directory, without following links, so a
        // link or directory with such a name stays.
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(fd, name, 0);
        return true;
    });
}
