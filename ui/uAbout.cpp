// SPDX-License-Identifier: GPL-3.0-or-later
#include "uAbout.h"

#include "AboutStyle.h"
#include "DialogFrame.h"
#include "Icons.h"
#include "Links.h"
#include "ui_uAbout.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QStyle>
#include <QUrl>

// Fills the fixed About window and opens the maker's site when its link label is clicked, which
// the label reports through the event filter installed here.
TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmAbout>())
{
    ui->setupUi(this);
    SetFixedDialogFrame(this, QSize(453, 387));
    CentreOnScreen(this);
    setWindowIcon(ApplicationIcon());

    ui->Image1->setPixmap(ApplicationIcon().pixmap(QSize(256, 256)));
    ui->StaticText1->setFont(AboutFace(QFont::SansSerif, 29));
    SetTextColour(ui->StaticText1, Qt::blue);
    ui->StaticText1->adjustSize();
    MakeLinkLabel(ui->Label2);
    ui->Label2->setToolTip(QString::fromUtf16(Links::MakerSite));
    ui->Label2->installEventFilter(this);

    QPalette memoPalette = ui->Memo1->palette();
    // The text box takes the button colour as its background, so that it blends with the window.
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    ui->Memo1->setPalette(memoPalette);
    ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::Label2Click()
{
    // The maker's address is a setting, not the label's text; failure is not reported.
    QDesktopServices::openUrl(QUrl(QString::fromUtf16(Links::MakerSite)));
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, which is valid only for mouse events. The event is
    // still passed on afterwards.
    if (watched == ui->Label2 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Label2Click();
    return QDialog::eventFilter(watched, event);
}
