// SPDX-License-Identifier: GPL-3.0-or-later
#include "JobRunner.h"

#include "IoError.h"
#include "JobRun.h"
#include "RunJournal.h"
#include "Undo.h"

using namespace Qt::Literals::StringLiterals;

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
    m_throttle.setSingleShot(true);
    m_throttle.setInterval(40);
    connect(&m_throttle, &QTimer::timeout, this, &JobRunner::deliver);
}

JobRunner::~JobRunner()
{
    wait();
}

void JobRunner::start(const Job& job, StopFlag& stopRequested)
{
    launch([job](StopFlag& stop, const RunHooks& hooks) { return RunJob(job, stop, hooks); }, stopRequested);
}

void JobRunner::startUndo(RunRecord&& run, StopFlag& stopRequested)
{
    // Shared, as the work is copied; a big run's record is read once.
    auto record = std::make_shared<RunRecord>(std::move(run));
    launch([record](StopFlag& stop, const RunHooks& hooks) { return UndoRun(std::move(*record), stop, hooks); },
           stopRequested);
}

void JobRunner::launch(std::function<RunSummary(StopFlag&, const RunHooks&)> work, StopFlag& stopRequested)
{
    if (m_running)
        return;
    wait();
    m_running = true;
    m_summary = {};
    m_thread.reset(QThread::create([this, work = std::move(work), &stopRequested, hook = betweenFilesHook] {
        RunHooks hooks;
        // The time stamp is taken when the event happens, not when the window shows it.
        hooks.log = [this](const QString& message) {
            LogLine line{LogLineText(message), {}};
            collect([&](Pending& pending) { pending.lines.append(std::move(line)); });
        };
        hooks.failureReason = [this](const QString& reason) {
            collect([&](Pending& pending) {
                if (pending.lines.isEmpty())
                    pending.lateReason = reason;
                else
                    pending.lines.last().reason = reason;
            });
        };
        // A warning is a log line of its own, marked as such.
        hooks.warning = [this](const QString& message) {
            LogLine line{LogLineText(u"Warning: "_s + message), {}};
            collect([&](Pending& pending) { pending.lines.append(std::move(line)); });
        };
        hooks.setProgressMaximum = [this](int maximum) {
            collect([&](Pending& pending) {
                pending.maximum = maximum;
                // A position from before the new maximum no longer counts.
                pending.position.reset();
            });
        };
        hooks.setProgressPosition = [this](int position) {
            collect([&](Pending& pending) { pending.position = position; });
        };
        // The window stays responsive by itself: nothing to process between files.
        hooks.processPendingEvents = hook;
        QString error;
        RunSummary summary;
        try {
            summary = work(stopRequested, hooks);
        } catch (const IoError& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        QMetaObject::invokeMethod(this, [this, error, summary] { workerFinished(error, summary); },
                                  Qt::QueuedConnection);
    }));
    m_thread->setObjectName(QStringLiteral("JobRun"));
    m_thread->start();
}

template <typename Change>
void JobRunner::collect(Change change)
{
    QMutexLocker lock(&m_mutex);
    change(m_pending);
    if (m_pending.posted)
        return;
    m_pending.posted = true;
    QMetaObject::invokeMethod(this, &JobRunner::deliver, Qt::QueuedConnection);
}

void JobRunner::deliver()
{
    Pending pending;
    {
        QMutexLocker lock(&m_mutex);
        pending = std::exchange(m_pending, Pending());
        const bool delivered = !pending.lines.isEmpty() || pending.lateReason || pending.maximum
                               || pending.position;
        // After a delivery the next one waits for the throttle; after an empty one
        // the worker posts again as soon as something happens.
        m_pending.posted = delivered;
        if (delivered)
            m_throttle.start();
    }
    if (pending.lateReason)
        Q_EMIT lastLineFailed(*pending.lateReason);
    if (!pending.lines.isEmpty())
        Q_EMIT logLines(pending.lines);
    if (pending.maximum)
        Q_EMIT progressMaximum(*pending.maximum);
    if (pending.position)
        Q_EMIT progressPosition(*pending.position);
}

void JobRunner::wait()
{
    if (m_thread)
        m_thread->wait();
}

void JobRunner::workerFinished(const QString& error, const RunSummary& summary)
{
    m_summary = summary;
    wait();
    deliver();
    m_throttle.stop();
    m_pending.posted = false;
    m_running = false;
    Q_EMIT finished(error);
}
