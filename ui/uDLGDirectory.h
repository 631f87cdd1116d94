// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QToolBar;
class QToolButton;

namespace Ui {
class TfrmDLGDirectory;
}

// The Add Directory dialog: a directory, the recursive switch and a list of filters.
// It checks nothing; the caller turns its answers into an entry after OK.
class TfrmDLGDirectory : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDLGDirectory(QWidget* parent = nullptr);
    ~TfrmDLGDirectory() override;

    // As typed or picked.
    QString DirectoryText() const;
    // The filter list, first to last; text left in the filter edit does not count.
    QStringList Filters() const;
    bool Recursive() const;

public Q_SLOTS:
    void txtFilterButtonClick();
    void btnDeleteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmDLGDirectory> ui;
    QToolBar* tbFilter;
    QToolButton* btnAdd;
    QToolButton* btnDelete;
};
