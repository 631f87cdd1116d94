// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Prompts.h"

#include <QList>
#include <QStringList>

// Answers the document from a script and writes down the conversation: each question
// as asked, "<open>" and "<save>" for the two file dialogs.
class ScriptedPrompts : public Prompts
{
public:
    QList<Answer> answers;
    QStringList openNames; // an empty name cancels the dialog
    QStringList saveNames;

    QStringList asked;
    QStringList errors;
    int unscripted = 0; // prompts that found no answer left: a test fault

    Answer askQuestion(const QString& question) override
    {
        asked.append(question);
        if (answers.isEmpty()) {
            ++unscripted;
            return Answer::Cancel;
        }
        return answers.takeFirst();
    }

    QString chooseTaskToOpen() override { return take(u"<open>", openNames); }
    QString chooseTaskToSave() override { return take(u"<save>", saveNames); }
    void showError(const QString& message) override { errors.append(message); }

    bool allUsed() const
    {
        return unscripted == 0 && answers.isEmpty() && openNames.isEmpty() && saveNames.isEmpty();
    }

private:
    QString take(const char16_t* dialog, QStringList& names)
    {
        asked.append(QString::fromUtf16(dialog));
        if (names.isEmpty()) {
            ++unscripted;
            return {};
        }
        return names.takeFirst();
    }
};
