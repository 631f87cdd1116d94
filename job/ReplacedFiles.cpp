// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplacedFiles.h"

#include "Failure.h"
#include "FsName.h"
#include "LocalText.h"
#include "Trash.h"

#include <QCoreApplication>
#include <QHash>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tells ahead of a run which replaced files no trash could take. For each planned replacement it
// finds the device of the destination's directory, takes the reason for that device from a map or
// asks once, and stores a non-empty answer in the plan's file; the verdict stays as it was.
const LocalText CannotBeKept{"Job", QT_TRANSLATE_NOOP("Job", "the file it replaces cannot be kept: %1")};

} // namespace

void NoteReplacedFilesNotKept(RunPlan& plan)
{
    // One look for each file system, not for each file.
    QHash<quint64, QString> reasons;
    for (PlannedFile& file : plan.files) {
        if (file.verdict != PlanVerdict::Replaces)
            continue;
        const QByteArray destination = FsEncode(file.destination);
        struct stat st;
        if (::stat(DirectoryOf(destination).constData(), &st) != 0)
            continue;
        // An empty reason is held as well, so a device whose trash works is also asked about once.
        const auto known = reasons.constFind(quint64(st.st_dev));
        const QString reason = known != reasons.constEnd()
                                   ? *known
                                   : *reasons.insert(quint64(st.st_dev), TrashUnavailableReason(destination));
        if (!reason.isEmpty()) {
            file.reasonKind = ReasonKind::NotKept;
            file.reason = ProblemText(file.destination, CannotBeKept().arg(reason));
        }
    }
}
