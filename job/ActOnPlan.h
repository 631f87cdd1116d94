// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunPlan.h"
#include "RunReport.h"

class RunObserver;

// Renames or copies the files of a checked plan: in rename mode in an order in which
// every destination is free when its turn comes, breaking cycles through a hidden
// name in the file's own directory. One log line per file in the order acted, each
// failure followed by its reason; stop is tested after each file. A file that a new
// name replaces goes to the trash. The observer, when given, learns every step first.
RunSummary ActOnPlan(RunPlan& plan, StopFlag& stop, const RunHooks& hooks, RunObserver* observer = nullptr);

// The prefix of the hidden names through which a cycle of renames passes.
inline constexpr char HopNamePrefix[] = ".tessellon-hop-";
