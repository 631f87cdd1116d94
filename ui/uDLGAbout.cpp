// SPDX-License-Identifier: GPL-3.0-or-later
#include "uDLGAbout.h"

#include "AboutStyle.h"
#include "DialogFrame.h"
#include "Icons.h"
#include "Links.h"
#include "SystemNames.h"
#include "VersionInfo.h"
#include "ui_uDLGAbout.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a paged About window, with a tree that chooses the page, a table of program details and a
// row of link labels. The constructor prepares the widgets and then calls FormCreate, which reads
// the version block through TVersionInfo, fills the table and opens the first page. Clicks and
// hovering arrive through eventFilter, which passes them to the tvAbout and lblHLGoogle methods.
// Tree entries carry their page's index as item data, and links carry their address as the tool
// tip.
constexpr int PageRole = Qt::UserRole;

// Row numbers in the vlApp table, whose rows come from the form: the order here must match the
// order there.
enum DetailsRow { RowVersion, RowProductVersion, RowDescription, RowComments, RowCopyright,
                  RowUserName, RowComputerName };

const QColor Navy(0, 0, 128);

// The texts that the build writes into the program's version block
// (cmake/VersionBlock.cmake), here for lupdate: the block keeps them in English, as a
// file's properties are, and the window shows them in the user's language. The block
// of another program shows its own texts as they are.
[[maybe_unused]] constexpr const char* VersionBlockTexts[] = {
    QT_TRANSLATE_NOOP("VersionBlock", "Batch renamer for files and pictures"),
    QT_TRANSLATE_NOOP("VersionBlock", "A member of the Orvane family of desktop tools"),
    QT_TRANSLATE_NOOP("VersionBlock", "Copyright (C) the Tessellon developers; GPL-3.0-or-later"),
};

// A text without a translation comes back unchanged, so another program's texts pass through as
// they are.
QString VersionBlockText(const QString& text)
{
    return text.isEmpty() ? text : QCoreApplication::translate("VersionBlock", text.toUtf8().constData());
}

} // namespace

TfrmDLGAbout::TfrmDLGAbout(QWidget* parent, const QString& programFile)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmDLGAbout>())
{
    ui->setupUi(this);
    SetFixedDialogFrame(this, QSize(658, 414));
    // With a parent, Qt places the dialog over it by itself.
    if (!parent)
        CentreOnScreen(this);
    setWindowIcon(ApplicationIcon());

    ui->ButtonPanel1->setContentsMargins(6, 4, 6, 6);
    ui->stTitle->setFont(AboutFace(QFont::Serif, 35, true));
    SetTextColour(ui->stTitle, Qt::red);

    // The tree chooses the page; each entry carries the position of its page.
    const IconName icons[] = {Icons::AboutPage, Icons::DetailsPage, Icons::ThanksPage, Icons::LinksPage};
    // Matched by position with the icons and with the tree's top-level entries, so all three must
    // keep one order, and a fifth entry in the tree would need a fifth icon and page.
    QWidget* const pages[] = {ui->pgAbout, ui->pgAppDetails, ui->pgThanks, ui->pgLinks};
    for (int i = 0; i < ui->tvAbout->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ui->tvAbout->topLevelItem(i);
        item->setIcon(0, TessellonIcon(icons[i]));
        // The index is looked up, so the order of pages inside nbAbout may differ from the order
        // in the tree.
        item->setData(0, PageRole, ui->nbAbout->indexOf(pages[i]));
        item->setToolTip(0, item->text(0));
    }
    ui->tvAbout->viewport()->setCursor(Qt::PointingHandCursor);
    ui->tvAbout->viewport()->setAttribute(Qt::WA_Hover);
    // Mouse events of an item view go to its viewport, so the filter has to sit there and not on
    // the tree.
    ui->tvAbout->viewport()->installEventFilter(this);
    // The selection stays visible when the tree loses the focus.
    QPalette treePalette = ui->tvAbout->palette();
    // Copies the active selection colours to the inactive group, which Qt uses when the window is
    // not active.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        treePalette.setColor(QPalette::Inactive, role, treePalette.color(QPalette::Active, role));
    ui->tvAbout->setPalette(treePalette);

    for (QLabel* title : {ui->lblAboutTitle, ui->lblAppDetailsTitle, ui->lblThanksTitle, ui->lblLinksTitle}) {
        title->setFont(AboutFace(QFont::Serif, 21, true));
        SetTextColour(title, Navy);
    }
    ui->memAbout->setFont(AboutFace(QFont::Serif, 0, false, true));
    ui->lblCopyrightNotice->setFont(AboutFace(QFont::Monospace, 0, false, true));
    SetTextColour(ui->lblCopyrightNotice, Navy);

    ui->vlApp->setFont(AboutFace(QFont::Monospace, 0));
    QFont headerFont = ui->vlApp->horizontalHeader()->font();
    headerFont.setBold(true);
    ui->vlApp->horizontalHeader()->setFont(headerFont);
    ui->vlApp->setColumnWidth(0, 128);
    ui->vlApp->setColumnWidth(1, 345);
    ui->vlApp->viewport()->setCursor(Qt::PointingHandCursor);
    for (int row = 0; row < ui->vlApp->rowCount(); ++row) {
        // The property names come from the form's row headers, shown here as an ordinary first
        // column.
        auto* property = new QTableWidgetItem(ui->vlApp->verticalHeaderItem(row)->text());
        // Without ItemIsEditable a cell can be selected but not changed.
        property->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ui->vlApp->setItem(row, 0, property);
        auto* value = new QTableWidgetItem();
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // FormCreate writes to these cells through item(), which gives null for a cell never set,
        // so they must exist before it runs.
        ui->vlApp->setItem(row, 1, value);
    }

    // Paired by index with targets below: a label added or moved here needs the same change there.
    m_links = {ui->lblHLGoogle, ui->lblHLSynapse1, ui->lblHLSynapse2, ui->lblHLSynapse, ui->lblHLGoogle1};
    const char16_t* const targets[] = {Links::Qt, Links::OpenSsl, Links::Libdeflate, Links::CMake,
                                       Links::MakerSite};
    for (int i = 0; i < m_links.size(); ++i) {
        QLabel* label = m_links[i];
        MakeLinkLabel(label, label == ui->lblHLGoogle1 ? 19 : 0);
        // The tool tip is more than a hint: lblHLGoogleClick opens whatever address it holds.
        label->setToolTip(QString::fromUtf16(targets[i]));
        label->installEventFilter(this);
    }

    // Comes last, since it needs the table's cells and the page indexes set above.
    FormCreate(programFile);
}

TfrmDLGAbout::~TfrmDLGAbout() = default;

void TfrmDLGAbout::FormCreate(const QString& programFile)
{
    {
        // An empty programFile stands for the running program. The inner scope frees the copy of
        // the block once the table is filled.
        const TVersionInfo info(programFile.isEmpty() ? QCoreApplication::applicationFilePath()
                                                      : programFile);
        const QString version = info.FileVersionText();
        ui->vlApp->item(RowVersion, 1)->setText(version);
        setWindowTitle(tr("About Orvane %1").arg(version));
        ui->vlApp->item(RowProductVersion, 1)->setText(info.Value(u"ProductVersion"_s));
        ui->vlApp->item(RowDescription, 1)->setText(VersionBlockText(info.Value(u"FileDescription"_s)));
        ui->vlApp->item(RowComments, 1)->setText(VersionBlockText(info.Value(u"Comments"_s)));
        ui->vlApp->item(RowCopyright, 1)->setText(VersionBlockText(info.Value(u"LegalCopyright"_s)));
    }
    ui->vlApp->item(RowUserName, 1)->setText(CurrentUserName());
    ui->vlApp->item(RowComputerName, 1)->setText(ComputerName());

    // Selecting an entry in code is no mouse click, so the page has to be switched by the call
    // that follows.
    ui->tvAbout->setCurrentItem(ui->tvAbout->topLevelItem(0));
    tvAboutClick();
}

void TfrmDLGAbout::tvAboutClick()
{
    // A click can leave nothing selected; the current page then stays.
    const QList<QTreeWidgetItem*> selected = ui->tvAbout->selectedItems();
    if (selected.isEmpty())
        return;
    ui->nbAbout->setCurrentIndex(selected.constFirst()->data(0, PageRole).toInt());
}

bool TfrmDLGAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Only a click moves the page; the keyboard moves the selection alone.
    if (watched == ui->tvAbout->viewport()) {
        // The release is used, not the press, because the tree has by then normally updated its
        // selection, which tvAboutClick reads.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            tvAboutClick();
        return QDialog::eventFilter(watched, event);
    }
    // The cast gives null for anything but a label, and the list check leaves out labels that are
    // not links.
    if (auto* label = qobject_cast<QLabel*>(watched); label && m_links.contains(label)) {
        switch (event->type()) {
        case QEvent::Enter:
            lblHLGoogleMouseEnter(label);
            break;
        case QEvent::Leave:
            lblHLGoogleMouseLeave(label);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                lblHLGoogleClick(label);
            break;
        default:
            break;
        }
    }
    // The base class gets the event in every case, so the labels keep their normal handling, tool
    // tips included.
    return QDialog::eventFilter(watched, event);
}

void TfrmDLGAbout::lblHLGoogleClick(QLabel* label)
{
    // Whether a browser opened is not reported.
    QDesktopServices::openUrl(QUrl(label->toolTip()));
}

void TfrmDLGAbout::lblHLGoogleMouseEnter(QLabel* label)
{
    // font() gives a copy to change; setFont applies it and the label is drawn anew.
    QFont font = label->font();
    font.setItalic(true);
    font.setBold(true);
    label->setFont(font);
}

// Clears both styles without remembering what was set before, so a link label cannot keep a bold
// or italic font of its own after the first hover.
void TfrmDLGAbout::lblHLGoogleMouseLeave(QLabel* label)
{
    QFont font = label->font();
    font.setItalic(false);
    font.setBold(false);
    label->setFont(font);
}
