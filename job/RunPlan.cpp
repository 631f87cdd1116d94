// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunPlan.h"

#include "FileInfo.h"
#include "FsName.h"
#include "PathText.h"

#include <algorithm>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

// Turns a job's output settings into a run mode, stat results into identities and stamps that can
// be compared, and reason kinds into fixed names. A path goes through one stat call, whose result
// StampOfStat and FileIdOf convert, so stamps taken from a path and from a struct stat compare
// equal for an unchanged file.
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
    FileLook look;
    return StampOf(path, look);
}

FileStamp StampOf(const QString& path, FileLook& look)
{
    FileStamp stamp;
    // Reset before the stat, so that a failed call leaves none of the caller's earlier values in
    // look, just as the stamp keeps its zero id.
    look = FileLook();
    struct stat st;
    if (::stat(FsEncode(path).constData(), &st) == 0) {
        stamp = StampOfStat(st);
        look = LookOf(st);
    }
    return stamp;
}

qsizetype RunPlan::conflicts() const
{
    return std::count_if(files.begin(), files.end(),
                         [](const PlannedFile& f) { return f.verdict == PlanVerdict::Conflict; });
}

QString ReasonKindName(ReasonKind kind)
{
    switch (kind) {
    case ReasonKind::None: return {};
    case ReasonKind::System: return u"system"_s;
    case ReasonKind::Exists: return u"exists"_s;
    case ReasonKind::Taken: return u"taken"_s;
    case ReasonKind::SourceOfRun: return u"source_of_run"_s;
    case ReasonKind::SameFile: return u"same_file"_s;
    case ReasonKind::Directory: return u"directory"_s;
    case ReasonKind::NotRegular: return u"not_regular"_s;
    case ReasonKind::BadName: return u"bad_name"_s;
    case ReasonKind::Hidden: return u"hidden"_s;
    case ReasonKind::Rules: return u"rules"_s;
    case ReasonKind::NotKept: return u"not_kept"_s;
    }
    // Reached only by a value outside the enumerators; without a default label, a compiler can
    // warn when a new kind has no name here.
    return {};
}
