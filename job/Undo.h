// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunJournal.h"
#include "RunPlan.h"
#include "RunReport.h"

#include <vector>

// One step of an undo besides the renames back: from is where a file stands now, to
// where it goes back to.
struct UndoStep
{
    enum class Kind : quint8 {
        Exchange,   // the run was cut between replacing a file and trashing the old one
        RemoveCopy, // a copy the run made, unchanged since
        Restore,    // a replaced file, back from the trash or a hidden name
        Relink,     // a name the run took from a file that had another name too
        Cannot,     // left as it is; reason says why
    };
    Kind kind;
    QString from;
    QString to;
    QString reason;
    // Restore: the trash info to remove once the file is back.
    QByteArray trashInfo;
    FileId expected;
};

// What undoing a run does, judged from what stands on disk now: every file only when
// it is still the one that the run moved or made, and never onto a name that is taken.
struct UndoPlan
{
    // The run's token, which names the hidden names of the renames back.
    QByteArray token;
    std::vector<UndoStep> before;
    // The renames back (rename mode, never overwriting), in the reverse of the run's
    // order: chains and swaps are undone as the run acts on any plan.
    RunPlan renames;
    // The journal's index of each rename back, which names its hidden name.
    std::vector<qsizetype> renameIndex;
    std::vector<UndoStep> after;

    qsizetype steps() const;
};

// Looks at the disk and plans the undo of run; changes nothing.
UndoPlan PlanUndo(const RunRecord& run);

// Acts on an undo plan: one log line per step ("Renaming: ", "Removing: ", "Restoring: "
// or their "Failed to ..." forms, each failure followed by its reason); stop is tested
// after each step.
RunSummary ActOnUndo(UndoPlan& plan, StopFlag& stop, const RunHooks& hooks);

// Undoes the run of a journal: logs "Started Undo", plans, acts, logs "Undo complete!"
// (and "Stopped by user!" after a stop), and marks the journal undone when every step
// was done (a journal that cannot be marked is a warning). Throws IoError when the
// journal cannot be read.
RunSummary UndoRun(const QString& journalPath, StopFlag& stop, const RunHooks& hooks);
// The same with the journal's record as the caller read it; read again only where it
// has changed since.
RunSummary UndoRun(RunRecord run, StopFlag& stop, const RunHooks& hooks);
