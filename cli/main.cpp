#include "CommandLine.h"
#include "FileList.h"
#include "FsName.h"
#include "IoError.h"
#include "JobRun.h"
#include "LibraryNoise.h"
#include "OpenFileLimit.h"
#include "TaskFile.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <new>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ExitCompleted = 0;
constexpr int ExitError = 1;
constexpr int ExitUsage = 2;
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
    // A closed terminal or a polite kill stops the run between two files too, so that
    // no copy is cut off half-way.
    ::sigaction(SIGHUP, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

// Text goes out as the bytes it stands for: names keep bytes that are not UTF-8.
void Print(FILE* stream, const QString& text)
{
    const QByteArray bytes = FsEncode(text);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void PrintWarning(const QString& message)
{
    Print(stderr, u"tessellon-run: warning: "_s + message + u'\n');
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

int Run(const Job& job)
{
    ProgressBar bar;
    RunHooks hooks;
    hooks.log = [&](const QString& message) {
        bar.hideForLine();
        Print(stdout, LogLineText(message) + u'\n');
        std::fflush(stdout);
        bar.showAgain();
    };
    hooks.warning = [&](const QString& message) { PrintWarning(message); };
    hooks.setProgressMaximum = [&](int maximum) { bar.setMaximum(maximum); };
    hooks.setProgressPosition = [&](int position) { bar.setPosition(position); };
    try {
        const RunOutcome outcome = RunJob(job, stopRequested, hooks);
        bar.finish();
        return outcome == RunOutcome::Stopped ? ExitStopped : ExitCompleted;
    } catch (const IoError& error) {
        bar.finish();
        Print(stderr, u"tessellon-run: "_s + error.message() + u'\n');
        return ExitError;
    }
}

// The same list and the same destinations as a run, with nothing renamed or copied.
int DryRun(const Job& job)
{
    stopRequested = false;
    QStringList files;
    BuildFileList(job.Entries, files, {}, PrintWarning);
    const RunMode mode = RunModeOf(job);
    try {
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString destination = PlanDestination(mode, job.Mask, files.at(i), FileCounter(job.StartCount, i));
            Print(stdout, files.at(i) + u" -> "_s + destination + u'\n');
            if (stopRequested) {
                std::fflush(stdout);
                return ExitStopped;
            }
        }
    } catch (const IoError& error) {
        std::fflush(stdout);
        Print(stderr, u"tessellon-run: "_s + error.message() + u'\n');
        return ExitError;
    }
    std::fflush(stdout);
    return ExitCompleted;
}

int Main(int argc, char* argv[])
{
    KeepLibraryNoiseOffStandardError();
    RaiseOpenFileLimit();
    QCoreApplication app(argc, argv);
    // Arguments as bytes, so that a path that is not UTF-8 reaches the file system intact.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(FsDecode(QByteArray(argv[i])));

    const CommandLine command = ParseCommandLine(arguments);
    switch (command.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        Print(stdout, command.text);
        return ExitCompleted;
    case CommandLine::Action::UsageError:
        Print(stderr, u"tessellon-run: "_s + command.text + u" (see --help)\n"_s);
        return ExitUsage;
    case CommandLine::Action::Run:
        break;
    }

    Job job = command.job;
    if (!command.taskFile.isEmpty()) {
        job = Job();
        try {
            if (!LoadTaskFile(job, command.taskFile)) {
                Print(stderr, u"tessellon-run: no such task file: "_s + command.taskFile + u'\n');
                return ExitUsage;
            }
        } catch (const IoError& error) {
            Print(stderr, u"tessellon-run: "_s + error.message() + u'\n');
            return ExitError;
        }
        ApplyOptions(command, job);
    }

    InstallStopHandler();
    return command.dryRun ? DryRun(job) : Run(job);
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
