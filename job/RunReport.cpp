// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunReport.h"

#include "Clock.h"
#include "LocalText.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// Puts the time before log lines and closes a run through whichever hooks are set: first the log,
// then the progress reset.
const LocalText StoppedByUser{"Job", QT_TRANSLATE_NOOP("Job", "Stopped by user!")};

} // namespace

QString LogLineText(const QString& message)
{
    return CurrentDateTimeText() + u": "_s + message;
}

void FinishRun(const RunHooks& hooks, RunOutcome outcome, const QString& completeText)
{
    if (hooks.log) {
        hooks.log(completeText);
        if (outcome == RunOutcome::Stopped)
            hooks.log(StoppedByUser());
    }
    if (hooks.setProgressPosition)
        hooks.setProgressPosition(0);
    // Comes last, so that events queued by the hooks above can be handled before the run returns.
    if (hooks.processPendingEvents)
        hooks.processPendingEvents();
}
