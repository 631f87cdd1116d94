// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"
#include "PlanPaths.h"

#include <QHashFunctions>
#include <QString>

#include <memory>
#include <vector>

struct FileLook;
struct stat;

// Where a run puts its results, fixed when it starts: copies into outputDirectory
// (which ends with the separator) or renames in place.
struct RunMode
{
    bool copy = false;
    QString outputDirectory;
};

// Copy mode when the output is enabled and its directory is not empty.
RunMode RunModeOf(const Job& job);

// What the check found for one file of a run.
enum class PlanVerdict : quint8 {
    Ready,     // the destination is free, or is the source of another file that moves first
    Unchanged, // rename mode: the new name is the file's own; nothing is moved
    Replaces,  // the destination exists outside the run and overwriting is on
    Conflict,  // the file cannot be renamed or copied as planned; reason says why
};

// What kind of reason a planned file has: the plan's JSON names it, so that scripts
// need not read the text, which may change or be translated.
enum class ReasonKind : quint8 {
    None,
    System,      // the system refused a look: reason ends with its message
    Exists,      // the destination exists and overwriting is off
    Taken,       // an earlier file of the run is given the same name
    SourceOfRun, // the destination is a file of this run that stays or is copied from
    SameFile,    // the source is listed twice under two spellings
    Directory,   // the destination is a directory
    NotRegular,  // a copy's source is not a regular file
    BadName,     // no file system can hold the new name
    Hidden,      // the new name would hide the file
    Rules,       // the rules after the mask could not make the name
    NotKept,     // the file the new name replaces could not be kept in the trash
};

// The stable name of a kind ("exists", "source_of_run", ...); empty for None.
QString ReasonKindName(ReasonKind kind);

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
    // Made by the plan's store (RunPlan::path): valid while the plan or a copy of it lives.
    PlanPath source;
    PlanPath destination;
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
    ReasonKind reasonKind = ReasonKind::None;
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
    // Where the files' paths live; shared by copies of the plan.
    std::shared_ptr<PathStore> paths = std::make_shared<PathStore>();
    // Where the sources live when they come from a list kept for several plans.
    std::shared_ptr<const PathStore> listing;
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
    // When not empty, the regular file at each source as its planner found it a moment
    // ago (one per file; an empty id where it knows nothing): the directory's listing
    // tells, and undo finds the file that the run moved before it plans to move it back.
    // The check takes it instead of looking again, and lets it go; the act still looks
    // before it moves.
    std::vector<FileId> knownSources;

    qsizetype conflicts() const;
    PlanPath path(QStringView text) const { return paths->add(text); }
};

// The identity of the file that st describes.
FileId FileIdOf(const struct stat& st);
// The stamp of the file that st describes.
FileStamp StampOfStat(const struct stat& st);
// The file at path, links followed; an empty id when nothing can be looked at there.
FileStamp StampOf(const QString& path);
// The same, with what that one stat tells of the file (nothing found when it fails).
FileStamp StampOf(const QString& path, FileLook& look);
