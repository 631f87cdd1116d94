// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunPlan.h"

// Gives every file of a checked plan that replaces a file which could not be kept in a
// trash the reason why ("DESTINATION: the file it replaces cannot be kept: ..."), so
// that the dry run and the preview say so before the run. Looks, changes nothing.
void NoteReplacedFilesNotKept(RunPlan& plan);
