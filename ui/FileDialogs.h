// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The folder picker, behind a function that tests can answer in advance instead of
// opening the platform's dialog. An empty result means the user cancelled. Hidden
// directories are listed only when showHidden is set.
QString ChooseExistingDirectory(QWidget* parent, const QString& title, const QString& start,
                                bool showHidden);

// Answers the next ChooseExistingDirectory once with answer, without showing a dialog;
// std::nullopt returns to the real dialog.
void SetNextChosenDirectory(std::optional<QString> answer);

// The file dialogs of the main window. Tests answer the next dialog in advance, so
// the commands run without a dialog on screen. With a folderKey, a dialog opens in the
// folder of the last file chosen under that settings key and remembers the new one.
namespace FileDialogs {

// An existing or new name for reading; empty when the user cancels.
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& folderKey = {});

// Several existing files, in the order the dialog returns them; empty when cancelled.
QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& filter,
                             const QString& folderKey = {});

// A name to write to; defaultSuffix is appended to a name typed without one. The
// dialog does not ask before replacing an existing file. Empty when cancelled.
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& defaultSuffix, const QString& folderKey = {});

// Answers given in advance, used by the next dialogs of any kind in the order given:
// a dialog returns its answer instead of showing itself.
void setNextFileName(const QString& fileName);
void setNextFileNames(const QStringList& fileNames);
// The dialog returns as if cancelled.
void setNextCancel();
// True while an answer given in advance has not been used.
bool hasNextAnswer();
void clearNextAnswers();

} // namespace FileDialogs
