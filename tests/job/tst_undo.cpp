// SPDX-License-Identifier: GPL-3.0-or-later
// Real runs in temporary directories, then their undo: the tree must come back to a
// snapshot taken before the run, replaced files must come back from the trash, and
// undo must never replace what it finds in its way.

#include "FsName.h"
#include "IoError.h"
#include "Job.h"
#include "JobRun.h"
#include "RawFs.h"
#include "RunJournal.h"
#include "RunPlan.h"
#include "ScratchTree.h"
#include "TemporaryNames.h"
#include "Trash.h"
#include "Undo.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Outcome
{
    RunSummary summary;
    QStringList lines;
    QStringList reasons;
};

RunHooks Recording(Outcome& outcome)
{
    RunHooks hooks;
    hooks.log = [&outcome](const QString& message) { outcome.lines.append(message); };
    hooks.failureReason = [&outcome](const QString& reason) { outcome.reasons.append(reason); };
    return hooks;
}

Outcome Run(const Job& job)
{
    Outcome outcome;
    StopFlag stop;
    outcome.summary = RunJob(job, stop, Recording(outcome));
    return outcome;
}

QString NewestJournal()
{
    const QStringList journals = ListJournals(JournalDirectory());
    return journals.isEmpty() ? QString() : journals.constLast();
}

Outcome Undo(const QString& journal)
{
    Outcome outcome;
    StopFlag stop;
    outcome.summary = UndoRun(journal, stop, Recording(outcome));
    return outcome;
}

QString TrashFiles()
{
    return FsDecode(HomeTrashDirectory()) + u"/files"_s;
}

QString TrashInfo()
{
    return FsDecode(HomeTrashDirectory()) + u"/info"_s;
}

// A process that has ended, and the hash of this host as a journal writes it.
struct GoneProcess
{
    QByteArray pid;
    QByteArray host;
};

GoneProcess EndedProcess()
{
    QProcess ended;
    ended.start(u"/bin/sleep"_s, {u"0.1"_s});
    if (!ended.waitForStarted())
        return {};
    const QByteArray pid = QByteArray::number(ended.processId());
    ended.waitForFinished();
    const TemporaryOwner self = ThisProcess();
    return {pid, QByteArray::number(self.host, 16)};
}

// Writes the journal of plan as its run does before acting, with a process that is
// gone as its writer: a run cut short.
QString JournalOfGoneRun(const RunPlan& plan, const GoneProcess& gone)
{
    QString journal;
    {
        RunJournal writer(JournalDirectory(), {}, {});
        writer.starting(plan);
        journal = writer.path();
    }
    QByteArray text = RawFs::ReadAll(journal);
    const qsizetype process = text.indexOf("\nprocess\t") + 1;
    text.replace(process, text.indexOf('\n', process) - process, QByteArray("process\t" + gone.pid + "\t1\t" + gone.host));
    return RawFs::WriteFile(journal, text) ? journal : QString();
}

PlannedFile PlannedMove(RunPlan& plan, const QString& from, const QString& to)
{
    PlannedFile file;
    file.source = plan.path(from);
    file.destination = plan.path(to);
    struct stat st;
    if (::stat(FsEncode(from).constData(), &st) == 0)
        file.sourceId = FileId{quint64(st.st_dev), quint64(st.st_ino)};
    return file;
}

const QString Odd = FsDecode(QByteArray("odd\xFF\tname\nx"));

// A run of a over an existing b, whose journal has a trash record.
Job ReplacingJob(const QString& d)
{
    Job job;
    job.Mask = u"b%oext%"_s;
    job.Entries = {MakeFileEntry(d + u"/a.txt"_s)};
    return job;
}

QString ErrorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const IoError& error) {
        return error.message();
    }
    return {};
}

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void journalText_data();
    void journalText();
    void undoRestoresTree_data();
    void undoRestoresTree();
    void undoJudgesFromFiles();
    void undoJudgesFromListing();
    void nameTakenAgain();
    void editedCopyKept();
    void oldJournalsRemoved();
    void runsDirectoryNotOwn_data();
    void runsDirectoryNotOwn();
    void oddJournalRefused_data();
    void oddJournalRefused();
    void damagedJournal_data();
    void damagedJournal();
    void trashRecordOutsideOwnTrash();
    void newestBySequence();
    void undoFromAnotherDirectory();
    void hardLinkBothNamesBack();
    void replacedFileWithoutRecordFails_data();
    void replacedFileWithoutRecordFails();
    void unwritableJournalWarns();
    void cutShortRunRecovered_data();
    void cutShortRunRecovered();
    void cutShortUndoRecovered_data();
    void cutShortUndoRecovered();
    void orphanInfoInMountTrashRemoved();
};

void TestUndo::init()
{
    // Every case starts with no journal and an empty trash.
    RawFs::RemoveTree(JournalDirectory());
    RawFs::RemoveTree(FsDecode(HomeTrashDirectory()));
    QVERIFY(qEnvironmentVariable("XDG_STATE_HOME").startsWith(u'/'));
    QVERIFY(qEnvironmentVariable("XDG_DATA_HOME").startsWith(u'/'));
}

void TestUndo::journalText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("plain") << u"/photos/a b.jpg"_s << QByteArray("/photos/a b.jpg");
    QTest::newRow("utf-8 stays") << u"/ph\u00f6to/\U0001F600.jpg"_s << QByteArray("/ph\xC3\xB6to/\xF0\x9F\x98\x80.jpg");
    QTest::newRow("tab, newline, backslash") << u"a\tb\nc\\d"_s << QByteArray("a\\tb\\nc\\\\d");
    QTest::newRow("bytes that are no text") << FsDecode(QByteArray("x\xFF\xC3y\x01")) << QByteArray("x\\xff\\xc3y\\x01");
    QTest::newRow("escape look-alike") << u"\\xff"_s << QByteArray("\\\\xff");
}

// Names go into the journal readable and come back as the same bytes.
void TestUndo::journalText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, escaped);
    QCOMPARE(EscapeJournalText(text), escaped);
    QCOMPARE(FsEncode(UnescapeJournalText(escaped)), FsEncode(text));
}

void TestUndo::undoRestoresTree_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("listed"); // empty: every file of the directory
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("copy"); // into out/
    QTest::addColumn<QStringList>("afterRun");
    QTest::addColumn<QStringList>("trashed"); // contents in the trash after the run

    const QString counter = u"%LeadZero%%oext%"_s;
    QTest::newRow("rename") << QStringList{u"a.txt=A"_s, u"b.txt=B"_s} << QStringList{} << u"x_%ofname%%oext%"_s
                            << 1 << false << QStringList{u"x_a.txt=A"_s, u"x_b.txt=B"_s} << QStringList{};
    QTest::newRow("copy") << QStringList{u"a.txt=A"_s, u"out/"_s} << QStringList{u"a.txt"_s} << u"c%oext%"_s << 1
                          << true << QStringList{u"a.txt=A"_s, u"out/c.txt=A"_s} << QStringList{};
    QTest::newRow("rename over a file: it comes back from the trash")
        << QStringList{u"a.txt=A"_s, u"b.txt=old"_s} << QStringList{u"a.txt"_s} << u"b%oext%"_s << 1 << false
        << QStringList{u"b.txt=A"_s} << QStringList{u"old"_s};
    QTest::newRow("copy over a file: it comes back from the trash")
        << QStringList{u"a.txt=A"_s, u"out/"_s, u"out/c.txt=old"_s} << QStringList{u"a.txt"_s} << u"c%oext%"_s << 1 << true
        << QStringList{u"a.txt=A"_s, u"out/c.txt=A"_s} << QStringList{u"old"_s};
    QTest::newRow("chain") << QStringList{u"01.txt=1"_s, u"02.txt=2"_s, u"03.txt=3"_s} << QStringList{} << counter
                           << 2 << false << QStringList{u"02.txt=1"_s, u"03.txt=2"_s, u"04.txt=3"_s}
                           << QStringList{};
    QTest::newRow("swap and three-cycle")
        << QStringList{u"02.txt=A"_s, u"01.txt=B"_s, u"05.txt=C"_s, u"03.txt=D"_s, u"04.txt=E"_s}
        << QStringList{u"02.txt"_s, u"01.txt"_s, u"05.txt"_s, u"03.txt"_s, u"04.txt"_s} << counter << 1 << false
        << QStringList{u"01.txt=A"_s, u"02.txt=B"_s, u"03.txt=C"_s, u"04.txt=D"_s, u"05.txt=E"_s}
        << QStringList{};
    QTest::newRow("a hidden file gets its hidden name back")
        << QStringList{u".a.txt=A"_s} << QStringList{u".a.txt"_s} << u"b.txt"_s << 1 << false
        << QStringList{u"b.txt=A"_s} << QStringList{};
    QTest::newRow("names that are no text, with a newline")
        << QStringList{Odd + u"=A"_s, u"plain=old"_s} << QStringList{Odd} << u"plain"_s << 1 << false
        << QStringList{u"plain=A"_s} << QStringList{u"old"_s};
}

void TestUndo::undoRestoresTree()
{
    QFETCH(QStringList, tree);
    QFETCH(QStringList, listed);
    QFETCH(QString, mask);
    QFETCH(int, start);
    QFETCH(bool, copy);
    QFETCH(QStringList, afterRun);
    QFETCH(QStringList, trashed);

    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, tree));
    const QStringList before = RawFs::Snapshot(d);

    Job job;
    job.Mask = mask;
    job.StartCount = start;
    job.OutputEnabled = copy;
    job.OutputDirectory = d + u"/out"_s;
    if (listed.isEmpty())
        job.Entries = {MakeDirectoryEntry(d, {u"*.*"_s}, false)};
    for (const QString& name : listed)
        job.Entries.append(MakeFileEntry(d + u'/' + name));
    const Outcome run = Run(job);
    QCOMPARE(run.summary.failed, 0);
    QCOMPARE(RawFs::Snapshot(d), afterRun);
    QStringList inTrash;
    for (const QString& name : RawFs::Entries(TrashFiles()))
        inTrash.append(QString::fromUtf8(RawFs::ReadAll(TrashFiles() + u'/' + name)));
    QCOMPARE(inTrash, trashed);
    QCOMPARE(RawFs::Entries(TrashInfo()).size(), trashed.size());
    if (!trashed.isEmpty()) {
        const QByteArray info = RawFs::ReadAll(TrashInfo() + u'/' + RawFs::Entries(TrashInfo()).constFirst());
        QVERIFY2(info.startsWith("[Trash Info]\nPath=/"), info.constData());
        QVERIFY(info.contains("\nDeletionDate="));
    }

    const QString journal = NewestJournal();
    QVERIFY(!journal.isEmpty());
    struct stat st;
    QCOMPARE(::stat(FsEncode(journal).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    QCOMPARE(ReadJournal(journal).files.size(), size_t(run.summary.done));

    const Outcome undo = Undo(journal);
    QCOMPARE(undo.reasons, QStringList{});
    QCOMPARE(undo.summary.done, run.summary.done + trashed.size());
    QCOMPARE(undo.lines.constFirst(), u"Started Undo"_s);
    QCOMPARE(undo.lines.constLast(), u"Undo complete!"_s);
    QCOMPARE(RawFs::Snapshot(d), before);
    QCOMPARE(RawFs::Entries(TrashFiles()), QStringList{});
    QCOMPARE(RawFs::Entries(TrashInfo()), QStringList{});
    QVERIFY(ReadJournal(journal).undone);
    RawFs::RemoveTree(d);
}

// A journal cut right after its plan (a crash, or records lost with the power) still
// takes back chains and cycles: undo looks at what stands at each name.
void TestUndo::undoJudgesFromFiles()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"01.txt=1"_s, u"02.txt=2"_s, u"03.txt=3"_s, u"x.txt=X"_s, u"y.txt=Y"_s}));
    const QStringList before = RawFs::Snapshot(d);
    Job job;
    job.Mask = u"%LeadZero%%oext%"_s;
    job.StartCount = 2;
    job.Entries = {MakeFileEntry(d + u"/01.txt"_s), MakeFileEntry(d + u"/02.txt"_s), MakeFileEntry(d + u"/03.txt"_s)};
    QCOMPARE(Run(job).summary.done, 3);
    const QString journal = NewestJournal();
    const QByteArray text = RawFs::ReadAll(journal);
    const qsizetype begin = text.indexOf("\nbegin\n");
    QVERIFY(begin > 0);
    QVERIFY(RawFs::WriteFile(journal, text.left(begin + 7) + "done\t0\ndo"));

    const Outcome undo = Undo(journal);
    QCOMPARE(undo.reasons, QStringList{});
    QCOMPARE(undo.summary.done, 3);
    QCOMPARE(RawFs::Snapshot(d), before);
    QVERIFY(ReadJournal(journal).undone);
    QCOMPARE(PlanUndo(ReadJournal(journal)).steps(), 0);
}

// Enough files in one directory that undo reads their identities from one listing of
// it: a file put in a renamed file's place, and one removed, are still told apart.
void TestUndo::undoJudgesFromListing()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QStringList tree;
    for (int n = 10; n < 30; ++n)
        tree.append(u"f%1.txt=%1"_s.arg(n));
    QVERIFY(RawFs::MakeTree(d, tree));
    Job job;
    job.Mask = u"n_%ofname%%oext%"_s;
    job.Entries = {MakeDirectoryEntry(d, {u"*.txt"_s}, false)};
    QCOMPARE(Run(job).summary.done, 20);
    // Made while the renamed file still stands, so that it cannot get its inode number.
    QVERIFY(RawFs::WriteFile(d + u"/other"_s, "other"));
    QCOMPARE(::rename(QFile::encodeName(d + u"/other"_s).constData(), QFile::encodeName(d + u"/n_f13.txt"_s).constData()), 0);
    QVERIFY(QFile::remove(d + u"/n_f15.txt"_s));

    const Outcome undo = Undo(NewestJournal());
    QCOMPARE(undo.summary.done, 18);
    QCOMPARE(undo.reasons, (QStringList{d + u"/n_f15.txt: the file that the run renamed is no longer there"_s,
                                        d + u"/n_f13.txt: is no longer the file that the run renamed"_s}));
    QStringList after = tree;
    after.removeAll(u"f13.txt=13"_s);
    after.removeAll(u"f15.txt=15"_s);
    after.append(u"n_f13.txt=other"_s);
    after.sort();
    QCOMPARE(RawFs::Snapshot(d), after);
}

// A name that was taken again after the run is reported and left alone: undo never
// replaces anything. The journal stays open for a later try.
void TestUndo::nameTakenAgain()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"a.txt=A"_s, u"b.txt=B"_s}));
    Job job;
    job.Mask = u"n_%ofname%%oext%"_s;
    job.Entries = {MakeDirectoryEntry(d, {u"*.txt"_s}, false)};
    QCOMPARE(Run(job).summary.done, 2);
    QVERIFY(RawFs::WriteFile(d + u"/a.txt"_s, "new A"));
    const QString journal = NewestJournal();

    const Outcome undo = Undo(journal);
    QCOMPARE(undo.summary.done, 1);
    QCOMPARE(undo.summary.failed, 1);
    QVERIFY(undo.lines.contains(u"Failed to Rename: "_s + d + u"/n_a.txt"_s));
    QCOMPARE(undo.reasons, QStringList{d + u"/a.txt: exists and overwriting is off"_s});
    QCOMPARE(RawFs::Snapshot(d), (QStringList{u"a.txt=new A"_s, u"b.txt=B"_s, u"n_a.txt=A"_s}));
    QVERIFY(!ReadJournal(journal).undone);

    // Once the name is free again, undo finishes what is left.
    QCOMPARE(::unlink(FsEncode(d + u"/a.txt"_s).constData()), 0);
    const Outcome again = Undo(journal);
    QCOMPARE(again.summary.done, 1);
    QCOMPARE(again.summary.failed, 0);
    QCOMPARE(RawFs::Snapshot(d), (QStringList{u"a.txt=A"_s, u"b.txt=B"_s}));
    QVERIFY(ReadJournal(journal).undone);
}

// A copy edited after the run is the user's work now: kept, and said so. A copy
// replaced by another file of the same size and time is no copy of the run either.
void TestUndo::editedCopyKept()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"a.txt=A"_s, u"b.txt=B"_s, u"c.txt=C"_s, u"out/"_s}));
    Job job;
    job.Mask = u"%ofname%%oext%"_s;
    job.OutputEnabled = true;
    job.OutputDirectory = d + u"/out"_s;
    job.Entries = {MakeDirectoryEntry(d, {u"*.txt"_s}, false)};
    QCOMPARE(Run(job).summary.done, 3);
    QVERIFY(RawFs::WriteFile(d + u"/out/a.txt"_s, "edited"));
    // Same size and time, but another file.
    struct stat st;
    QCOMPARE(::stat(FsEncode(d + u"/out/b.txt"_s).constData(), &st), 0);
    QVERIFY(RawFs::WriteFile(d + u"/out/other"_s, "X"));
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, FsEncode(d + u"/out/other"_s).constData(), times, 0), 0);
    QCOMPARE(::rename(FsEncode(d + u"/out/other"_s).constData(), FsEncode(d + u"/out/b.txt"_s).constData()), 0);

    const Outcome undo = Undo(NewestJournal());
    QCOMPARE(undo.summary.done, 1);
    QCOMPARE(undo.summary.failed, 2);
    QCOMPARE(undo.reasons, (QStringList{d + u"/out/b.txt: changed since the run copied it; kept"_s,
                                        d + u"/out/a.txt: changed since the run copied it; kept"_s}));
    QCOMPARE(RawFs::Snapshot(d), (QStringList{u"a.txt=A"_s, u"b.txt=B"_s, u"c.txt=C"_s, u"out/a.txt=edited"_s,
                                              u"out/b.txt=X"_s}));
}

// Only the newest journals are kept; a run without anything to do writes none.
void TestUndo::oldJournalsRemoved()
{
    QVERIFY(QDir().mkpath(JournalDirectory()));
    for (int i = 0; i < KeptJournals + 3; ++i)
        QVERIFY(RawFs::WriteFile(JournalDirectory() + u"/2000%1.run"_s.arg(i, 4, 10, QChar(u'0')), "journal\t1\n"));
    QTemporaryDir tmp;
    QVERIFY(RawFs::MakeTree(tmp.path(), {u"a.txt=A"_s}));
    Job job;
    job.Mask = u"%ofname%%oext%"_s; // its own name: nothing to do
    job.Entries = {MakeFileEntry(tmp.path() + u"/a.txt"_s)};
    Run(job);
    QCOMPARE(ListJournals(JournalDirectory()).size(), KeptJournals + 3);
    job.Mask = u"b%oext%"_s;
    Run(job);
    const QStringList journals = ListJournals(JournalDirectory());
    QCOMPARE(journals.size(), KeptJournals);
    QVERIFY(journals.constFirst().endsWith(u"/20000004.run"_s));
    QVERIFY(!journals.constLast().contains(u"/2000"_s));
}

void TestUndo::runsDirectoryNotOwn_data()
{
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("writable by everyone") << false;
    QTest::newRow("another user's") << true;
}

// A runs directory that others can write to could hold a journal that steers undo
// against the user: every run and undo refuses it, and nothing is touched.
void TestUndo::runsDirectoryNotOwn()
{
    QFETCH(bool, otherOwner);
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"a.txt=A"_s, u"b.txt=old"_s}));
    QCOMPARE(Run(ReplacingJob(d)).summary.done, 1);
    const QString journal = NewestJournal();
    const QByteArray runs = FsEncode(JournalDirectory());
    if (otherOwner) {
        if (::geteuid() != 0)
            QSKIP("giving the directory to another user needs root");
        QCOMPARE(::chown(runs.constData(), 65534, 65534), 0);
    } else {
        QCOMPARE(::chmod(runs.constData(), 0777), 0);
    }
    const QStringList after = RawFs::Snapshot(d);

    QVERIFY(RawFs::WriteFile(d + u"/c.txt"_s, "C"));
    Job job;
    job.Mask = u"x%oext%"_s;
    job.Entries = {MakeFileEntry(d + u"/c.txt"_s)};
    const QString runError = ErrorOf([&] { Run(job); });
    QVERIFY2(runError.contains(u"the runs directory must be a directory of yours"_s), qPrintable(runError));
    const QString undoError = ErrorOf([&] { Undo(journal); });
    QVERIFY2(undoError.contains(u"its journals are not trusted"_s), qPrintable(undoError));
    QCOMPARE(RawFs::Snapshot(d), after + QStringList{u"c.txt=C"_s});
}

void TestUndo::oddJournalRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << u"fifo"_s;
    QTest::newRow("link to /dev/zero") << u"device"_s;
    QTest::newRow("directory") << u"directory"_s;
}

// None of these may hang, fill the memory or be read as a journal.
void TestUndo::oddJournalRefused()
{
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(JournalDirectory()));
    const QString path = JournalDirectory() + u"/s0000000001-odd.run"_s;
    const QByteArray bytes = FsEncode(path);
    if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(bytes.constData(), 0600), 0);
    else if (kind == u"device"_s)
        QCOMPARE(::symlink("/dev/zero", bytes.constData()), 0);
    else
        QCOMPARE(::mkdir(bytes.constData(), 0700), 0);
    QCOMPARE(ErrorOf([&] { ReadJournal(path); }), path + u": not a regular file"_s);
    QCOMPARE(ErrorOf([&] { Undo(path); }), path + u": not a regular file"_s);
    QVERIFY(!JournalCutShort(path));
}

void TestUndo::damagedJournal_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("index near the largest number") << QByteArray("file\t0\t") << QByteArray("file\t9223372036854775806\t");
    QTest::newRow("index beyond the count") << QByteArray("file\t0\t") << QByteArray("file\t3000000000\t");
    QTest::newRow("record of no file") << QByteArray("\ndone\t0") << QByteArray("\ndone\t7");
    QTest::newRow("device that is no number") << QByteArray("file\t0\t") << QByteArray("file\t0\tx");
    QTest::newRow("trash info outside the trash") << QByteArray("b.txt.trashinfo") << QByteArray("../../victim");
    QTest::newRow("trash info that is no .trashinfo") << QByteArray("/info/b.txt.trashinfo") << QByteArray("/info/b.txt");
}

// A journal whose fields do not hold is damaged: refused whole, before anything is
// done, and never an abort or a huge allocation.
void TestUndo::damagedJournal()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"a.txt=A"_s, u"b.txt=old"_s, u"victim=V"_s}));
    QCOMPARE(Run(ReplacingJob(d)).summary.done, 1);
    const QString journal = NewestJournal();
    QByteArray text = RawFs::ReadAll(journal);
    QVERIFY(text.contains(from));
    text.replace(from, to);
    QVERIFY(RawFs::WriteFile(journal, text));
    const QStringList after = RawFs::Snapshot(d);

    const QString error = ErrorOf([&] { Undo(journal); });
    QVERIFY2(error.startsWith(journal + u": a damaged journal (line "_s), qPrintable(error));
    QCOMPARE(RawFs::Snapshot(d), after);
    QCOMPARE(RawFs::Entries(TrashInfo()).size(), 1);
}

// A trash record of the right form whose trash is not the user's is no place undo
// takes anything from or removes anything in.
void TestUndo::trashRecordOutsideOwnTrash()
{
    if (::geteuid() != 0)
        QSKIP("a trash of another user needs root to make");
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"a.txt=A"_s, u"b.txt=old"_s, u"other/"_s, u"other/files/"_s, u"other/info/"_s,
                                u"other/files/b.txt=theirs"_s, u"other/info/b.txt.trashinfo=theirs"_s}));
    QCOMPARE(Run(ReplacingJob(d)).summary.done, 1);
    QCOMPARE(::chown(FsEncode(d + u"/other"_s).constData(), 65534, 65534), 0);
    const QString journal = NewestJournal();
    QByteArray text = RawFs::ReadAll(journal);
    text.replace(HomeTrashDirectory(), FsEncode(d + u"/other"_s));
    QVERIFY(RawFs::WriteFile(journal, text));

    const Outcome undo = Undo(journal);
    QCOMPARE(undo.summary.failed, 1);
    QCOMPARE(undo.reasons, QStringList{d + u"/b.txt: the journal names "_s + d + u"/other/files/b.txt, which is in no trash of yours"_s});
    QCOMPARE(RawFs::ReadAll(d + u"/other/info/b.txt.trashinfo"_s), QByteArray("theirs"));
    QVERIFY(!ReadJournal(journal).undone);
}

// A journal named while the clock was years ahead is no newer than the runs after it,
// and a new journal is never the one pruned.
void TestUndo::newestBySequence()
{
    QVERIFY(QDir().mkpath(JournalDirectory()));
    for (int i = 0; i < KeptJournals + 5; ++i)
        QVERIFY(RawFs::WriteFile(JournalDirectory() + u"/2999%1-000000.000-1.run"_s.arg(i, 4, 10, QChar(u'0')), "journal\t1\n"));
    QTemporaryDir tmp;
    QVERIFY(RawFs::MakeTree(tmp.path(), {u"a.txt=A"_s}));
    Job job;
    job.Mask = u"b%oext%"_s;
    job.Entries = {MakeFileEntry(tmp.path() + u"/a.txt"_s)};
    Run(job);
    job.Mask = u"c%oext%"_s;
    job.Entries = {MakeFileEntry(tmp.path() + u"/b.txt"_s)};
    Run(job);
    const QStringList journals = ListJournals(JournalDirectory());
    QCOMPARE(journals.size(), KeptJournals);
    QVERIFY2(journals.constLast().contains(u"/s0000000002-"_s), qPrintable(journals.constLast()));
    QVERIFY(journals.at(journals.size() - 2).contains(u"/s0000000001-"_s));
    QCOMPARE(ReadJournal(journals.constLast()).files.front().destination, tmp.path() + u"/c.txt"_s);
}

// Relative paths of a job are kept absolute, so undo works from anywhere.
void TestUndo::undoFromAnotherDirectory()
{
    QTemporaryDir tmp;
    QVERIFY(RawFs::MakeTree(tmp.path(), {u"in/"_s, u"in/a.txt=A"_s, u"out/"_s}));
    const QStringList before = RawFs::Snapshot(tmp.path());
    const QString cwd = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(cwd); });
    QVERIFY(QDir::setCurrent(tmp.path()));
    for (bool copy : {false, true}) {
        Job job;
        job.Mask = u"b%oext%"_s;
        job.OutputEnabled = copy;
        job.OutputDirectory = u"out"_s;
        job.Entries = {MakeFileEntry(u"in/a.txt"_s)};
        QVERIFY(QDir::setCurrent(tmp.path()));
        QCOMPARE(Run(job).summary.done, 1);
        QVERIFY(QDir::setCurrent(u"/"_s));
        const Outcome undo = Undo(NewestJournal());
        QCOMPARE(undo.reasons, QStringList{});
        QCOMPARE(undo.summary.done, 1);
        QCOMPARE(RawFs::Snapshot(tmp.path()), before);
    }
}

// Renaming a file onto another of its own names leaves it one name; undo gives it both.
void TestUndo::hardLinkBothNamesBack()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"a.txt=A"_s, u"b.txt@a.txt"_s}));
    QCOMPARE(Run(ReplacingJob(d)).summary.done, 1);
    QCOMPARE(RawFs::Snapshot(d), QStringList{u"b.txt=A"_s});

    const Outcome undo = Undo(NewestJournal());
    QCOMPARE(undo.reasons, QStringList{});
    QCOMPARE(undo.summary.done, 1);
    QCOMPARE(RawFs::Snapshot(d), (QStringList{u"a.txt=A"_s, u"b.txt=A"_s}));
    struct stat a, b;
    QCOMPARE(::stat(FsEncode(d + u"/a.txt"_s).constData(), &a), 0);
    QCOMPARE(::stat(FsEncode(d + u"/b.txt"_s).constData(), &b), 0);
    QCOMPARE(a.st_ino, b.st_ino);
    QVERIFY(ReadJournal(NewestJournal()).undone);
}

void TestUndo::replacedFileWithoutRecordFails_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("why");
    QTest::newRow("trash record lost with the journal's write") << QByteArray() << u"the run's journal has no record of where it went"_s;
    QTest::newRow("replaced for good") << QByteArray("lost\t0\tno trash can be had: Permission denied\n")
                                       << u"no trash can be had: Permission denied"_s;
}

// Undo never claims a replaced file back that it cannot bring: the file fails, the rest
// is undone, and the run stays open.
void TestUndo::replacedFileWithoutRecordFails()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, why);
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"a.txt=A"_s, u"b.txt=old"_s}));
    QCOMPARE(Run(ReplacingJob(d)).summary.done, 1);
    const QString journal = NewestJournal();
    QByteArray text = RawFs::ReadAll(journal);
    const qsizetype trash = text.indexOf("\ntrash\t");
    QVERIFY(trash > 0);
    text.remove(trash + 1, text.indexOf('\n', trash + 1) - trash);
    text.insert(trash + 1, record);
    QVERIFY(RawFs::WriteFile(journal, text));

    const Outcome undo = Undo(journal);
    QCOMPARE(undo.summary.done, 1);
    QCOMPARE(undo.summary.failed, 1);
    QCOMPARE(undo.reasons, QStringList{d + u"/b.txt: the file it replaced was not kept: "_s + why});
    QCOMPARE(RawFs::Snapshot(d), QStringList{u"a.txt=A"_s});
    QVERIFY(!ReadJournal(journal).undone);
    // A file replaced for good is not forgotten by the next undo.
    if (!record.isEmpty()) {
        const Outcome again = Undo(journal);
        QCOMPARE(again.reasons, undo.reasons);
        QVERIFY(!ReadJournal(journal).undone);
    }
}

// Undo does every step, then warns that the journal cannot take its mark.
void TestUndo::unwritableJournalWarns()
{
    // Run as root, the test looks as another user, who may reach the journal, not write
    // it: the journal goes where that user can reach it.
    QTemporaryDir state;
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", FsEncode(state.path()));
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", saved); });
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"a.txt=A"_s}));
    const QStringList before = RawFs::Snapshot(d);
    Job job;
    job.Mask = u"b%oext%"_s;
    job.Entries = {MakeFileEntry(d + u"/a.txt"_s)};
    QCOMPARE(Run(job).summary.done, 1);
    const QString journal = NewestJournal();
    QCOMPARE(::chmod(FsEncode(journal).constData(), 0444), 0);
    QCOMPARE(::chmod(FsEncode(d).constData(), 0777), 0);
    for (const QString& dir : QStringList{state.path(), state.path() + u"/tessellon"_s, JournalDirectory()})
        QCOMPARE(::chmod(FsEncode(dir).constData(), 0711), 0);

    Outcome undo;
    QStringList warnings;
    {
        const RawFs::AccessAsNobody nobody;
        StopFlag stop;
        RunHooks hooks = Recording(undo);
        hooks.warning = [&warnings](const QString& message) { warnings.append(message); };
        undo.summary = UndoRun(journal, stop, hooks);
    }
    QCOMPARE(undo.summary.done, 1);
    QCOMPARE(undo.summary.failed, 0);
    QCOMPARE(RawFs::Snapshot(d), before);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.constFirst().contains(u"cannot mark the run undone"_s), qPrintable(warnings.constFirst()));
}

void TestUndo::cutShortRunRecovered_data()
{
    QTest::addColumn<bool>("otherMoved");
    QTest::addColumn<bool>("byUndo"); // the undo itself puts the run right first
    QTest::addColumn<QStringList>("recovered");
    QTest::newRow("cut before the swap's other file moved: back home") << false << false << QStringList{u"02.txt=A"_s, u"01.txt=B"_s};
    QTest::newRow("cut after it moved: on to its place") << true << false << QStringList{u"01.txt=A"_s, u"02.txt=B"_s};
    QTest::newRow("cut before, put right by the undo") << false << true << QStringList{};
    QTest::newRow("cut after, put right by the undo") << true << true << QStringList{};
}

// A swap cut short by a kill, with its first file under the hidden name: the next run
// puts it where the journal says, logs it, marks the journal, and undo still takes the
// run back. A partial hidden journal of a process that is gone goes.
void TestUndo::cutShortRunRecovered()
{
    QFETCH(bool, otherMoved);
    QFETCH(bool, byUndo);
    QFETCH(QStringList, recovered);
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"02.txt=A"_s, u"01.txt=B"_s}));
    QStringList before = RawFs::Snapshot(d);
    RunPlan plan;
    plan.files = {PlannedMove(plan, d + u"/02.txt"_s, d + u"/01.txt"_s), PlannedMove(plan, d + u"/01.txt"_s, d + u"/02.txt"_s)};
    const GoneProcess gone = EndedProcess();
    QVERIFY(!gone.pid.isEmpty());
    const QString journal = JournalOfGoneRun(plan, gone);
    QVERIFY(!journal.isEmpty());
    const QByteArray& dead = gone.pid;
    const QByteArray& hostHash = gone.host;
    const QString partial = JournalDirectory() + u"/.s0000000009-20261216-000000.000-"_s + QString::fromLatin1(dead) + u".run"_s;
    QVERIFY(RawFs::WriteFile(partial, "# Tessellon run journal\njournal\t2\nprocess\t" + dead + "\t1\t" + hostHash + "\nstar"));
    // Cut before it said who wrote it: the process id in its name tells.
    const QString empty = JournalDirectory() + u"/.s0000000010-20261216-000000.000-"_s + QString::fromLatin1(dead) + u".run"_s;
    QVERIFY(RawFs::WriteFile(empty, {}));

    const QByteArray hop = AsideName(FsEncode(d) + '/', ReadJournal(journal).token, 0);
    QCOMPARE(::rename(FsEncode(d + u"/02.txt"_s).constData(), hop.constData()), 0);
    if (otherMoved)
        QCOMPARE(::rename(FsEncode(d + u"/01.txt"_s).constData(), FsEncode(d + u"/02.txt"_s).constData()), 0);
    QVERIFY(JournalCutShort(journal));
    const QString recoveredLine = u"Recovered: "_s + FsDecode(hop) + u" to: "_s + d + (otherMoved ? u"/01.txt"_s : u"/02.txt"_s);
    if (byUndo) {
        // The undo reads the journal as recovery left it, not as it was before.
        const RunRecord cutShort = ReadJournal(journal);
        QVERIFY(cutShort.stamp == JournalStampOf(journal));
        const Outcome undo = Undo(journal);
        QVERIFY(cutShort.stamp != JournalStampOf(journal));
        QCOMPARE(undo.lines.at(1), recoveredLine);
        QCOMPARE(undo.reasons, QStringList{});
        QCOMPARE(undo.summary.failed, 0);
        QCOMPARE(RawFs::Snapshot(d), before);
        QVERIFY(ReadJournal(journal).undone);
        return;
    }

    const Outcome next = Run(Job());
    QCOMPARE(next.lines.at(1), recoveredLine);
    recovered.sort();
    QCOMPARE(RawFs::Snapshot(d), recovered);
    QVERIFY(!RawFs::Exists(partial));
    QVERIFY(!RawFs::Exists(empty));
    QVERIFY(!JournalCutShort(journal));
    QVERIFY(ReadJournal(journal).recovered);
    QCOMPARE(Run(Job()).lines.filter(u"Recovered: "_s), QStringList{});

    const Outcome undo = Undo(journal);
    QCOMPARE(undo.reasons, QStringList{});
    QCOMPARE(RawFs::Snapshot(d), before);
}

void TestUndo::cutShortUndoRecovered_data()
{
    QTest::addColumn<bool>("otherMoved");
    QTest::addColumn<bool>("blocked"); // another file holds the run's destination
    QTest::addColumn<QStringList>("recovered");
    QTest::addColumn<QStringList>("lines"); // "@" for the directory, "#" for the hidden name
    QTest::newRow("cut before the swap's other file moved back: it moves first")
        << false << false << QStringList{u"01.txt=B"_s, u"02.txt=A"_s}
        << QStringList{u"Recovered: @/02.txt to: @/01.txt"_s, u"Recovered: # to: @/02.txt"_s};
    QTest::newRow("cut after it moved back") << true << false << QStringList{u"01.txt=B"_s, u"02.txt=A"_s}
                                             << QStringList{u"Recovered: # to: @/02.txt"_s};
    QTest::newRow("its source taken by another file: back where the run left it")
        << false << true << QStringList{u"01.txt=A"_s, u"02.txt=other"_s, u"03.txt=B"_s}
        << QStringList{u"Recovered: # to: @/01.txt"_s};
}

// The undo of a swap killed with a file under its hidden name: the next run takes it
// back as the next undo would, or back where the run left it, and an undo then takes
// the run back.
void TestUndo::cutShortUndoRecovered()
{
    QFETCH(bool, otherMoved);
    QFETCH(bool, blocked);
    QFETCH(QStringList, recovered);
    QFETCH(QStringList, lines);
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"02.txt=A"_s, u"01.txt=B"_s}));
    const QStringList before = RawFs::Snapshot(d);
    Job job;
    job.Mask = u"%LeadZero%%oext%"_s;
    job.Entries = {MakeFileEntry(d + u"/02.txt"_s), MakeFileEntry(d + u"/01.txt"_s)};
    QCOMPARE(Run(job).summary.done, 2);
    const QString journal = NewestJournal();
    const GoneProcess gone = EndedProcess();
    QVERIFY(!gone.pid.isEmpty());
    QByteArray text = RawFs::ReadAll(journal);
    QVERIFY(RawFs::WriteFile(journal, text + "\nundoing\t" + gone.pid + "\t1\t" + gone.host + '\n'));
    // File 0 (A, from 02.txt) stepped aside from 01.txt in the undo's cycle.
    const QByteArray hop = AsideName(FsEncode(d) + '/', ReadJournal(journal).token + "-undo", 0);
    QCOMPARE(::rename(FsEncode(d + u"/01.txt"_s).constData(), hop.constData()), 0);
    if (otherMoved)
        QCOMPARE(::rename(FsEncode(d + u"/02.txt"_s).constData(), FsEncode(d + u"/01.txt"_s).constData()), 0);
    if (blocked) {
        QCOMPARE(::rename(FsEncode(d + u"/02.txt"_s).constData(), FsEncode(d + u"/03.txt"_s).constData()), 0);
        QVERIFY(RawFs::WriteFile(d + u"/02.txt"_s, "other"));
    }
    QVERIFY(UndoCutShort(journal));

    const Outcome next = Run(Job());
    for (QString& line : lines)
        line.replace(u'@', d).replace(u'#', FsDecode(hop));
    QCOMPARE(next.lines.filter(u"Recovered: "_s), lines);
    QCOMPARE(RawFs::Snapshot(d), recovered);
    QVERIFY(!UndoCutShort(journal));
    QVERIFY(!ReadJournal(journal).undone);
    QCOMPARE(Run(Job()).lines.filter(u"Recovered: "_s), QStringList{});
    if (blocked)
        return;
    const Outcome undo = Undo(journal);
    QCOMPARE(undo.reasons, QStringList{});
    QCOMPARE(RawFs::Snapshot(d), before);
}

// A run cut between reserving a trash entry and recording it, on a file system of its
// own: the next run removes the info without a file from the trash at the top of that
// mount, where the run keeps what it replaces there.
void TestUndo::orphanInfoInMountTrashRemoved()
{
    QTemporaryDir tmp;
    const QString d = tmp.path() + u"/mount"_s;
    QVERIFY(QDir().mkdir(d));
    const ScratchTree mount(d);
    if (!mount.mounted())
        QSKIP("needs root to mount a file system of its own");
    QVERIFY(RawFs::MakeTree(d, {u"a.txt=A"_s, u"b.txt=old"_s}));
    const QStringList before = RawFs::Snapshot(d);
    RunPlan plan;
    plan.files = {PlannedMove(plan, d + u"/a.txt"_s, d + u"/b.txt"_s)};
    plan.files[0].verdict = PlanVerdict::Replaces;
    const QString journal = JournalOfGoneRun(plan, EndedProcess());
    QVERIFY(!journal.isEmpty());
    const TrashSlot slot = TrashCan().reserve(FsEncode(d + u"/b.txt"_s));
    const QByteArray trash = FsEncode(d) + "/.Trash-" + QByteArray::number(::geteuid());
    QCOMPARE(slot.info, trash + "/info/b.txt.trashinfo");

    const Outcome next = Run(Job());
    QCOMPARE(next.lines.filter(u"Recovered: "_s), QStringList{u"Recovered: removed "_s + FsDecode(slot.info)});
    const QString trashName = u".Trash-"_s + QString::number(::geteuid());
    QCOMPARE(RawFs::Snapshot(d), QStringList({trashName + u"/files/"_s, trashName + u"/info/"_s}) + before);
    QVERIFY(ReadJournal(journal).recovered);
}

QTEST_GUILESS_MAIN(TestUndo)
#include "tst_undo.moc"
