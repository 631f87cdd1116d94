// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPrompts.h"

#include "ErrorMessages.h"
#include "FileDialogs.h"
#include "uAsk.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers the document's prompts with dialogs over the window given at creation, except for the
// question box, which has no parent, and lets both task file dialogs share one filter and one
// folder key.
QString TaskFilter()
{
    return QCoreApplication::translate("WindowPrompts", "Tessellon Tasks (*.tsl)");
}
const QString TaskSuffix = u"tsl"_s;
const QString TaskFolderKey = u"dialogs/taskFolder"_s;

} // namespace

Prompts::Answer WindowPrompts::askQuestion(const QString& question)
{
    // Closing the box gives mrCancel; that and any other code become Cancel, so Yes and No come
    // only from an explicit choice.
    switch (AskQuestion(question)) {
    case mrYes:
        return Answer::Yes;
    case mrNo:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString WindowPrompts::chooseTaskToOpen()
{
    return FileDialogs::getOpenFileName(m_window, QCoreApplication::translate("WindowPrompts", "Open"),
                                        TaskFilter(), TaskFolderKey);
}

QString WindowPrompts::chooseTaskToSave()
{
    return FileDialogs::getSaveFileName(m_window, QCoreApplication::translate("WindowPrompts", "Save As"),
                                        TaskFilter(), TaskSuffix,
                                        TaskFolderKey);
}

void WindowPrompts::showError(const QString& message)
{
    ErrorMessages::show(m_window, message);
}
