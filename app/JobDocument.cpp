// SPDX-License-Identifier: GPL-3.0-or-later
#include "JobDocument.h"

#include "EntryListModel.h"
#include "IoError.h"
#include "JobRun.h"
#include "JobRunner.h"
#include "LogModel.h"
#include "NameRules.h"
#include "PathText.h"
#include "PreviewModel.h"
#include "Prompts.h"
#include "RunJournal.h"
#include "TaskFile.h"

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
    if (m_prompts.askQuestion(u"Are you sure?"_s) == Prompts::Answer::No)
        return;
    m_entries->removeRowList(rows);
    edited();
}

void JobDocument::clearEntries()
{
    if (isRunning())
        return;
    if (m_prompts.askQuestion(u"Are you sure, this will clear the files list?"_s)
        == Prompts::Answer::No)
        return;
    m_entries->removeAll();
    edited();
}

bool JobDocument::askSaveFirst()
{
    if (!m_job.Modified)
        return true;
    if (m_prompts.askQuestion(u"File has changed, save first?"_s) != Prompts::Answer::Yes)
        return true;
    if (m_job.TaskFileName.isEmpty()) {
        const QString path = m_prompts.chooseTaskToSave();
        // A cancelled Save As saves nothing; the caller still goes on.
        return path.isEmpty() || saveTo(path);
    }
    return saveTo(m_job.TaskFileName);
}

void JobDocument::newJob()
{
    if (isRunning() || !askSaveFirst())
        return;
    if (m_prompts.askQuestion(u"Are you sure?"_s) == Prompts::Answer::No)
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
}

void JobDocument::open()
{
    if (isRunning() || !askSaveFirst())
        return;
    const QString path = m_prompts.chooseTaskToOpen();
    if (!path.isEmpty())
        load(path);
}

void JobDocument::openFile(const QString& path)
{
    if (isRunning() || !askSaveFirst())
        return;
    load(path);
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
        const QString files = conflicts == 1
                                  ? u"1 file"_s
                                  : QLocale::system().toString(qlonglong(conflicts)) + u" files"_s;
        const QString question = files + (RunModeOf(m_job).copy ? u" cannot be copied"_s
                                                                 : u" cannot be renamed"_s)
                                 + u" as planned. Run the others?"_s;
        // Only a clear Yes acts: closing the box is no consent to a run.
        if (m_prompts.askQuestion(question) != Prompts::Answer::Yes)
            return;
    }
    // The run and a plan made meanwhile would only compete for the same files.
    m_preview->cancel();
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
    const QString what = run.copy ? (count == 1 ? u"copy"_s : u"copies"_s)
                                  : (count == 1 ? u"rename"_s : u"renames"_s);
    return u"Undo the last run: "_s + QLocale::system().toString(qlonglong(count)) + u' ' + what + u" in "_s
           + where + u'?';
}

} // namespace

bool JobDocument::canUndo() const
{
    if (isRunning())
        return false;
    const QString journal = NewestJournal();
    try {
        return !journal.isEmpty() && !ReadJournal(journal).undone;
    } catch (const IoError&) {
        return false;
    }
}

void JobDocument::undoLastRun()
{
    if (!canUndo())
        return;
    runCommand([this] {
        const QString journal = NewestJournal();
        if (m_prompts.askQuestion(UndoQuestion(ReadJournal(journal))) != Prompts::Answer::Yes)
            return;
        m_preview->cancel();
        m_runner->startUndo(journal, m_job.StopRequested);
        Q_EMIT runStarted();
    });
}

void JobDocument::stop()
{
    m_job.StopRequested = true;
}

void JobDocument::handleCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return;
    if (!load(arguments.first()))
        return;
    if (arguments.size() >= 2)
        start();
}

bool JobDocument::close()
{
    if (!askSaveFirst())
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
