// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckPlan.h"
#include "CommandLine.h"
#include "Failure.h"
#include "FsName.h"
#include "IoError.h"
#include "JobRun.h"
#include "LibraryNoise.h"
#include "NameRules.h"
#include "OpenFileLimit.h"
#include "Output.h"
#include "PlanJob.h"
#include "ProgramTranslations.h"
#include "ReplacedFiles.h"
#include "RunJournal.h"
#include "RunTexts.h"
#include "TaskFile.h"
#include "Undo.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ExitCompleted = 0;
constexpr int ExitError = 1;
constexpr int ExitUsage = 2;
constexpr int ExitSomeFailed = 3;
constexpr int ExitStopped = 130;

StopFlag stopRequested;

extern "C" void RequestStop(int)
{
    // A lock-free atomic store: safe in a signal handler.
    stopRequested.store(true);
}

void InstallStopHandler()
{
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // The handler goes after its first call, so a second Ctrl+C ends the program.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A closed terminal stops the run between two files too, so that no copy is cut
    // off half-way.
    ::sigaction(SIGHUP, &action, nullptr);
    // A closed pipe is a failed write to report, not a reason to die mid-rename.
    ::signal(SIGPIPE, SIG_IGN);
}

bool Write(FILE* stream, const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
}

// One line that may hold names goes out as the bytes it stands for, with what could end
// the line or move the cursor escaped; off a terminal names keep bytes that are not
// UTF-8. Returns false when the stream cannot take it.
bool Print(FILE* stream, const QString& text)
{
    // Asked once for each stream: a run prints a line for each of its files.
    static const bool stdoutTerminal = ::isatty(STDOUT_FILENO) == 1;
    static const bool stderrTerminal = ::isatty(STDERR_FILENO) == 1;
    const bool terminal = stream == stdout ? stdoutTerminal
                          : stream == stderr ? stderrTerminal
                                             : ::isatty(::fileno(stream)) == 1;
    const bool lineEnd = text.endsWith(u'\n');
    const QString line = text.chopped(lineEnd ? 1 : 0);
    return Write(stream, FsEncode((terminal ? TerminalText(line) : LogText(line)) + (lineEnd ? u"\n"_s : QString())));
}

void PrintError(const QString& message)
{
    Print(stderr, u"tessellon-run: "_s + message + u'\n');
}

void Warn(const QString& message)
{
    PrintError(TessellonRun::tr("warning: %1").arg(message));
}

// A one-line bar on standard error, drawn only when that is a terminal. Redrawn at
// most every 50 ms so that a run of many small files does not wait for the terminal.
class ProgressBar
{
public:
    ProgressBar()
        : m_enabled(::isatty(STDERR_FILENO) == 1)
        , m_sharesTerminal(m_enabled && ::isatty(STDOUT_FILENO) == 1)
    {
    }

    void setMaximum(int maximum)
    {
        m_maximum = maximum;
        draw(true);
    }

    void setPosition(int position)
    {
        // The run goes back to 0 when it ends: the bar goes away instead.
        const bool reset = position < m_position;
        m_position = position;
        if (reset)
            erase();
        else
            draw(position == m_maximum);
    }

    // Called around each log line so that the line does not land inside the bar.
    void hideForLine()
    {
        if (m_sharesTerminal)
            erase();
    }
    void showAgain()
    {
        if (m_sharesTerminal)
            draw(true);
    }

    void finish() { erase(); }

private:
    void draw(bool now)
    {
        if (!m_enabled || m_maximum < 0)
            return;
        const auto time = std::chrono::steady_clock::now();
        if (!now && time - m_lastDraw < std::chrono::milliseconds(50))
            return;
        m_lastDraw = time;
        constexpr int Width = 30;
        const int total = m_maximum + 1;
        const int done = m_position + 1;
        const int filled = int(qint64(done) * Width / total);
        std::fprintf(stderr, "\r[%s%s] %d/%d\033[K", QByteArray(filled, '#').constData(),
                     QByteArray(Width - filled, '.').constData(), done, total);
        std::fflush(stderr);
        m_shown = true;
    }

    void erase()
    {
        if (!m_shown)
            return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_shown = false;
    }

    const bool m_enabled;
    const bool m_sharesTerminal;
    int m_maximum = -1;
    int m_position = 0;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_lastDraw;
};

QString Summary(const RunSummary& summary, bool copy)
{
    const QString text = copy ? TessellonRun::tr("%1 copied, %2 failed, %3 skipped")
                              : TessellonRun::tr("%1 renamed, %2 failed, %3 skipped");
    return text.arg(QString::number(summary.done), QString::number(summary.failed),
                    QString::number(summary.skipped()));
}

// The hooks that show reasons and progress around the progress bar; the log lines are
// each caller's own.
RunHooks TerminalHooks(ProgressBar& bar)
{
    RunHooks hooks;
    hooks.failureReason = [&bar](const QString& reason) {
        bar.hideForLine();
        PrintError(reason);
        bar.showAgain();
    };
    hooks.setProgressMaximum = [&bar](int maximum) { bar.setMaximum(maximum); };
    hooks.setProgressPosition = [&bar](int position) { bar.setPosition(position); };
    return hooks;
}

int Run(const Job& job)
{
    ProgressBar bar;
    // A log that cannot be written ends the run after the file in hand, as a stop
    // does: renaming on without a record of it would leave the user guessing.
    int logError = 0;
    RunHooks hooks = TerminalHooks(bar);
    hooks.log = [&](const QString& message) {
        if (logError != 0)
            return;
        bar.hideForLine();
        errno = 0;
        if (!Print(stdout, LogLineText(message) + u'\n') || std::fflush(stdout) != 0) {
            logError = errno != 0 ? errno : EIO;
            stopRequested = true;
        }
        bar.showAgain();
    };
    hooks.warning = [&](const QString& message) {
        bar.hideForLine();
        Warn(message);
        bar.showAgain();
    };
    try {
        const RunSummary summary = RunJob(job, stopRequested, hooks);
        bar.finish();
        if (summary.total == 0)
            Warn(TessellonRun::tr("the job's file list is empty: nothing to rename or copy"));
        if (logError != 0) {
            PrintError(TessellonRun::tr("cannot write the log: %1; stopped after %2")
                           .arg(SystemMessage(logError),
                                Summary(summary, RunModeOf(job).copy)));
            return ExitError;
        }
        PrintError(Summary(summary, RunModeOf(job).copy));
        if (summary.outcome == RunOutcome::Stopped)
            return ExitStopped;
        return summary.failed > 0 ? ExitSomeFailed : ExitCompleted;
    } catch (const CounterOverflow& error) {
        bar.finish();
        PrintError(error.message());
        return ExitUsage;
    } catch (const IoError& error) {
        bar.finish();
        PrintError(error.message());
        return ExitError;
    }
}

// The plan of a run and what its check found, with nothing renamed or copied.
int DryRun(const Job& job, bool json)
{
    stopRequested = false;
    RunHooks hooks;
    hooks.warning = [](const QString& message) { Warn(message); };
    try {
        RunPlan plan = PlanJob(job, stopRequested, hooks);
        if (plan.stopped)
            return ExitStopped;
        CheckPlan(plan);
        NoteReplacedFilesNotKept(plan);
        if (plan.files.empty())
            Warn(TessellonRun::tr("the job's file list is empty: nothing to rename or copy"));
        bool written = true;
        for (const PlannedFile& file : plan.files) {
            if (json) {
                // JSON is escaped already: its bytes go out as they are.
                const QByteArray bytes = (PlanJsonLine(file) + u'\n').toUtf8();
                written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
            } else {
                written = Print(stdout, file.source.text() + u" -> "_s + file.destination.text() + u'\n');
                if (file.verdict == PlanVerdict::Conflict || !file.reason.isEmpty()) {
                    std::fflush(stdout);
                    PrintError(file.reason);
                }
            }
            if (!written || stopRequested)
                break;
        }
        if (std::fflush(stdout) != 0 || !written) {
            PrintError(TessellonRun::tr("cannot write the plan: %1").arg(SystemMessage(errno)));
            return ExitError;
        }
        if (stopRequested)
            return ExitStopped;
        return plan.conflicts() > 0 ? ExitSomeFailed : ExitCompleted;
    } catch (const CounterOverflow& error) {
        PrintError(error.message());
        return ExitUsage;
    } catch (const IoError& error) {
        std::fflush(stdout);
        PrintError(error.message());
        return ExitError;
    }
}

QString Thousands(qsizetype n)
{
    QString text = QString::number(n);
    for (qsizetype i = text.size() - 3; i > 0; i -= 3)
        text.insert(i, u',');
    return text;
}

// One line per journal, oldest first: when, mode, counts, task, and the journal.
int ListRuns()
{
    try {
        CheckRunsDirectory(JournalDirectory(), false);
    } catch (const IoError& error) {
        PrintError(error.message());
        return ExitError;
    }
    for (const QString& path : ListJournals(JournalDirectory())) {
        QString line;
        try {
            const RunRecord run = ReadJournal(path);
            line = run.started.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u"  "_s
                   + (run.copy ? TessellonRun::tr("copy", "the mode of a run")
                               : TessellonRun::tr("rename", "the mode of a run"))
                   + u"  "_s
                   + (run.copy ? TessellonRun::tr("%1 copied, %2 failed") : TessellonRun::tr("%1 renamed, %2 failed"))
                         .arg(Thousands(run.done()), Thousands(run.failed()))
                   + (run.ended ? QString() : TessellonRun::tr(" (cut short)"))
                   + (run.recovered ? TessellonRun::tr(", recovered") : QString())
                   + (run.undone ? TessellonRun::tr(", undone") : QString())
                   + u"  "_s + (run.taskFile.isEmpty() ? u"-"_s : run.taskFile) + u"  "_s + path;
        } catch (const IoError& error) {
            Warn(error.message());
            continue;
        }
        if (!Print(stdout, line + u'\n'))
            return ExitError;
    }
    return std::fflush(stdout) == 0 ? ExitCompleted : ExitError;
}

// Takes back the run of journal (the newest when empty), or with dryRun prints what
// that would do.
int Undo(QString journal, bool dryRun)
{
    try {
        CheckRunsDirectory(JournalDirectory(), false);
    } catch (const IoError& error) {
        PrintError(error.message());
        return ExitError;
    }
    if (journal.isEmpty()) {
        const QStringList journals = ListJournals(JournalDirectory());
        if (journals.isEmpty()) {
            PrintError(TessellonRun::tr("no run to undo: %1 holds no journal").arg(JournalDirectory()));
            return ExitUsage;
        }
        journal = journals.constLast();
    }
    stopRequested = false;
    try {
        RunRecord run = ReadJournal(journal);
        if (run.undone) {
            PrintError(TessellonRun::tr("%1: this run was undone already; nothing to do").arg(journal));
            return ExitCompleted;
        }
        if (!dryRun) {
            ProgressBar bar;
            RunHooks hooks = TerminalHooks(bar);
            hooks.log = [&](const QString& message) {
                bar.hideForLine();
                Print(stdout, LogLineText(message) + u'\n');
                std::fflush(stdout);
                bar.showAgain();
            };
            hooks.warning = [&](const QString& message) {
                bar.hideForLine();
                Warn(message);
                bar.showAgain();
            };
            const RunSummary summary = UndoRun(std::move(run), stopRequested, hooks);
            bar.finish();
            PrintError(TessellonRun::tr("%1 undone, %2 failed")
                           .arg(QString::number(summary.done), QString::number(summary.failed)));
            if (summary.outcome == RunOutcome::Stopped)
                return ExitStopped;
            return summary.failed > 0 ? ExitSomeFailed : ExitCompleted;
        }
        const UndoPlan plan = PlanUndo(run);
        qsizetype problems = 0;
        auto show = [&](const UndoStep& step) {
            switch (step.kind) {
            case UndoStep::Kind::Exchange:
                Print(stdout, step.from + u" -> "_s + step.to + u'\n');
                break;
            case UndoStep::Kind::RemoveCopy:
                Print(stdout, TessellonRun::tr("remove %1").arg(step.from) + u'\n');
                break;
            case UndoStep::Kind::Restore:
                Print(stdout, step.from + u" -> "_s + step.to + u'\n');
                if (!step.trashInfo.isEmpty())
                    Print(stdout, TessellonRun::tr("remove %1").arg(FsDecode(step.trashInfo)) + u'\n');
                break;
            case UndoStep::Kind::Relink:
                Print(stdout, TessellonRun::tr("%1 -> %2 (a second name)").arg(step.from, step.to) + u'\n');
                break;
            case UndoStep::Kind::Cannot:
                std::fflush(stdout);
                PrintError(step.reason);
                ++problems;
                break;
            }
        };
        for (const UndoStep& step : plan.before)
            show(step);
        for (const PlannedFile& file : plan.renames.files) {
            Print(stdout, file.source.text() + u" -> "_s + file.destination.text() + u'\n');
            if (file.verdict == PlanVerdict::Conflict) {
                std::fflush(stdout);
                PrintError(file.reason);
                ++problems;
            }
        }
        for (const UndoStep& step : plan.after)
            show(step);
        if (std::fflush(stdout) != 0) {
            PrintError(TessellonRun::tr("cannot write the plan: %1").arg(SystemMessage(errno)));
            return ExitError;
        }
        return problems > 0 ? ExitSomeFailed : ExitCompleted;
    } catch (const IoError& error) {
        PrintError(error.message());
        return ExitError;
    }
}

// A missing directory is what the search stays silent about; one that is there but
// cannot be searched the search reports itself.
void WarnAboutDirectories(const QStringList& directories)
{
    for (const QString& directory : directories) {
        struct stat st;
        if (::stat(FsEncode(directory).constData(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                Warn(SystemProblem(directory, errno));
        } else if (!S_ISDIR(st.st_mode)) {
            Warn(SystemProblem(directory, ENOTDIR));
        }
    }
}

int Main(int argc, char* argv[])
{
    KeepLibraryNoiseOffStandardError();
    RaiseOpenFileLimit();
    QCoreApplication app(argc, argv);
    LoadProgramTranslations(app);
    // Arguments as bytes, so that a path that is not UTF-8 reaches the file system intact.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(FsDecode(QByteArray(argv[i])));

    const CommandLine command = ParseCommandLine(arguments);
    switch (command.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        // The program's own text of many lines, not a line of names.
        Write(stdout, command.text.toUtf8());
        return ExitCompleted;
    case CommandLine::Action::UsageError:
        PrintError(TessellonRun::tr("%1 (see --help)").arg(command.text));
        return ExitUsage;
    case CommandLine::Action::Run:
        break;
    }

    if (command.listRuns)
        return ListRuns();
    if (command.undo) {
        InstallStopHandler();
        return Undo(command.taskFile, command.dryRun);
    }

    Job job = command.job;
    if (!command.taskFile.isEmpty()) {
        job = Job();
        try {
            if (!LoadTaskFile(job, command.taskFile, {}, [](const QString& message) { Warn(message); })) {
                PrintError(TessellonRun::tr("no such task file: %1").arg(command.taskFile));
                return ExitUsage;
            }
            if (!IsTaskFile(command.taskFile)) {
                PrintError(TessellonRun::tr("%1: not a task file (it has no [Job] or [Files] section)")
                               .arg(command.taskFile));
                return ExitUsage;
            }
        } catch (const IoError& error) {
            PrintError(error.message());
            return ExitError;
        }
        ApplyOptions(command, job);
        // The options' own rules were checked with them; a task file's are checked here,
        // so that nothing runs with a rule that cannot be used.
        const QString problem = NameRules(job).problem();
        if (!problem.isEmpty()) {
            PrintError(command.taskFile + u": "_s + problem);
            return ExitUsage;
        }
    }

    InstallStopHandler();
    WarnAboutDirectories(command.directories);
    return command.dryRun ? DryRun(job, command.json) : Run(job);
}

} // namespace

int main(int argc, char* argv[])
{
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        // A message and an ordinary error status instead of an abort.
        std::fputs("tessellon-run: out of memory\n", stderr);
        return ExitError;
    }
}
