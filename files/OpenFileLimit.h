// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Raises the process's soft limit of open files to its hard limit, so that a search or
// a run is not cut short by a default of 1024. Call once at start-up.
void RaiseOpenFileLimit();
