// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CheckPlan.h"
#include "ContentCache.h"
#include "FileList.h"
#include "Job.h"
#include "RunPlan.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QIcon>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

// The preview of a run: one row per file of the plan that Start Job would act on, in
// list order, with its counter, old path, new name and the check's verdict. It follows
// the job: after a change it waits a short pause, then plans and checks on a worker
// thread; a change meanwhile cancels that work and starts again. Picture sizes and
// digests are kept between plans for files that did not change, until the entries change.
class PreviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { CounterColumn, SourceColumn, NewNameColumn, VerdictColumn, ColumnCount };

    explicit PreviewModel(QObject* parent = nullptr);
    // Cancels the work in progress and waits for it.
    ~PreviewModel() override;

    // Plans job again after the pause (immediately with a delay of 0).
    void follow(const Job& job, int delayMs = DefaultDelayMs);
    static constexpr int DefaultDelayMs = 300;
    // Drops the plan waiting or in the making: a run is about to change the files.
    // The rows shown stay, no longer current.
    void cancel();

    void setConflictLook(const QIcon& icon, const QBrush& foreground);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The plan shown; current() tells whether it is the plan of the job as it stands.
    const RunPlan& plan() const { return m_plan; }
    bool current() const { return m_current; }
    // Waiting for the pause or planning the job as it stands.
    bool updating() const { return m_delay.isActive() || m_work != nullptr; }
    // Worker threads not yet finished, dropped work included.
    int workersRunning() const { return m_running; }
    // The files planned so far of the work in progress, and their number; -1 before
    // the list has been built.
    int progressDone() const;
    int progressTotal() const;
    // "1,204 files: 1,198 to rename, 6 conflicts"; the error when planning failed.
    // With an empty mask every file would be a conflict before anything is typed: the
    // rows stay hidden and the summary says so once (the plan is still made, so Start
    // Job asks about it as before).
    QString summary() const { return m_summary; }
    static QString emptyMaskText();

    ContentCache& cache() { return m_cache; }

Q_SIGNALS:
    // A new plan is shown, or planning failed (summary() says why).
    void updated();
    void updatingChanged(bool updating);

private:
    struct Work;
    void startWork();
    void workDone(const std::shared_ptr<Work>& work);
    void reapThreads();

    Job m_job;
    QTimer m_delay;
    RunPlan m_plan;
    QString m_summary;
    bool m_current = false;
    bool m_maskEmpty = false;
    QIcon m_conflictIcon;
    QBrush m_conflictForeground;
    ContentCache m_cache;
    // The last file list, listed again only where a directory changed.
    FileListCache m_lists;
    DirectoryListings m_listings;
    std::shared_ptr<Work> m_work;
    std::vector<std::unique_ptr<QThread>> m_threads;
    int m_running = 0;
};
