// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorMessages.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace ErrorMessages {
namespace {

// Shared by the whole program: show() either opens a modal box or, while this is set, adds to the
// list below.
bool answerForTesting = false;
QStringList shownForTesting;

} // namespace

void show(QWidget* parent, const QString& message)
{
    if (answerForTesting) {
        shownForTesting.append(message);
        return;
    }
    QMessageBox::critical(parent, QCoreApplication::translate("ErrorMessages", "Error"), message);
}

void setAnswerForTesting(bool on)
{
    answerForTesting = on;
    // Cleared on switching either way, so take the messages before switching off.
    shownForTesting.clear();
}

QStringList takeShownForTesting()
{
    // Hands over the messages and leaves the list empty.
    return std::exchange(shownForTesting, {});
}

} // namespace ErrorMessages
