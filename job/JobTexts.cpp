// SPDX-License-Identifier: GPL-3.0-or-later
#include "JobTexts.h"

#include <QCoreApplication>

// Defines the run's shared texts; without the header's extern declarations these const objects
// would be local to this file.
const LocalText RenamingText{"Job", QT_TRANSLATE_NOOP("Job", "Renaming: %1 to: %2")};
const LocalText FailedToRenameText{"Job", QT_TRANSLATE_NOOP("Job", "Failed to Rename: %1")};
const LocalText FileOfRunText{"Job", QT_TRANSLATE_NOOP("Job", "is a file of this run")};
