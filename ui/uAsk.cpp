// SPDX-License-Identifier: GPL-3.0-or-later
#include "uAsk.h"

#include "DialogFrame.h"
#include "Icons.h"
#include "ui_uAsk.h"

#include <QKeyEvent>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

// Shows a question with Yes and No buttons and returns the choice as the dialog's result code,
// which the buttons, Escape and reject each set through done.
TfrmAsk::TfrmAsk(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmAsk>())
{
    ui->setupUi(this);
    SetFixedDialogFrame(this, QSize(457, 122));
    // The box has no parent window to take the program's icon from.
    setWindowIcon(ApplicationIcon());

    QFont font(u"Arial"_s);
    font.setPixelSize(13);
    ui->Memo1->setFont(font);
    ui->Memo1->document()->setDocumentMargin(8);
    // defaultTextOption gives a copy, so the changed option has to be set back on the document.
    QTextOption centred = ui->Memo1->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    ui->Memo1->document()->setDefaultTextOption(centred);

    ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    ui->BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { done(mrNo); });
    // With the focus on Yes from the start, Enter answers Yes.
    ui->BitBtn1->setFocus();

    CentreOnScreen(this);
}

TfrmAsk::~TfrmAsk() = default;

void TfrmAsk::SetQuestion(const QString& question)
{
    ui->Memo1->setPlainText(question);
}

QString TfrmAsk::Question() const
{
    return ui->Memo1->toPlainText();
}

// The base class would end with QDialog::Rejected, which is 0 and none of the three answers.
void TfrmAsk::reject()
{
    done(mrCancel);
}

void TfrmAsk::keyPressEvent(QKeyEvent* event)
{
    // QDialog would treat Escape as a close; here it is the No button's key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Handled before the base class, whose Escape handling calls reject and would so answer
        // Cancel.
        done(mrNo);
        return;
    }
    QDialog::keyPressEvent(event);
}

int AskQuestion(const QString& question)
{
    // Without a parent the box is centred on the screen by its constructor; exec blocks until done
    // is called.
    TfrmAsk frmAsk;
    frmAsk.SetQuestion(question);
    return frmAsk.exec();
}
