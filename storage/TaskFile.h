// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"

#include <QString>
#include <QStringList>

#include <functional>

// Replaces the job's settings and entries by the task file's. Returns false, changing
// nothing, when no file exists at path. Otherwise empties the job, calls clearLog,
// sets TaskFileName, reads the file and clears Modified. A setting of the rules after
// the mask whose value it cannot take keeps its default, and warning says so. Throws
// IoError.
bool LoadTaskFile(Job& job, const QString& path, const std::function<void()>& clearLog = {},
                  const std::function<void(const QString&)>& warning = {});

// Whether the file holds a [Job] or a [Files] section, as a task file does; false
// when nothing exists at path. Throws IoError.
bool IsTaskFile(const QString& path);

// Writes the job into the task file at path (keeping what else the file holds) and
// clears Modified; an unchanged file is not rewritten. Throws IoError.
void SaveTaskFile(Job& job, const QString& path);

// Cuts text at every separator; an empty text leaves the list as it was.
void SplitText(QStringList& list, const QString& text, QChar separator);
