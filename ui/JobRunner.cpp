/*
 * Runs one job at a time on a worker thread and reports back through signals. start() copies the
 * job into the thread's function but shares the stop flag by reference; the hooks turn log and
 * progress calls into signals. When the run ends or a caught exception stops it, workerFinished()
 * is queued to the runner's own thread, where it joins the worker and emits finished().
 */
#include "JobRunner.h"

#include "IoError.h"
#include "JobRun.h"

namespace {

std::function<void()> betweenFilesHook;

} // namespace

void JobRunner::setBetweenFilesHookForTesting(std::function<void()> hook)
{
    betweenFilesHook = std::move(hook);
}

JobRunner::JobRunner(QObject* parent)
    : QObject(parent)
{
}

JobRunner::~JobRunner()
{
    wait();
}

void JobRunner::start(const Job& job, StopFlag& stopRequested)
{
    // m_running falls only in workerFinished(), so a start() after wait() but before that delivery
    // is ignored.
    if (m_running)
        return;
    wait();
    m_running = true;
    m_thread.reset(QThread::create([this, job, &stopRequested, hook = betweenFilesHook] {
        RunHooks hooks;
        // The time stamp is taken when the event happens, not when the window shows it.
        hooks.log = [this](const QString& message) { Q_EMIT logLine(LogLineText(message)); };
        hooks.setProgressMaximum = [this](int maximum) { Q_EMIT progressMaximum(maximum); };
        hooks.setProgressPosition = [this](int position) { Q_EMIT progressPosition(position); };
        // The window stays responsive by itself: nothing to process between files.
        hooks.processPendingEvents = hook;
        QString error;
        try {
            RunJob(job, stopRequested, hooks);
        } catch (const IoError& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        // Queued because workerFinished() waits for the thread; called directly, the worker would
        // wait for itself.
        QMetaObject::invokeMethod(this, [this, error] { workerFinished(error); },
                                  Qt::QueuedConnection);
    }));
    m_thread->setObjectName(QStringLiteral("JobRun"));
    m_thread->start();
}

void JobRunner::wait()
{
    if (m_thread)
        m_thread->wait();
}

void JobRunner::workerFinished(const QString& error)
{
    wait();
    // Cleared before the signal, so a slot on finished() can start the next run.
    m_running = false;
    Q_EMIT finished(error);
}
