#pragma once

#include <QString>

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
