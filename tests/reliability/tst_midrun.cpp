// SPDX-License-Identifier: GPL-3.0-or-later
// A source that changes while a run is in progress: deleted, replaced by a directory,
// or made unreadable after the first file. Every name was made before the first file
// moved, so the run goes on as a failed rename or copy says, and loses nothing.

#include "FsName.h"
#include "IoError.h"
#include "Job.h"
#include "JobRun.h"
#include "RawFs.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Change { Deleted, Directory, Unreadable };

const char* const ChildDirVariable = "TESSELLON_MIDRUN_DIR";

QByteArray Contents(int i)
{
    return QByteArray(5000 + i, char('a' + i));
}

// Runs a job over a.txt, b.txt and c.txt in workDir and changes b.txt after the first
// file, then checks the log and the files.
void RunWithChange(Change change, bool copy, bool contentMask, const QString& workDir)
{
    const QByteArray variant = QByteArray(copy ? "copy" : "rename") + (contentMask ? ", CRC mask" : ", plain mask");
    const QString sourceDir = workDir + u"/src"_s;
    const QString outputDir = workDir + u"/out"_s;
    RawFs::RemoveTree(sourceDir);
    RawFs::RemoveTree(outputDir);
    QVERIFY(QDir().mkpath(sourceDir));
    QVERIFY(QDir().mkpath(outputDir));
    const QStringList names{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s};
    Job job;
    job.Mask = contentMask ? u"%ofname%_%CRC32%.out"_s : u"%ofname%.out"_s;
    job.OutputEnabled = copy;
    job.OutputDirectory = outputDir;
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY(RawFs::WriteFile(sourceDir + u'/' + names[i], Contents(i)));
        job.Entries.append(MakeFileEntry(sourceDir + u'/' + names[i]));
    }
    const QString b = sourceDir + u"/b.txt"_s;

    QStringList log;
    QString error;
    int calls = 0;
    StopFlag stop;
    RunHooks hooks;
    hooks.log = [&](const QString& line) { log.append(line); };
    hooks.processPendingEvents = [&] {
        if (++calls != 1)
            return;
        switch (change) {
        case Change::Deleted:
            QVERIFY(QFile::remove(b));
            break;
        case Change::Directory:
            QVERIFY(QFile::remove(b));
            QVERIFY(QDir().mkdir(b));
            QVERIFY(RawFs::WriteFile(b + u"/inside.txt"_s, "inside"));
            break;
        case Change::Unreadable:
            QVERIFY(QFile::setPermissions(b, QFileDevice::WriteOwner));
            break;
        }
    };
    try {
        RunJob(job, stop, hooks);
    } catch (const IoError& e) {
        error = e.message();
    }
    QVERIFY2(calls >= 1, variant.constData());

    const QString bFailure = (copy ? u"Failed to Copy: "_s : u"Failed to Rename: "_s) + b;
    QVERIFY2(error.isEmpty(), QByteArray(variant + ": " + error.toUtf8()).constData());
    QCOMPARE(log.last(), u"Task complete!"_s);
    // Renaming an unreadable file needs no reading: it is renamed like any other.
    if (change == Change::Unreadable && !copy)
        QVERIFY2(!log.contains(bFailure), variant.constData());
    else
        QVERIFY2(log.contains(bFailure), QByteArray(variant + ":\n" + log.join(u'\n').toUtf8()).constData());

    // Nothing lost: a and c (and b where it still is a file) exactly once, whole.
    for (int i = 0; i < names.size(); ++i) {
        if (i == 1 && change != Change::Unreadable)
            continue;
        const QString body = names[i].left(1);
        const QString source = sourceDir + u'/' + names[i];
        QStringList places{source};
        for (const QString& dir : {sourceDir, outputDir}) {
            for (const QString& name : RawFs::Entries(dir)) {
                if (name.startsWith(body + u'.') || name.startsWith(body + u'_'))
                    places.append(dir + u'/' + name);
            }
        }
        places.removeDuplicates();
        int whole = 0;
        for (const QString& place : places) {
            if (change == Change::Unreadable && i == 1)
                QFile::setPermissions(place, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (RawFs::ReadAll(place) == Contents(i))
                ++whole;
        }
        // A copy run leaves the source and its copy of a and c.
        const bool copied = copy && i != 1;
        const int expected = copied ? 2 : 1;
        QVERIFY2(whole == expected, QByteArray(variant + ": " + names[i].toUtf8() + " found whole "
                                              + QByteArray::number(whole) + " times").constData());
    }
    if (change == Change::Directory) {
        QCOMPARE(RawFs::ReadAll(b + u"/inside.txt"_s), QByteArray("inside"));
        QCOMPARE(RawFs::Entries(b), QStringList{u"inside.txt"_s});
    }
    // Nothing else appeared: no temporary files, no copy or rename of b.
    QStringList outNames = RawFs::Entries(outputDir);
    for (const QString& name : outNames)
        QVERIFY2(!name.startsWith(u'.') && !name.startsWith(u"b"_s), QByteArray(variant + ": " + name.toUtf8()).constData());
}

} // namespace

class TestMidRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deletedOrReplaced_data();
    void deletedOrReplaced();
    void unreadable();
    void swappedOrEdited_data();
    void swappedOrEdited();
    void outputSwappedForLink();
    void swappedForLinkWhileReplacingOrCycling_data();
    void swappedForLinkWhileReplacingOrCycling();
};

void TestMidRun::deletedOrReplaced_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("contentMask");
    for (const Change change : {Change::Deleted, Change::Directory}) {
        for (const bool copy : {false, true}) {
            for (const bool contentMask : {false, true}) {
                const QByteArray name = QByteArray(change == Change::Deleted ? "deleted" : "directory")
                    + (copy ? ", copy" : ", rename") + (contentMask ? ", CRC mask" : "");
                QTest::newRow(name.constData()) << change << copy << contentMask;
            }
        }
    }
}

void TestMidRun::deletedOrReplaced()
{
    QFETCH(Change, change);
    QFETCH(bool, copy);
    QFETCH(bool, contentMask);
    QTemporaryDir dir;
    RunWithChange(change, copy, contentMask, dir.path());
}

// Root reads everything, so as root the test runs itself again as nobody, in a
// directory that belongs to nobody.
void TestMidRun::unreadable()
{
    const QString childDir = qEnvironmentVariable(ChildDirVariable);
    if (::geteuid() != 0) {
        QTemporaryDir own;
        const QString workDir = childDir.isEmpty() ? own.path() : childDir;
        for (const bool copy : {false, true}) {
            for (const bool contentMask : {false, true}) {
                RunWithChange(Change::Unreadable, copy, contentMask, workDir);
                if (QTest::currentTestFailed())
                    return;
            }
        }
        return;
    }
    QVERIFY2(childDir.isEmpty(), "the child runs as root: setpriv did not change the user");
    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    const passwd* nobody = ::getpwnam("nobody");
    const group* nogroup = ::getgrnam("nogroup");
    if (setpriv.isEmpty() || !nobody || !nogroup)
        QSKIP("running as root without setpriv or the user nobody/group nogroup: an unreadable file cannot be made");
    QTemporaryDir dir;
    QVERIFY(::chown(FsEncode(dir.path()).constData(), nobody->pw_uid, nogroup->gr_gid) == 0);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildDirVariable), dir.path());
    // The run's journal and trash go where the other user may write.
    environment.insert(u"XDG_STATE_HOME"_s, dir.path() + u"/state"_s);
    environment.insert(u"XDG_DATA_HOME"_s, dir.path() + u"/data"_s);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(setpriv, {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s,
                          QCoreApplication::applicationFilePath(), u"unreadable"_s});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : TestMidRun::unreadable()"), output.constData());
}

void TestMidRun::swappedOrEdited_data()
{
    QTest::addColumn<bool>("swap"); // else the file is edited in place
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("contentMask");
    QTest::addColumn<bool>("fails");
    for (const bool swap : {true, false}) {
        for (const bool copy : {false, true}) {
            for (const bool contentMask : {false, true}) {
                const QByteArray name = QByteArray(swap ? "swapped" : "edited") + (copy ? ", copy" : ", rename")
                                        + (contentMask ? ", CRC mask" : "");
                // An edit in place changes what the CRC named, not the file that is moved.
                QTest::newRow(name.constData()) << swap << copy << contentMask << (swap || contentMask);
            }
        }
    }
}

// The run acts only on the file whose name it made: another file put in its place, or
// the same file edited after a name was made from its contents, is refused.
void TestMidRun::swappedOrEdited()
{
    QFETCH(bool, swap);
    QFETCH(bool, copy);
    QFETCH(bool, contentMask);
    QFETCH(bool, fails);
    QTemporaryDir dir;
    const QString src = dir.path() + u"/src"_s;
    const QString out = dir.path() + u"/out"_s;
    QVERIFY(QDir().mkpath(src) && QDir().mkpath(out));
    Job job;
    job.Mask = contentMask ? u"%ofname%_%CRC32%.out"_s : u"%ofname%.out"_s;
    job.OutputEnabled = copy;
    job.OutputDirectory = out;
    for (const char* name : {"a.txt", "b.txt"}) {
        QVERIFY(RawFs::WriteFile(src + u'/' + QLatin1StringView(name), name));
        job.Entries.append(MakeFileEntry(src + u'/' + QLatin1StringView(name)));
    }
    const QString b = src + u"/b.txt"_s;
    QStringList log;
    QStringList reasons;
    StopFlag stop;
    RunHooks hooks;
    hooks.log = [&](const QString& line) { log.append(line); };
    hooks.failureReason = [&](const QString& reason) { reasons.append(reason); };
    bool changed = false;
    hooks.processPendingEvents = [&] {
        if (std::exchange(changed, true))
            return;
        if (swap) {
            QVERIFY(RawFs::WriteFile(src + u"/other"_s, "other"));
            QVERIFY(::rename(FsEncode(src + u"/other"_s).constData(), FsEncode(b).constData()) == 0);
        } else {
            QFile file(b);
            QVERIFY(file.open(QIODevice::Append) && file.write("+edited") == 7);
        }
    };
    const RunSummary summary = RunJob(job, stop, hooks);
    QCOMPARE(summary.done, qsizetype(fails ? 1 : 2));
    const QString bLine = copy ? u"Failed to Copy: "_s + b : u"Failed to Rename: "_s + b;
    QCOMPARE(log.contains(bLine), fails);
    QCOMPARE(reasons, fails ? QStringList{b + u": changed since its new name was made"_s} : QStringList{});
    // What stands at b.txt when it was refused stays there, untouched.
    if (fails)
        QCOMPARE(RawFs::ReadAll(b), QByteArray(swap ? "other" : "b.txt+edited"));
}

// The output directory is the one the run began with: swapped for a link after the
// first copy, the copies still go into it, never to where the link points.
void TestMidRun::outputSwappedForLink()
{
    QTemporaryDir dir;
    const QString src = dir.path() + u"/src"_s;
    const QString out = dir.path() + u"/out"_s;
    const QString elsewhere = dir.path() + u"/elsewhere"_s;
    QVERIFY(QDir().mkpath(src) && QDir().mkpath(out) && QDir().mkpath(elsewhere));
    Job job;
    job.Mask = u"%ofname%_copy%oext%"_s;
    job.OutputEnabled = true;
    job.OutputDirectory = out;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        QVERIFY(RawFs::WriteFile(src + u'/' + QLatin1StringView(name), name));
        job.Entries.append(MakeFileEntry(src + u'/' + QLatin1StringView(name)));
    }
    StopFlag stop;
    RunHooks hooks;
    bool swapped = false;
    hooks.processPendingEvents = [&] {
        if (std::exchange(swapped, true))
            return;
        QVERIFY(::rename(FsEncode(out).constData(), FsEncode(out + u".moved"_s).constData()) == 0);
        QVERIFY(::symlink(FsEncode(elsewhere).constData(), FsEncode(out).constData()) == 0);
    };
    const RunSummary summary = RunJob(job, stop, hooks);
    QCOMPARE(summary.done, qsizetype(3));
    QCOMPARE(RawFs::Entries(elsewhere), QStringList{});
    QCOMPARE(RawFs::Snapshot(out + u".moved"_s),
             (QStringList{u"a_copy.txt=a.txt"_s, u"b_copy.txt=b.txt"_s, u"c_copy.txt=c.txt"_s}));
}

void TestMidRun::swappedForLinkWhileReplacingOrCycling_data()
{
    QTest::addColumn<bool>("copy"); // the output directory is swapped, else the sources'
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QStringList>("after"); // of the directory swapped
    // z.dat is acted on first and opens the directory; then the directory is swapped.
    QTest::newRow("rename that replaces")
        << false << QStringList{u"z.dat=z"_s, u"a.txt=new"_s, u"02.txt=old"_s} << QStringList{}
        << QStringList{u"01.dat=z"_s, u"02.txt=new"_s};
    QTest::newRow("rename cycle")
        << false << QStringList{u"z.dat=z"_s, u"03.txt=A"_s, u"02.txt=B"_s} << QStringList{}
        << QStringList{u"01.dat=z"_s, u"02.txt=A"_s, u"03.txt=B"_s};
    QTest::newRow("copy that replaces")
        << true << QStringList{u"z.dat=z"_s, u"a.txt=new"_s} << QStringList{u"02.txt=old"_s}
        << QStringList{u"01.dat=z"_s, u"02.txt=new"_s};
}

// A directory swapped for a link after the run opened it: replacing and the hidden
// names of a cycle or of a copy still act in the directory that was opened, and what
// the link points to (here a directory holding the same names) is left as it was.
void TestMidRun::swappedForLinkWhileReplacingOrCycling()
{
    QFETCH(bool, copy);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, output);
    QFETCH(QStringList, after);
    QTemporaryDir dir;
    const QString src = dir.path() + u"/src"_s;
    const QString out = dir.path() + u"/out"_s;
    const QString swapped = copy ? out : src;
    const QString elsewhere = dir.path() + u"/elsewhere"_s;
    QVERIFY(QDir().mkpath(src) && QDir().mkpath(out) && QDir().mkpath(elsewhere));
    QVERIFY(RawFs::MakeTree(src, sources) && RawFs::MakeTree(out, output));
    QVERIFY(RawFs::MakeTree(elsewhere, copy ? output : sources));
    const QStringList decoys = RawFs::Snapshot(elsewhere);
    Job job;
    job.Mask = u"%LeadZero%%oext%"_s;
    job.OutputEnabled = copy;
    job.OutputDirectory = out;
    for (const QString& spec : sources) {
        const QString name = spec.section(u'=', 0, 0);
        if (!spec.endsWith(u"=old"_s))
            job.Entries.append(MakeFileEntry(src + u'/' + name));
    }
    StopFlag stop;
    RunHooks hooks;
    QStringList reasons;
    hooks.failureReason = [&](const QString& reason) { reasons.append(reason); };
    bool changed = false;
    hooks.processPendingEvents = [&] {
        if (std::exchange(changed, true))
            return;
        QVERIFY(::rename(FsEncode(swapped).constData(), FsEncode(swapped + u".moved"_s).constData()) == 0);
        QVERIFY(::symlink(FsEncode(elsewhere).constData(), FsEncode(swapped).constData()) == 0);
    };
    const RunSummary summary = RunJob(job, stop, hooks);
    QVERIFY(changed);
    QCOMPARE(reasons, QStringList{});
    QCOMPARE(summary.done, qsizetype(job.Entries.size()));
    QCOMPARE(RawFs::Snapshot(elsewhere), decoys);
    QCOMPARE(RawFs::Snapshot(swapped + u".moved"_s), after);
}

QTEST_GUILESS_MAIN(TestMidRun)
#include "tst_midrun.moc"
