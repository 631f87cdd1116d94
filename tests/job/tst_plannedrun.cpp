// SPDX-License-Identifier: GPL-3.0-or-later
// Runs whose new names collide with each other or with what is on disk: chains,
// swaps, cycles, many files to one name, copies onto sources, hard links, case twins.
// Every case looks at the directory afterwards on its own and checks that no content
// was lost or duplicated and no hidden name was left behind.

#include "CheckPlan.h"
#include "DirectoryTimes.h"
#include "Clock.h"
#include "FsName.h"
#include "Job.h"
#include "JobRun.h"
#include "PlanJob.h"
#include "RawFs.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList Contents(const QStringList& snapshot)
{
    QStringList contents;
    for (const QString& entry : snapshot) {
        if (!entry.endsWith(u'/'))
            contents.append(entry.section(u'=', 1));
    }
    contents.sort();
    return contents;
}

// Every content of before is still there, and none more often than before (a file
// with two links may end with one).
void CheckNothingLostOrDoubled(const QStringList& before, const QStringList& after)
{
    const QStringList was = Contents(before);
    const QStringList is = Contents(after);
    for (const QString& content : was) {
        QVERIFY2(is.contains(content), qPrintable(u"lost: "_s + content));
        QVERIFY2(is.count(content) <= was.count(content), qPrintable(u"doubled: "_s + content));
    }
    QCOMPARE(QSet<QString>(is.begin(), is.end()), QSet<QString>(was.begin(), was.end()));
}

QStringList WithDirectory(QStringList lines, const QString& dir)
{
    for (QString& line : lines)
        line.replace(u'@', dir);
    return lines;
}

const QString LongName = QString(256, u'n');

} // namespace

class TestPlannedRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void collisions_data();
    void collisions();
    void planTouchesNothing();
    void keptListingsSeeNewFiles();
    void stopWhileActing();
};

void TestPlannedRun::initTestCase()
{
    SetClockForTesting([] { return QDateTime(QDate(2024, 12, 14), QTime(16, 32, 5)); });
}

void TestPlannedRun::cleanupTestCase()
{
    SetClockForTesting({});
}

void TestPlannedRun::collisions_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("listed"); // file entries in this order; empty: the directory
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("copyHere"); // copy into the same directory instead of renaming
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("log");     // per-file lines, "@" for the directory
    QTest::addColumn<QStringList>("reasons"); // in the order of the failed lines
    QTest::addColumn<QStringList>("kinds");   // the check's, in list order

    const QString counter = u"%LeadZero%%oext%"_s;
    const QStringList three{u"01.txt=1"_s, u"02.txt=2"_s, u"03.txt=3"_s};

    QTest::newRow("renumbering shifts a chain, last file first")
        << three << QStringList{} << counter << 2 << true << false
        << QStringList{u"02.txt=1"_s, u"03.txt=2"_s, u"04.txt=3"_s}
        << QStringList{u"Renaming: @/03.txt to: @/04.txt"_s, u"Renaming: @/02.txt to: @/03.txt"_s,
                       u"Renaming: @/01.txt to: @/02.txt"_s}
        << QStringList{}
        << QStringList{};
    QTest::newRow("swap")
        << QStringList{u"02.txt=A"_s, u"01.txt=B"_s} << QStringList{u"02.txt"_s, u"01.txt"_s} << counter << 1
        << true << false << QStringList{u"01.txt=A"_s, u"02.txt=B"_s}
        << QStringList{u"Renaming: @/01.txt to: @/02.txt"_s, u"Renaming: @/02.txt to: @/01.txt"_s}
        << QStringList{}
        << QStringList{};
    QTest::newRow("three-cycle")
        << QStringList{u"03.txt=A"_s, u"01.txt=B"_s, u"02.txt=C"_s}
        << QStringList{u"03.txt"_s, u"01.txt"_s, u"02.txt"_s} << counter << 1 << false << false
        << QStringList{u"01.txt=A"_s, u"02.txt=B"_s, u"03.txt=C"_s}
        << QStringList{u"Renaming: @/02.txt to: @/03.txt"_s, u"Renaming: @/01.txt to: @/02.txt"_s,
                       u"Renaming: @/03.txt to: @/01.txt"_s}
        << QStringList{}
        << QStringList{};
    QTest::newRow("many files to one name: the first keeps it")
        << QStringList{u"a.txt=a"_s, u"b.txt=b"_s, u"c.txt=c"_s} << QStringList{} << u"same%oext%"_s << 1 << true
        << false << QStringList{u"b.txt=b"_s, u"c.txt=c"_s, u"same.txt=a"_s}
        << QStringList{u"Renaming: @/a.txt to: @/same.txt"_s, u"Failed to Rename: @/b.txt"_s,
                       u"Failed to Rename: @/c.txt"_s}
        << QStringList{u"@/b.txt: another file of this run is named @/same.txt"_s,
                       u"@/c.txt: another file of this run is named @/same.txt"_s}
        << QStringList{u"taken"_s, u"taken"_s};
    QTest::newRow("existing name, overwrite off")
        << QStringList{u"a.txt=a"_s, u"z.txt=z"_s} << QStringList{u"a.txt"_s} << u"z%oext%"_s << 1 << false
        << false << QStringList{u"a.txt=a"_s, u"z.txt=z"_s} << QStringList{u"Failed to Rename: @/a.txt"_s}
        << QStringList{u"@/z.txt: exists and overwriting is off"_s}
        << QStringList{u"exists"_s};
    QTest::newRow("a chain behind a file that cannot move")
        << QStringList{u"x1.txt=1"_s, u"02.txt=2"_s, u"03.txt=3"_s} << QStringList{u"x1.txt"_s, u"02.txt"_s}
        << counter << 2 << false << false << QStringList{u"02.txt=2"_s, u"03.txt=3"_s, u"x1.txt=1"_s}
        << QStringList{u"Failed to Rename: @/x1.txt"_s, u"Failed to Rename: @/02.txt"_s}
        << QStringList{u"@/02.txt: is a file of this run"_s, u"@/03.txt: exists and overwriting is off"_s}
        << QStringList{u"source_of_run"_s, u"exists"_s};
    QTest::newRow("another hard link of the file, overwrite on")
        << QStringList{u"a.txt=a"_s, u"b.txt@a.txt"_s} << QStringList{u"a.txt"_s} << u"b%oext%"_s << 1 << true
        << false << QStringList{u"b.txt=a"_s} << QStringList{u"Renaming: @/a.txt to: @/b.txt"_s}
        << QStringList{}
        << QStringList{};
    QTest::newRow("another hard link of the file, overwrite off")
        << QStringList{u"a.txt=a"_s, u"b.txt@a.txt"_s} << QStringList{u"a.txt"_s} << u"b%oext%"_s << 1 << false
        << false << QStringList{u"a.txt=a"_s, u"b.txt=a"_s} << QStringList{u"Failed to Rename: @/a.txt"_s}
        << QStringList{u"@/b.txt: exists and overwriting is off"_s}
        << QStringList{u"exists"_s};
    QTest::newRow("case twins are two files")
        << QStringList{u"a.jpg=small"_s, u"A.jpg=capital"_s} << QStringList{} << u"%ofname%_x%oext%"_s << 1
        << true << false << QStringList{u"A_x.jpg=capital"_s, u"a_x.jpg=small"_s}
        << QStringList{u"Renaming: @/A.jpg to: @/A_x.jpg"_s, u"Renaming: @/a.jpg to: @/a_x.jpg"_s}
        << QStringList{}
        << QStringList{};
    QTest::newRow("copies onto sources fail, the rest is copied")
        << three << QStringList{} << counter << 2 << true << true
        << QStringList{u"01.txt=1"_s, u"02.txt=2"_s, u"03.txt=3"_s, u"04.txt=3"_s}
        << QStringList{u"Failed to Copy: @/01.txt"_s, u"Failed to Copy: @/02.txt"_s,
                       u"Copied: @/03.txt to: @/04.txt"_s}
        << QStringList{u"@/02.txt: is a file of this run"_s, u"@/03.txt: is a file of this run"_s}
        << QStringList{u"source_of_run"_s, u"source_of_run"_s};
    QTest::newRow("names no file system holds")
        << QStringList{u"a.txt=a"_s} << QStringList{u"a.txt"_s, u"a.txt"_s} << u".."_s << 1 << true << false
        << QStringList{u"a.txt=a"_s} << QStringList{u"Failed to Rename: @/a.txt"_s}
        << QStringList{u"@/a.txt: the new name \"..\" is not a file name"_s}
        << QStringList{u"bad_name"_s};
    QTest::newRow("a name over 255 bytes")
        << QStringList{u"a.txt=a"_s} << QStringList{u"a.txt"_s} << LongName << 1 << true << false
        << QStringList{u"a.txt=a"_s} << QStringList{u"Failed to Rename: @/a.txt"_s}
        << QStringList{u"@/a.txt: the new name is longer than 255 bytes"_s}
        << QStringList{u"bad_name"_s};
    QTest::newRow("a directory that does not exist")
        << QStringList{u"a.txt=a"_s} << QStringList{u"a.txt"_s} << u"sub/%ofname%"_s << 1 << true << false
        << QStringList{u"a.txt=a"_s} << QStringList{u"Failed to Rename: @/a.txt"_s}
        << QStringList{u"@/sub/: No such file or directory"_s}
        << QStringList{u"system"_s};
    // A photo without a date gives "%Taken%" nothing: the name would be its extension.
    QTest::newRow("a new name that would hide the file")
        << QStringList{u"a.txt=a"_s, u"b.txt=b"_s} << QStringList{} << u"%Taken%%oext%"_s << 1 << true << false
        << QStringList{u"a.txt=a"_s, u"b.txt=b"_s}
        << QStringList{u"Failed to Rename: @/a.txt"_s, u"Failed to Rename: @/b.txt"_s}
        << QStringList{u"@/a.txt: the new name would hide the file"_s, u"@/b.txt: the new name would hide the file"_s}
        << QStringList{u"hidden"_s, u"hidden"_s};
    QTest::newRow("a copy that would be hidden")
        << QStringList{u"a.txt=a"_s} << QStringList{} << u".%ofname%_copy"_s << 1 << true << true
        << QStringList{u"a.txt=a"_s} << QStringList{u"Failed to Copy: @/a.txt"_s}
        << QStringList{u"@/a.txt: the new name would hide the file"_s}
        << QStringList{u"hidden"_s};
    QTest::newRow("a hidden file may keep a hidden name")
        << QStringList{u".a.txt=a"_s} << QStringList{u".a.txt"_s} << u".b.txt"_s << 1 << true << false
        << QStringList{u".b.txt=a"_s} << QStringList{u"Renaming: @/.a.txt to: @/.b.txt"_s} << QStringList{}
        << QStringList{};
    {
        // Enough names into one directory that the check lists it instead of looking
        // at each name: an outside file still blocks its name, a case twin does not.
        QStringList tree{u"g05.txt=old"_s, u"G17.txt=twin"_s};
        QStringList listed, after{u"G17.txt=twin"_s, u"f05.txt=5"_s}, log;
        for (int n = 1; n <= 40; ++n) {
            const QString number = QString::number(n).rightJustified(2, u'0');
            tree.append(u"f"_s + number + u".txt="_s + QString::number(n));
            listed.append(u"f"_s + number + u".txt"_s);
            after.append(n == 5 ? u"g05.txt=old"_s : u"g"_s + number + u".txt="_s + QString::number(n));
            log.append(n == 5 ? u"Failed to Rename: @/f05.txt"_s
                              : u"Renaming: @/f"_s + number + u".txt to: @/g"_s + number + u".txt"_s);
        }
        after.sort();
        QTest::newRow("many names into one directory") << tree << listed << u"g%LeadZero%%oext%"_s << 1 << false
                                                       << false << after << log
                                                       << QStringList{u"@/g05.txt: exists and overwriting is off"_s}
                                                       << QStringList{u"exists"_s};
    }
    QTest::newRow("one file listed under two spellings")
        << QStringList{u"a.txt=a"_s} << QStringList{u"a.txt"_s, u"./a.txt"_s} << u"b%oext%"_s << 1 << true
        << false << QStringList{u"b.txt=a"_s}
        << QStringList{u"Renaming: @/a.txt to: @/b.txt"_s, u"Failed to Rename: @/./a.txt"_s}
        << QStringList{u"@/./a.txt: is the same file as @/a.txt"_s}
        << QStringList{u"same_file"_s};
}

void TestPlannedRun::collisions()
{
    QFETCH(QStringList, tree);
    QFETCH(QStringList, listed);
    QFETCH(QString, mask);
    QFETCH(int, start);
    QFETCH(bool, overwrite);
    QFETCH(bool, copyHere);
    QFETCH(QStringList, after);
    QFETCH(QStringList, log);
    QFETCH(QStringList, reasons);
    QFETCH(QStringList, kinds);

    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, tree));
    const QStringList before = RawFs::Snapshot(d);

    Job job;
    job.Mask = mask;
    job.StartCount = start;
    job.Overwrite = overwrite;
    job.OutputEnabled = copyHere;
    job.OutputDirectory = d;
    listed.removeDuplicates(); // a row lists a name twice only to show it is listed once
    if (listed.isEmpty())
        job.Entries = {MakeDirectoryEntry(d, {u"*.*"_s}, false)};
    for (const QString& name : listed)
        job.Entries.append(MakeFileEntry(d + u'/' + name));

    StopFlag stop;
    RunPlan plan = PlanJob(job, stop, {});
    CheckPlan(plan);
    QStringList gotKinds;
    for (const PlannedFile& file : plan.files) {
        if (file.verdict == PlanVerdict::Conflict)
            gotKinds.append(ReasonKindName(file.reasonKind));
    }
    QCOMPARE(gotKinds, kinds);

    QStringList lines;
    QStringList gotReasons;
    RunHooks hooks;
    hooks.log = [&](const QString& message) { lines.append(message); };
    hooks.failureReason = [&](const QString& reason) { gotReasons.append(reason); };
    const RunSummary summary = RunJob(job, stop, hooks);

    QCOMPARE(lines.mid(3, lines.size() - 4), WithDirectory(log, d));
    QCOMPARE(gotReasons, WithDirectory(reasons, d));
    QCOMPARE(summary.failed, reasons.size());
    QCOMPARE(summary.done + summary.failed, summary.total);
    const QStringList snapshot = RawFs::Snapshot(d);
    QCOMPARE(snapshot, after);
    // Renames keep every content exactly once; copies only add.
    if (!copyHere)
        CheckNothingLostOrDoubled(before, snapshot);
}

// The plan and its check read the disk and change nothing; the check's verdicts are
// what the run then does.
void TestPlannedRun::planTouchesNothing()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"01.txt=1"_s, u"02.txt=2"_s, u"b.txt=b"_s, u"c.txt=c"_s, u"04.txt=4"_s}));
    const QStringList before = RawFs::Snapshot(d);
    Job job;
    job.Mask = u"%LeadZero%%oext%"_s;
    job.StartCount = 2;
    job.Overwrite = false;
    job.Entries = {MakeFileEntry(d + u"/01.txt"_s), MakeFileEntry(d + u"/02.txt"_s), MakeFileEntry(d + u"/b.txt"_s),
                   MakeFileEntry(d + u"/c.txt"_s), MakeFileEntry(d + u"/missing.txt"_s)};
    StopFlag stop;
    RunPlan plan = PlanJob(job, stop, {});
    CheckPlan(plan);
    QCOMPARE(RawFs::Snapshot(d), before);
    QCOMPARE(plan.files.size(), size_t(5));
    const PlanVerdict expected[] = {PlanVerdict::Ready, PlanVerdict::Ready, PlanVerdict::Conflict,
                                    PlanVerdict::Ready, PlanVerdict::Conflict};
    for (size_t i = 0; i < plan.files.size(); ++i)
        QCOMPARE(plan.files[i].verdict, expected[i]);
    QCOMPARE(plan.files[0].waitsFor, qsizetype(1));
    QCOMPARE(plan.files[1].counter, 3);
    QCOMPARE(plan.files[2].reason, d + u"/04.txt: exists and overwriting is off"_s);
    QCOMPARE(plan.files[4].reason, d + u"/missing.txt: No such file or directory"_s);
    QCOMPARE(plan.files[2].reasonKind, ReasonKind::Exists);
    QCOMPARE(plan.files[4].reasonKind, ReasonKind::System);
    QCOMPARE(plan.conflicts(), qsizetype(2));
}

// A check that takes what an earlier one listed still finds a file made since.
void TestPlannedRun::keptListingsSeeNewFiles()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QStringList tree;
    for (int i = 0; i < 20; ++i)
        tree.append(u"f%1.txt=%1"_s.arg(i));
    QVERIFY(RawFs::MakeTree(d, tree));
    Job job;
    job.Mask = u"%ofname%.dat"_s;
    job.Overwrite = false;
    job.Entries = {MakeDirectoryEntry(d, {u"*.txt"_s}, false)};
    // As if every check came long after the directory last changed.
    DirectoryListings listings([] { return NowNs() + 10'000'000'000; });
    StopFlag stop;
    for (const bool made : {false, true}) {
        if (made)
            QVERIFY(RawFs::WriteFile(d + u"/f7.dat"_s, "new"));
        RunPlan plan = PlanJob(job, stop, {});
        CheckPlan(plan, &listings);
        QCOMPARE(plan.conflicts(), qsizetype(made ? 1 : 0));
        for (const PlannedFile& file : plan.files) {
            if (file.destination.nameText() == u"f7.dat")
                QCOMPARE(file.reasonKind, made ? ReasonKind::Exists : ReasonKind::None);
        }
    }
}

// A stop while a chain is on its way ends after the file in hand: every file is under
// its old name or its new one, nothing is lost.
void TestPlannedRun::stopWhileActing()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QStringList tree;
    for (int i = 1; i <= 6; ++i)
        tree.append(u"%1.txt=%2"_s.arg(i, 2, 10, QChar(u'0')).arg(i));
    QVERIFY(RawFs::MakeTree(d, tree));
    const QStringList before = RawFs::Snapshot(d);
    Job job;
    job.Mask = u"%LeadZero%%oext%"_s;
    job.StartCount = 2;
    job.Entries = {MakeDirectoryEntry(d, {u"*.txt"_s}, false)};
    StopFlag stop;
    int acted = 0;
    RunHooks hooks;
    hooks.processPendingEvents = [&] {
        if (++acted == 2)
            stop = true;
    };
    const RunSummary summary = RunJob(job, stop, hooks);
    QCOMPARE(summary.outcome, RunOutcome::Stopped);
    QCOMPARE(summary.done, qsizetype(2));
    QCOMPARE(summary.skipped(), qsizetype(4));
    QCOMPARE(RawFs::Snapshot(d), (QStringList{u"01.txt=1"_s, u"02.txt=2"_s, u"03.txt=3"_s, u"04.txt=4"_s,
                                              u"06.txt=5"_s, u"07.txt=6"_s}));
    CheckNothingLostOrDoubled(before, RawFs::Snapshot(d));
}

QTEST_GUILESS_MAIN(TestPlannedRun)
#include "tst_plannedrun.moc"
