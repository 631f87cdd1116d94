// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How the document asks the user: a question, a task file's name, an error. The
// window answers with its question box, file dialogs and message box; tests answer
// from a script.
class Prompts
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompts() = default;

    // Cancel: the box was closed without a button.
    virtual Answer askQuestion(const QString& question) = 0;
    // Empty when the user cancels.
    virtual QString chooseTaskToOpen() = 0;
    virtual QString chooseTaskToSave() = 0;
    virtual void showError(const QString& message) = 0;
};
