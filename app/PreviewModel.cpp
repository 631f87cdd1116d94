// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewModel.h"

#include "CheckPlan.h"
#include "IoError.h"
#include "PathText.h"
#include "PlanJob.h"
#include "ReplacedFiles.h"
#include "StatusTexts.h"

#include <QThread>

using namespace Qt::Literals::StringLiterals;

// One plan in the making. The worker owns it until it hands it back; a newer change
// sets stop and the result is dropped.
struct PreviewModel::Work
{
    Job job;
    StopFlag stop;
    // Atomic because the worker writes the progress while progressDone and progressTotal read it
    // from the model's side.
    std::atomic<int> done{0};
    std::atomic<int> total{-1};
    // Plain members: the worker fills plan and error before it posts workDone, and the model reads
    // them only there.
    RunPlan plan;
    QString error;
};

PreviewModel::PreviewModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    // Starting the timer again restarts the pause, so a burst of changes leads to one startWork.
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &PreviewModel::startWork);
}

PreviewModel::~PreviewModel()
{
    if (m_work)
        m_work->stop = true;
    // The workers use this object and its caches, so even those whose work was dropped must end
    // before the members are destroyed. Stop is set first to keep the wait short.
    for (const std::unique_ptr<QThread>& thread : m_threads)
        thread->wait();
}

void PreviewModel::follow(const Job& job, int delayMs)
{
    // Other entries, other files: what was read of the old ones is of no more use.
    if (job.Entries != m_job.Entries) {
        m_cache.clear();
        m_lists.clear();
        m_listings.clear();
    }
    m_job = job;
    m_current = false;
    // The work in progress plans a job that is no more.
    if (m_work)
        m_work->stop = true;
    // This drops only the model's share. The worker's function holds another, so the Work lives
    // until its workDone has run, which no longer finds it in m_work.
    m_work.reset();
    const bool wasUpdating = updating();
    // Even a delay of 0 fires from the event loop, not within this call.
    m_delay.start(std::max(delayMs, 0));
    if (!wasUpdating)
        Q_EMIT updatingChanged(true);
}

void PreviewModel::cancel()
{
    // Must be read before the work and the timer are dropped; afterwards updating() is false and
    // the signal would be missed.
    const bool wasUpdating = updating();
    m_current = false;
    if (m_work)
        m_work->stop = true;
    m_work.reset();
    m_delay.stop();
    if (wasUpdating)
        Q_EMIT updatingChanged(false);
}

void PreviewModel::setConflictLook(const QIcon& icon, const QBrush& foreground)
{
    m_conflictIcon = icon;
    m_conflictForeground = foreground;
}

void PreviewModel::startWork()
{
    auto work = std::make_shared<Work>();
    // The worker plans from its own copy, as follow may replace m_job meanwhile.
    work->job = m_job;
    m_work = work;
    ++m_running;
    std::unique_ptr<QThread> thread(QThread::create([this, work] {
        RunHooks hooks;
        // The maximum is the last position, counted from 0, so 9 stands for 10 files.
        hooks.setProgressMaximum = [&](int maximum) { work->total = maximum + 1; };
        hooks.setProgressPosition = [&](int position) { work->done = position; };
        // An exception that left the thread's function would end the program; the two kinds caught
        // here become the text that workDone shows as the summary.
        try {
            work->plan = PlanJob(work->job, work->stop, hooks, &m_cache, &m_lists);
            // A stopped plan will be dropped, so checking it would be wasted work.
            if (!work->plan.stopped && !work->stop) {
                CheckPlan(work->plan, &m_listings);
                NoteReplacedFilesNotKept(work->plan);
            }
        } catch (const IoError& error) {
            work->error = error.message();
        } catch (const std::exception& error) {
            work->error = QString::fromLocal8Bit(error.what());
        }
        // Queued, so that workDone runs in the model's own thread, where the rows may be changed.
        // It is posted after a failure or a stop as well, which keeps m_running balanced.
        QMetaObject::invokeMethod(this, [this, work] { workDone(work); }, Qt::QueuedConnection);
    }));
    thread->setObjectName(u"Preview"_s);
    thread->start(QThread::LowPriority);
    // Adding the thread after its start is early enough: workDone, which reaps the list, cannot
    // run before control returns to the event loop.
    m_threads.push_back(std::move(thread));
}

void PreviewModel::workDone(const std::shared_ptr<Work>& work)
{
    --m_running;
    reapThreads();
    // Comparing the pointers tells the newest work from work that follow or cancel has let go; the
    // latter is still counted off above, but its plan is not shown.
    if (work == m_work && !work->stop) {
        // Let go before the signals, so that slots of updated() already see updating() as false.
        m_work.reset();
        // The reset encloses both m_maskEmpty and m_plan, because rowCount depends on the two
        // together.
        beginResetModel();
        m_maskEmpty = work->job.Mask.isEmpty();
        if (work->error.isEmpty()) {
            m_plan = std::move(work->plan);
            m_summary = m_maskEmpty ? emptyMaskText() : PlanCountsText(m_plan);
        } else {
            m_plan = RunPlan();
            m_summary = work->error;
        }
        m_current = true;
        endResetModel();
        Q_EMIT updated();
    }
    // Dropped work gets here too. While a newer plan is waiting or in the making nothing is
    // announced; after a cancel(), false may be announced a second time.
    if (!updating())
        Q_EMIT updatingChanged(false);
}

void PreviewModel::reapThreads()
{
    std::erase_if(m_threads, [](const std::unique_ptr<QThread>& thread) {
        // The thread that posted the current call may still be winding down; it then stays in the
        // list for a later reaping or for the destructor.
        if (!thread->isFinished())
            return false;
        thread->wait();
        return true;
    });
}

int PreviewModel::progressDone() const
{
    return m_work ? m_work->done.load() : 0;
}

int PreviewModel::progressTotal() const
{
    return m_work ? m_work->total.load() : -1;
}

QString PreviewModel::emptyMaskText()
{
    return tr("The mask is empty: type a mask to see the new names.");
}

int PreviewModel::rowCount(const QModelIndex& parent) const
{
    // An empty mask hides the rows only; m_plan keeps its files, and plan() still gives them.
    return parent.isValid() || m_maskEmpty ? 0 : int(m_plan.files.size());
}

int PreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const
{
    // Checked against rowCount() rather than the plan's size, so that hidden rows give no data
    // either.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PlannedFile& file = m_plan.files[size_t(index.row())];
    const bool conflict = file.verdict == PlanVerdict::Conflict;
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case CounterColumn:
            return QString::number(file.counter);
        case SourceColumn:
            return file.source.text();
        case NewNameColumn:
            return file.destination.nameText();
        case VerdictColumn:
            switch (file.verdict) {
            case PlanVerdict::Ready: return tr("ready");
            case PlanVerdict::Unchanged: return tr("unchanged");
            case PlanVerdict::Replaces:
                // The reason is the tool tip, as a conflict's is.
                return file.reason.isEmpty() ? tr("replaces an existing file")
                                             : tr("replaces an existing file that cannot be kept");
            case PlanVerdict::Conflict: return tr("conflict: %1").arg(file.reason.text());
            }
        }
    } else if (role == Qt::ToolTipRole) {
        if (index.column() == NewNameColumn)
            return file.destination.text();
        if (index.column() == VerdictColumn && !file.reason.isEmpty())
            return file.reason.text();
    } else if (role == Qt::DecorationRole && conflict && index.column() == VerdictColumn) {
        return m_conflictIcon;
    } else if (role == Qt::ForegroundRole && conflict && m_conflictForeground.style() != Qt::NoBrush) {
        return m_conflictForeground;
    } else if (role == Qt::TextAlignmentRole && index.column() == CounterColumn) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case CounterColumn: return tr("Count");
    case SourceColumn: return tr("Filename / Pathname");
    case NewNameColumn: return tr("New Name");
    case VerdictColumn: return tr("Check");
    }
    return {};
}
