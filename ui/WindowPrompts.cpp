// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPrompts.h"

#include "ErrorMessages.h"
#include "FileDialogs.h"
#include "uAsk.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString TaskFilter = u"Tessellon Tasks (*.tsl)"_s;
const QString TaskSuffix = u"tsl"_s;
const QString TaskFolderKey = u"dialogs/taskFolder"_s;

} // namespace

Prompts::Answer WindowPrompts::askQuestion(const QString& question)
{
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
    return FileDialogs::getOpenFileName(m_window, u"Open"_s, TaskFilter, TaskFolderKey);
}

QString WindowPrompts::chooseTaskToSave()
{
    return FileDialogs::getSaveFileName(m_window, u"Save As"_s, TaskFilter, TaskSuffix,
                                        TaskFolderKey);
}

void WindowPrompts::showError(const QString& message)
{
    ErrorMessages::show(m_window, message);
}
