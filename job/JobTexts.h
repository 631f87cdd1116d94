// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LocalText.h"

// The texts that more than one part of the run says: one entry for the translators.
extern const LocalText RenamingText;       // "Renaming: %1 to: %2", a log line
extern const LocalText FailedToRenameText; // "Failed to Rename: %1", a log line
extern const LocalText FileOfRunText;      // "is a file of this run", of a destination
