// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "JobRun.h"

#include <QHashFunctions>
#include <QString>

#include <memory>
#include <vector>

class RunObserver;
struct FileLook;

// What the check found for one file of a run.
enum class PlanVerdict : quint8 {
    Ready,     // the destination is free, or is the source of another file that moves first
    Unchanged, // rename mode: the new name is the file's own; nothing is moved
    Replaces,  // the destination exists outside the run and overwriting is on
    Conflict,  // the file cannot be renamed or copied as planned; reason says why
};

// A file's identity on disk; zero when nothing was found.
struct FileId
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
    explicit operator bool() const { return device != 0 || inode != 0; }
};

inline size_t qHash(FileId id, size_t seed = 0)
{
    return qHashMulti(seed, id.device, id.inode);
}

// A text that few records have, one pointer wide until it is given: a run plans
// millions of files, and only those that fail have a reason.
class RareText
{
public:
    RareText() = default;
    RareText(const RareText& other) { *this = other; }
    RareText& operator=(const RareText& other)
    {
        if (this != &other)
            *this = other.text();
        return *this;
    }
    RareText(RareText&&) noexcept = default;
    RareText& operator=(RareText&&) noexcept = default;
    RareText& operator=(const QString& text)
    {
        m_text = text.isEmpty() ? nullptr : std::make_unique<QString>(text);
        return *this;
    }

    const QString& text() const
    {
        static const QString none;
        return m_text ? *m_text : none;
    }
    operator const QString&() const { return text(); }
    bool isEmpty() const { return !m_text; }
    void clear() { m_text.reset(); }

private:
    std::unique_ptr<QString> m_text;
};

// A file as its contents were read: its identity, size and modification time.
struct FileStamp
{
    FileId id;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

struct PlannedFile
{
    QString source;
    QString destination;
    // "PATH: what is wrong", for a conflict and for a file that failed when acted on.
    RareText reason;
    // The source as the check found it (the link itself in rename mode, what it points
    // to in copy mode); the act refuses a source that is no longer this file.
    FileId sourceId;
    // Rename mode: the file of this run whose source is this file's destination; it
    // has to move away first.
    qsizetype waitsFor = -1;
    qint32 counter = 0;
    PlanVerdict verdict = PlanVerdict::Ready;
    // Rename mode: the destination is the source's own entry under another spelling (a
    // file system that ignores case finds "Photo.jpg" as "Photo.JPG"). The file is
    // renamed in place, never replaced, never unlinked.
    bool ownEntry = false;
    // The rules after the mask could not make the name; reason says why, and the check
    // keeps the file failed.
    bool nameFailed = false;
};

// One record per file of the list, in list order: the run, its dry run and the
// window's preview all read these.
struct RunPlan
{
    RunMode mode;
    bool overwrite = true;
    // Number: the check gives a name that is taken the smallest free suffix.
    ConflictPolicy onConflict = ConflictPolicy::Fail;
    QString conflictSuffix = DefaultConflictSuffix();
    // In the order in which the files got their counters: list order unless the job
    // numbers them by name, date, time or size.
    std::vector<PlannedFile> files;
    // Planning ended early at a stop; files holds what was planned so far.
    bool stopped = false;
    // Undo's renames back: each goes to a name the file had, a hidden one too.
    bool restoresNames = false;
    // When the mask reads the files' contents: each source as it stood just before its
    // name was made (one per file; an empty id where it could not be looked at). The act
    // refuses a file that is no longer this one, in place or by a swap.
    std::vector<FileStamp> namedFrom;
    // When not empty, the file at each source as its planner found it a moment ago (one
    // per file; undo finds the file that the run moved before it plans to move it
    // back): the check takes it instead of looking again.
    std::vector<FileId> knownSources;

    qsizetype conflicts() const;
};

// The file at path, links followed; an empty id when nothing can be looked at there.
FileStamp StampOf(const QString& path);
// The same, with what that one stat tells of the file (nothing found when it fails).
FileStamp StampOf(const QString& path, FileLook& look);

// Builds the file list (logging its two lines through hooks.log), puts the files in
// the job's numbering order and computes every destination, touching nothing. Throws
// IoError, before the list is built, for a replace rule that cannot be used or a
// conflict suffix without "%n"; a file whose name the rules cannot make fails. Names that read the files are made on one thread per
// core, yet everything seen is as of one loop in list order: the progress moves and
// stop is tested before each file, and the IoError thrown is that of the first file
// whose name cannot be computed. The preview passes a cache (safe for several threads),
// so that files read for one plan are not read for the next.
RunPlan PlanJob(const Job& job, StopFlag& stop, const RunHooks& hooks, ContentCache* cache = nullptr);

// Looks at the disk and gives every file its verdict: destinations taken by an earlier
// file of the run, existing destinations (replaced only with overwriting on, never a
// directory and never a file of the run), copies onto sources, names no file system
// can hold, new names that would hide a file that was not hidden, missing directories
// and sources. Destinations are compared as directory entries (the directory's device
// and inode, the name's bytes), not as texts. In rename mode it links each file to the
// one that has to move away first. A destination that the file system finds as a
// source's entry without listing it under that name (it ignores case) is that entry:
// the source's own (ownEntry) or the file that has to move away first. With numbering
// on conflicts, a destination that an earlier file takes, or that exists and may not be
// replaced, gets the smallest suffix free in the plan and on disk first (files that
// keep their own name keep it). Changes nothing on disk.
void CheckPlan(RunPlan& plan);

// Renames or copies the files of a checked plan: in rename mode in an order in which
// every destination is free when its turn comes, breaking cycles through a hidden
// name in the file's own directory. One log line per file in the order acted, each
// failure followed by its reason; stop is tested after each file. A file that a new
// name replaces goes to the trash. The observer, when given, learns every step first.
RunSummary ActOnPlan(RunPlan& plan, StopFlag& stop, const RunHooks& hooks, RunObserver* observer = nullptr);

// The prefix of the hidden names through which a cycle of renames passes.
inline constexpr char HopNamePrefix[] = ".tessellon-hop-";
