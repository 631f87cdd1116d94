// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplacedFiles.h"

#include "FsName.h"
#include "Trash.h"

#include <QHash>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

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
        const auto known = reasons.constFind(quint64(st.st_dev));
        const QString reason = known != reasons.constEnd()
                                   ? *known
                                   : *reasons.insert(quint64(st.st_dev), TrashUnavailableReason(destination));
        if (!reason.isEmpty()) {
            file.reasonKind = ReasonKind::NotKept;
            file.reason = file.destination + u": the file it replaces cannot be kept: "_s + reason;
        }
    }
}
