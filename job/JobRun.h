// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"

#include <QString>

#include <functional>
#include <stdexcept>

struct FileLook;

class ContentCache;
class NameRules;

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

// Where a run puts its results, fixed when it starts: copies into outputDirectory
// (which ends with the separator) or renames in place.
struct RunMode
{
    bool copy = false;
    QString outputDirectory;
};

// Copy mode when the output is enabled and its directory is not empty.
RunMode RunModeOf(const Job& job);

// Thrown while a run is planned, before anything is touched, when the start count
// would take the last file's counter past the largest 32-bit value: counters never
// wrap, so that no two files get one counter and no name gets a negative one.
class CounterOverflow : public std::runtime_error
{
public:
    explicit CounterOverflow(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The counter of the file at position index: the start count, raised to 1 when lower,
// plus the position. Past the largest 32-bit value it wraps to negative numbers rather
// than repeat one.
qint32 FileCounter(qint32 startCount, qsizetype index);
// The same with a counter step: the start count plus index steps.
qint32 FileCounter(qint32 startCount, qsizetype index, qint32 step);

// The destination of one file: the mask expanded for the source and the counter, put
// in the output directory without any directory of its own when copying, else behind
// the source's own directory. Reads the file as the mask needs but changes nothing, so
// a preview can use it. Throws IoError when the mask cannot be expanded. A cache keeps
// the picture sizes and digests read, for the next plan of the same files.
QString PlanDestination(const RunMode& mode, const QString& mask, const QString& source, qint32 counter,
                        ContentCache* cache = nullptr);

// What a job may add to the mask when a name is made.
struct NameExtras
{
    int counterWidth = 0;                // of %Counter%
    const NameRules* rules = nullptr;    // applied to the name part of the expanded mask
    const QString* knownTaken = nullptr; // the file's %Taken% text, read already
    const FileLook* knownLook = nullptr; // the source as the plan has just looked at it
};

// PlanDestination with the extras. When the rules cannot make the name, failure says
// why and the destination is the one the mask alone makes.
QString PlanDestination(const RunMode& mode, const QString& mask, const QString& source, qint32 counter,
                        ContentCache* cache, const NameExtras& extras, QString& failure);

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
