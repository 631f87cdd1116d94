// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The message box for errors that end a command; the program keeps running.
namespace ErrorMessages {

void show(QWidget* parent, const QString& message);

// Tests: while on, show() records the message and returns at once instead of
// opening a box.
void setAnswerForTesting(bool on);
QStringList takeShownForTesting();

} // namespace ErrorMessages
