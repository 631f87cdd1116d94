// SPDX-License-Identifier: GPL-3.0-or-later
// Runs on a file system that finds a name whatever its case (camera cards, USB sticks,
// SMB shares): "Photo.JPG" and "Photo.jpg" are one directory entry there. Chains,
// swaps, case-only renames and names that collide only by case, each on three kinds of
// such file systems; no content may be lost and every name must end as planned.

#include "CaseFoldMount.h"
#include "Clock.h"
#include "FsName.h"
#include "Job.h"
#include "JobRun.h"
#include "RawFs.h"
#include "RunJournal.h"
#include "Undo.h"

#include <QDir>
#include <QTest>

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

QStringList WithDirectory(QStringList lines, const QString& dir)
{
    for (QString& line : lines)
        line.replace(u'@', dir);
    return lines;
}

// The kinds of file systems that ignore case: one that renames "a" to "A" as asked, a
// FAT card (no hard links, no modes) and one that ignores a rename changing only case.
const QList<QPair<const char*, QStringList>> Kinds{
    {"", {}},
    {" (FAT)", {u"--fat"_s}},
    {" (case-only renames ignored)", {u"--case-rename-ignored"_s}},
};

struct Ran
{
    RunSummary summary;
    QStringList lines;
    QStringList reasons;
    QStringList warnings;
};

Ran RunOn(const QString& d, const QStringList& listed, const QString& mask, int start, bool overwrite,
          bool copyHere)
{
    Job job;
    job.Mask = mask;
    job.StartCount = start;
    job.Overwrite = overwrite;
    job.OutputEnabled = copyHere;
    job.OutputDirectory = d;
    if (listed.isEmpty())
        job.Entries = {MakeDirectoryEntry(d, {u"*.*"_s}, false)};
    for (const QString& name : listed)
        job.Entries.append(MakeFileEntry(d + u'/' + name));
    Ran ran;
    RunHooks hooks;
    hooks.log = [&](const QString& message) { ran.lines.append(message); };
    hooks.failureReason = [&](const QString& reason) { ran.reasons.append(reason); };
    hooks.warning = [&](const QString& message) { ran.warnings.append(message); };
    StopFlag stop;
    ran.summary = RunJob(job, stop, hooks);
    return ran;
}

// Undoes the newest run; an empty summary when there is none.
Ran UndoNewest()
{
    Ran ran;
    const QStringList journals = ListJournals(JournalDirectory());
    if (journals.isEmpty())
        return ran;
    RunHooks hooks;
    hooks.failureReason = [&](const QString& reason) { ran.reasons.append(reason); };
    StopFlag stop;
    ran.summary = UndoRun(journals.constLast(), stop, hooks);
    return ran;
}

} // namespace

class TestCaseFold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void plannedRuns_data();
    void plannedRuns();
    void caseOnlyRenameIsUndone_data();
    void caseOnlyRenameIsUndone();
    void otherHardLinkStaysAsBefore();
    void listingWithoutInodeNumbers_data();
    void listingWithoutInodeNumbers();
};

void TestCaseFold::initTestCase()
{
    SetClockForTesting([] { return QDateTime(QDate(2024, 12, 14), QTime(16, 32, 5)); });
}

void TestCaseFold::cleanupTestCase()
{
    SetClockForTesting({});
}

void TestCaseFold::plannedRuns_data()
{
    QTest::addColumn<QStringList>("fsOptions");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("listed"); // file entries in this order; empty: the directory
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("copyHere"); // copy into the same directory instead of renaming
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("log");     // per-file lines, "@" for the directory
    QTest::addColumn<QStringList>("reasons"); // in the order of the failed lines

    for (const auto& [kind, options] : Kinds) {
        auto row = [&](const char* name) { return &QTest::newRow(QByteArray(QByteArray(name) + kind).constData()); };
        for (const bool overwrite : {true, false}) {
            *row(overwrite ? "case-only rename, overwrite on" : "case-only rename, overwrite off")
                << options << QStringList{u"Photo.JPG=p"_s} << QStringList{} << u"%ofname%.jpg"_s << 1 << overwrite
                << false << QStringList{u"Photo.jpg=p"_s}
                << QStringList{u"Renaming: @/Photo.JPG to: @/Photo.jpg"_s} << QStringList{};
        }
        *row("case-only renames of a folder of photos")
            << options << QStringList{u"a.JPG=a"_s, u"B.Jpg=b"_s, u"c.jpg=c"_s} << QStringList{}
            << u"%ofname%.jpg"_s << 1 << true << false << QStringList{u"B.jpg=b"_s, u"a.jpg=a"_s, u"c.jpg=c"_s}
            << QStringList{u"Renaming: @/a.JPG to: @/a.jpg"_s, u"Renaming: @/B.Jpg to: @/B.jpg"_s,
                           u"Renaming: @/c.jpg to: @/c.jpg"_s}
            << QStringList{};
        *row("a chain whose every step differs from the next file's name only by case")
            << options << QStringList{u"01.TXT=1"_s, u"02.TXT=2"_s, u"03.TXT=3"_s} << QStringList{}
            << u"%LeadZero%.txt"_s << 2 << true << false
            << QStringList{u"02.txt=1"_s, u"03.txt=2"_s, u"04.txt=3"_s}
            << QStringList{u"Renaming: @/03.TXT to: @/04.txt"_s, u"Renaming: @/02.TXT to: @/03.txt"_s,
                           u"Renaming: @/01.TXT to: @/02.txt"_s}
            << QStringList{};
        *row("a swap, one way only by case")
            << options << QStringList{u"01.TXT=A"_s, u"02.txt=B"_s} << QStringList{u"02.txt"_s, u"01.TXT"_s}
            << u"%LeadZero%.txt"_s << 1 << false << false << QStringList{u"01.txt=B"_s, u"02.txt=A"_s}
            << QStringList{u"Renaming: @/01.TXT to: @/02.txt"_s, u"Renaming: @/02.txt to: @/01.txt"_s}
            << QStringList{};
        for (const bool overwrite : {true, false}) {
            *row(overwrite ? "two files to names that differ only by case, overwrite on"
                           : "two files to names that differ only by case, overwrite off")
                << options << QStringList{u"X.dat=1"_s, u"x.txt=2"_s} << QStringList{} << u"%ofname%.out"_s << 1
                << overwrite << false << QStringList{u"X.out=1"_s, u"x.txt=2"_s}
                << QStringList{u"Renaming: @/X.dat to: @/X.out"_s, u"Failed to Rename: @/x.txt"_s}
                << QStringList{u"@/x.txt: another file of this run is named @/X.out"_s};
        }
        *row("a file outside the run by another case, overwrite off")
            << options << QStringList{u"a.txt=a"_s, u"Z.TXT=z"_s} << QStringList{u"a.txt"_s} << u"z.txt"_s << 1
            << false << false << QStringList{u"Z.TXT=z"_s, u"a.txt=a"_s}
            << QStringList{u"Failed to Rename: @/a.txt"_s}
            << QStringList{u"@/z.txt: exists and overwriting is off"_s};
        {
            // Enough names into one directory that listing it would be cheaper than a
            // look at each: a name found only under another case still counts.
            QStringList tree{u"A.JPG=x"_s, u"a.txt=a"_s}, listed, after{u"A.JPG=x"_s, u"a.txt=a"_s}, log;
            for (int n = 1; n <= 40; ++n) {
                const QString name = u"IMG_"_s + QString::number(n).rightJustified(2, u'0');
                tree.append(name + u".JPG="_s + QString::number(n));
                listed.append(name + u".JPG"_s);
                after.append(name + u".jpg="_s + QString::number(n));
                log.append(u"Renaming: @/"_s + name + u".JPG to: @/"_s + name + u".jpg"_s);
            }
            listed.append(u"a.txt"_s);
            log.append(u"Failed to Rename: @/a.txt"_s);
            after.sort();
            *row("a folder of photos large enough to be listed")
                << options << tree << listed << u"%ofname%.jpg"_s << 1 << false << false << after << log
                << QStringList{u"@/a.jpg: exists and overwriting is off"_s};
        }
        *row("copies with their modes on any file system")
            << options << QStringList{u"a.txt=a"_s} << QStringList{} << u"%ofname%_copy%oext%"_s << 1 << true
            << true << QStringList{u"a.txt=a"_s, u"a_copy.txt=a"_s}
            << QStringList{u"Copied: @/a.txt to: @/a_copy.txt"_s} << QStringList{};
        *row("a copy onto its own source by another case")
            << options << QStringList{u"Photo.JPG=p"_s} << QStringList{} << u"%ofname%.jpg"_s << 1 << true << true
            << QStringList{u"Photo.JPG=p"_s} << QStringList{u"Failed to Copy: @/Photo.JPG"_s}
            << QStringList{u"@/Photo.jpg: is a file of this run"_s};
    }
}

void TestCaseFold::plannedRuns()
{
    QFETCH(QStringList, fsOptions);
    QFETCH(QStringList, tree);
    QFETCH(QStringList, listed);
    QFETCH(QString, mask);
    QFETCH(int, start);
    QFETCH(bool, overwrite);
    QFETCH(bool, copyHere);
    QFETCH(QStringList, after);
    QFETCH(QStringList, log);
    QFETCH(QStringList, reasons);

    const CaseFoldMount mount(fsOptions);
    if (!mount.isMounted())
        QSKIP(qPrintable(mount.whyNot()));
    // Below the top, where a trash of the mount would be made.
    const QString d = mount.path() + u"/work"_s;
    QVERIFY(QDir().mkdir(d));
    QVERIFY(RawFs::MakeTree(d, tree));
    const QStringList before = RawFs::Snapshot(d);

    const Ran ran = RunOn(d, listed, mask, start, overwrite, copyHere);

    QCOMPARE(ran.lines.mid(3, ran.lines.size() - 4), WithDirectory(log, d));
    QCOMPARE(ran.reasons, WithDirectory(reasons, d));
    QCOMPARE(ran.warnings, QStringList{});
    QCOMPARE(ran.summary.failed, reasons.size());
    QCOMPARE(ran.summary.done + ran.summary.failed, ran.summary.total);
    const QStringList snapshot = RawFs::Snapshot(d);
    QCOMPARE(snapshot, after);
    // Renames keep every content exactly once.
    if (!copyHere)
        QCOMPARE(Contents(snapshot), Contents(before));
}

void TestCaseFold::caseOnlyRenameIsUndone_data()
{
    QTest::addColumn<QStringList>("fsOptions");
    QTest::newRow("renames as asked") << Kinds[0].second;
    QTest::newRow("FAT") << Kinds[1].second;
    QTest::newRow("case-only renames ignored") << Kinds[2].second;
}

// Undo takes a case-only rename back the way the run made it, never through the trash.
void TestCaseFold::caseOnlyRenameIsUndone()
{
    QFETCH(QStringList, fsOptions);
    const CaseFoldMount mount(fsOptions);
    if (!mount.isMounted())
        QSKIP(qPrintable(mount.whyNot()));
    const QString d = mount.path() + u"/work"_s;
    QVERIFY(QDir().mkdir(d));
    QVERIFY(RawFs::MakeTree(d, {u"Photo.JPG=p"_s, u"Other.JPG=o"_s}));

    const Ran ran = RunOn(d, {}, u"%ofname%.jpg"_s, 1, true, false);
    QCOMPARE(ran.summary.done, qsizetype(2));
    QCOMPARE(RawFs::Snapshot(d), (QStringList{u"Other.jpg=o"_s, u"Photo.jpg=p"_s}));

    const Ran undone = UndoNewest();
    QCOMPARE(undone.reasons, QStringList{});
    QCOMPARE(undone.summary.done, qsizetype(2));
    QCOMPARE(RawFs::Snapshot(d), (QStringList{u"Other.JPG=o"_s, u"Photo.JPG=p"_s}));
    QVERIFY(!RawFs::Exists(mount.path() + u"/.Trash-"_s + QString::number(::getuid())));
}

// Two entries of one file, both listed by the directory: the run ends with the new
// name only, as on any other file system.
void TestCaseFold::otherHardLinkStaysAsBefore()
{
    const CaseFoldMount mount;
    if (!mount.isMounted())
        QSKIP(qPrintable(mount.whyNot()));
    const QString d = mount.path() + u"/work"_s;
    QVERIFY(QDir().mkdir(d));
    QVERIFY(RawFs::MakeTree(d, {u"a.txt=a"_s, u"b.txt@a.txt"_s}));
    const Ran ran = RunOn(d, {u"a.txt"_s}, u"b.txt"_s, 1, true, false);
    QCOMPARE(ran.reasons, QStringList{});
    QCOMPARE(ran.summary.done, qsizetype(1));
    QCOMPARE(RawFs::Snapshot(d), QStringList{u"b.txt=a"_s});
}

// Many FUSE file systems list each entry's type but no inode number of its own, while a
// look at the entry gives one: the listing's number is not the file's identity there,
// whether the files were found in the directory or named one by one.
void TestCaseFold::listingWithoutInodeNumbers_data()
{
    QTest::addColumn<bool>("oneByOne");
    QTest::newRow("directory entry") << false;
    // Enough of them that one listing costs less than a look at each.
    QTest::newRow("file entries") << true;
}

void TestCaseFold::listingWithoutInodeNumbers()
{
    QFETCH(bool, oneByOne);
    const CaseFoldMount mount({u"--typed-listing"_s});
    if (!mount.isMounted())
        QSKIP(qPrintable(mount.whyNot()));
    const QString d = mount.path() + u"/work"_s;
    QVERIFY(QDir().mkdir(d));
    QStringList tree, listed, after;
    for (int n = 0; n < 12; ++n) {
        const QString name = u"f"_s + QString::number(n + 10) + u".jpg"_s;
        tree.append(name + u'=' + QString::number(n));
        after.append(u"x_"_s + name + u'=' + QString::number(n));
        if (oneByOne)
            listed.append(name);
    }
    QVERIFY(RawFs::MakeTree(d, tree));
    const Ran ran = RunOn(d, listed, u"x_%ofname%%oext%"_s, 1, false, false);
    QCOMPARE(ran.reasons, QStringList{});
    QCOMPARE(ran.summary.done, qsizetype(12));
    QCOMPARE(RawFs::Snapshot(d), after);

    // Undo, too, finds the files it moves back from a look where the listing cannot tell.
    const Ran undone = UndoNewest();
    QCOMPARE(undone.reasons, QStringList{});
    QCOMPARE(undone.summary.done, qsizetype(12));
    tree.sort();
    QCOMPARE(RawFs::Snapshot(d), tree);
}

QTEST_GUILESS_MAIN(TestCaseFold)
#include "tst_casefold.moc"
