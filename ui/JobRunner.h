#pragma once

#include "Job.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

// Runs a copy of a job on a worker thread so that the window stays responsive while
// the list is built and large files are hashed. Log lines and progress come back as
// queued signals, in the order the run produced them, followed by finished().
class JobRunner : public QObject
{
    Q_OBJECT

public:
    explicit JobRunner(QObject* parent = nullptr);
    // Waits for a run still in progress; the owner sets the stop flag first.
    ~JobRunner() override;

    // stopRequested must outlive the run; the run clears it when it starts.
    void start(const Job& job, StopFlag& stopRequested);
    // True from start() until finished() has been delivered.
    bool isRunning() const { return m_running; }
    // Blocks until the worker has ended; the queued signals are still delivered later.
    void wait();

    // Tests: runs on the worker after each file and at the end of every later run,
    // where the run lets pending events run; lets a test hold a run at a known file.
    static void setBetweenFilesHookForTesting(std::function<void()> hook);

Q_SIGNALS:
    void logLine(const QString& line);
    void progressMaximum(int maximum);
    void progressPosition(int position);
    // error is empty when the run ended normally (completed or stopped).
    void finished(const QString& error);

private:
    void workerFinished(const QString& error);

    std::unique_ptr<QThread> m_thread;
    bool m_running = false;
};
