#include "FileDialogs.h"

#include <QFileDialog>

#include <utility>

namespace {

std::optional<QString>& NextChosenDirectory()
{
    static std::optional<QString> next;
    return next;
}

} // namespace

QString ChooseExistingDirectory(QWidget* parent, const QString& title, const QString& start,
                                bool showHidden)
{
    if (std::optional<QString> answer = std::exchange(NextChosenDirectory(), std::nullopt))
        return *answer;
    QFileDialog dialog(parent, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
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
