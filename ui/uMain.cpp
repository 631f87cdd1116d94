// SPDX-License-Identifier: GPL-3.0-or-later
#include "uMain.h"
#include "RulesPanel.h"
#include "ui_uMain.h"

#include "EntryListModel.h"
#include "ErrorMessages.h"
#include "ExtractVariable.h"
#include "FailureColour.h"
#include "FileDialogs.h"
#include "FocusFrame.h"
#include "GridLineDelegate.h"
#include "Icons.h"
#include "JobDocument.h"
#include "JobRunner.h"
#include "LocalFiles.h"
#include "LogModel.h"
#include "PreviewModel.h"
#include "StatusTexts.h"
#include "RecentFiles.h"
#include "WindowPrompts.h"
#include "uAbout.h"
#include "uAsk.h"
#include "uDLGAbout.h"
#include "uDLGDirectory.h"
#include "uDLGInsert.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QMimeData>
#include <QSettings>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>

#include <limits>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

// Connects the main window's widgets to a JobDocument, through which it reaches the job, the
// models behind the lists and the runner. An edit goes from a widget's signal to a small slot that
// passes the value to the document; the document's signals come back to refresh the controls, the
// title, the progress and the enabled commands. The constructor wires all this in setUp steps, and
// the command line waits for the first show. Three members carry state between handlers:
// m_progressMaximum, m_followingLog and m_firstShow.
const QString GeometryKey = u"window/geometry"_s;
const QString SplitterKey = u"window/filesAndLog"_s;
const QString AddFilesFolderKey = u"dialogs/addFilesFolder"_s;
// The log area's height at the first start; the Files list takes the rest.
constexpr int LogHeight = 279;
// The least height of the Variables list on a screen that is not small.
constexpr int VariablesHeight = 97;
// Below this many logical pixels of screen height the window shows its compact form,
// and below the second its tool bar takes smaller icons too.
constexpr int SmallScreenHeight = 700;
// Both limits are compared with the available height, which leaves out the desktop's panels.
constexpr int TinyScreenHeight = 560;

} // namespace

// The document is made after setupUi and before the setUp steps, which give its models to the
// views and connect to its signals. setUpOutputRows fills the start count before setUpChangeMarks
// connects it, so the first value is not sent back to the job. The command line is only stored
// here; FormShow passes it on.
TfrmMain::TfrmMain(const QStringList& commandLine, QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmMain>())
    , m_prompts(std::make_unique<WindowPrompts>(this))
    , m_commandLine(commandLine)
{
    ShowPushButtonFocus();
    ui->setupUi(this);
    m_document = new JobDocument(*m_prompts, this);

    setUpToolBar();
    setUpOutputRows();
    setUpFilesList();
    setUpLog();
    setUpRunDisplay();
    setUpDocumentSignals();
    setUpCommands();
    setUpChangeMarks();
    setUpKeyboard();
    setUpRecentFiles();
    setUpPreview();
    setUpRules();
    setUpFailureLook();
    setUpDivider();

    FormCreate();
}

void TfrmMain::setUpToolBar()
{
    // Gaps between the groups of tool bar buttons; the dividers are separators.
    for (QAction* before : {ui->btnNew, ui->btnAddFiles, ui->btnGo, ui->btnAboutOrvane}) {
        auto* gap = new QWidget(ui->tbMain);
        gap->setObjectName(u"gap"_s);
        gap->setFixedWidth(12);
        ui->tbMain->insertWidget(before, gap);
    }

    const std::pair<QAction*, IconName> toolIcons[] = {
        {ui->btnExit, Icons::Exit},
        {ui->btnNew, Icons::New},
        {ui->btnOpen, Icons::Open},
        {ui->btnSave, Icons::Save},
        {ui->btnSaveAs, Icons::SaveAs},
        {ui->btnAddFiles, Icons::AddFiles},
        {ui->btnAddDirectory, Icons::AddDirectory},
        {ui->btnDelete, Icons::Delete},
        {ui->btnClear, Icons::Clear},
        {ui->btnGo, Icons::Start},
        {ui->btnStop, Icons::Stop},
        {ui->btnUndo, Icons::Undo},
        {ui->btnAboutOrvane, Icons::AboutOrvane},
        {ui->btnAboutTessellon, Icons::AboutTessellon},
    };
    for (const auto& [action, icon] : toolIcons)
        action->setIcon(TessellonIcon(icon));
    // These two are tool buttons in the window itself, not actions, so the table above cannot hold
    // them.
    ui->btnVariables->setIcon(TessellonIcon(Icons::Variables));
    ui->btnClearOutput1->setIcon(TessellonIcon(Icons::ClearOutput));
    setWindowIcon(ApplicationIcon());
}

void TfrmMain::setUpOutputRows()
{
    ui->deOutput->setDialogTitle(tr("Select Output Directory"));
    ui->deOutput->setShowHidden(false);
    ui->deOutput->browseButton()->setCursor(Qt::PointingHandCursor);

    for (QLabel* caption : {ui->lblMask, ui->lblVariables, ui->lblOutputTo, ui->lblOverwrite,
                            ui->lblStartCount}) {
        QFont font = caption->font();
        font.setBold(true);
        caption->setFont(font);
        caption->setFrameShape(QFrame::Box);
        caption->setFrameShadow(QFrame::Plain);
        // A palette role instead of a fixed colour lets the captions follow the theme. It shows
        // only because autoFillBackground is switched on as well.
        caption->setBackgroundRole(QPalette::Button);
        caption->setAutoFillBackground(true);
    }

    ui->lbVars->setBackgroundRole(QPalette::Button);
    ui->lbVars->viewport()->setBackgroundRole(QPalette::Button);
    // A row is as high as the font but at least 15 pixels: a font of 13 gives 15, one of 20 gives
    // 20. The hint's width of 2000 applies whatever the text's length.
    const int varsRowHeight = std::max(15, ui->lbVars->fontMetrics().height());
    for (int i = 0; i < ui->lbVars->count(); ++i)
        ui->lbVars->item(i)->setSizeHint(QSize(2000, varsRowHeight));
    // An item view gets its mouse events through its viewport, so the filter has to sit there to
    // see the double click.
    ui->lbVars->viewport()->installEventFilter(this);

    // A spin box clamps values to its range, 0 to 99 unless set otherwise, so the range must come
    // before the value: a start count of 250 would otherwise turn into 99.
    ui->seStartCount->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ui->seStartCount->setValue(job().StartCount);
    // Kept so that fitToScreen can go back to the form's own margins after a small screen has cut
    // them.
    m_outputMargins = ui->layOutput->contentsMargins();
}

void TfrmMain::setUpFilesList()
{
    EntryListModel* entries = m_document->entries();
    entries->setIcons(TessellonIcon(Icons::FileRow), TessellonIcon(Icons::DirectoryRow));
    ui->lvFiles->setModel(entries);
    // A view does not own its delegate; with lvFiles as its parent it is freed together with the
    // view.
    ui->lvFiles->setItemDelegate(new GridLineDelegate(ui->lvFiles));
    // A tree's header stretches its last column by default, which would override the width given
    // to that column below.
    ui->lvFiles->header()->setStretchLastSection(false);
    ui->lvFiles->header()->resizeSection(EntryListModel::TypeColumn, 100);
    ui->lvFiles->header()->resizeSection(EntryListModel::PathColumn, 400);
    ui->lvFiles->header()->resizeSection(EntryListModel::ParametersColumn, 350);
    ui->lvFiles->header()->resizeSection(EntryListModel::OptionsColumn, 150);
    ui->lvFiles->setAcceptDrops(true);
    ui->lvFiles->viewport()->setAcceptDrops(true);
    // Drag and drop events arrive at the viewport too; eventFilter answers them there instead of
    // leaving them to the view and its model.
    ui->lvFiles->viewport()->installEventFilter(this);
    ShowFocusFrame(ui->lvFiles);
}

void TfrmMain::setUpLog()
{
    LogModel* log = m_document->log();
    log->setItemSize(QSize(5500, ui->lbLog->fontMetrics().height() + 2));
    ui->lbLog->setModel(log);
    ui->lbLog->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowFocusFrame(ui->lbLog);
    // Both slots run for each batch of lines, in this order: the newest line is selected first,
    // then the status bar takes its text.
    connect(log, &LogModel::linesAdded, this, &TfrmMain::showNewestLogLines);
    connect(log, &LogModel::linesAdded, this, &TfrmMain::showRunProgress);
    // Has to follow setModel, which gives the view a new selection model. A line the user picks
    // shows its reason in the status bar; m_followingLog silences the moves showNewestLogLines
    // makes itself. With no current line the row is -1, so reason must accept that.
    connect(ui->lbLog->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                const QString reason = m_document->log()->reason(index.row());
                if (!m_followingLog && !reason.isEmpty())
                    statusBar()->showMessage(reason);
            });
}

void TfrmMain::setUpRunDisplay()
{
    JobRunner* runner = m_document->runner();
    connect(runner, &JobRunner::progressMaximum, this, &TfrmMain::setProgressMaximum);
    connect(runner, &JobRunner::progressPosition, this, &TfrmMain::setProgressPosition);
    connect(m_document, &JobDocument::runStarted, this, [this] {
        setRunning(true);
        // -1 means that no maximum has been announced yet; showRunProgress stays silent until
        // progressMaximum has come, even if log lines arrive first.
        m_progressMaximum = -1;
        ui->pbar->setValue(ui->pbar->minimum());
        statusBar()->clearMessage();
        ui->tabLog->setCurrentWidget(ui->pgLog);
    });
    // An empty error does not by itself mean a full run, so the bar is filled only when the
    // outcome is Completed as well; after another ending it stays where it stood.
    connect(m_document, &JobDocument::runFinished, this, [this](const QString& error) {
        setRunning(false);
        updateUndo();
        if (error.isEmpty())
            statusBar()->showMessage(m_document->lastRunSummary());
        else
            statusBar()->clearMessage();
        // A run that went through says so until the next one starts.
        if (error.isEmpty() && m_document->runner()->summary().outcome == RunOutcome::Completed)
            ui->pbar->setValue(ui->pbar->maximum());
        // Emitted last, so that a listener finds the controls, the status bar and the progress bar
        // already settled.
        Q_EMIT runFinished();
    });
}

void TfrmMain::setUpDocumentSignals()
{
    connect(m_document, &JobDocument::titleChanged, this, &TfrmMain::showTitle);
    connect(m_document, &JobDocument::settingsReplaced, this, &TfrmMain::showJobInControls);
    // The last run's summary belongs to the job it ran.
    connect(m_document, &JobDocument::settingsReplaced, statusBar(), &QStatusBar::clearMessage);
    connect(m_document, &JobDocument::taskFileNotFound, this, [this](const QString& path) {
        statusBar()->showMessage(TaskFileNotFoundText(path));
    });
}

void TfrmMain::setUpCommands()
{
    connect(ui->btnExit, &QAction::triggered, this, &TfrmMain::btnExitClick);
    connect(ui->btnNew, &QAction::triggered, this, &TfrmMain::btnNewClick);
    connect(ui->btnOpen, &QAction::triggered, this, &TfrmMain::btnOpenClick);
    connect(ui->btnSave, &QAction::triggered, this, &TfrmMain::btnSaveClick);
    connect(ui->btnSaveAs, &QAction::triggered, this, &TfrmMain::btnSaveAsClick);
    connect(ui->btnAddFiles, &QAction::triggered, this, &TfrmMain::btnAddFilesClick);
    connect(ui->btnAddDirectory, &QAction::triggered, this, &TfrmMain::btnAddDirectoryClick);
    connect(ui->btnDelete, &QAction::triggered, this, &TfrmMain::btnDeleteClick);
    connect(ui->btnClear, &QAction::triggered, this, &TfrmMain::btnClearClick);
    connect(ui->btnGo, &QAction::triggered, this, &TfrmMain::btnGoClick);
    connect(ui->btnStop, &QAction::triggered, this, &TfrmMain::btnStopClick);
    connect(ui->btnUndo, &QAction::triggered, this, &TfrmMain::btnUndoClick);
    // An edit with the focus takes Ctrl+Z for itself first.
    ui->btnUndo->setShortcut(QKeySequence::Undo);
    ui->btnUndo->setShortcutContext(Qt::WindowShortcut);
    // Gives Undo its first state; after that it is asked again whenever a run finishes.
    updateUndo();
    connect(ui->btnAboutOrvane, &QAction::triggered, this, &TfrmMain::btnAboutOrvaneClick);
    connect(ui->btnAboutTessellon, &QAction::triggered, this, &TfrmMain::btnAboutTessellonClick);
    connect(ui->btnVariables, &QToolButton::clicked, this, &TfrmMain::btnVariablesClick);
    connect(ui->btnClearOutput1, &QToolButton::clicked, this, &TfrmMain::btnClearOutput1Click);
}

void TfrmMain::setUpChangeMarks()
{
    // These signals fire for changes made by the program as well as by the user. When
    // showJobInControls fills the controls, the document therefore gets its own values back, and
    // btnClearOutput1Click relies on the same path to reach the job.
    connect(ui->memMask, &QPlainTextEdit::textChanged, this, &TfrmMain::memMaskChange);
    connect(ui->chkOutputDir, &QCheckBox::toggled, this, &TfrmMain::chkOutputDirClick);
    connect(ui->chkOverwrite, &QCheckBox::toggled, this, &TfrmMain::chkOverwriteClick);
    connect(ui->deOutput, &DirectoryEdit::textChanged, this, &TfrmMain::deOutputChange);
    // The start count has no change mark: it goes into the job without touching Modified.
    connect(ui->seStartCount, &QSpinBox::valueChanged, m_document, &JobDocument::setStartCount);
}

void TfrmMain::showTitle()
{
    // The caption stays the program's name until the job has a task file.
    const Job& shown = job();
    setWindowTitle(m_document->windowTitle());
    setWindowFilePath(shown.TaskFileName);
    // Qt shows the modified mark where the title holds its [*] placeholder. A job without a task
    // file is not marked, even when it has been changed.
    setWindowModified(!shown.TaskFileName.isEmpty() && shown.Modified);
}

void TfrmMain::setUpFailureLook()
{
    showFailureLook();
    // A theme switched while the window is open gives the lists a new palette.
    ui->lbLog->installEventFilter(this);
    // Palette changes go to the lists themselves, so these two filters sit on the widgets and not
    // on their viewports.
    ui->lvPreview->installEventFilter(this);
}

void TfrmMain::setUpDivider()
{
    // When the window grows, the extra height goes to the Files pane and the log keeps its own;
    // fitToScreen changes this on a small screen.
    ui->splFilesLog->setStretchFactor(0, 1);
    ui->splFilesLog->setStretchFactor(1, 0);
    // restoreState returns false when nothing usable is stored, as at the first start. The two
    // sizes may add up to more than the splitter has, and Qt then fits them to the space there is.
    if (!ui->splFilesLog->restoreState(QSettings().value(SplitterKey).toByteArray()))
        ui->splFilesLog->setSizes({height(), LogHeight});
}

void TfrmMain::setUpKeyboard()
{
    const std::pair<QAction*, QList<QKeySequence>> keys[] = {
        {ui->btnExit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        {ui->btnNew, {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {ui->btnOpen, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {ui->btnSave, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {ui->btnSaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
        {ui->btnAddFiles, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}},
        {ui->btnAddDirectory, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}},
        {ui->btnGo, {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                     QKeySequence(Qt::CTRL | Qt::Key_Enter)}},
    };
    // The first sequence of each action is the one its tooltip names, so Go shows F5 while both
    // Ctrl+Enter forms work unmentioned. An action listed here needs at least one sequence,
    // because first() may not be called on an empty list.
    for (const auto& [action, sequences] : keys) {
        action->setShortcuts(sequences);
        action->setToolTip(action->text() + u" ("_s
                           + sequences.first().toString(QKeySequence::NativeText) + u')');
    }
    // Escape stops a run; it is bound only while one is in progress (setRunning).
    ui->btnStop->setToolTip(ui->btnStop->text() + u" ("_s
                            + QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)
                            + u')');
    // Delete belongs to the Files list: in the mask or a directory box it deletes text.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, ui->lvFiles, nullptr, nullptr,
                                    Qt::WidgetShortcut);
    deleteKey->setObjectName(u"deleteKey"_s);
    // The shortcut is an object of its own, not part of the btnDelete action, so disabling that
    // action does not switch the key off.
    connect(deleteKey, &QShortcut::activated, this, &TfrmMain::btnDeleteClick);
    ui->btnDelete->setToolTip(ui->btnDelete->text() + u" ("_s
                              + deleteKey->key().toString(QKeySequence::NativeText) + u')');
}

void TfrmMain::setUpRecentFiles()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(u"mnuRecent"_s);
    // The menu is built anew each time it opens, so files remembered or forgotten since then need
    // no update of their own.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        const QStringList files = RecentTaskFiles(QSettings());
        // The lambda copies the path, because the menu action outlives both the loop and the list
        // it runs over.
        for (const QString& file : files)
            menu->addAction(file, this, [this, file] { m_document->openRecent(file); });
        if (files.isEmpty())
            menu->addAction(tr("No recent task files"))->setEnabled(false);
    });
    ui->btnOpen->setMenu(menu);
    // The tool bar makes the button for the action, so it has to be looked up there. In this mode
    // a click on the button still opens a file by dialog, and only the arrow beside it drops the
    // menu.
    if (auto* button = qobject_cast<QToolButton*>(ui->tbMain->widgetForAction(ui->btnOpen)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_document, &JobDocument::taskFileUsed, this, [](const QString& path) {
        QSettings settings;
        RememberTaskFile(settings, path);
    });
    connect(m_document, &JobDocument::forgetRecentFile, this, [](const QString& path) {
        QSettings settings;
        ForgetTaskFile(settings, path);
    });
}

void TfrmMain::setUpPreview()
{
    PreviewModel* preview = m_document->preview();
    ui->lvPreview->setModel(preview);
    ui->lvPreview->setItemDelegate(new GridLineDelegate(ui->lvPreview));
    ui->lvPreview->header()->resizeSection(PreviewModel::CounterColumn, 80);
    ui->lvPreview->header()->resizeSection(PreviewModel::SourceColumn, 450);
    ui->lvPreview->header()->resizeSection(PreviewModel::NewNameColumn, 300);
    ShowFocusFrame(ui->lvPreview);
    // A plan that reads many files shows how far it got.
    m_previewProgress = new QTimer(this);
    // Ten refreshes a second, and only while the preview is updating.
    m_previewProgress->setInterval(100);
    connect(m_previewProgress, &QTimer::timeout, this, &TfrmMain::showPreviewState);
    connect(preview, &PreviewModel::updatingChanged, this, [this](bool updating) {
        if (updating)
            m_previewProgress->start();
        else
            m_previewProgress->stop();
        // Called on both changes, so the progress text appears without waiting for the first tick
        // and gives way to the summary as soon as the work ends.
        showPreviewState();
    });
    connect(preview, &PreviewModel::updated, this, &TfrmMain::showPreviewState);
    showPreviewState();
}

void TfrmMain::showFailureLook()
{
    // Failed log lines and conflicting preview rows: an icon and a colour, and a text
    // that says so without them. The colour follows the theme.
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // Each model gets a colour worked out from its own view's palette, since the two lists need
    // not share one.
    m_document->log()->setFailureLook(icon, FailureColour(ui->lbLog->palette()));
    m_document->preview()->setConflictLook(icon, FailureColour(ui->lvPreview->palette()));
    ui->lbLog->viewport()->update();
    ui->lvPreview->viewport()->update();
}

void TfrmMain::setUpRules()
{
    m_rules = new RulesPanel(ui->centralwidget);
    // Places the panel directly below GroupBox3 in the layout's order. If the group were not in
    // this layout, indexOf would give -1 and the panel would land at the very start.
    ui->layMain->insertWidget(ui->layMain->indexOf(ui->GroupBox3) + 1, m_rules);
    ui->layMask->addWidget(m_rules->opener());
    // Filled before edited is connected, so the first showing of the rules cannot come back to the
    // document as an edit.
    m_rules->showRules(job());
    connect(m_rules, &RulesPanel::edited, this, [this] { m_document->setRulesAfterMask(m_rules->rules()); });
    connect(m_document, &JobDocument::settingsReplaced, m_rules, [this] { m_rules->showRules(job()); });
    // The panel is switched off and on here, so setRunning does not list it among its controls.
    // With m_rules as the context, the connection ends when the panel is destroyed.
    connect(m_document, &JobDocument::runStarted, m_rules, [this] { m_rules->setEnabled(false); });
    connect(m_document, &JobDocument::runFinished, m_rules, [this] { m_rules->setEnabled(true); });
    // The Variables list, and with it Insert Variable, know %Counter%.
    auto* counter = new QListWidgetItem(tr("%Counter% - File count, zero padded to the counter width"), ui->lbVars);
    // setUpOutputRows has already sized the rows it found, so a row added later needs the same
    // hint set by hand.
    counter->setSizeHint(QSize(2000, std::max(15, ui->lbVars->fontMetrics().height())));
}

void TfrmMain::showPreviewState()
{
    const PreviewModel* preview = m_document->preview();
    if (!preview->updating()) {
        ui->lblPreviewCounts->setText(preview->summary());
        return;
    }
    const int total = preview->progressTotal();
    // The counts appear only when a total above 0 is known. With 1500 of 20000 done, an English
    // locale shows "1,500 of 20,000".
    const QString text = total > 0 ? tr("Making new names: %1 of %2 files\u2026")
                                         .arg(QLocale::system().toString(preview->progressDone()),
                                              QLocale::system().toString(total))
                                   : tr("Making new names\u2026");
    ui->lblPreviewCounts->setText(text);
}

// Returns false when no usable geometry is stored, as at the first start, which leaves the
// window's size to the caller.
bool TfrmMain::restoreRememberedGeometry()
{
    return restoreGeometry(QSettings().value(GeometryKey).toByteArray());
}

void TfrmMain::rememberLayout()
{
    QSettings settings;
    settings.setValue(GeometryKey, saveGeometry());
    settings.setValue(SplitterKey, ui->splFilesLog->saveState());
}

TfrmMain::~TfrmMain()
{
    // The document (and with it the job) goes before the widgets: the views must not
    // read its models while they close.
    ui->lvFiles->setModel(nullptr);
    ui->lbLog->setModel(nullptr);
    ui->lvPreview->setModel(nullptr);
    // The document is a child of this window, and children are deleted only after the members, ui
    // and m_prompts among them, are gone. Deleting it here makes it go while the prompts it was
    // given still exist; Qt then takes it off the list of children, so it is not deleted twice.
    delete m_document;
}

const Job& TfrmMain::job() const
{
    return m_document->job();
}

bool TfrmMain::isRunning() const
{
    return m_document->isRunning();
}

QStringList TfrmMain::logLines() const
{
    return m_document->log()->lines();
}

void TfrmMain::FormCreate()
{
    // A new document starts unmodified.
    m_firstShow = true;
}

void TfrmMain::fitToScreen()
{
    // On a small screen (1366x768 with a panel, 1920x1080 at twice the scale: 960x540)
    // the whole window must fit: the lists give up rows, down to two each, and the
    // groups their margins. On a larger one the Variables list keeps its full height.
    const QScreen* where = screen();
    // Without a screen the height equals the limit, and as that is not below it, the full form is
    // used.
    const int height = where ? where->availableGeometry().height() : SmallScreenHeight;
    const bool small = height < SmallScreenHeight;
    const int varsRow = std::max(15, ui->lbVars->fontMetrics().height());
    ui->lbVars->setMinimumHeight(small ? 2 * varsRow : VariablesHeight);
    const auto twoLines = [small](QAbstractItemView* list, QHeaderView* header) {
        const int lines = 2 * list->fontMetrics().height() + 4;
        // A small screen keeps two text lines, 4 pixels and the header: with a font height of 17
        // and a header of 24 that is 34 + 4 + 24 = 62. A larger screen sets the minimum back to 0,
        // so the function works in both directions.
        list->setMinimumHeight(small ? (header ? header->sizeHint().height() : 0) + lines : 0);
    };
    twoLines(ui->lvFiles, ui->lvFiles->header());
    twoLines(ui->lbLog, nullptr);
    twoLines(ui->lvPreview, ui->lvPreview->header());
    // Starts from the form's margins and not the current ones, so a move to a larger screen brings
    // them back.
    QMargins margins = m_outputMargins;
    if (small) {
        margins.setTop(2);
        margins.setBottom(2);
    }
    ui->layOutput->setContentsMargins(margins);
    const QMargins around = small ? QMargins() : QMargins(2, 2, 2, 2);
    ui->layFiles->setContentsMargins(around);
    ui->layLog->setContentsMargins(around);
    ui->splFilesLog->setHandleWidth(small ? 4 : 6);
    // The log's first height is meant for a large screen: on a small one the Files list
    // and the log share what is left instead of the list giving up everything.
    ui->splFilesLog->setStretchFactor(1, small ? 1 : 0);
    // Only where nothing else would do: the buttons keep their icons, smaller.
    const int icon = height < TinyScreenHeight ? 24 : 32;
    ui->tbMain->setIconSize(QSize(icon, icon));
}

void TfrmMain::showEvent(QShowEvent* event)
{
    // Measured at every show and not once in the constructor, since the window may by then be on
    // another screen.
    fitToScreen();
    QMainWindow::showEvent(event);
    if (m_firstShow)
        FormShow();
}

void TfrmMain::FormShow()
{
    if (!m_firstShow)
        return;
    // Cleared before the command line is handled, so that a show event arising during that call
    // cannot hand it over a second time.
    m_firstShow = false;
    m_document->handleCommandLine(m_commandLine);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // The document decides whether the window may close. If it refuses, the event is ignored, the
    // window stays open and no layout is stored.
    if (FormClose()) {
        rememberLayout();
        event->accept();
    } else
        event->ignore();
}

bool TfrmMain::FormClose()
{
    return m_document->close();
}

QMenu* TfrmMain::createPopupMenu()
{
    // The tool bar is always there: no menu to hide it.
    return nullptr;
}

void TfrmMain::showJobInControls()
{
    // The controls take the job's values; their change marks see nothing changed.
    const Job& shown = job();
    // setPlainText drops the undo history and moves the caret, so a mask that already matches is
    // left alone.
    if (ui->memMask->text() != shown.Mask)
        ui->memMask->setPlainText(shown.Mask);
    ui->deOutput->setText(shown.OutputDirectory);
    ui->chkOutputDir->setChecked(shown.OutputEnabled);
    ui->chkOverwrite->setChecked(shown.Overwrite);
    ui->seStartCount->setValue(shown.StartCount);
}

void TfrmMain::memMaskChange()
{
    m_document->setMask(ui->memMask->text());
}

void TfrmMain::chkOutputDirClick(bool checked)
{
    m_document->setOutputEnabled(checked);
}

void TfrmMain::chkOverwriteClick(bool checked)
{
    m_document->setOverwrite(checked);
}

void TfrmMain::deOutputChange(const QString& text)
{
    m_document->setOutputDirectory(text);
}

void TfrmMain::btnExitClick()
{
    // Goes through closeEvent, so Exit is subject to the same decision as the window's own close
    // button.
    close();
}

void TfrmMain::btnNewClick()
{
    m_document->newJob();
}

void TfrmMain::btnOpenClick()
{
    m_document->open();
}

void TfrmMain::btnSaveClick()
{
    m_document->save();
}

void TfrmMain::btnSaveAsClick()
{
    m_document->saveAs();
}

void TfrmMain::btnAddFilesClick()
{
    // The action is disabled during a run, but the slot checks for itself too, so a direct call
    // then does nothing.
    if (isRunning())
        return;
    const QStringList files = FileDialogs::getOpenFileNames(this, tr("Add files..."),
                                                            tr("Any File (*)"), AddFilesFolderKey);
    if (files.isEmpty())
        return;
    // The entries are collected first and handed over in one call, so the document takes the whole
    // choice as one addition.
    QList<JobEntry> entries;
    entries.reserve(files.size());
    for (const QString& file : files)
        entries.append(MakeFileEntry(file));
    m_document->addEntries(entries);
}

void TfrmMain::btnAddDirectoryClick()
{
    if (isRunning())
        return;
    TfrmDLGDirectory dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The answers are read while the dialog still exists, because its getters look into its
    // widgets.
    m_document->addEntries({MakeDirectoryEntry(dialog.DirectoryText(), dialog.Filters(),
                                               dialog.Recursive())});
}

void TfrmMain::btnDeleteClick()
{
    QList<int> rows;
    // selectedRows gives one index for each selected row, not one for each cell. Their order
    // follows the selection and need not be that of the list, so deleteEntries cannot count on
    // sorted rows.
    for (const QModelIndex& index : ui->lvFiles->selectionModel()->selectedRows())
        rows.append(index.row());
    m_document->deleteEntries(rows);
}

void TfrmMain::btnClearClick()
{
    m_document->clearEntries();
}

bool TfrmMain::lvFilesDrop(const QMimeData* data)
{
    // The result tells eventFilter whether to accept the drop: true only when entries were added.
    // The run is checked again here because one may have begun since the drag entered the list.
    if (isRunning() || !data || !data->hasUrls())
        return false;
    QStringList paths;
    for (const QUrl& url : data->urls())
        paths.append(PathOfDroppedUrl(url));
    const QList<JobEntry> entries = EntriesOfPaths(paths);
    if (entries.isEmpty())
        return false;
    m_document->addEntries(entries);
    return true;
}

void TfrmMain::btnGoClick()
{
    m_document->start();
}

void TfrmMain::btnStopClick()
{
    m_document->stop();
}

void TfrmMain::btnUndoClick()
{
    m_document->undoLastRun();
}

void TfrmMain::updateUndo()
{
    ui->btnUndo->setEnabled(m_document->canUndo());
}

void TfrmMain::setRunning(bool running)
{
    // Save, Save As, Stop, Exit and the two About commands are not in this list, so a run leaves
    // them as they are.
    for (QAction* action : {ui->btnNew, ui->btnOpen, ui->btnAddFiles, ui->btnAddDirectory,
                            ui->btnDelete, ui->btnClear, ui->btnGo})
        action->setEnabled(!running);
    // Undo is only switched off here. When a run ends, updateUndo decides, since there may be
    // nothing to undo.
    if (running)
        ui->btnUndo->setEnabled(false);
    // The type is spelled out because the controls are of different classes, and the loop could
    // not deduce a common one from the braces.
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui->memMask, ui->btnVariables, ui->lbVars, ui->chkOutputDir, ui->deOutput,
             ui->btnClearOutput1, ui->chkOverwrite, ui->seStartCount})
        control->setEnabled(!running);
    ui->btnStop->setShortcut(running ? QKeySequence(Qt::Key_Escape) : QKeySequence());
}

void TfrmMain::setProgressMaximum(int maximum)
{
    // The announced value is kept for the status text, while the bar's own maximum may be raised:
    // 0 is kept as 0, but the bar runs from 0 to 1.
    m_progressMaximum = maximum;
    // A run of one file or none has no range to show: an empty bar, not a busy one.
    ui->pbar->setRange(0, std::max(maximum, 1));
}

void TfrmMain::setProgressPosition(int position)
{
    // A progress bar ignores values outside its range, so they are clamped first. With a maximum
    // of 5, a position of 7 fills the bar while the status text is still given 7.
    ui->pbar->setValue(std::clamp(position, 0, ui->pbar->maximum()));
    m_progressPosition = position;
    showRunProgress();
}

void TfrmMain::showRunProgress()
{
    if (!isRunning() || m_progressMaximum < 0)
        return;
    const LogModel* log = m_document->log();
    const QString last = log->index(log->rowCount() - 1).data().toString();
    // Only what follows the first ": " is shown, so a line "Renamed: a.txt" gives "a.txt". A line
    // without it is shown whole, and any later ": " stays in the text.
    const qsizetype colon = last.indexOf(u": "_s);
    statusBar()->showMessage(RunProgressText(m_progressPosition, m_progressMaximum,
                                             colon < 0 ? last : last.mid(colon + 2)));
}

void TfrmMain::showNewestLogLines()
{
    LogModel* log = m_document->log();
    const QModelIndex newest = log->index(log->rowCount() - 1);
    // currentChanged is emitted inside setCurrentIndex, so the flag has to be up around that call.
    // Without it a failed line's reason would replace the progress in the status bar.
    m_followingLog = true;
    ui->lbLog->selectionModel()->setCurrentIndex(newest, QItemSelectionModel::ClearAndSelect);
    m_followingLog = false;
    ui->lbLog->scrollTo(newest);
}

void TfrmMain::btnAboutOrvaneClick()
{
    TfrmDLGAbout dialog(this);
    dialog.exec();
}

void TfrmMain::btnAboutTessellonClick()
{
    TfrmAbout dialog(this);
    dialog.exec();
}

void TfrmMain::insertVariable(const QString& variable)
{
    // Through the edit's cursor: replaces the selection, leaves the caret after the
    // text, and can be undone like typing.
    ui->memMask->insertPlainText(variable);
}

void TfrmMain::lbVarsDblClick()
{
    const QList<QListWidgetItem*> selected = ui->lbVars->selectedItems();
    if (selected.isEmpty())
        return;
    // A row holds a description after the variable, as "%Counter% - File count" does, so its text
    // goes through ExtractVariable before it reaches the mask.
    insertVariable(ExtractVariable(selected.first()->text()));
}

void TfrmMain::btnVariablesClick()
{
    TfrmDLGInsert dialog(this);
    QListWidget* list = dialog.lbVars();
    list->clear();
    // The rows are copied from the window's own list, including the one setUpRules added, so both
    // places offer the same variables.
    for (int i = 0; i < ui->lbVars->count(); ++i)
        list->addItem(ui->lbVars->item(i)->text());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // OK can be pressed with nothing selected, and the mask then stays as it is. The items belong
    // to the dialog, so their text is taken before it goes out of scope.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty())
        insertVariable(ExtractVariable(selected.first()->text()));
}

void TfrmMain::btnClearOutput1Click()
{
    // Both changes go through the controls, whose signals carry them to the job just as if the
    // user had made them.
    ui->chkOutputDir->setChecked(false);
    if (!ui->deOutput->text().isEmpty())
        ui->deOutput->setText(QString());
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == ui->lbLog || watched == ui->lvPreview) && event->type() == QEvent::PaletteChange) {
        showFailureLook();
        // The event is passed on, not swallowed, so the list can still react to its new palette
        // itself.
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == ui->lbVars->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Also below the items: the item still selected is inserted.
        lbVarsDblClick();
        // Ends the event here, so the list does not handle the double click as well.
        return true;
    }
    if (watched == ui->lvFiles->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Enter and move events both derive from QDropEvent, so one cast serves both cases.
            auto* drag = static_cast<QDropEvent*>(event);
            if (!isRunning() && drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Handled whether accepted or refused; otherwise the view would go on to judge the
            // drag by what its model supports.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The entries are added inside this call, and its result decides whether the drag's
            // source is told that the drop was taken.
            if (lvFilesDrop(drop->mimeData()))
                drop->acceptProposedAction();
            else
                drop->ignore();
            return true;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
