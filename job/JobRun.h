#pragma once

#include "Job.h"

#include <QString>

#include <functional>

// Takes one message; AddLogLine-style sinks put the date and time in front.
using LogSink = std::function<void(const QString& message)>;

// What a run needs from whoever shows it: the window passes queued signals, the
// command-line driver prints. Every hook may be empty.
struct RunHooks
{
    LogSink log;
    std::function<void(int)> setProgressMaximum;
    std::function<void(int)> setProgressPosition;
    std::function<void()> processPendingEvents;
};

// The text of one log line: LocalDateTimeText of the current time, ": ", the message.
QString LogLineText(const QString& message);

// One complete run of the job: builds the file list, then renames or copies every
// file. Clears stopRequested when it starts and tests it after each file. Throws
// IoError when a new name cannot be computed; the run then ends at once.
void RunJob(const Job& job, StopFlag& stopRequested, const RunHooks& hooks);
