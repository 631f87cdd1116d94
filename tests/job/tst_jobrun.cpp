// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clock.h"
#include "FsName.h"
#include "IoError.h"
#include "Job.h"
#include "JobRun.h"
#include "PathText.h"
#include "PlanJob.h"
#include "RawFs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a run reported, with every log line as the window or the driver shows it.
struct Recorder
{
    // Holds the text after LogLineText has formatted it, so an entry carries the time in front and
    // must be compared with Line() or Lines(), not with the bare message.
    QStringList lines;
    // Kept as a list rather than the last value, so a test also sees how often the maximum was
    // set. The value is the file count minus one: two files give 1, an empty job gives -1.
    QList<int> maximums;
    // The order of the calls matters to the tests: one pass over the names counts up from 0, a
    // second pass over the files starts at 0 again, and a run that ends normally closes with one
    // more 0.
    QList<int> positions;
    int pendingEvents = 0;
    // Gets the bare message without the time, so a test can compare it with a plain literal and
    // act at that very point of the run, for instance to set the stop flag.
    std::function<void(const QString&)> onLog;
    // Gets the number of calls so far, counting the current one, so the first call passes 1.
    std::function<void(int)> onPendingEvents;

    // The lambdas keep a pointer to this Recorder, so it has to stay alive and in place until the
    // run that uses the hooks has ended.
    RunHooks hooks()
    {
        RunHooks h;
        h.log = [this](const QString& message) {
            lines.append(LogLineText(message));
            if (onLog)
                onLog(message);
        };
        h.setProgressMaximum = [this](int value) { maximums.append(value); };
        h.setProgressPosition = [this](int value) { positions.append(value); };
        h.processPendingEvents = [this] {
            // Counted before the callback runs, which is why a callback that waits for 3 fires
            // during the third call and not after it.
            ++pendingEvents;
            if (onPendingEvents)
                onPendingEvents(pendingEvents);
        };
        return h;
    }
};

// The pinned locale (C) and the fixed clock give this date and time.
QString Line(const QString& message)
{
    // Has to agree with the date and time that initTestCase gives the clock; if one of them
    // changes, the log comparisons fail.
    return u"14 Dec 2024 16:32:05: "_s + message;
}

// Puts the same time before each message, which holds because the clock stands still for the whole
// run.
QStringList Lines(const QStringList& messages)
{
    QStringList out;
    for (const QString& m : messages)
        out.append(Line(m));
    return out;
}

// A run logs these three before it handles a file, even when the job is empty. Tests rely on the
// count: index 3 of the log is the first line about a file.
const QStringList Opening{u"Started Task"_s, u"Building file list..."_s, u"Built file list!"_s};

// The messages of a completed run whose per-file lines are given with "@" for dir.
QStringList CompletedRunLog(const QStringList& fileLines, const QString& dir)
{
    // Replacing "@" in the template rather than in the finished log means a directory path is
    // never searched itself. A mask or file name used in a row must not contain "@".
    QStringList messages = Opening;
    for (const QString& line : fileLines)
        messages.append(QString(line).replace(u'@', dir));
    // A stopped run logs one more line after this one, so this helper does not fit runs that end
    // by the stop flag.
    messages.append(u"Task complete!"_s);
    return messages;
}

// The path is stored with its separator at the end, so for directory d the entry holds d + "/", as
// twoFileRename checks. The filter list is written with a semicolon after the pattern.
JobEntry DirectoryOf(const QString& path, const QString& filters = u"*.*;"_s)
{
    return JobEntry{u"Directory"_s, AddTrailingBackslash(path), filters, {}};
}

// Each file holds its own name as contents, so after a rename or a copy the contents still tell
// which source it came from. A name with a directory part, such as "out/a.txt", is written in full
// and needs that directory to exist.
void WriteFiles(const QString& dir, const QStringList& names)
{
    for (const QString& name : names)
        QVERIFY(RawFs::WriteFile(dir + u'/' + name, name.toUtf8()));
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once per row of
// the slot with the same name plus "_data". The fixed clock is what the tests share; those that
// touch files work in a temporary directory of their own.
class TestJobRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void emptyJob();
    void twoFileRename();
    void counters_data();
    void counters();
    void nameThatIsNotUtf8();
    void renameMode_data();
    void renameMode();
    void copyMode_data();
    void copyMode();
    void copyKeepsModificationTime();
    void failingChecksumEndsRun();
    void namesOnEveryCoreKeepListOrder();
    void stopAfterFileInHand();
    void stopDuringListBuild();
    void stopBetweenRunsHasNoEffect();
    void planDestination_data();
    void planDestination();
    void fileCounter_data();
    void fileCounter();
};

void TestJobRun::initTestCase()
{
    // Runs once before the tests. Without a fixed time no log line could be compared as a whole.
    SetClockForTesting([] { return QDateTime(QDate(2024, 12, 14), QTime(16, 32, 5)); });
}

void TestJobRun::cleanupTestCase()
{
    // Takes the fixed clock out again by handing over an empty function.
    SetClockForTesting({});
}

void TestJobRun::emptyJob()
{
    Job job;
    Recorder r;
    StopFlag stop;
    QCOMPARE(RunJob(job, stop, r.hooks()).outcome, RunOutcome::Completed);
    QCOMPARE(r.lines, Lines(Opening + QStringList{u"Task complete!"_s}));
    // No files, so the maximum is 0 - 1 = -1, and it is still reported.
    QCOMPARE(r.maximums, QList<int>{-1});
    // There is no file to count, so the single 0 is the reset at the end of the run.
    QCOMPARE(r.positions, QList<int>{0});
    QCOMPARE(r.pendingEvents, 1);
}

void TestJobRun::twoFileRename()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    // Written with b before a, while the log below expects a first: the files of a directory entry
    // are handled in name order, and that order decides which counter value a file gets. skip.txt
    // must be left out by the filter.
    WriteFiles(d, {u"b.jpg"_s, u"a.jpg"_s, u"skip.txt"_s});
    Job job;
    job.Mask = u"%ofname%_%LeadZero%%oext%"_s;
    job.Entries = {DirectoryOf(d, u"*.jpg;"_s)};
    Recorder r;
    StopFlag stop;
    QCOMPARE(RunJob(job, stop, r.hooks()).outcome, RunOutcome::Completed);
    // For a.jpg the mask gives "a", "_", the first counter value as "01" and ".jpg", so a_01.jpg;
    // b.jpg is second and becomes b_02.jpg.
    QCOMPARE(r.lines, Lines(Opening + QStringList{
                                          u"Renaming: "_s + d + u"/a.jpg to: "_s + d + u"/a_01.jpg"_s,
                                          u"Renaming: "_s + d + u"/b.jpg to: "_s + d + u"/b_02.jpg"_s,
                                          u"Task complete!"_s,
                                      }));
    // Set once for both passes, since each of them handles the same two files: 2 - 1 = 1.
    QCOMPARE(r.maximums, QList<int>{1});
    // Through the names first, then through the renames.
    QCOMPARE(r.positions, (QList<int>{0, 1, 0, 1, 0}));
    // skip.txt keeps its name and uses up no counter value, or b.jpg would not have received 02.
    QCOMPARE(RawFs::Entries(d), (QStringList{u"a_01.jpg"_s, u"b_02.jpg"_s, u"skip.txt"_s}));
    // The contents were written as the old name, so this shows that b_02.jpg really is the former
    // b.jpg and the two were not mixed up.
    QCOMPARE(RawFs::ReadAll(d + u"/b_02.jpg"_s), QByteArray("b.jpg"));
    // The run never changes the job: its entries still name the old directory.
    QCOMPARE(job.Entries.constFirst().Path, d + u'/');
}

void TestJobRun::counters_data()
{
    // The start value as the job holds it; values below one are raised to one before counting.
    QTest::addColumn<int>("startCount");
    QTest::addColumn<bool>("firstFails");
    // The names left in the directory afterwards, without f1.x.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("zero counts as one") << 0 << false << QStringList{u"001.x"_s, u"002.x"_s, u"003.x"_s};
    QTest::newRow("negative counts as one") << -5 << false << QStringList{u"001.x"_s, u"002.x"_s, u"003.x"_s};
    QTest::newRow("seven") << 7 << false << QStringList{u"007.x"_s, u"008.x"_s, u"009.x"_s};
    // A failed rename still uses up its counter value.
    QTest::newRow("seven, first fails") << 7 << true << QStringList{u"008.x"_s, u"009.x"_s};
}

// Uses single-file entries instead of a directory, so the order in the job fixes which file gets
// which counter value and a missing file can be put first.
void TestJobRun::counters()
{
    QFETCH(int, startCount);
    QFETCH(bool, firstFails);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteFiles(d, {u"f1.x"_s, u"f2.x"_s, u"f3.x"_s});
    Job job;
    job.Mask = u"%Lead100%%oext%"_s;
    job.StartCount = startCount;
    // With a missing first file the counter starts at 7 for missing.x, so f2.x gets 008 and f3.x
    // gets 009, and 007.x never appears.
    if (firstFails)
        job.Entries.append(JobEntry{u"File"_s, d + u"/missing.x"_s, {}, {}});
    else
        job.Entries.append(JobEntry{u"File"_s, d + u"/f1.x"_s, {}, {}});
    job.Entries.append(JobEntry{u"File"_s, d + u"/f2.x"_s, {}, {}});
    job.Entries.append(JobEntry{u"File"_s, d + u"/f3.x"_s, {}, {}});
    Recorder r;
    StopFlag stop;
    RunJob(job, stop, r.hooks());
    QStringList names = RawFs::Entries(d);
    // In the failing row f1.x is not part of the job and stays on disk; taking it out lets
    // expected list just the renamed files. In the other rows it has been renamed and nothing is
    // removed.
    names.removeAll(u"f1.x"_s);
    QCOMPARE(names, expected);
    // The failure is logged in the place of the rename line, at index 3 right after the three
    // opening lines, and the run goes on to the next file.
    if (firstFails)
        QCOMPARE(r.lines.at(3), Line(u"Failed to Rename: "_s + d + u"/missing.x"_s));
}

void TestJobRun::nameThatIsNotUtf8()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    // The byte E9 followed by a dot is not valid UTF-8. FsDecode has to carry it through QString
    // in a form that FsEncode turns back into the same byte.
    const QString source = d + u'/' + FsDecode(QByteArray("caf\xE9.jpg"));
    QVERIFY(RawFs::WriteFile(source, "x"));
    Job job;
    // The mask brings in a proper é, which is the two bytes C3 A9 on disk, so the new name mixes a
    // valid character with the undecodable byte.
    job.Mask = u"%ofname%-\u00e9%oext%"_s;
    job.Entries = {DirectoryOf(d)};
    Recorder r;
    StopFlag stop;
    RunJob(job, stop, r.hooks());
    // The old byte must come out unchanged and the é of the mask as UTF-8; replacing the bad byte
    // with a substitute character would give another name.
    const QByteArray newName = "caf\xE9-\xC3\xA9.jpg";
    QCOMPARE(RawFs::Entries(d), QStringList{FsDecode(newName)});
    // Compared as bytes, because the log line too must keep the original byte and not a
    // replacement for it.
    QCOMPARE(FsEncode(r.lines.at(3)),
             FsEncode(Line(u"Renaming: "_s)) + FsEncode(d) + "/caf\xE9.jpg to: " + FsEncode(d) + "/" + newName);
    // Removed through RawFs, which can name the file by its raw bytes, before the destructor of
    // QTemporaryDir runs.
    RawFs::RemoveTree(d);
}

// Each row runs on a directory holding a.txt ("a") and b.txt ("b"), plus what
// "before" adds; expected is every name below the directory afterwards with its
// contents, and log the lines after the opening three.
void TestJobRun::renameMode_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QStringList>("before"); // "sub/" makes a directory, other names a file
    QTest::addColumn<bool>("outputEnabled");
    QTest::addColumn<QStringList>("log");     // "@" stands for the directory
    QTest::addColumn<QStringList>("after");   // name=contents

    // Both files aim at z.dat, which exists already and holds its own name as contents. Neither
    // may take its place, and the first failure does not keep the second file from being tried.
    QTest::newRow("no overwrite never replaces")
        << u"z.dat"_s << false << QStringList{u"z.dat"_s} << false
        << QStringList{u"Failed to Rename: @/a.txt"_s, u"Failed to Rename: @/b.txt"_s}
        << QStringList{u"a.txt=a"_s, u"b.txt=b"_s, u"z.dat=z.dat"_s};
    // The first file replaces the file outside the run; the second would replace the
    // first, so it fails and stays.
    QTest::newRow("overwrite replaces once, the second fails")
        << u"z.dat"_s << true << QStringList{u"z.dat"_s} << false
        << QStringList{u"Renaming: @/a.txt to: @/z.dat"_s, u"Failed to Rename: @/b.txt"_s}
        << QStringList{u"b.txt=b"_s, u"z.dat=a"_s};
    // Source and destination are the same file here. This counts as a rename that worked, so it is
    // logged as one and the contents survive.
    QTest::newRow("own name, overwrite: the file stays")
        << u"%ofname%%oext%"_s << true << QStringList{} << false
        << QStringList{u"Renaming: @/a.txt to: @/a.txt"_s, u"Renaming: @/b.txt to: @/b.txt"_s}
        << QStringList{u"a.txt=a"_s, u"b.txt=b"_s};
    // The destination exists, yet it is the source itself, so it is not treated as a conflict even
    // with overwrite off.
    QTest::newRow("own name, no overwrite: the file stays")
        << u"%ofname%%oext%"_s << false << QStringList{} << false
        << QStringList{u"Renaming: @/a.txt to: @/a.txt"_s, u"Renaming: @/b.txt to: @/b.txt"_s}
        << QStringList{u"a.txt=a"_s, u"b.txt=b"_s};
    // A directory in the mask is taken relative to the directory of the source. "sub/" is missing
    // from the expected names because a directory that has files in it is listed through those
    // files.
    QTest::newRow("into an existing subdirectory")
        << u"sub/%ofname%.new"_s << false << QStringList{u"sub/"_s} << false
        << QStringList{u"Renaming: @/a.txt to: @/sub/a.new"_s, u"Renaming: @/b.txt to: @/sub/b.new"_s}
        << QStringList{u"sub/a.new=a"_s, u"sub/b.new=b"_s};
    // A run does not create directories for the names it makes; both files stay where they were,
    // and no "sub/" turns up afterwards.
    QTest::newRow("into a missing subdirectory")
        << u"sub/%ofname%.new"_s << true << QStringList{} << false
        << QStringList{u"Failed to Rename: @/a.txt"_s, u"Failed to Rename: @/b.txt"_s}
        << QStringList{u"a.txt=a"_s, u"b.txt=b"_s};
    // Overwrite applies to files alone. The directory stays and, being empty, is listed by itself
    // with a slash at the end.
    QTest::newRow("a directory is never replaced")
        << u"sub"_s << true << QStringList{u"sub/"_s} << false
        << QStringList{u"Failed to Rename: @/a.txt"_s, u"Failed to Rename: @/b.txt"_s}
        << QStringList{u"a.txt=a"_s, u"b.txt=b"_s, u"sub/"_s};
    // Nothing is left to serve as a file name, so the files fail one by one while the run itself
    // still completes.
    QTest::newRow("empty mask fails every file")
        << QString() << true << QStringList{} << false
        << QStringList{u"Failed to Rename: @/a.txt"_s, u"Failed to Rename: @/b.txt"_s}
        << QStringList{u"a.txt=a"_s, u"b.txt=b"_s};
    // OutputDirectory stays empty in this test, and output that is on with no directory set falls
    // back to renaming, as the "Renaming" lines show.
    QTest::newRow("output on without a directory renames in place")
        << u"%ofname%.y"_s << true << QStringList{} << true
        << QStringList{u"Renaming: @/a.txt to: @/a.y"_s, u"Renaming: @/b.txt to: @/b.y"_s}
        << QStringList{u"a.y=a"_s, u"b.y=b"_s};
}

void TestJobRun::renameMode()
{
    QFETCH(QString, mask);
    QFETCH(bool, overwrite);
    QFETCH(QStringList, before);
    QFETCH(bool, outputEnabled);
    QFETCH(QStringList, log);
    QFETCH(QStringList, after);

    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::WriteFile(d + u"/a.txt"_s, "a"));
    QVERIFY(RawFs::WriteFile(d + u"/b.txt"_s, "b"));
    for (const QString& name : before) {
        // The slash just marks the kind of entry and is cut off before the directory is made:
        // "sub/" creates "sub".
        if (name.endsWith(u'/'))
            QVERIFY(QDir(d).mkdir(name.chopped(1)));
        else
            WriteFiles(d, {name});
    }
    Job job;
    job.Mask = mask;
    job.Overwrite = overwrite;
    job.OutputEnabled = outputEnabled;
    // The filter keeps z.dat and other extra entries from the row out of the run, so a.txt and
    // b.txt are the two files handled.
    job.Entries = {DirectoryOf(d, u"*.txt;"_s)};
    Recorder r;
    StopFlag stop;
    RunJob(job, stop, r.hooks());

    // The whole log is compared, so an extra or a missing line fails the row as much as a wrong
    // one.
    QCOMPARE(r.lines, Lines(CompletedRunLog(log, d)));
    // The snapshot pairs each file with its contents, which shows a file that was replaced or lost
    // even where the set of names looks right.
    QCOMPARE(RawFs::Snapshot(d), after);
}

// Sources a.txt ("a") and b.txt ("b") in src/; out/ is the output directory unless
// the row names another one.
void TestJobRun::copyMode_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("copies")
        << u"%ofname%_%LeadZero%%oext%"_s << true << u"out"_s << QStringList{}
        << QStringList{u"Copied: @/src/a.txt to: @/out/a_01.txt"_s, u"Copied: @/src/b.txt to: @/out/b_02.txt"_s}
        << QStringList{u"out/a_01.txt=a"_s, u"out/b_02.txt=b"_s, u"src/a.txt=a"_s, u"src/b.txt=b"_s};
    // The separator must not be doubled: the log is expected to show "/out/a.txt" for "out/"
    // exactly as it does for "out".
    QTest::newRow("output directory with its separator")
        << u"%ofname%%oext%"_s << true << u"out/"_s << QStringList{}
        << QStringList{u"Copied: @/src/a.txt to: @/out/a.txt"_s, u"Copied: @/src/b.txt to: @/out/b.txt"_s}
        << QStringList{u"out/a.txt=a"_s, u"out/b.txt=b"_s, u"src/a.txt=a"_s, u"src/b.txt=b"_s};
    // The old file holds the text "out/a.txt" because WriteFiles writes the name it was given. It
    // must survive the failed copy, and b.txt is still copied.
    QTest::newRow("no overwrite keeps the old file")
        << u"%ofname%%oext%"_s << false << u"out"_s << QStringList{u"out/a.txt"_s}
        << QStringList{u"Failed to Copy: @/src/a.txt"_s, u"Copied: @/src/b.txt to: @/out/b.txt"_s}
        << QStringList{u"out/a.txt=out/a.txt"_s, u"out/b.txt=b"_s, u"src/a.txt=a"_s, u"src/b.txt=b"_s};
    // Differs from the row above by the overwrite flag alone: the old text gives way to "a".
    QTest::newRow("overwrite replaces")
        << u"%ofname%%oext%"_s << true << u"out"_s << QStringList{u"out/a.txt"_s}
        << QStringList{u"Copied: @/src/a.txt to: @/out/a.txt"_s, u"Copied: @/src/b.txt to: @/out/b.txt"_s}
        << QStringList{u"out/a.txt=a"_s, u"out/b.txt=b"_s, u"src/a.txt=a"_s, u"src/b.txt=b"_s};
    // A copy keeps just the last part of the new name, so "sub/a.txt" becomes "a.txt" directly in
    // the output directory. A rename keeps the directories instead.
    QTest::newRow("directories in the new name are dropped")
        << u"sub/%ofname%%oext%"_s << true << u"out"_s << QStringList{}
        << QStringList{u"Copied: @/src/a.txt to: @/out/a.txt"_s, u"Copied: @/src/b.txt to: @/out/b.txt"_s}
        << QStringList{u"out/a.txt=a"_s, u"out/b.txt=b"_s, u"src/a.txt=a"_s, u"src/b.txt=b"_s};
    // The output directory is not created on demand. "out/" is listed because the test makes it
    // and it stays empty.
    QTest::newRow("missing output directory fails every copy")
        << u"%ofname%%oext%"_s << true << u"none"_s << QStringList{}
        << QStringList{u"Failed to Copy: @/src/a.txt"_s, u"Failed to Copy: @/src/b.txt"_s}
        << QStringList{u"out/"_s, u"src/a.txt=a"_s, u"src/b.txt=b"_s};
    // With src as output and an unchanged name, source and destination are one file. The copy has
    // to fail even with overwrite on, since opening the destination for writing could empty the
    // source.
    QTest::newRow("onto the source itself")
        << u"%ofname%%oext%"_s << true << u"src"_s << QStringList{}
        << QStringList{u"Failed to Copy: @/src/a.txt"_s, u"Failed to Copy: @/src/b.txt"_s}
        << QStringList{u"out/"_s, u"src/a.txt=a"_s, u"src/b.txt=b"_s};
    // The destination would be the output directory with no file name after it, as the last row of
    // planDestination_data shows.
    QTest::newRow("empty mask fails every copy")
        << QString() << true << u"out"_s << QStringList{}
        << QStringList{u"Failed to Copy: @/src/a.txt"_s, u"Failed to Copy: @/src/b.txt"_s}
        << QStringList{u"out/"_s, u"src/a.txt=a"_s, u"src/b.txt=b"_s};
}

void TestJobRun::copyMode()
{
    QFETCH(QString, mask);
    QFETCH(bool, overwrite);
    QFETCH(QString, output);
    QFETCH(QStringList, before);
    QFETCH(QStringList, log);
    QFETCH(QStringList, after);

    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(QDir(d).mkdir(u"src"_s));
    QVERIFY(QDir(d).mkdir(u"out"_s));
    QVERIFY(RawFs::WriteFile(d + u"/src/a.txt"_s, "a"));
    QVERIFY(RawFs::WriteFile(d + u"/src/b.txt"_s, "b"));
    // Comes after the two mkdir calls, because rows name files inside out/.
    WriteFiles(d, before);
    Job job;
    job.Mask = mask;
    job.Overwrite = overwrite;
    job.OutputEnabled = true;
    // Both the switch and a directory are needed for a copy; the switch alone leaves the run in
    // rename mode.
    job.OutputDirectory = d + u'/' + output;
    job.Entries = {DirectoryOf(d + u"/src"_s)};
    Recorder r;
    StopFlag stop;
    RunJob(job, stop, r.hooks());

    QCOMPARE(r.lines, Lines(CompletedRunLog(log, d)));
    QCOMPARE(RawFs::Snapshot(d), after);
}

void TestJobRun::copyKeepsModificationTime()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(QDir(d).mkdir(u"out"_s));
    const QString source = d + u"/photo.jpg"_s;
    QVERIFY(RawFs::WriteFile(source, "pixels"));
    // The first element is the access time and the second the modification time. UTIME_OMIT in the
    // nanosecond field leaves the access time as it is.
    const struct timespec times[2] = {{UTIME_OMIT, UTIME_OMIT}, {1500000000, 123456789}};
    QCOMPARE(::utimensat(AT_FDCWD, FsEncode(source).constData(), times, 0), 0);
    Job job;
    // The mask has no variable for the old name, so the copy of photo.jpg is simply copy.jpg.
    job.Mask = u"copy%oext%"_s;
    job.OutputEnabled = true;
    job.OutputDirectory = d + u"/out"_s;
    job.Entries = {JobEntry{u"File"_s, source, {}, {}}};
    Recorder r;
    StopFlag stop;
    RunJob(job, stop, r.hooks());
    QCOMPARE(r.lines.at(3), Line(u"Copied: "_s + source + u" to: "_s + d + u"/out/copy.jpg"_s));
    struct stat st;
    QCOMPARE(::stat(FsEncode(d + u"/out/copy.jpg"_s).constData(), &st), 0);
    // The copy is made long after this moment, so the time can match only if it was carried over
    // from the source.
    QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1500000000));
    // The nanoseconds are checked as well, so a copy that kept whole seconds would fail here.
    QCOMPARE(qint64(st.st_mtim.tv_nsec), qint64(123456789));
}

// Root reads every file, so the unreadable file is a named pipe: its checksum
// cannot be read, and the error ends the run before any file is touched.
void TestJobRun::failingChecksumEndsRun()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteFiles(d, {u"a.txt"_s, u"c.txt"_s});
    // b.txt sorts between two readable files, so the test covers both a name that was already made
    // and one that was not reached.
    QCOMPARE(::mkfifo(FsEncode(d + u"/b.txt"_s).constData(), 0600), 0);
    Job job;
    // The checksum in the mask is what makes the planning step read the files; a mask of plain
    // name parts would not open the pipe.
    job.Mask = u"%CRC32%%oext%"_s;
    job.Entries = {DirectoryOf(d)};
    Recorder r;
    StopFlag stop;
    try {
        RunJob(job, stop, r.hooks());
        QFAIL("the run went on");
    } catch (const IoError& error) {
        QVERIFY2(error.message().contains(u"b.txt"_s), qPrintable(error.message()));
    }
    // The exception leaves RunJob before a closing line is logged, so there is no "Task complete!"
    // either.
    QCOMPARE(r.lines, Lines(Opening));
    // 0 is a.txt and 1 is b.txt, where the error arose. The final reset to 0 seen in completed and
    // stopped runs is absent.
    QCOMPARE(r.positions, (QList<int>{0, 1})); // stays where it was
    // The name of a.txt had been worked out already, yet it is unchanged, because renaming starts
    // after the last name is made.
    QCOMPARE(RawFs::Entries(d), (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
}

// The names that read files are made on every core, yet as by one loop in list order:
// each file gets its own digest, and of two files whose digests cannot be
// read the first in the list is the one reported, with the progress where it stopped.
void TestJobRun::namesOnEveryCoreKeepListOrder()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QStringList names;
    // Two digits with a leading zero make the name order the same as the number order; without it
    // f10.txt would come before f2.txt.
    for (int i = 0; i < 60; ++i)
        names.append(u"f%1.txt"_s.arg(i, 2, 10, QChar(u'0')));
    WriteFiles(d, names);
    Job job;
    job.Mask = u"%MD5%_%ofname%"_s;
    job.Entries = {DirectoryOf(d)};
    StopFlag stop;
    // Planning is called directly and with no hook set, so hooks that are left empty have to be
    // accepted.
    const RunPlan plan = PlanJob(job, stop, RunHooks{});
    QCOMPARE(qsizetype(plan.files.size()), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The contents of a file are its name, so the expected digest can be computed from the
        // name, and a digest handed to the wrong file would not match.
        const QString md5 = QString::fromLatin1(
            QCryptographicHash::hash(names[i].toUtf8(), QCryptographicHash::Md5).toHex());
        // For f07.txt this is the digest of "f07.txt", an underscore and "f07"; chopped(4) takes
        // off ".txt", which the mask leaves out.
        QCOMPARE(plan.files[size_t(i)].destination, d + u'/' + md5 + u'_' + names[i].chopped(4));
    }

    // The two bad files lie far apart, so the later one may well be reached first by another
    // thread. Each is replaced by a pipe of the same name and keeps its place in the list.
    for (const QString& name : {u"f15.txt"_s, u"f45.txt"_s}) {
        QVERIFY(QFile::remove(d + u'/' + name));
        QCOMPARE(::mkfifo(FsEncode(d + u'/' + name).constData(), 0600), 0);
    }
    Recorder r;
    // Stays empty if nothing is thrown, so the comparison below then fails as well.
    QString failure;
    try {
        PlanJob(job, stop, r.hooks());
    } catch (const IoError& error) {
        failure = error.message();
    }
    QCOMPARE(failure, d + u"/f15.txt: Not a regular file"_s);
    QList<int> upToFailure;
    // The positions run from 0 to 15, sixteen values: the index of the failing file is still
    // reported and nothing after it.
    for (int i = 0; i <= 15; ++i)
        upToFailure.append(i);
    QCOMPARE(r.positions, upToFailure);
}

void TestJobRun::stopAfterFileInHand()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    // One digit is enough for ten files, f0.txt to f9.txt, to sort by number.
    for (int i = 0; i < 10; ++i)
        WriteFiles(d, {u"f%1.txt"_s.arg(i)});
    Job job;
    job.Mask = u"done_%ofname%%oext%"_s;
    job.Entries = {DirectoryOf(d)};
    StopFlag stop;
    Recorder r;
    // Stop Job pressed while the third file is handled reaches the run in its events.
    r.onPendingEvents = [&](int calls) {
        // Set from inside the run, since a flag set before it starts is cleared. The third call
        // belongs to the third file, which is still finished.
        if (calls == 3)
            stop = true;
    };
    QCOMPARE(RunJob(job, stop, r.hooks()).outcome, RunOutcome::Stopped);
    // Three opening lines, three renamed files and two closing lines.
    QCOMPARE(r.lines.size(), 3 + 3 + 2);
    // Index 6 follows the three opening lines and the three renames. A stopped run logs the
    // completion line too, and then says that it was stopped.
    QCOMPARE(r.lines.mid(6), Lines({u"Task complete!"_s, u"Stopped by user!"_s}));
    // Ten positions for the names, then 0, 1, 2 for the three files handled, then the reset to 0.
    QCOMPARE(r.positions, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 0}));
    QCOMPARE(RawFs::Entries(d).filter(u"done_"_s).size(), 3);
}

void TestJobRun::stopDuringListBuild()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteFiles(d, {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    Job job;
    job.Mask = u"x%ofname%%oext%"_s;
    job.Entries = {DirectoryOf(d)};
    StopFlag stop;
    Recorder r;
    r.onLog = [&](const QString& message) {
        // The message arrives here without its time, so it is compared as it stands. At this point
        // the run has begun but no name has been made.
        if (message == u"Building file list...")
            stop = true;
    };
    // Every name is planned before any file moves, so a stop while planning touches
    // nothing.
    QCOMPARE(RunJob(job, stop, r.hooks()).outcome, RunOutcome::Stopped);
    QCOMPARE(RawFs::Entries(d), (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
    // The first three lines are skipped, and the closing pair follows at once, with no line about
    // a file in between.
    QCOMPARE(r.lines.mid(3), Lines({u"Task complete!"_s, u"Stopped by user!"_s}));
}

void TestJobRun::stopBetweenRunsHasNoEffect()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    WriteFiles(d, {u"a.txt"_s, u"b.txt"_s});
    Job job;
    job.Mask = u"x%ofname%%oext%"_s;
    job.Entries = {DirectoryOf(d)};
    StopFlag stop;
    // Stands for a stop left over from an earlier moment. RunJob has to clear it at the start, or
    // this run would end before it renamed a file.
    stop = true;
    Recorder r;
    QCOMPARE(RunJob(job, stop, r.hooks()).outcome, RunOutcome::Completed);
    QCOMPARE(RawFs::Entries(d), (QStringList{u"xa.txt"_s, u"xb.txt"_s}));
    // The flag is down again afterwards, so the same object can serve another run.
    QVERIFY(!stop);
}

void TestJobRun::planDestination_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("source");
    // The value that fills the counter variables, already worked out for this file; fileCounter
    // tests that step by itself.
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("expected");
    // The extension starts at the last dot, so the name part is "a.b"; 12 padded to three digits
    // gives "012".
    QTest::newRow("rename in place") << false << u"%ofname%-%Lead100%%oext%"_s << u"/p/a.b.jpg"_s << 12
                                     << u"/p/a.b-012.jpg"_s;
    // A source without a directory gives a destination without one, and no "./" or "/" is put in
    // front.
    QTest::newRow("rename, relative source") << false << u"n%oext%"_s << u"a.jpg"_s << 1 << u"n.jpg"_s;
    // The directories of the mask go below that of the source: "/p/" followed by "x/y/a".
    QTest::newRow("rename keeps directories of the name") << false << u"x/y/%ofname%"_s << u"/p/a.jpg"_s << 1
                                                          << u"/p/x/y/a"_s;
    QTest::newRow("copy drops directories of the name") << true << u"x/y/%ofname%"_s << u"/p/a.jpg"_s << 1
                                                        << u"/out/a"_s;
    // With no name left, the result is the bare output directory. copyMode expects a copy with
    // such a destination to fail.
    QTest::newRow("copy, empty mask") << true << QString() << u"/p/a.jpg"_s << 1 << u"/out/"_s;
}

void TestJobRun::planDestination()
{
    QFETCH(bool, copy);
    QFETCH(QString, mask);
    QFETCH(QString, source);
    QFETCH(int, counter);
    QFETCH(QString, expected);
    // The directory is given with its separator at the end, as the plan joins it to the name. A
    // default RunMode means renaming in place. No file is needed, since just the text is worked
    // out.
    const RunMode mode = copy ? RunMode{true, u"/out/"_s} : RunMode{};
    QCOMPARE(PlanDestination(mode, mask, source, counter), expected);
}

void TestJobRun::fileCounter_data()
{
    QTest::addColumn<int>("startCount");
    // Counted from zero, so index 0 gets the start value itself. The rows cast to qsizetype
    // because QFETCH needs the exact type of the column.
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero") << 0 << qsizetype(0) << 1;
    // -5 is first raised to 1, and then 1 + 2 = 3; adding the index to -5 would give -3.
    QTest::newRow("negative") << -5 << qsizetype(2) << 3;
    QTest::newRow("seven") << 7 << qsizetype(2) << 9;
    // Past the largest value the counters go on negative, never repeating one.
    QTest::newRow("past the largest") << INT_MAX << qsizetype(1) << INT_MIN;
}

void TestJobRun::fileCounter()
{
    QFETCH(int, startCount);
    QFETCH(qsizetype, index);
    QFETCH(int, expected);
    QCOMPARE(FileCounter(startCount, index), expected);
}

// Starts a QCoreApplication without a window system. The moc file is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestJobRun)
#include "tst_jobrun.moc"
