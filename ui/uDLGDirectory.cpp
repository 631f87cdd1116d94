// SPDX-License-Identifier: GPL-3.0-or-later
#include "uDLGDirectory.h"

#include "DialogFrame.h"
#include "DirectoryEdit.h"
#include "FocusFrame.h"
#include "Icons.h"
#include "uAsk.h"
#include "ui_uDLGDirectory.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

// Asks for a directory, a recursive switch and a list of filters, and answers through getters that
// read the widgets directly. The constructor adds what the form lacks, a filter tool bar and an
// icon inside the filter edit. The icon, the add button and Enter all end in txtFilterButtonClick,
// the way a typed filter gets into the list that Filters later copies. No answer is kept outside
// the widgets, so the getters work after exec returns but only while the dialog lives.
TfrmDLGDirectory::TfrmDLGDirectory(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmDLGDirectory>())
{
    ui->setupUi(this);
    SetFixedDialogFrame(this, QSize(361, 233));
    if (!parent)
        CentreOnScreen(this);

    const QIcon addIcon = TessellonIcon(Icons::AddFilter);
    QAction* embedded = ui->txtFilter->addAction(addIcon, QLineEdit::TrailingPosition);
    embedded->setObjectName(u"txtFilterButton"_s);
    embedded->setToolTip(tr("Add filter"));
    connect(embedded, &QAction::triggered, this, &TfrmDLGDirectory::txtFilterButtonClick);

    tbFilter = new QToolBar(ui->GroupBox1);
    tbFilter->setObjectName(u"tbFilter"_s);
    tbFilter->setIconSize(QSize(22, 22));
    tbFilter->setMovable(false);
    btnAdd = new QToolButton(tbFilter);
    btnAdd->setObjectName(u"btnAdd"_s);
    btnAdd->setIcon(addIcon);
    btnAdd->setToolTip(tr("Add filter"));
    btnAdd->setAutoRaise(true);
    btnDelete = new QToolButton(tbFilter);
    btnDelete->setObjectName(u"btnDelete"_s);
    btnDelete->setIcon(TessellonIcon(Icons::DeleteFilter));
    btnDelete->setToolTip(tr("Delete selected filters"));
    btnDelete->setAutoRaise(true);
    tbFilter->addWidget(btnAdd);
    tbFilter->addSeparator();
    tbFilter->addWidget(btnDelete);
    // Index 1 puts the bar right after the first item of the filter layout.
    ui->layoutFilters->insertWidget(1, tbFilter);

    // Enter in the filter edit adds what was typed rather than closing the dialog
    // through its default button, which would drop the typed filter unseen.
    ui->txtFilter->installEventFilter(this);

    connect(btnAdd, &QToolButton::clicked, this, &TfrmDLGDirectory::txtFilterButtonClick);
    connect(btnDelete, &QToolButton::clicked, this, &TfrmDLGDirectory::btnDeleteClick);

    // Top to bottom as the user reads the dialog; the browse button is a stop of its
    // own, right after the directory it fills in.
    ShowFocusFrame(ui->lbFilters);
    QWidget* order[] = {ui->deDirectory->lineEdit(), ui->deDirectory->browseButton(),
                        ui->chkRecursive, ui->txtFilter, btnAdd, btnDelete, ui->lbFilters,
                        ui->ButtonPanel1->button(QDialogButtonBox::Ok),
                        ui->ButtonPanel1->button(QDialogButtonBox::Cancel)};
    // Each step links a stop to the one before it, so the nine entries take eight calls and the
    // array's order becomes the Tab order.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares it.
TfrmDLGDirectory::~TfrmDLGDirectory() = default;

bool TfrmDLGDirectory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->txtFilter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main key as Return and the keypad's as Enter, so both are checked.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtFilterButtonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TfrmDLGDirectory::DirectoryText() const
{
    return ui->deDirectory->text();
}

QStringList TfrmDLGDirectory::Filters() const
{
    QStringList filters;
    for (int i = 0; i < ui->lbFilters->count(); ++i)
        filters.append(ui->lbFilters->item(i)->text());
    return filters;
}

bool TfrmDLGDirectory::Recursive() const
{
    return ui->chkRecursive->isChecked();
}

void TfrmDLGDirectory::txtFilterButtonClick()
{
    // Taken as typed: blanks count, duplicates are allowed, and the edit keeps its text.
    const QString filter = ui->txtFilter->text();
    if (!filter.isEmpty())
        ui->lbFilters->addItem(filter);
}

void TfrmDLGDirectory::btnDeleteClick()
{
    if (AskQuestion(tr("Are you sure?")) == mrNo)
        return;
    // Goes from the last row up, because taking a row moves the later ones down: with rows 1 and 2
    // selected, 2 goes first and 1 is still at 1. takeItem hands over ownership, hence the delete.
    for (int i = ui->lbFilters->count() - 1; i >= 0; --i) {
        if (ui->lbFilters->item(i)->isSelected())
            delete ui->lbFilters->takeItem(i);
    }
}
