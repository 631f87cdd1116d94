// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunPlan.h"
#include "RunReport.h"

#include <QString>

struct RunPlan;

// The status bar during a run: "12 of 5,000 files: " and the last log message; while
// the names are still being made (the last message is "Built file list!"),
// "Making new names: 12 of 5,000 files".
QString RunProgressText(int position, int maximum, const QString& lastMessage);

// The status bar after a run: "1,198 renamed, 6 failed, stopped after 1,204 of 5,000".
QString RunSummaryText(const RunSummary& summary, bool copy);

// The status bar after Undo Last Run: "5 copies removed, 0 failed", "3 renames
// undone, 1 failed", with the stop as after a run.
QString UndoSummaryText(const RunSummary& summary, bool copy);

// The window's title for a task file: "Tessellon" while there is none, else its name,
// the unsaved-changes mark "[*]" and " — Tessellon".
QString WindowTitleText(const QString& taskFileName);

// The status bar when a task file to open is not there: "Task file not found: PATH".
QString TaskFileNotFoundText(const QString& path);

// The preview's counts: "1,204 files: 1,198 to rename, 6 conflicts", with unchanged
// files and files that replace existing ones counted apart when there are any.
QString PlanCountsText(const RunPlan& plan);
