// SPDX-License-Identifier: GPL-3.0-or-later
#include "JobRun.h"

#include "ActOnPlan.h"
#include "CheckPlan.h"
#include "LocalText.h"
#include "PlanJob.h"
#include "Recovery.h"
#include "RunJournal.h"
#include "TemporaryNames.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

const LocalText Started{"Job", QT_TRANSLATE_NOOP("Job", "Started Task")};
const LocalText Complete{"Job", QT_TRANSLATE_NOOP("Job", "Task complete!")};

} // namespace

RunSummary RunJob(const Job& job, StopFlag& stopRequested, const RunHooks& hooks)
{
    // Cleared before the list is built, so that a stop pressed between runs does not
    // stop this one.
    stopRequested = false;
    if (hooks.log)
        hooks.log(Started());
    // What runs cut short left half done is put right before this run looks at the disk.
    RecoverCutShortRuns(JournalDirectory(), hooks);

    // Every name is made before any file is touched: an error here changes nothing.
    RunPlan plan = PlanJob(job, stopRequested, hooks);
    RunSummary summary;
    if (plan.stopped) {
        summary.total = qsizetype(plan.files.size());
        summary.outcome = RunOutcome::Stopped;
    } else {
        CheckPlan(plan);
        // Copies killed half-way in an earlier run may have left complete temporaries.
        if (plan.mode.copy)
            RemoveStaleTemporaries(plan.mode.outputDirectory);
        RunJournal journal(JournalDirectory(), job.TaskFileName, hooks.warning);
        summary = ActOnPlan(plan, stopRequested, hooks, &journal);
    }

    FinishRun(hooks, summary.outcome, Complete());
    return summary;
}
