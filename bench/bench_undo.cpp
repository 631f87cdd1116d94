// SPDX-License-Identifier: GPL-3.0-or-later
// Times a rename run with its journal against the same run without one, and the undo
// of that run against a bare renameat2 loop over the same names. Rounds alternate
// (without, loop back, with, undo), each after a sync; medians are printed with their
// ratios.
//   bench_undo DIR COUNT ROUNDS   (XDG_STATE_HOME and XDG_DATA_HOME point where journals may go)

#include "ActOnPlan.h"
#include "CheckPlan.h"
#include "FsName.h"
#include "Job.h"
#include "JobRun.h"
#include "PlanJob.h"
#include "RunJournal.h"
#include "Undo.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Sorts its own copy, so the caller's values keep the order of the rounds. For an even number of
// values it takes the upper of the two middle ones: four values give index 2, the third smallest.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Forwards to the journal, timing the two calls that sync it.
class TimedJournal : public RunObserver
{
public:
    // Keeps a reference, so the journal must outlive this object.
    explicit TimedJournal(RunJournal& journal) : m_journal(journal) {}
    void starting(const RunPlan& plan) override
    {
        const auto start = Clock::now();
        m_journal.starting(plan);
        syncing += Seconds(start);
    }
    QByteArray asideName(const QByteArray& directory, size_t index) override
    {
        return m_journal.asideName(directory, index);
    }
    // The per-file calls are forwarded untimed: their cost shows in the time of the whole run, not
    // in syncing.
    void trashing(size_t index, const TrashSlot& slot) override { m_journal.trashing(index, slot); }
    void acted(size_t index, bool done, FileId made) override { m_journal.acted(index, done, made); }
    void finished(const RunSummary& summary) override
    {
        const auto start = Clock::now();
        m_journal.finished(summary);
        syncing += Seconds(start);
    }
    // Seconds spent in starting and finished together. It adds up over the object's life, so main
    // makes a new object for each round to get one figure per round.
    double syncing = 0;

private:
    RunJournal& m_journal;
};

// The run as RunJob does it, with log lines made as a real sink would.
double RenameRun(const Job& job, RunObserver* observer)
{
    qsizetype bytes = 0;
    RunHooks hooks;
    hooks.log = [&bytes](const QString& message) { bytes += LogLineText(message).size(); };
    StopFlag stop;
    ::sync(); // the previous round's writeback is not this run's cost
    const auto start = Clock::now();
    hooks.log(u"Started Task"_s);
    // Planning and checking count in both kinds of run. The two differ only in the observer, which
    // is null for the run without a journal.
    RunPlan plan = PlanJob(job, stop, hooks);
    CheckPlan(plan);
    const RunSummary summary = ActOnPlan(plan, stop, hooks, observer);
    hooks.log(u"Task complete!"_s);
    const double seconds = Seconds(start);
    // The steps after a run expect every file under its new name, so a single failure ends the
    // program.
    if (summary.failed != 0) {
        std::fprintf(stderr, "the run failed for %lld files\n", qlonglong(summary.failed));
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_undo DIR COUNT ROUNDS\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int count = std::atoi(argv[2]);
    const int rounds = std::atoi(argv[3]);
    ::mkdir(dir.c_str(), 0755);
    std::vector<std::string> from;
    std::vector<std::string> to;
    char buffer[4096];
    // Creates empty files under the old names and records the new name expected for each: for i =
    // 0, f000000.jpg and f000000_001.jpg. The loop back works only if the run numbers the files in
    // this order; the six padded digits keep name order equal to number order up to a million
    // files.
    for (int i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "%s/f%06d.jpg", dir.c_str(), i);
        from.emplace_back(buffer);
        const int fd = ::open(buffer, O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0) {
            std::perror(buffer);
            return 1;
        }
        ::close(fd);
        std::snprintf(buffer, sizeof buffer, "%s/f%06d_%03d.jpg", dir.c_str(), i, i + 1);
        to.emplace_back(buffer);
    }
    Job job;
    job.Mask = u"%ofname%_%Lead100%%oext%"_s;
    job.Entries = {MakeDirectoryEntry(FsDecode(QByteArray(dir.c_str())), {u"*.*"_s}, false)};

    std::vector<double> plain, journaled, loop, undo, syncing;
    // Each round starts and ends with the old names: the plain run moves the files to the new
    // names, the loop moves them back, the journaled run moves them again and the undo restores
    // them.
    for (int round = 0; round < rounds; ++round) {
        plain.push_back(RenameRun(job, nullptr));
        ::sync();
        auto start = Clock::now();
        // Counts the renames that did not happen; RENAME_NOREPLACE makes a call fail when the old
        // name is already taken.
        int failed = 0;
        for (int i = 0; i < count; ++i)
            failed += ::renameat2(AT_FDCWD, to[size_t(i)].c_str(), AT_FDCWD, from[size_t(i)].c_str(), RENAME_NOREPLACE) != 0;
        loop.push_back(Seconds(start));

        RunJournal journal(JournalDirectory(), {}, {});
        TimedJournal timed(journal);
        journaled.push_back(RenameRun(job, &timed));
        syncing.push_back(timed.syncing);
        StopFlag stop;
        ::sync();
        start = Clock::now();
        const RunSummary summary = UndoRun(journal.path(), stop, {});
        undo.push_back(Seconds(start));
        // A round counts only when the loop moved every file and the undo took back exactly COUNT
        // of them; otherwise the medians would mix in rounds that did less work.
        if (failed != 0 || summary.failed != 0 || summary.done != count) {
            std::fprintf(stderr, "round %d: loop failed %d, undo failed %lld of %lld\n", round, failed,
                         qlonglong(summary.failed), qlonglong(summary.done));
            return 1;
        }
    }
    const double p = Median(plain), j = Median(journaled), l = Median(loop), u = Median(undo);
    std::printf("rename run without journal %.3fs  with journal %.3fs  ratio %.2f (target <= 1.15)\n", p, j, j / p);
    std::printf("  of which writing and syncing the plan and the end %.3fs\n", Median(syncing));
    std::printf("undo %.3fs  renameat2 loop %.3fs  ratio %.2f (target <= 2)\n", u, l, u / l);
    return 0;
}
