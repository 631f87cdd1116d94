// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"

#include <QString>

#include <functional>

// What a run needs from whoever shows it: the window passes queued signals, the
// command-line driver prints. Every hook may be empty.
struct RunHooks
{
    LogSink log;
    // Something the user should know that is no log line of the run (a directory that
    // cannot be searched); the driver prints it on standard error, the window marks it.
    LogSink warning;
    // The reason of the failure whose line was logged last ("PATH: what went wrong").
    LogSink failureReason;
    std::function<void(int)> setProgressMaximum;
    std::function<void(int)> setProgressPosition;
    std::function<void()> processPendingEvents;
};

// The text of one log line: LocalDateTimeText of the current time, ": ", the message.
QString LogLineText(const QString& message);

enum class RunOutcome { Completed, Stopped };

struct RunSummary
{
    RunOutcome outcome = RunOutcome::Completed;
    qsizetype total = 0;  // files in the list
    qsizetype done = 0;   // renamed or copied (a file renamed to its own name too)
    qsizetype failed = 0;
    qsizetype skipped() const { return total - done - failed; }
};

// The end of every run: logs completeText (and "Stopped by user!" after a stop), sets
// the progress back to 0 and lets pending events run.
void FinishRun(const RunHooks& hooks, RunOutcome outcome, const QString& completeText);

