// SPDX-License-Identifier: GPL-3.0-or-later
#include "uDLGInsert.h"

#include "DialogFrame.h"
#include "ui_uDLGInsert.h"

// Shows a list and lends it to the caller through lbVars; the dialog keeps ownership, so the
// pointer is good only while it lives.
TfrmDLGInsert::TfrmDLGInsert(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmDLGInsert>())
{
    ui->setupUi(this);
    SetFixedDialogFrame(this, QSize(320, 240));
    if (!parent)
        CentreOnScreen(this);
}

TfrmDLGInsert::~TfrmDLGInsert() = default;

QListWidget* TfrmDLGInsert::lbVars() const
{
    return ui->lbVars;
}
