// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The task files opened or saved last, newest first, without repeats.
inline constexpr int MaxRecentFiles = 8;

QStringList RecentTaskFiles(const QSettings& settings);
void RememberTaskFile(QSettings& settings, const QString& path);
