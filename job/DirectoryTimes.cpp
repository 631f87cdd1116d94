// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryTimes.h"

#include <ctime>

#include <sys/stat.h>

namespace {

// Longer than the coarsest clock tick of a local file system, and than a little skew.
constexpr qint64 TimeTickNs = 2'000'000'000;

qint64 StampNs(const struct timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

DirectoryTimes DirectoryTimesOf(const struct stat& st)
{
    return DirectoryTimes{FileIdOf(st), StampNs(st.st_ctim), StampNs(st.st_mtim)};
}

std::optional<DirectoryTimes> DirectoryTimesAt(const QByteArray& path)
{
    struct stat st;
    if (::stat(path.isEmpty() ? "." : path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return DirectoryTimesOf(st);
}

qint64 NowNs()
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return StampNs(now);
}

bool SettledBefore(const DirectoryTimes& times, qint64 listedNs)
{
    return times.changedNs < listedNs - TimeTickNs && times.modifiedNs < listedNs - TimeTickNs;
}
