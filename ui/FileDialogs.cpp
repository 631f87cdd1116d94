// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QQueue>
#include <QSettings>

#include <optional>
#include <utility>

namespace {

// Holds the folder answer given in advance for one call. An empty optional means no answer, while
// an optional holding an empty string is an answer that reads as a cancel.
std::optional<QString>& NextChosenDirectory()
{
    static std::optional<QString> next;
    return next;
}

} // namespace

QString ChooseExistingDirectory(QWidget* parent, const QString& title, const QString& start,
                                bool showHidden)
{
    // The exchange empties the slot as it reads it, so the answer serves one call. The condition
    // tests whether an answer exists, not whether it has text.
    if (std::optional<QString> answer = std::exchange(NextChosenDirectory(), std::nullopt))
        return *answer;
    QFileDialog dialog(parent, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Adds to the dialog's own filter, so the kinds of entry it already lists stay listed.
    if (showHidden)
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void SetNextChosenDirectory(std::optional<QString> answer)
{
    NextChosenDirectory() = std::move(answer);
}

namespace FileDialogs {
namespace {

// Shared by the three file dialogs below and used first in, first out. An empty list in the queue
// stands for a cancelled dialog.
QQueue<QStringList> nextAnswers;

// Tells "nothing prepared" (nullopt, show the dialog) from "prepared cancel" (an empty list,
// return it).
std::optional<QStringList> takeNextAnswer()
{
    if (nextAnswers.isEmpty())
        return std::nullopt;
    return nextAnswers.dequeue();
}

// An empty key turns remembering off. That and a key not yet stored both give an empty string,
// which leaves the start folder to QFileDialog.
QString rememberedFolder(const QString& folderKey)
{
    return folderKey.isEmpty() ? QString() : QSettings().value(folderKey).toString();
}

// Hands chosen through unchanged and stores the folder of its first name: "/a/b/c.txt" stores
// "/a/b". value(0) is empty for an empty list, so a cancel keeps the old folder.
QStringList remembered(const QString& folderKey, const QStringList& chosen)
{
    if (!folderKey.isEmpty() && !chosen.value(0).isEmpty())
        QSettings().setValue(folderKey, QFileInfo(chosen.first()).absolutePath());
    return chosen;
}

QStringList runDialog(QWidget* parent, const QString& caption, const QString& filter,
                      QFileDialog::AcceptMode mode, QFileDialog::FileMode fileMode,
                      const QString& defaultSuffix, const QString& folderKey)
{
    QFileDialog dialog(parent, caption, rememberedFolder(folderKey), filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(fileMode);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& folderKey)
{
    // Prepared answers also go through remembered(), so they update the stored folder as a real
    // choice does. value(0) turns a cancel into an empty string.
    if (auto answer = takeNextAnswer())
        return remembered(folderKey, *answer).value(0);
    // AnyFile: a name typed into the dialog need not exist; loading a missing file does nothing.
    return remembered(folderKey, runDialog(parent, caption, filter, QFileDialog::AcceptOpen,
                                           QFileDialog::AnyFile, {}, folderKey))
        .value(0);
}

QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& filter,
                             const QString& folderKey)
{
    if (auto answer = takeNextAnswer())
        return remembered(folderKey, *answer);
    return remembered(folderKey, runDialog(parent, caption, filter, QFileDialog::AcceptOpen,
                                           QFileDialog::ExistingFiles, {}, folderKey));
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                        const QString& defaultSuffix, const QString& folderKey)
{
    if (auto answer = takeNextAnswer()) {
        // With the suffix "txt", "report" becomes "report.txt" and "report.md" stays. An empty
        // name must stay empty, or a cancel would come back as ".txt".
        QString name = answer->value(0);
        // What the real dialog does with a name typed without a suffix.
        if (!name.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += u'.' + defaultSuffix;
        // After a cancel this list holds one empty string, so remembered() has to look at the
        // string and not just at the list's length.
        return remembered(folderKey, {name}).value(0);
    }
    return remembered(folderKey, runDialog(parent, caption, filter, QFileDialog::AcceptSave,
                                           QFileDialog::AnyFile, defaultSuffix, folderKey))
        .value(0);
}

void setNextFileName(const QString& fileName)
{
    nextAnswers.enqueue(QStringList{fileName});
}

void setNextFileNames(const QStringList& fileNames)
{
    nextAnswers.enqueue(fileNames);
}

void setNextCancel()
{
    // An empty list still counts as a waiting answer, so hasNextAnswer() is true until a dialog
    // takes it.
    nextAnswers.enqueue(QStringList());
}

bool hasNextAnswer()
{
    return !nextAnswers.isEmpty();
}

void clearNextAnswers()
{
    // Drops file answers only; the folder answer for ChooseExistingDirectory has its own slot.
    nextAnswers.clear();
}

} // namespace FileDialogs
