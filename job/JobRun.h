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
    std::function<void(int)> setProgressMaximum;
    std::function<void(int)> setProgressPosition;
    std::function<void()> processPendingEvents;
};

// The text of one log line: LocalDateTimeText of the current time, ": ", the message.
QString LogLineText(const QString& message);

// Where a run puts its results, fixed when it starts: copies into outputDirectory
// (which ends with the separator) or renames in place.
struct RunMode
{
    bool copy = false;
    QString outputDirectory;
};

// Copy mode when the output is enabled and its directory is not empty.
RunMode RunModeOf(const Job& job);

// The counter of the file at position index: the start count, raised to 1 when lower,
// plus the position. Past the largest 32-bit value it wraps to negative numbers rather
// than repeat one.
qint32 FileCounter(qint32 startCount, qsizetype index);

// The destination of one file: the mask expanded for the source and the counter, put
// in the output directory without any directory of its own when copying, else behind
// the source's own directory. Reads the file as the mask needs but changes nothing, so
// a preview can use it. Throws IoError when the mask cannot be expanded.
QString PlanDestination(const RunMode& mode, const QString& mask, const QString& source, qint32 counter);

enum class RunOutcome { Completed, Stopped };

// One complete run of the job: builds the file list, then renames or copies every
// file. Clears stopRequested when it starts (before the list is built) and tests it
// after each file. Throws IoError when a new name cannot be computed; the run then
// ends at once without "Task complete!". Usable from any thread.
RunOutcome RunJob(const Job& job, StopFlag& stopRequested, const RunHooks& hooks);
