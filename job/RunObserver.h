// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunPlan.h"
#include "RunReport.h"
#include "Trash.h"

#include <QByteArray>

// Told what a run does as it acts, so that the run can be taken back: the run's
// journal. Each call comes before the step it names can leave a trace on disk.
class RunObserver
{
public:
    virtual ~RunObserver() = default;

    // Before the first file is acted on, with the checked plan. Throws IoError when
    // the record cannot be kept; the run then touches nothing.
    virtual void starting(const RunPlan& plan) = 0;
    // The hidden name in directory (a byte path ending with "/") under which file
    // index waits: the first file of a cycle, or a copy before it replaces a file.
    // A name that undo can find again without any further record.
    virtual QByteArray asideName(const QByteArray& directory, size_t index) = 0;
    // Before the file that stood at file index's destination goes into the trash.
    virtual void trashing(size_t index, const TrashSlot& slot) = 0;
    // Before the file at file index's destination is replaced for good, as it cannot
    // be kept (reason says why): undo must not promise it back.
    virtual void notKept(size_t /*index*/, const QString& /*reason*/) {}
    // After file index was renamed or copied (made: the copy), or failed.
    virtual void acted(size_t index, bool done, FileId made) = 0;
    virtual void finished(const RunSummary& summary) = 0;
};
