// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

class QListWidget;

namespace Ui {
class TfrmDLGInsert;
}

// Lists the name-mask variables for the user to choose one. The caller fills lbVars
// before showing it and, after OK, reads its selected item (none or one).
class TfrmDLGInsert : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDLGInsert(QWidget* parent = nullptr);
    ~TfrmDLGInsert() override;

    QListWidget* lbVars() const;

private:
    std::unique_ptr<Ui::TfrmDLGInsert> ui;
};
