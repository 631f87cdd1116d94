#include "uMain.h"
#include "ui_uMain.h"

#include "EntryListModel.h"
#include "ErrorMessages.h"
#include "ExtractVariable.h"
#include "FileDialogs.h"
#include "FsName.h"
#include "GridLineDelegate.h"
#include "Icons.h"
#include "IoError.h"
#include "JobRunner.h"
#include "LogModel.h"
#include "PathText.h"
#include "RunJournal.h"
#include "TaskFile.h"
#include "uAbout.h"
#include "uAsk.h"
#include "uDLGAbout.h"
#include "uDLGDirectory.h"
#include "uDLGInsert.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

#include <limits>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString TaskFilter = u"Tessellon Tasks (*.tsl)"_s;
const QString TaskSuffix = u"tsl"_s;

// The path of a dropped local URL with the bytes of its name kept: a name that is not
// valid UTF-8 arrives percent-encoded and would be lost by a text conversion.
QString DroppedPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    const QString path = FsDecode(QByteArray::fromPercentEncoding(encoded));
    return path.isEmpty() ? url.toLocalFile() : path;
}

bool IsDirectoryPath(const QString& path)
{
    struct stat st;
    return ::stat(FsEncode(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

template <typename Command>
void TfrmMain::runCommand(Command command)
{
    try {
        command();
    } catch (const IoError& error) {
        ErrorMessages::show(this, error.message());
    }
}

TfrmMain::TfrmMain(const QStringList& commandLine, QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmMain>())
    , m_commandLine(commandLine)
{
    ui->setupUi(this);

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
    ui->btnVariables->setIcon(TessellonIcon(Icons::Variables));
    ui->btnClearOutput1->setIcon(TessellonIcon(Icons::ClearOutput));
    setWindowIcon(ApplicationIcon());

    ui->deOutput->setDialogTitle(u"Select Output Directory"_s);
    ui->deOutput->setShowHidden(false);
    ui->deOutput->browseButton()->setCursor(Qt::PointingHandCursor);

    for (QLabel* caption : {ui->lblMask, ui->lblVariables, ui->lblOutputTo, ui->lblOverwrite,
                            ui->lblStartCount}) {
        QFont font = caption->font();
        font.setBold(true);
        caption->setFont(font);
        caption->setFrameShape(QFrame::Box);
        caption->setFrameShadow(QFrame::Plain);
        caption->setBackgroundRole(QPalette::Button);
        caption->setAutoFillBackground(true);
    }

    ui->lbVars->setBackgroundRole(QPalette::Button);
    ui->lbVars->viewport()->setBackgroundRole(QPalette::Button);
    const int varsRowHeight = std::max(15, ui->lbVars->fontMetrics().height());
    for (int i = 0; i < ui->lbVars->count(); ++i)
        ui->lbVars->item(i)->setSizeHint(QSize(2000, varsRowHeight));
    ui->lbVars->viewport()->installEventFilter(this);

    ui->seStartCount->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ui->seStartCount->setValue(m_job.StartCount);

    m_entries = new EntryListModel(m_job.Entries, this);
    m_entries->setIcons(TessellonIcon(Icons::FileRow), TessellonIcon(Icons::DirectoryRow));
    ui->lvFiles->setModel(m_entries);
    ui->lvFiles->setItemDelegate(new GridLineDelegate(ui->lvFiles));
    ui->lvFiles->header()->setStretchLastSection(false);
    ui->lvFiles->header()->resizeSection(0, 100);
    ui->lvFiles->header()->resizeSection(1, 400);
    ui->lvFiles->header()->resizeSection(2, 350);
    ui->lvFiles->header()->resizeSection(3, 150);
    ui->lvFiles->setAcceptDrops(true);
    ui->lvFiles->viewport()->setAcceptDrops(true);
    ui->lvFiles->viewport()->installEventFilter(this);

    m_log = new LogModel(this);
    m_log->setItemSize(QSize(5500, ui->lbLog->fontMetrics().height() + 2));
    ui->lbLog->setModel(m_log);
    ui->lbLog->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_log, &LogModel::linesAdded, this, &TfrmMain::showNewestLogLines);

    m_runner = new JobRunner(this);
    connect(m_runner, &JobRunner::logLines, m_log, &LogModel::append);
    connect(m_runner, &JobRunner::progressMaximum, this, &TfrmMain::setProgressMaximum);
    connect(m_runner, &JobRunner::progressPosition, this, &TfrmMain::setProgressPosition);
    connect(m_runner, &JobRunner::finished, this, &TfrmMain::runFinishedWith);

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
    updateUndo();
    connect(ui->btnAboutOrvane, &QAction::triggered, this, &TfrmMain::btnAboutOrvaneClick);
    connect(ui->btnAboutTessellon, &QAction::triggered, this, &TfrmMain::btnAboutTessellonClick);
    connect(ui->btnVariables, &QToolButton::clicked, this, &TfrmMain::btnVariablesClick);
    connect(ui->btnClearOutput1, &QToolButton::clicked, this, &TfrmMain::btnClearOutput1Click);

    connect(ui->memMask, &QPlainTextEdit::textChanged, this, &TfrmMain::memMaskChange);
    connect(ui->chkOutputDir, &QCheckBox::toggled, this, &TfrmMain::chkOutputDirClick);
    connect(ui->chkOverwrite, &QCheckBox::toggled, this, &TfrmMain::chkOverwriteClick);
    connect(ui->deOutput, &DirectoryEdit::textChanged, this, &TfrmMain::deOutputChange);
    // The start count has no change mark: it goes into the job without touching Modified.
    connect(ui->seStartCount, &QSpinBox::valueChanged, this,
            [this](int value) { m_job.StartCount = value; });

    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // The worker reads only its own copy of the job, but it sets the window's flag.
    m_job.StopRequested = true;
    m_runner->wait();
    // The job goes before the widgets: the view must not read its entries while it closes.
    ui->lvFiles->setModel(nullptr);
}

bool TfrmMain::isRunning() const
{
    return m_runner->isRunning();
}

QStringList TfrmMain::logLines() const
{
    m_log->flush();
    return m_log->lines();
}

void TfrmMain::FormCreate()
{
    m_firstShow = true;
    m_job.Modified = false;
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstShow)
        FormShow();
}

void TfrmMain::FormShow()
{
    if (!m_firstShow)
        return;
    m_firstShow = false;
    if (m_commandLine.isEmpty())
        return;
    runCommand([this] { loadTaskFile(m_commandLine.first()); });
    if (m_commandLine.size() >= 2)
        btnGoClick();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool TfrmMain::FormClose()
{
    try {
        AskSaveFirst();
    } catch (const IoError& error) {
        // The job could not be saved: keep the window so that nothing is lost.
        ErrorMessages::show(this, error.message());
        return false;
    }
    if (m_runner->isRunning()) {
        m_job.StopRequested = true;
        m_runner->wait();
    }
    return true;
}

QMenu* TfrmMain::createPopupMenu()
{
    // The tool bar is always there: no menu to hide it.
    return nullptr;
}

void TfrmMain::AskSaveFirst()
{
    if (!m_job.Modified)
        return;
    if (AskQuestion(u"File has changed, save first?"_s) == mrYes)
        save();
}

void TfrmMain::save()
{
    if (m_job.TaskFileName.isEmpty())
        saveAs();
    else
        SaveTaskFile(m_job, m_job.TaskFileName);
}

void TfrmMain::saveAs()
{
    const QString path = FileDialogs::getSaveFileName(this, u"Save As"_s, TaskFilter, TaskSuffix);
    if (!path.isEmpty())
        SaveTaskFile(m_job, path);
}

void TfrmMain::loadTaskFile(const QString& path)
{
    const Job before = m_job;
    bool loaded = false;
    try {
        m_entries->replaceWith([&] {
            loaded = LoadTaskFile(m_job, path, [this] { m_log->clear(); });
        });
    } catch (const IoError&) {
        // The job is half replaced; unless it still equals the old one it has to be
        // offered for saving before it is thrown away.
        showJobInControls();
        if (m_job.Mask != before.Mask || m_job.OutputDirectory != before.OutputDirectory
            || m_job.OutputEnabled != before.OutputEnabled || m_job.Overwrite != before.Overwrite
            || m_job.StartCount != before.StartCount || m_job.Entries != before.Entries)
            m_job.Modified = true;
        throw;
    }
    if (loaded)
        showJobInControls();
}

void TfrmMain::showJobInControls()
{
    // The controls take the job's values; their change marks see nothing changed.
    if (ui->memMask->text() != m_job.Mask)
        ui->memMask->setPlainText(m_job.Mask);
    ui->deOutput->setText(m_job.OutputDirectory);
    ui->chkOutputDir->setChecked(m_job.OutputEnabled);
    ui->chkOverwrite->setChecked(m_job.Overwrite);
    ui->seStartCount->setValue(m_job.StartCount);
}

void TfrmMain::memMaskChange()
{
    const QString text = ui->memMask->text();
    if (text == m_job.Mask)
        return;
    m_job.Mask = text;
    m_job.Modified = true;
}

void TfrmMain::chkOutputDirClick(bool checked)
{
    if (checked == m_job.OutputEnabled)
        return;
    m_job.OutputEnabled = checked;
    m_job.Modified = true;
}

void TfrmMain::chkOverwriteClick(bool checked)
{
    if (checked == m_job.Overwrite)
        return;
    m_job.Overwrite = checked;
    m_job.Modified = true;
}

void TfrmMain::deOutputChange(const QString& text)
{
    if (text == m_job.OutputDirectory)
        return;
    m_job.OutputDirectory = text;
    m_job.Modified = true;
}

void TfrmMain::btnExitClick()
{
    close();
}

void TfrmMain::btnNewClick()
{
    if (isRunning())
        return;
    runCommand([this] {
        AskSaveFirst();
        if (AskQuestion(u"Are you sure?"_s) == mrNo)
            return;
        m_job.TaskFileName.clear();
        m_entries->removeAll();
        ui->memMask->setPlainText(QString());
        ui->chkOutputDir->setChecked(false);
        ui->deOutput->setText(QString());
        ui->chkOverwrite->setChecked(true);
        m_log->clear();
    });
}

void TfrmMain::btnOpenClick()
{
    if (isRunning())
        return;
    runCommand([this] {
        AskSaveFirst();
        const QString path = FileDialogs::getOpenFileName(this, u"Open"_s, TaskFilter);
        if (!path.isEmpty())
            loadTaskFile(path);
    });
}

void TfrmMain::btnSaveClick()
{
    runCommand([this] { save(); });
}

void TfrmMain::btnSaveAsClick()
{
    runCommand([this] { saveAs(); });
}

void TfrmMain::btnAddFilesClick()
{
    if (isRunning())
        return;
    const QStringList files = FileDialogs::getOpenFileNames(this, u"Add files..."_s,
                                                            u"Any File (*)"_s);
    if (files.isEmpty())
        return;
    QList<JobEntry> entries;
    entries.reserve(files.size());
    for (const QString& file : files)
        entries.append(MakeFileEntry(file));
    m_entries->append(entries);
    m_job.Modified = true;
}

void TfrmMain::btnAddDirectoryClick()
{
    if (isRunning())
        return;
    TfrmDLGDirectory dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_entries->append({MakeDirectoryEntry(dialog.DirectoryText(), dialog.Filters(),
                                          dialog.Recursive())});
    m_job.Modified = true;
}

void TfrmMain::btnDeleteClick()
{
    if (isRunning())
        return;
    if (AskQuestion(u"Are you sure?"_s) == mrNo)
        return;
    QList<int> rows;
    for (const QModelIndex& index : ui->lvFiles->selectionModel()->selectedRows())
        rows.append(index.row());
    m_entries->removeRowList(rows);
    m_job.Modified = true;
}

void TfrmMain::btnClearClick()
{
    if (isRunning())
        return;
    if (AskQuestion(u"Are you sure, this will clear the files list?"_s) == mrNo)
        return;
    m_entries->removeAll();
    m_job.Modified = true;
}

bool TfrmMain::lvFilesDrop(const QMimeData* data)
{
    if (isRunning() || !data || !data->hasUrls())
        return false;
    QList<JobEntry> entries;
    for (const QUrl& url : data->urls()) {
        const QString path = DroppedPath(url);
        if (path.isEmpty())
            continue;
        if (IsDirectoryPath(path))
            entries.append(MakeDirectoryEntry(path, {u"*.*"_s}, true));
        else
            entries.append(MakeFileEntry(path));
    }
    if (entries.isEmpty())
        return false;
    m_entries->append(entries);
    m_job.Modified = true;
    return true;
}

void TfrmMain::btnGoClick()
{
    if (isRunning())
        return;
    runCommand([this] {
        AskSaveFirst();
        setRunning(true);
        m_runner->start(m_job, m_job.StopRequested);
    });
}

void TfrmMain::btnStopClick()
{
    m_job.StopRequested = true;
}

namespace {

QString NewestJournal()
{
    const QStringList journals = ListJournals(JournalDirectory());
    return journals.isEmpty() ? QString() : journals.constLast();
}

// "3 renames in /photos", for the question before an undo.
QString UndoQuestion(const RunRecord& run)
{
    const qsizetype count = run.done() > 0 ? run.done() : qsizetype(run.files.size());
    QString where = run.copy ? run.outputDirectory
                             : (run.files.empty() ? QString() : DirectoryPart(run.files.front().source));
    if (where.size() > 1 && where.endsWith(PathSeparator))
        where.chop(1);
    const QString what = run.copy ? (count == 1 ? u"copy"_s : u"copies"_s)
                                  : (count == 1 ? u"rename"_s : u"renames"_s);
    return u"Undo the last run: "_s + QLocale::system().toString(count) + u' ' + what + u" in "_s + where + u'?';
}

} // namespace

void TfrmMain::btnUndoClick()
{
    if (isRunning())
        return;
    runCommand([this] {
        const QString journal = NewestJournal();
        if (journal.isEmpty())
            return;
        const RunRecord run = ReadJournal(journal);
        if (run.undone) {
            updateUndo();
            return;
        }
        if (AskQuestion(UndoQuestion(run)) != mrYes)
            return;
        setRunning(true);
        m_runner->startUndo(journal, m_job.StopRequested);
    });
}

void TfrmMain::updateUndo()
{
    bool possible = false;
    if (!isRunning()) {
        const QString journal = NewestJournal();
        try {
            possible = !journal.isEmpty() && !ReadJournal(journal).undone;
        } catch (const IoError&) {
            possible = false;
        }
    }
    ui->btnUndo->setEnabled(possible);
}

void TfrmMain::setRunning(bool running)
{
    for (QAction* action : {ui->btnNew, ui->btnOpen, ui->btnAddFiles, ui->btnAddDirectory,
                            ui->btnDelete, ui->btnClear, ui->btnGo})
        action->setEnabled(!running);
    if (running)
        ui->btnUndo->setEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui->memMask, ui->btnVariables, ui->lbVars, ui->chkOutputDir, ui->deOutput,
             ui->btnClearOutput1, ui->chkOverwrite, ui->seStartCount})
        control->setEnabled(!running);
}

void TfrmMain::runFinishedWith(const QString& error)
{
    m_log->flush();
    setRunning(false);
    updateUndo();
    if (!error.isEmpty())
        ErrorMessages::show(this, error);
    Q_EMIT runFinished();
}

void TfrmMain::setProgressMaximum(int maximum)
{
    m_progressMaximum = maximum;
    // A run of one file or none has no range to show: an empty bar, not a busy one.
    ui->pbar->setRange(0, std::max(maximum, 1));
}

void TfrmMain::setProgressPosition(int position)
{
    ui->pbar->setValue(std::clamp(position, 0, ui->pbar->maximum()));
}

void TfrmMain::showNewestLogLines()
{
    const QModelIndex newest = m_log->index(m_log->rowCount() - 1);
    ui->lbLog->selectionModel()->setCurrentIndex(newest, QItemSelectionModel::ClearAndSelect);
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
    insertVariable(ExtractVariable(selected.first()->text()));
}

void TfrmMain::btnVariablesClick()
{
    TfrmDLGInsert dialog(this);
    QListWidget* list = dialog.lbVars();
    list->clear();
    for (int i = 0; i < ui->lbVars->count(); ++i)
        list->addItem(ui->lbVars->item(i)->text());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty())
        insertVariable(ExtractVariable(selected.first()->text()));
}

void TfrmMain::btnClearOutput1Click()
{
    ui->chkOutputDir->setChecked(false);
    if (!ui->deOutput->text().isEmpty())
        ui->deOutput->setText(QString());
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->lbVars->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Also below the items: the item still selected is inserted.
        lbVarsDblClick();
        return true;
    }
    if (watched == ui->lvFiles->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!isRunning() && drag->mimeData()->hasUrls())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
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
