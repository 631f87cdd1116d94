// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"
#include "JobRun.h"
#include "LogModel.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

struct RunRecord;

// Runs a copy of a job on a worker thread so that the window stays responsive while
// the list is built and large files are hashed. Log lines and progress come back as
// queued signals: the worker collects what happens and posts a delivery only when none
// is due, and deliveries come at most every few tens of milliseconds, so a run of many
// small files wakes the GUI thread a few times a second, not once per line.
// Everything arrives in the order the run produced it, followed by finished().
class JobRunner : public QObject
{
    Q_OBJECT

public:
    explicit JobRunner(QObject* parent = nullptr);
    // Waits for a run still in progress; the owner sets the stop flag first.
    ~JobRunner() override;

    // stopRequested must outlive the run; the run clears it when it starts.
    void start(const Job& job, StopFlag& stopRequested);
    // Takes back the run of a journal, read as run, with the same log and progress as a run.
    void startUndo(RunRecord&& run, StopFlag& stopRequested);
    // True from start() until finished() has been delivered.
    bool isRunning() const { return m_running; }
    // The counts of the run that finished last.
    const RunSummary& summary() const { return m_summary; }
    // Blocks until the worker has ended; what it produced is still delivered later.
    void wait();

    // Tests: runs on the worker after each file and at the end of every later run,
    // where the run lets pending events run; lets a test hold a run at a known file.
    static void setBetweenFilesHookForTesting(std::function<void()> hook);

Q_SIGNALS:
    void logLines(const QList<LogLine>& lines);
    // The reason of a failure whose line came in an earlier delivery.
    void lastLineFailed(const QString& reason);
    void progressMaximum(int maximum);
    void progressPosition(int position);
    // error is empty when the run ended normally (completed or stopped).
    void finished(const QString& error);

private:
    // Filled by the worker, emptied by deliver() on the GUI thread.
    struct Pending
    {
        QList<LogLine> lines;
        std::optional<QString> lateReason;
        std::optional<int> maximum;
        std::optional<int> position;
        bool posted = false;
    };

    // work is RunJob or UndoRun with the hooks that feed this runner.
    void launch(std::function<RunSummary(StopFlag&, const RunHooks&)> work, StopFlag& stopRequested);
    template <typename Change>
    void collect(Change change);
    void deliver();
    void workerFinished(const QString& error, const RunSummary& summary);

    std::unique_ptr<QThread> m_thread;
    // While it runs, deliveries wait for it instead of being posted by the worker.
    QTimer m_throttle;
    QMutex m_mutex;
    Pending m_pending;
    RunSummary m_summary;
    bool m_running = false;
};
