// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunReport.h"

#include <QString>

// Puts right what runs cut short by a crash or a kill left half done, from their
// journals in directory: only runs of this machine whose process is gone. A file parked
// under a hidden name goes where the journal says, an aside copy that replaced nothing
// and a trash entry without its file go, a replaced file parked beside its destination
// goes into the trash; each step is logged ("Recovered: ...") and recorded in the
// journal, which is then marked recovered, so that undo still takes the run back.
// An undo cut short, whose process is gone too, has each file it left under a hidden
// name taken back as the next undo would, or put back where the run left it, and the
// infos of trash entries it emptied removed. Partial hidden journals of processes that
// are gone are removed. Throws IoError when the directory is not the user's own.
void RecoverCutShortRuns(const QString& directory, const RunHooks& hooks);
