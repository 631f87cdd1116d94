// SPDX-License-Identifier: GPL-3.0-or-later
#include "Undo.h"

#include "ActOnPlan.h"
#include "CheckPlan.h"
#include "EntryLook.h"
#include "Failure.h"
#include "FileOps.h"
#include "FsName.h"
#include "IoError.h"
#include "JobTexts.h"
#include "MemoryPages.h"
#include "PathText.h"
#include "Recovery.h"
#include "RunObserver.h"
#include "Trash.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const LocalText ReplacedNotKept{"Job", QT_TRANSLATE_NOOP("Job", "the file it replaced was not kept: %1")};
const LocalText NoRecordWhere{"Job", QT_TRANSLATE_NOOP("Job", "the run's journal has no record of where it went")};
const LocalText InNoTrash{"Job", QT_TRANSLATE_NOOP("Job", "the journal names %1, which is in no trash of yours")};
const LocalText NoLongerInTrash{"Job", QT_TRANSLATE_NOOP("Job", "the file it replaced is no longer in the trash at %1")};
const LocalText RenamedGone{"Job", QT_TRANSLATE_NOOP("Job", "the file that the run renamed is no longer there")};
const LocalText NotTheRenamed{"Job", QT_TRANSLATE_NOOP("Job", "is no longer the file that the run renamed")};
const LocalText CopyChanged{"Job", QT_TRANSLATE_NOOP("Job", "changed since the run copied it; kept")};
const LocalText NotTheCopy{"Job", QT_TRANSLATE_NOOP("Job", "is no longer the copy that the run made; kept")};
const LocalText NotTheReplaced{"Job", QT_TRANSLATE_NOOP("Job", "is no longer the file that the run replaced")};
const LocalText Removing{"Job", QT_TRANSLATE_NOOP("Job", "Removing: %1")};
const LocalText FailedToRemove{"Job", QT_TRANSLATE_NOOP("Job", "Failed to Remove: %1")};
const LocalText Restoring{"Job", QT_TRANSLATE_NOOP("Job", "Restoring: %1 to: %2")};
const LocalText FailedToRestore{"Job", QT_TRANSLATE_NOOP("Job", "Failed to Restore: %1")};
const LocalText FailedToUndo{"Job", QT_TRANSLATE_NOOP("Job", "Failed to Undo: %1")};
const LocalText StartedUndo{"Job", QT_TRANSLATE_NOOP("Job", "Started Undo")};
const LocalText UndoComplete{"Job", QT_TRANSLATE_NOOP("Job", "Undo complete!")};
const LocalText CannotMarkUndone{"Job", QT_TRANSLATE_NOOP("Job", "%1: cannot mark the run undone; a later undo finds nothing left to do")};

// A copy keeps its source's size and modification time; one edited since does not.
bool IsUnchangedCopy(const JournalFile& file, const EntryFound& found)
{
    return found.exists && S_ISREG(found.st.st_mode) && (!file.made || found.id == file.made)
           && file.size == qint64(found.st.st_size) && file.modifiedSeconds == qint64(found.st.st_mtim.tv_sec)
           && file.modifiedNanoseconds == qint64(found.st.st_mtim.tv_nsec);
}

UndoStep Cannot(const QString& path, const QString& reason)
{
    return UndoStep{UndoStep::Kind::Cannot, path, {}, reason, {}, {}};
}

// The replaced file of a run's file, wherever the run left it, goes back. Once the
// run's file took its place (moved), a replaced file that was not kept is a failure of
// the undo, never passed over in silence.
void PlanRestore(const JournalFile& file, const QString& aside, bool moved, UndoPlan& plan)
{
    if (!file.replacedId || file.replacedId == file.sourceId || LookAtEntry(file.destination).id == file.replacedId)
        return;
    if (!aside.isEmpty() && LookAtEntry(aside).id == file.replacedId) {
        plan.after.push_back(UndoStep{UndoStep::Kind::Restore, aside, file.destination, {}, {}, file.replacedId});
        return;
    }
    // A file replaced for good stays a failure of every undo; without a trash record the
    // run may have been cut before it replaced anything, unless its file took the place.
    if (!file.notKept.isEmpty() || !file.trash.isValid()) {
        if (moved || !file.notKept.isEmpty())
            plan.after.push_back(Cannot(file.destination, ProblemText(file.destination, ReplacedNotKept().arg(file.notKept.isEmpty() ? NoRecordWhere() : file.notKept))));
        return;
    }
    const QString trashed = FsDecode(file.trash.file);
    if (!IsUsersTrashSlot(file.trash)) {
        plan.after.push_back(Cannot(file.destination, ProblemText(file.destination, InNoTrash().arg(trashed))));
    } else if (LookAtEntry(trashed).id == file.replacedId) {
        plan.after.push_back(
            UndoStep{UndoStep::Kind::Restore, trashed, file.destination, {}, file.trash.info, file.replacedId});
    } else {
        plan.after.push_back(Cannot(file.destination, ProblemText(file.destination, NoLongerInTrash().arg(trashed))));
    }
}

// The hidden name through which undo moves a file of a cycle, beside its new name.
QByteArray UndoAsideName(const QByteArray& directory, const QByteArray& token, qsizetype index)
{
    return AsideName(directory, token + "-undo", size_t(index));
}

// Names the hidden names of the renames back, so that an undo cut short by a crash
// finds them again.
class UndoHops : public RunObserver
{
public:
    explicit UndoHops(const UndoPlan& plan) : m_plan(plan) {}
    void starting(const RunPlan&) override {}
    QByteArray asideName(const QByteArray& directory, size_t index) override
    {
        return UndoAsideName(directory, m_plan.token, m_plan.renameIndex[index]);
    }
    void trashing(size_t, const TrashSlot&) override {}
    void acted(size_t, bool, FileId) override {}
    void finished(const RunSummary&) override {}

private:
    const UndoPlan& m_plan;
};

// The file that the run moved was found at from a moment ago.
void AddRenameBack(UndoPlan& plan, const JournalFile& file, const QString& from)
{
    PlannedFile back;
    back.source = plan.renames.path(from);
    back.destination = plan.renames.path(file.source);
    plan.renames.files.push_back(back);
    plan.renames.knownSources.push_back(file.sourceId);
    plan.renameIndex.push_back(file.index);
}

// Where a crash left the file that the run moved under a hidden name (the run's or an
// undo's), it goes back from there; false when it is under neither.
bool RenameBackFromHiddenName(const RunRecord& run, const JournalFile& file, UndoPlan& plan)
{
    const QString aside = FsDecode(AsideName(FsEncode(DirectoryPart(file.source)), run.token, size_t(file.index)));
    if (LookAtEntry(aside).id == file.sourceId) {
        AddRenameBack(plan, file, aside);
        return true;
    }
    const QString undoAside = FsDecode(UndoAsideName(FsEncode(DirectoryPart(file.destination)), run.token, file.index));
    if (LookAtEntry(undoAside).id == file.sourceId) {
        AddRenameBack(plan, file, undoAside);
        return true;
    }
    return false;
}

// The run replaced another name of the same file: the file lost its old name, which
// comes back as a second name of it.
void PlanRelink(const JournalFile& file, UndoPlan& plan)
{
    if (LookAtEntry(file.source).id == file.sourceId)
        return;
    if (LookAtEntry(file.destination).id == file.sourceId)
        plan.after.push_back(UndoStep{UndoStep::Kind::Relink, file.destination, file.source, {}, {}, file.sourceId});
    else if (file.done)
        plan.after.push_back(Cannot(file.destination, ProblemText(file.destination, RenamedGone())));
}

// The entries that a run's new names should be, read from one listing of each directory
// that many of them went to, where that costs less than a look at each: undo then
// looks only once at each file, when it moves it. A listed name's identity is the
// listing's, trusted per directory only where a look at one of them agrees; a name that
// no trusted listing holds is looked at.
class ListedEntries
{
public:
    explicit ListedEntries(const RunRecord& run)
    {
        // A copy's new names are judged by more than their identity: they are looked at.
        if (run.copy)
            return;
        QHash<QString, size_t> namesIn;
        for (const JournalFile& file : run.files)
            ++namesIn[DirectoryPart(file.destination)];
        for (auto group = namesIn.cbegin(); group != namesIn.cend(); ++group) {
            if (group.value() > 1)
                list(group.key(), group.value());
        }
    }

    EntryFound look(const QString& path) const
    {
        const qsizetype cut = path.lastIndexOf(PathSeparator) + 1;
        const Listed* directory = listedAt(QStringView(path).first(cut));
        if (directory) {
            const quint64 hash = NameHash(FsEncode(path.sliced(cut)));
            const auto at = std::lower_bound(directory->names.begin(), directory->names.end(),
                                             std::pair<quint64, quint64>{hash, 0});
            // A hash that two listed names share tells nothing.
            if (at != directory->names.end() && at->first == hash
                && (std::next(at) == directory->names.end() || std::next(at)->first != hash)) {
                EntryFound found;
                found.exists = true;
                found.id = FileId{directory->device, at->second};
                return found;
            }
        }
        return LookAtEntry(path);
    }

private:
    struct Listed
    {
        quint64 device = 0;
        std::vector<std::pair<quint64, quint64>> names; // (name hash, inode), sorted
    };

    static quint64 NameHash(QByteArrayView name) { return quint64(qHash(name, 0x7e57ULL)); }

    // The listing of a directory, if there is one; the files of a run come in runs of
    // one directory, so the last one answers most.
    const Listed* listedAt(QStringView directory) const
    {
        if (m_last && directory == m_lastDirectory)
            return m_last;
        const auto found = m_directories.constFind(directory.toString());
        if (found == m_directories.cend())
            return nullptr;
        m_lastDirectory = found.key();
        m_last = &*found;
        return m_last;
    }

    void list(const QString& directory, size_t names)
    {
        Listed listed;
        const std::optional<dev_t> device = ListInsteadOfLooks(FsEncode(directory), names, [&](const dirent& entry) {
            listed.names.emplace_back(NameHash(QByteArrayView(entry.d_name)), quint64(entry.d_ino));
            return true;
        });
        if (!device)
            return;
        listed.device = quint64(*device);
        std::sort(listed.names.begin(), listed.names.end());
        m_directories.insert(directory, std::move(listed));
    }

    QHash<QString, Listed> m_directories;
    mutable QString m_lastDirectory;
    mutable const Listed* m_last = nullptr;
};

void PlanRename(const RunRecord& run, const JournalFile& file, UndoPlan& plan, const ListedEntries& listed)
{
    if (file.replacedId && file.replacedId == file.sourceId) {
        PlanRelink(file, plan);
        return;
    }
    const EntryFound atDestination = listed.look(file.destination);
    bool moved = true;
    if (atDestination.id == file.sourceId) {
        if (file.replacedId && LookAtEntry(file.source).id == file.replacedId) {
            plan.before.push_back(UndoStep{UndoStep::Kind::Exchange, file.destination, file.source, {}, {}, file.sourceId});
            return;
        }
        AddRenameBack(plan, file, file.destination);
    } else if (!RenameBackFromHiddenName(run, file, plan)) {
        if (LookAtEntry(file.source).id != file.sourceId) {
            if (!file.failed) {
                plan.after.push_back(Cannot(file.destination, atDestination.exists
                    ? ProblemText(file.destination, NotTheRenamed())
                    : ProblemText(file.destination, RenamedGone())));
            }
            return;
        }
        moved = false;
    }
    PlanRestore(file, QString(), moved, plan);
}

void PlanCopy(const RunRecord& run, const JournalFile& file, UndoPlan& plan)
{
    const QString aside = FsDecode(AsideName(FsEncode(DirectoryPart(file.destination)), run.token, size_t(file.index)));
    const EntryFound atDestination = LookAtEntry(file.destination);
    if (atDestination.exists && atDestination.id != file.replacedId) {
        if (IsUnchangedCopy(file, atDestination))
            plan.after.push_back(UndoStep{UndoStep::Kind::RemoveCopy, file.destination, {}, {}, {}, atDestination.id});
        else if (!file.failed)
            plan.after.push_back(Cannot(file.destination, ProblemText(file.destination, CopyChanged())));
    }
    // A copy that a crash left under its hidden name, before it took its place.
    const EntryFound atAside = LookAtEntry(aside);
    JournalFile unnamed = file;
    unnamed.made = {};
    if (atAside.id != file.replacedId && IsUnchangedCopy(unnamed, atAside))
        plan.after.push_back(UndoStep{UndoStep::Kind::RemoveCopy, aside, {}, {}, {}, atAside.id});
    PlanRestore(file, aside, file.done || (atDestination.exists && atDestination.id != file.replacedId), plan);
}

} // namespace

qsizetype UndoPlan::steps() const
{
    return qsizetype(before.size() + renames.files.size() + after.size());
}

UndoPlan PlanUndo(const RunRecord& run)
{
    UndoPlan plan;
    plan.token = run.token;
    plan.renames.overwrite = false;
    plan.renames.restoresNames = true;
    if (!run.copy) {
        // Most of a run's files come back by a rename: their room at once.
        plan.renames.files.reserve(run.files.size());
        PrepareToFill(plan.renames.files.data(), run.files.size() * sizeof(PlannedFile));
        plan.renames.knownSources.reserve(run.files.size());
        plan.renameIndex.reserve(run.files.size());
    }
    const ListedEntries listed(run);
    for (auto it = run.files.rbegin(); it != run.files.rend(); ++it) {
        if (run.copy)
            PlanCopy(run, *it, plan);
        else
            PlanRename(run, *it, plan, listed);
    }
    // Copies go before the files they replaced come back.
    std::stable_partition(plan.after.begin(), plan.after.end(),
                          [](const UndoStep& step) { return step.kind != UndoStep::Kind::Restore; });
    CheckPlan(plan.renames);
    return plan;
}

namespace {

class UndoActor
{
public:
    UndoActor(StopFlag& stop, const RunHooks& hooks, RunSummary& summary)
        : m_stop(stop), m_hooks(hooks), m_summary(summary)
    {
    }

    bool stopped() const { return m_stopped; }

    void act(const UndoStep& step)
    {
        QString reason = step.reason;
        bool ok = false;
        const QByteArray from = FsEncode(step.from);
        const QByteArray to = FsEncode(step.to);
        switch (step.kind) {
        case UndoStep::Kind::Exchange:
            ok = LookAtEntry(step.from).id == step.expected
                 && ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0;
            if (!ok)
                reason = SystemProblem(step.from, errno);
            log(ok ? RenamingText().arg(step.from, step.to) : FailedToRenameText().arg(step.from));
            break;
        case UndoStep::Kind::RemoveCopy:
            if (LookAtEntry(step.from).id != step.expected)
                reason = ProblemText(step.from, NotTheCopy());
            else if (::unlink(from.constData()) == 0)
                ok = true;
            else
                reason = SystemProblem(step.from, errno);
            log(ok ? Removing().arg(step.from) : FailedToRemove().arg(step.from));
            break;
        case UndoStep::Kind::Relink:
            if (LookAtEntry(step.from).id != step.expected)
                reason = ProblemText(step.from, NotTheRenamed());
            else if (::link(from.constData(), to.constData()) == 0)
                ok = true;
            else
                reason = SystemProblem(errno == EEXIST ? step.to : step.from, errno);
            log(ok ? Restoring().arg(step.from, step.to) : FailedToRestore().arg(step.to));
            break;
        case UndoStep::Kind::Restore:
            if (LookAtEntry(step.from).id != step.expected) {
                reason = ProblemText(step.from, NotTheReplaced());
            } else if (RenameNoReplace(from, to)) {
                ok = true;
                // The info of the entry that was just taken out of the trash, and nothing else.
                if (!step.trashInfo.isEmpty() && IsUsersTrashSlot(TrashSlot{from, step.trashInfo}))
                    ::unlink(step.trashInfo.constData());
            } else {
                reason = SystemProblem(errno == EEXIST ? step.to : step.from, errno);
            }
            log(ok ? Restoring().arg(step.from, step.to) : FailedToRestore().arg(step.to));
            break;
        case UndoStep::Kind::Cannot:
            log(FailedToUndo().arg(step.from));
            break;
        }
        if (!ok && m_hooks.failureReason)
            m_hooks.failureReason(reason);
        ++(ok ? m_summary.done : m_summary.failed);
        if (m_hooks.setProgressPosition)
            m_hooks.setProgressPosition(int(std::min<qsizetype>(m_summary.done + m_summary.failed - 1, INT_MAX)));
        if (m_hooks.processPendingEvents)
            m_hooks.processPendingEvents();
        if (m_stop)
            m_stopped = true;
    }

private:
    void log(const QString& line)
    {
        if (m_hooks.log)
            m_hooks.log(line);
    }

    StopFlag& m_stop;
    const RunHooks& m_hooks;
    RunSummary& m_summary;
    bool m_stopped = false;
};

} // namespace

RunSummary ActOnUndo(UndoPlan& plan, StopFlag& stop, const RunHooks& hooks)
{
    RunSummary summary;
    summary.total = plan.steps();
    if (hooks.setProgressMaximum)
        hooks.setProgressMaximum(int(std::min<qsizetype>(summary.total, INT_MAX) - 1));
    UndoActor actor(stop, hooks, summary);
    for (const UndoStep& step : plan.before) {
        if (actor.stopped())
            break;
        actor.act(step);
    }
    if (!actor.stopped() && !plan.renames.files.empty()) {
        // The renames report their own positions; they follow the steps before them.
        RunHooks renameHooks = hooks;
        const qsizetype offset = summary.done + summary.failed;
        if (hooks.setProgressPosition) {
            renameHooks.setProgressPosition = [&hooks, offset](int position) {
                hooks.setProgressPosition(int(std::min<qsizetype>(offset + position, INT_MAX)));
            };
        }
        UndoHops hops(plan);
        const RunSummary renamed = ActOnPlan(plan.renames, stop, renameHooks, &hops);
        summary.done += renamed.done;
        summary.failed += renamed.failed;
        if (renamed.outcome == RunOutcome::Stopped)
            summary.outcome = RunOutcome::Stopped;
    }
    if (summary.outcome != RunOutcome::Stopped) {
        for (const UndoStep& step : plan.after) {
            if (actor.stopped())
                break;
            actor.act(step);
        }
        if (actor.stopped())
            summary.outcome = RunOutcome::Stopped;
    }
    return summary;
}

RunSummary UndoRun(const QString& journalPath, StopFlag& stop, const RunHooks& hooks)
{
    return UndoRun(ReadJournal(journalPath), stop, hooks);
}

RunSummary UndoRun(RunRecord run, StopFlag& stop, const RunHooks& hooks)
{
    const QString journalPath = run.path;
    stop = false;
    if (hooks.log)
        hooks.log(StartedUndo());
    RecoverCutShortRuns(JournalDirectory(), hooks);
    // Recovery may have put this very run right; a journal it left alone is read once.
    if (JournalStampOf(journalPath) != run.stamp)
        run = ReadJournal(journalPath);
    UndoPlan plan = PlanUndo(run);
    // Says who undoes, so that the hidden names of an undo cut short are put right by
    // the next run; a journal that cannot take it is undone all the same.
    bool marked = true;
    try {
        MarkUndoing(journalPath);
    } catch (const IoError&) {
        marked = false;
    }
    const RunSummary summary = ActOnUndo(plan, stop, hooks);
    if (summary.outcome == RunOutcome::Completed && summary.failed == 0) {
        // Every step is done: a journal that cannot take the mark changes nothing of that.
        try {
            MarkUndone(journalPath);
        } catch (const IoError& error) {
            if (hooks.warning)
                hooks.warning(CannotMarkUndone().arg(error.message()));
        }
    } else if (marked) {
        try {
            MarkUndoEnded(journalPath);
        } catch (const IoError&) {
            // Left open, it costs the next run one look for hidden names.
        }
    }
    FinishRun(hooks, summary.outcome, UndoComplete());
    return summary;
}
