// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"
#include "RunReport.h"

// One complete run of the job: plans every file's destination, checks the plan
// against the disk, then renames or copies. Clears stopRequested when it starts
// (before the list is built) and tests it before each file is planned and after each
// file is acted on; a stop while planning touches nothing. First it puts right what
// runs cut short left half done (RecoverCutShortRuns). A run that renames or copies
// anything writes its journal (JournalDirectory()) before it acts. Throws IoError when
// the runs directory is not the user's own, a new name cannot be computed or the
// journal cannot be made; the run then ends before any file of it is touched and
// without "Task complete!". Usable from any thread.
RunSummary RunJob(const Job& job, StopFlag& stopRequested, const RunHooks& hooks);
