// SPDX-License-Identifier: GPL-3.0-or-later
#include "JobDocument.h"

#include "EntryListModel.h"
#include "IoError.h"
#include "JobRunner.h"
#include "LocalFiles.h"
#include "LogModel.h"
#include "NameRules.h"
#include "PathText.h"
#include "PreviewModel.h"
#include "Prompts.h"
#include "RunJournal.h"
#include "RunPlan.h"
#include "RunReport.h"
#include "StatusTexts.h"
#include "TaskFile.h"

#include <QCoreApplication>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

bool SameSettingsAndEntries(const Job& a, const Job& b)
{
    return a.Mask == b.Mask && a.OutputDirectory == b.OutputDirectory
        && a.OutputEnabled == b.OutputEnabled && a.Overwrite == b.Overwrite
        && a.StartCount == b.StartCount && a.Entries == b.Entries && SameRulesAfterMask(a, b);
}

// Gives field the value; true when that changed it.
template <typename T>
bool Assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

JobDocument::JobDocument(Prompts& prompts, QObject* parent)
    : QObject(parent)
    , m_prompts(prompts)
    , m_entries(new EntryListModel(m_job.Entries, this))
    , m_log(new LogModel(this))
    , m_runner(new JobRunner(this))
    , m_preview(new PreviewModel(this))
{
    connect(m_runner, &JobRunner::logLines, m_log,
            qOverload<const QList<LogLine>&>(&LogModel::append));
    connect(m_runner, &JobRunner::lastLineFailed, m_log, &LogModel::setLastLineReason);
    connect(m_runner, &JobRunner::finished, this, &JobDocument::runnerFinished);
    changed(0);
}

void JobDocument::changed(int delayMs)
{
    m_preview->follow(m_job, delayMs);
}

void JobDocument::changed()
{
    changed(PreviewModel::DefaultDelayMs);
}

void JobDocument::edited()
{
    m_job.Modified = true;
    changed();
    Q_EMIT titleChanged();
}

JobDocument::~JobDocument()
{
    // The worker reads only its own copy of the job, but it sets this job's flag.
    m_job.StopRequested = true;
    m_runner->wait();
}

bool JobDocument::isRunning() const
{
    return m_runner->isRunning();
}

template <typename Command>
bool JobDocument::runCommand(Command command)
{
    try {
        command();
        return true;
    } catch (const IoError& error) {
        m_prompts.showError(error.message());
        return false;
    } catch (const std::bad_alloc&) {
        // A command that asked for too much (a huge task file) fails; the window stays.
        m_prompts.showError(u"Out of memory"_s);
        return false;
    }
}

void JobDocument::setMask(const QString& mask)
{
    if (Assign(m_job.Mask, mask))
        edited();
}

void JobDocument::setRulesAfterMask(const Job& rules)
{
    if (SameRulesAfterMask(m_job, rules))
        return;
    m_job.ReplaceRules = rules.ReplaceRules;
    m_job.NameCase = rules.NameCase;
    m_job.ExtensionCase = rules.ExtensionCase;
    m_job.CounterWidth = rules.CounterWidth;
    m_job.CounterStep = rules.CounterStep;
    m_job.NumberingOrder = rules.NumberingOrder;
    m_job.NumberingReverse = rules.NumberingReverse;
    m_job.CounterPerDirectory = rules.CounterPerDirectory;
    m_job.OnConflict = rules.OnConflict;
    m_job.ConflictSuffix = rules.ConflictSuffix;
    edited();
}

void JobDocument::setStartCount(qint32 count)
{
    // Unlike the other settings, the count never marks the job as changed.
    if (Assign(m_job.StartCount, count))
        changed();
}

void JobDocument::setOutputEnabled(bool enabled)
{
    if (Assign(m_job.OutputEnabled, enabled))
        edited();
}

void JobDocument::setOutputDirectory(const QString& directory)
{
    if (Assign(m_job.OutputDirectory, directory))
        edited();
}

void JobDocument::setOverwrite(bool overwrite)
{
    if (Assign(m_job.Overwrite, overwrite))
        edited();
}

void JobDocument::addEntries(const QList<JobEntry>& entries)
{
    if (isRunning() || entries.isEmpty())
        return;
    m_entries->append(entries);
    edited();
}

void JobDocument::deleteEntries(const QList<int>& rows)
{
    if (isRunning())
        return;
    if (m_prompts.askQuestion(tr("Are you sure?")) == Prompts::Answer::No)
        return;
    m_entries->removeRowList(rows);
    edited();
}

void JobDocument::clearEntries()
{
    if (isRunning())
        return;
    if (m_prompts.askQuestion(tr("Are you sure, this will clear the files list?"))
        == Prompts::Answer::No)
        return;
    m_entries->removeAll();
    edited();
}

bool JobDocument::askSaveFirst(CancelledSave cancelled)
{
    if (!m_job.Modified)
        return true;
    if (m_prompts.askQuestion(tr("File has changed, save first?")) != Prompts::Answer::Yes)
        return true;
    if (m_job.TaskFileName.isEmpty()) {
        const QString path = m_prompts.chooseTaskToSave();
        // The user asked to keep the job and then cancelled where to: a command that
        // would lose it stops; a run loses nothing and goes on.
        if (path.isEmpty())
            return cancelled == CancelledSave::GoesOn;
        return saveTo(path);
    }
    return saveTo(m_job.TaskFileName);
}

void JobDocument::newJob()
{
    if (isRunning() || !askSaveFirst(CancelledSave::KeepsTheJob))
        return;
    if (m_prompts.askQuestion(tr("Are you sure?")) == Prompts::Answer::No)
        return;
    // Only the four settings mark the job as changed, and only when they change.
    m_job.TaskFileName.clear();
    m_entries->removeAll();
    setMask(QString());
    setOutputEnabled(false);
    setOutputDirectory(QString());
    setOverwrite(true);
    // A new job has no rules after the mask; clearing them is an edit, as the mask's is.
    setRulesAfterMask(Job());
    m_log->clear();
    changed();
    Q_EMIT settingsReplaced();
    Q_EMIT titleChanged();
}

void JobDocument::open()
{
    if (isRunning() || !askSaveFirst(CancelledSave::KeepsTheJob))
        return;
    const QString path = m_prompts.chooseTaskToOpen();
    if (!path.isEmpty())
        load(path);
}

void JobDocument::openFile(const QString& path)
{
    if (isRunning() || !askSaveFirst(CancelledSave::KeepsTheJob))
        return;
    load(path);
}

void JobDocument::openRecent(const QString& path)
{
    if (isRunning())
        return;
    if (!PathExists(path)) {
        Q_EMIT taskFileNotFound(path);
        if (m_prompts.askQuestion(tr("The task file %1 is gone. Remove it from the recent task files?").arg(path))
            == Prompts::Answer::Yes)
            Q_EMIT forgetRecentFile(path);
        return;
    }
    openFile(path);
}

void JobDocument::save()
{
    if (m_job.TaskFileName.isEmpty())
        saveAs();
    else
        saveTo(m_job.TaskFileName);
}

void JobDocument::saveAs()
{
    const QString path = m_prompts.chooseTaskToSave();
    if (!path.isEmpty())
        saveTo(path);
}

bool JobDocument::saveTo(const QString& path)
{
    const bool saved = runCommand([&] { SaveTaskFile(m_job, path); });
    Q_EMIT titleChanged();
    if (saved)
        Q_EMIT taskFileUsed(m_job.TaskFileName);
    return saved;
}

bool JobDocument::load(const QString& path)
{
    const Job before = m_job;
    bool loaded = false;
    QStringList warnings;
    const bool read = runCommand([&] {
        try {
            m_entries->replaceWith([&] {
                loaded = LoadTaskFile(m_job, path, [this] { m_log->clear(); },
                                      [&](const QString& message) { warnings.append(message); });
            });
        } catch (const IoError&) {
            // The job is half replaced; unless it still equals the old one it has to
            // be offered for saving before it is thrown away.
            if (!SameSettingsAndEntries(m_job, before))
                m_job.Modified = true;
            changed();
            Q_EMIT settingsReplaced();
            throw;
        }
    });
    // A setting that loaded as its default is said in the log, as the run's warnings are.
    for (const QString& warning : std::as_const(warnings))
        m_log->append(QStringList{LogLineText(u"Warning: "_s + warning)});
    if (loaded) {
        changed();
        Q_EMIT settingsReplaced();
        Q_EMIT taskFileUsed(path);
    }
    Q_EMIT titleChanged();
    return read;
}

void JobDocument::start()
{
    if (isRunning())
        return;
    // Nothing runs with a rule that cannot be used.
    if (const QString problem = RulesAfterMaskProblem(m_job); !problem.isEmpty()) {
        m_prompts.showError(problem);
        return;
    }
    if (!askSaveFirst())
        return;
    const qsizetype conflicts = m_preview->current() ? m_preview->plan().conflicts() : 0;
    if (conflicts > 0) {
        const QString count = QLocale::system().toString(qlonglong(conflicts));
        const bool copy = RunModeOf(m_job).copy;
        const QString question
            = conflicts == 1 ? (copy ? tr("1 file cannot be copied as planned. Run the others?")
                                     : tr("1 file cannot be renamed as planned. Run the others?"))
                             : (copy ? tr("%1 files cannot be copied as planned. Run the others?")
                                     : tr("%1 files cannot be renamed as planned. Run the others?"))
                                   .arg(count);
        // Only a clear Yes acts: closing the box is no consent to a run.
        if (m_prompts.askQuestion(question) != Prompts::Answer::Yes)
            return;
    }
    // The run and a plan made meanwhile would only compete for the same files.
    m_preview->cancel();
    m_lastWasUndo = false;
    m_lastCopied = RunModeOf(m_job).copy;
    m_runner->start(m_job, m_job.StopRequested);
    Q_EMIT runStarted();
}

namespace {

QString NewestJournal()
{
    const QStringList journals = ListJournals(JournalDirectory());
    return journals.isEmpty() ? QString() : journals.constLast();
}

QString UndoQuestion(const RunRecord& run)
{
    const qsizetype count = run.done() > 0 ? run.done() : qsizetype(run.files.size());
    QString where = run.copy ? run.outputDirectory
                             : (run.files.empty() ? QString() : DirectoryPart(run.files.front().source));
    if (where.size() > 1 && where.endsWith(PathSeparator))
        where.chop(1);
    const QString number = QLocale::system().toString(qlonglong(count));
    const char* text = run.copy ? (count == 1 ? QT_TRANSLATE_NOOP("JobDocument", "Undo the last run: %1 copy in %2?")
                                              : QT_TRANSLATE_NOOP("JobDocument", "Undo the last run: %1 copies in %2?"))
                                : (count == 1 ? QT_TRANSLATE_NOOP("JobDocument", "Undo the last run: %1 rename in %2?")
                                              : QT_TRANSLATE_NOOP("JobDocument", "Undo the last run: %1 renames in %2?"));
    return QCoreApplication::translate("JobDocument", text).arg(number, where);
}

} // namespace

bool JobDocument::canUndo() const
{
    if (isRunning())
        return false;
    // A journal damaged in its middle is found so when undo reads it, and said so then.
    const QString journal = NewestJournal();
    return !journal.isEmpty() && !JournalUndone(journal);
}

void JobDocument::undoLastRun()
{
    if (!canUndo())
        return;
    runCommand([this] {
        const QString journal = NewestJournal();
        RunRecord run = ReadJournal(journal);
        if (m_prompts.askQuestion(UndoQuestion(run)) != Prompts::Answer::Yes)
            return;
        m_preview->cancel();
        m_lastWasUndo = true;
        m_lastCopied = run.copy;
        m_runner->startUndo(std::move(run), m_job.StopRequested);
        Q_EMIT runStarted();
    });
}

void JobDocument::stop()
{
    m_job.StopRequested = true;
}

QString JobDocument::windowTitle() const
{
    return WindowTitleText(m_job.TaskFileName);
}

QString JobDocument::lastRunSummary() const
{
    return m_lastWasUndo ? UndoSummaryText(m_runner->summary(), m_lastCopied)
                         : RunSummaryText(m_runner->summary(), m_lastCopied);
}

QList<JobEntry> EntriesOfPaths(const QStringList& paths)
{
    QList<JobEntry> entries;
    for (const QString& given : paths) {
        const QString path = AbsolutePath(given);
        if (path.isEmpty())
            continue;
        if (IsDirectoryPath(path))
            entries.append(MakeDirectoryEntry(path, {u"*.*"_s}, true));
        else
            entries.append(MakeFileEntry(path));
    }
    return entries;
}

void JobDocument::handleCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return;
    if (arguments.first() == u"--add"_s) {
        addEntries(EntriesOfPaths(arguments.mid(1)));
        return;
    }
    if (!PathExists(arguments.first()))
        Q_EMIT taskFileNotFound(arguments.first());
    if (!load(arguments.first()))
        return;
    if (arguments.size() >= 2)
        start();
}

bool JobDocument::close()
{
    if (!askSaveFirst(CancelledSave::KeepsTheJob))
        return false;
    if (isRunning()) {
        m_job.StopRequested = true;
        m_runner->wait();
    }
    return true;
}

void JobDocument::runnerFinished(const QString& error)
{
    // The files have moved: the preview shows what a next run would do.
    changed(0);
    // The window is ready for the next command before the error box waits for the user.
    Q_EMIT runFinished(error);
    if (!error.isEmpty())
        m_prompts.showError(error);
}
