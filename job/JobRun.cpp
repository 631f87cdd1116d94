#include "JobRun.h"

#include "Clock.h"
#include "FileInfo.h"
#include "FileList.h"
#include "FileOps.h"
#include "NameMask.h"
#include "PathText.h"
#include "TemporaryNames.h"

#include <QStringList>

#include <algorithm>
#include <climits>

using namespace Qt::Literals::StringLiterals;

QString LogLineText(const QString& message)
{
    return CurrentDateTimeText() + u": "_s + message;
}

RunMode RunModeOf(const Job& job)
{
    if (job.OutputEnabled && !job.OutputDirectory.isEmpty())
        return RunMode{true, AddTrailingBackslash(job.OutputDirectory)};
    return RunMode{};
}

qint32 FileCounter(qint32 startCount, qsizetype index)
{
    const quint32 start = quint32(std::max<qint32>(startCount, 1));
    return qint32(start + quint32(index));
}

QString PlanDestination(const RunMode& mode, const QString& mask, const QString& source, qint32 counter)
{
    const QString newName = ExpandCounter(ExpandMask(mask, source), counter);
    if (mode.copy)
        return mode.outputDirectory + NamePart(newName);
    return AddTrailingBackslash(DirectoryPart(source)) + newName;
}

RunOutcome RunJob(const Job& job, StopFlag& stopRequested, const RunHooks& hooks)
{
    // Cleared before the list is built: a stop pressed while it is built ends the run
    // after its first file, and one pressed between runs does not stop this one.
    stopRequested = false;

    // The settings as they stand now; the window may edit its own job meanwhile.
    const QString mask = job.Mask;
    const qint32 startCount = job.StartCount;
    const bool overwrite = job.Overwrite;
    const RunMode mode = RunModeOf(job);

    auto log = [&](const QString& message) {
        if (hooks.log)
            hooks.log(message);
    };
    auto setMaximum = [&](int value) {
        if (hooks.setProgressMaximum)
            hooks.setProgressMaximum(value);
    };
    auto setPosition = [&](int value) {
        if (hooks.setProgressPosition)
            hooks.setProgressPosition(value);
    };
    auto processEvents = [&] {
        if (hooks.processPendingEvents)
            hooks.processPendingEvents();
    };

    log(u"Started Task"_s);
    QStringList files;
    BuildFileList(job.Entries, files, hooks.log, hooks.warning);

    // Copies killed half-way in an earlier run may have left complete temporaries.
    if (mode.copy)
        RemoveStaleTemporaries(mode.outputDirectory);

    setMaximum(int(std::min<qsizetype>(files.size(), INT_MAX) - 1));
    bool stopped = false;
    for (qsizetype i = 0; i < files.size(); ++i) {
        setPosition(int(std::min<qsizetype>(i, INT_MAX)));
        const QString& source = files.at(i);
        const QString destination = PlanDestination(mode, mask, source, FileCounter(startCount, i));
        if (mode.copy) {
            const bool made = (overwrite || !FileExists(destination)) && !IsSameFile(source, destination)
                              && CopyFileKeepingTime(source, destination, overwrite);
            log(made ? QString(u"Copied: "_s + source + u" to: "_s + destination) : QString(u"Failed to Copy: "_s + source));
        } else {
            const bool renamed = RenameFile(source, destination, overwrite);
            log(renamed ? QString(u"Renaming: "_s + source + u" to: "_s + destination)
                        : QString(u"Failed to Rename: "_s + source));
        }
        processEvents();
        if (stopRequested) {
            stopped = true;
            break;
        }
    }

    log(u"Task complete!"_s);
    if (stopped)
        log(u"Stopped by user!"_s);
    setPosition(0);
    processEvents();
    return stopped ? RunOutcome::Stopped : RunOutcome::Completed;
}
