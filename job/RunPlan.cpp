// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunPlan.h"

#include "FsName.h"
#include "PathText.h"

#include <algorithm>

#include <sys/stat.h>

RunMode RunModeOf(const Job& job)
{
    if (job.OutputEnabled && !job.OutputDirectory.isEmpty())
        return RunMode{true, AddTrailingBackslash(job.OutputDirectory)};
    return RunMode{};
}

FileId FileIdOf(const struct stat& st)
{
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

FileStamp StampOfStat(const struct stat& st)
{
    return FileStamp{FileIdOf(st), qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
}

FileStamp StampOf(const QString& path)
{
    FileStamp stamp;
    struct stat st;
    if (::stat(FsEncode(path).constData(), &st) == 0)
        stamp = StampOfStat(st);
    return stamp;
}

qsizetype RunPlan::conflicts() const
{
    return std::count_if(files.begin(), files.end(),
                         [](const PlannedFile& f) { return f.verdict == PlanVerdict::Conflict; });
}

