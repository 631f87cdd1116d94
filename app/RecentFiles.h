// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The task files opened or saved last, newest first, without repeats.
inline constexpr int MaxRecentFiles = 8;

QStringList RecentTaskFiles(const QSettings& settings);
// Kept as an absolute path, so that it names the same file from any directory and a
// file opened by two names is remembered once.
void RememberTaskFile(QSettings& settings, const QString& path);
// Takes a task file that is gone off the list.
void ForgetTaskFile(QSettings& settings, const QString& path);
