// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Prompts.h"

class QWidget;

// The document's questions through the window's own means: the question box, the
// task file dialogs (opening in the folder used last) and the error message box.
class WindowPrompts : public Prompts
{
public:
    explicit WindowPrompts(QWidget* window) : m_window(window) {}

    Answer askQuestion(const QString& question) override;
    QString chooseTaskToOpen() override;
    QString chooseTaskToSave() override;
    void showError(const QString& message) override;

private:
    QWidget* m_window;
};
