// SPDX-License-Identifier: GPL-3.0-or-later
// Runs followed by their undo, with one system call failing (every call in turn), or
// with the process killed before a call (every call in turn, of the run or of the
// undo). Afterwards every original content is under its original name or, where undo
// gave a reason, under exactly one name; no hidden name is left; and an undo without
// faults then brings back the tree exactly as it was before the run.

#include "FaultHarness.h"
#include "IoError.h"
#include "Job.h"
#include "JobRun.h"
#include "RunJournal.h"
#include "Trash.h"
#include "Undo.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdlib>

namespace {

constexpr unsigned EveryCall = FaultOpen | FaultRead | FaultWrite | FaultRename | FaultLink | FaultUnlink
                               | FaultSync | FaultTimes | FaultCopy | FaultChmod;

const char* const ChildVariable = "TESSELLON_KILL_CHILD";

struct Shape
{
    const char* name;
    QStringList tree; // "name=contents", "dir/" first for directories
    QStringList listed;
    QString mask;
    int start;
    bool copy; // into out/
};

const Shape Shapes[] = {
    {"chain", {u"01.txt=1"_s, u"02.txt=2"_s, u"03.txt=3"_s}, {u"01.txt"_s, u"02.txt"_s, u"03.txt"_s},
     u"%LeadZero%%oext%"_s, 2, false},
    {"swap, three-cycle, replace",
     {u"02.txt=A"_s, u"01.txt=B"_s, u"05.txt=C"_s, u"03.txt=D"_s, u"04.txt=E"_s, u"x.txt=X"_s, u"06.txt=old"_s},
     {u"02.txt"_s, u"01.txt"_s, u"05.txt"_s, u"03.txt"_s, u"04.txt"_s, u"x.txt"_s}, u"%LeadZero%%oext%"_s, 1, false},
    {"copy over a file", {u"a.txt=A"_s, u"b.txt=B"_s, u"out/"_s, u"out/01.txt=old"_s}, {u"a.txt"_s, u"b.txt"_s},
     u"%LeadZero%%oext%"_s, 1, true},
};

QString TrashFiles()
{
    return FsDecode(HomeTrashDirectory()) + u"/files"_s;
}

void MakeTree(const QString& dir, const Shape& shape)
{
    RawFs::RemoveTree(dir);
    RawFs::RemoveTree(FsDecode(HomeTrashDirectory()));
    RawFs::RemoveTree(JournalDirectory());
    QDir().mkpath(dir);
    for (const QString& spec : shape.tree) {
        if (spec.endsWith(u'/'))
            QDir().mkpath(dir + u'/' + spec);
        else
            QVERIFY(RawFs::WriteFile(dir + u'/' + spec.section(u'=', 0, 0), spec.section(u'=', 1).toUtf8()));
    }
}

Job JobOf(const QString& dir, const Shape& shape)
{
    Job job;
    job.Mask = shape.mask;
    job.StartCount = shape.start;
    job.OutputEnabled = shape.copy;
    job.OutputDirectory = dir + u"/out"_s;
    for (const QString& name : shape.listed)
        job.Entries.append(MakeFileEntry(dir + u'/' + name));
    return job;
}

QString RunCatching(const std::function<void()>& work)
{
    try {
        work();
    } catch (const IoError& e) {
        return e.message();
    }
    return {};
}

void RunJobOf(const QString& dir, const Shape& shape)
{
    StopFlag stop;
    RunJob(JobOf(dir, shape), stop, {});
}

RunSummary UndoNewest(QStringList* reasons = nullptr)
{
    StopFlag stop;
    RunHooks hooks;
    if (reasons)
        hooks.failureReason = [reasons](const QString& reason) { reasons->append(reason); };
    const QStringList journals = ListJournals(JournalDirectory());
    if (journals.isEmpty())
        return {};
    return UndoRun(journals.constLast(), stop, hooks);
}

// Every content of the tree is under its own name, or else under exactly one name of
// the tree or the trash; no hidden name is left in the tree.
QByteArray CheckNothingLost(const QString& dir, const QStringList& before, bool hiddenMayStay = false)
{
    QStringList now = RawFs::Snapshot(dir);
    for (const QString& name : RawFs::Entries(TrashFiles()))
        now.append(u"trash/"_s + name + u'=' + QString::fromUtf8(RawFs::ReadAll(TrashFiles() + u'/' + name)));
    for (const QString& entry : now) {
        if (!hiddenMayStay && entry.section(u'/', -1).startsWith(u'.'))
            return "left behind: " + entry.toUtf8();
    }
    for (const QString& entry : before) {
        if (entry.endsWith(u'/'))
            continue;
        if (now.contains(entry))
            continue;
        const QString contents = entry.section(u'=', 1);
        int holders = 0;
        for (const QString& e : now)
            holders += !e.endsWith(u'/') && e.section(u'=', 1) == contents;
        if (holders != 1)
            return contents.toUtf8() + " is under " + QByteArray::number(holders) + " names";
    }
    return {};
}

// Every entry of the trash has its info and every info its entry.
QByteArray CheckTrashWhole()
{
    const QString info = FsDecode(HomeTrashDirectory()) + u"/info"_s;
    QStringList described;
    for (const QString& name : RawFs::Entries(info))
        described.append(name.chopped(int(sizeof ".trashinfo" - 1)));
    described.sort();
    if (described != RawFs::Entries(TrashFiles()))
        return "trash entries " + RawFs::Entries(TrashFiles()).join(u' ').toUtf8() + " with infos "
               + RawFs::Entries(info).join(u' ').toUtf8();
    return {};
}

// The child of the kill walk: arms the library to kill it before call nth, then runs
// or undoes, as its arguments say.
int ChildMain(const QString& dir, const Shape& shape, const QByteArray& phase, long nth)
{
    LoadFaultLibrary();
    Arm(EveryCall, nth, FaultKill, false);
    const QString error = RunCatching([&] {
        if (phase == "run")
            RunJobOf(dir, shape);
        else
            UndoNewest();
    });
    Disarm(nullptr);
    return 0;
}

} // namespace

class TestFaultsUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LoadFaultLibrary(); }
    void undoWithFaults_data();
    void undoWithFaults();
    void killed_data();
    void killed();
};

void TestFaultsUndo::undoWithFaults_data()
{
    AddInjectionRows();
}

void TestFaultsUndo::undoWithFaults()
{
    FETCH_INJECTION();
    for (const Shape& shape : Shapes) {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + u"/t"_s;
        QStringList before;
        auto prepare = [&] {
            MakeTree(dir, shape);
            before = RawFs::Snapshot(dir);
            RunJobOf(dir, shape);
        };
        auto operation = [&] {
            QStringList reasons;
            const QString error = RunCatching([&] { UndoNewest(&reasons); });
            return error;
        };
        auto check = [&](const QString&, bool, long nth) {
            const QByteArray where = QByteArray(shape.name) + ", call " + QByteArray::number(nth);
            const QByteArray lost = CheckNothingLost(dir, before);
            QVERIFY2(lost.isEmpty(), QByteArray(where + ": " + lost).constData());
            // What the failed call kept from being undone, an undo without faults does.
            UndoNewest();
            QVERIFY2(RawFs::Snapshot(dir) == before, QByteArray(where + ": not undone: "
                         + RawFs::Snapshot(dir).join(u' ').toUtf8()).constData());
            QCOMPARE(RawFs::Entries(TrashFiles()), QStringList{});
        };
        ForEveryCall(injection, prepare, operation, check);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestFaultsUndo::killed_data()
{
    QTest::addColumn<QByteArray>("phase");
    QTest::newRow("the run killed") << QByteArray("run");
    QTest::newRow("its undo killed") << QByteArray("undo");
}

void TestFaultsUndo::killed()
{
    QFETCH(QByteArray, phase);
    for (int s = 0; s < int(std::size(Shapes)); ++s) {
        const Shape& shape = Shapes[s];
        QTemporaryDir tmp;
        const QString dir = tmp.path() + u"/t"_s;
        for (long nth = 1;; ++nth) {
            const QByteArray where = QByteArray(shape.name) + ", killed before call " + QByteArray::number(nth);
            MakeTree(dir, shape);
            const QStringList before = RawFs::Snapshot(dir);
            if (phase == "undo")
                RunJobOf(dir, shape);
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(ChildVariable),
                               QString::number(s) + u' ' + QString::fromLatin1(phase) + u' ' + QString::number(nth) + u' ' + dir);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForFinished(60000));
            const bool killed = child.exitStatus() == QProcess::CrashExit;
            QVERIFY2(killed || child.exitCode() == 0, where.constData());

            // A kill in a cycle leaves a file under its hidden name, for undo to find.
            const QByteArray lost = CheckNothingLost(dir, before, true);
            QVERIFY2(lost.isEmpty(), QByteArray(where + ": " + lost).constData());
            // The next run of the job puts right what the killed run or undo left half done.
            RunJobOf(dir, shape);
            const QByteArray left = CheckNothingLost(dir, before);
            QVERIFY2(left.isEmpty(), QByteArray(where + ", then run again: " + left).constData());
            const QByteArray orphan = CheckTrashWhole();
            QVERIFY2(orphan.isEmpty(), QByteArray(where + ", then run again: " + orphan).constData());
            // Undo takes back both runs, the newest first.
            QStringList journals = ListJournals(JournalDirectory());
            while (!journals.isEmpty()) {
                StopFlag stop;
                UndoRun(journals.takeLast(), stop, {});
            }
            QVERIFY2(RawFs::Snapshot(dir) == before,
                     QByteArray(where + ": not undone: " + RawFs::Snapshot(dir).join(u' ').toUtf8()).constData());
            QVERIFY2(RawFs::Entries(TrashFiles()).isEmpty(), where.constData());
            if (!killed) {
                // Else the library never killed anything and the walk proved nothing.
                QVERIFY2(nth > 5, where.constData());
                break;
            }
            QVERIFY(nth < 10000);
        }
    }
}

int main(int argc, char* argv[])
{
    const QByteArray child = qgetenv(ChildVariable);
    if (!child.isEmpty()) {
        QCoreApplication app(argc, argv);
        const QList<QByteArray> parts = child.split(' ');
        const QString dir = FsDecode(child.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3));
        return ChildMain(dir, Shapes[parts[0].toInt()], parts[1], parts[2].toLong());
    }
    QCoreApplication app(argc, argv);
    TestFaultsUndo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults_undo.moc"
