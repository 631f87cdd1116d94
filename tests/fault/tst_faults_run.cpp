// SPDX-License-Identifier: GPL-3.0-or-later
// Runs rename runs, copy runs and task-file saves with one system call failing, for
// every call they make in turn, and checks after each that no file was lost or left
// half done and that the log or an error says what failed.

#include "FaultHarness.h"
#include "IoError.h"
#include "Job.h"
#include "JobRun.h"
#include "RunJournal.h"
#include "TaskFile.h"
#include "Trash.h"

#include <QCryptographicHash>

#include <sys/stat.h>

namespace {

// What a run left: its log, and the error that ended it, if any.
struct RunResult
{
    QStringList log;
    QStringList warnings;
    QString error;
};

RunResult Run(const Job& job)
{
    RunResult outcome;
    StopFlag stop;
    RunHooks hooks;
    hooks.log = [&](const QString& message) { outcome.log.append(message); };
    hooks.warning = [&](const QString& message) { outcome.warnings.append(message); };
    try {
        RunJob(job, stop, hooks);
    } catch (const IoError& e) {
        outcome.error = e.message();
    }
    return outcome;
}

// The one line the run logged for source: its success line (with the destination) or
// its failure line; empty when it logged none (a run ended by an error).
QString LineFor(const RunResult& outcome, const QString& success, const QString& failure, const QString& source)
{
    QString found;
    for (const QString& line : outcome.log) {
        if (line.startsWith(success + source + u" to: "_s) || line == failure + source) {
            if (!found.isEmpty())
                return u"<twice>"_s;
            found = line;
        }
    }
    return found;
}

QString TrashFiles()
{
    return FsDecode(HomeTrashDirectory()) + u"/files"_s;
}

// Each try starts with an empty trash, so that the names it hands out stay few.
void EmptyTrash()
{
    RawFs::RemoveTree(FsDecode(HomeTrashDirectory()));
}

// A file that a run replaced is in exactly one of places or the trash, or a warning
// said that it could not be kept.
QByteArray CheckKept(const RunResult& outcome, const QByteArray& contents, const QStringList& places)
{
    int found = 0;
    for (const QString& place : places)
        found += RawFs::ReadAll(place) == contents;
    for (const QString& name : RawFs::Entries(TrashFiles()))
        found += RawFs::ReadAll(TrashFiles() + u'/' + name) == contents;
    const bool warned = std::any_of(outcome.warnings.begin(), outcome.warnings.end(), [](const QString& w) {
        return w.contains(u"replaced without keeping the old file"_s);
    });
    if (found == 1 || (found == 0 && warned))
        return {};
    return "the replaced file is found " + QByteArray::number(found) + " times";
}

// A run may end before it touches anything when its journal cannot be made.
bool IsJournalError(const QString& error)
{
    return error.startsWith(JournalDirectory());
}

struct timespec ModificationTime(const QString& path)
{
    struct stat st {};
    if (::stat(FsEncode(path).constData(), &st) != 0)
        return {};
    return st.st_mtim;
}

// Three sources with distinct contents and times; the first one's new name exists.
// The new names come from the name alone, or also from the contents (an MD5), so that
// the file is read while its name is made.
struct RunFixture
{
    QStringList names{u"a.txt"_s, FsDecode(QByteArray("b\xFF.txt")), u"c.txt"_s};
    QByteArray oldDestination = Contents('O', 3000);

    QByteArray contents(int i) const { return Contents(char('A' + i), 70000 + 1000 * i); }

    QString newName(int i, bool md5) const
    {
        const QString body = names[i].chopped(4);
        if (!md5)
            return body + u".out"_s;
        return body + u'_' + QString::fromLatin1(QCryptographicHash::hash(contents(i), QCryptographicHash::Md5).toHex())
            + u".out"_s;
    }

    QStringList newNames(bool md5) const
    {
        return {newName(0, md5), newName(1, md5), newName(2, md5)};
    }

    void make(const QString& sourceDir, const QString& destinationDir, bool md5) const
    {
        QDir().mkpath(sourceDir);
        QDir().mkpath(destinationDir);
        for (int i = 0; i < names.size(); ++i) {
            const QString path = sourceDir + u'/' + names[i];
            QVERIFY(RawFs::WriteFile(path, contents(i)));
            const struct timespec times[2] = {{1000000000 + i, 123456789}, {1100000000 + i, 987654321}};
            QCOMPARE(::utimensat(AT_FDCWD, FsEncode(path).constData(), times, 0), 0);
        }
        QVERIFY(RawFs::WriteFile(destinationDir + u'/' + newName(0, md5), oldDestination));
    }

    Job job(const QString& sourceDir, bool overwrite, bool md5) const
    {
        Job job;
        job.Mask = md5 ? u"%ofname%_%MD5%.out"_s : u"%ofname%.out"_s;
        job.Overwrite = overwrite;
        for (const QString& name : names)
            job.Entries.append(MakeFileEntry(sourceDir + u'/' + name));
        return job;
    }
};

} // namespace

class TestFaultsRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LoadFaultLibrary(); }

    void renameRun_data();
    void renameRun();
    void chainsAndCycles_data();
    void chainsAndCycles();
    void copyRun_data();
    void copyRun();
    void taskFileSave_data();
    void taskFileSave();
    void taskFileLoad_data();
    void taskFileLoad();
};

void TestFaultsRun::renameRun_data()
{
    AddInjectionRows();
}

// Every file is under its old name or its new one, with its contents, exactly as the
// log says; a replaced destination is the old file or the new one.
void TestFaultsRun::renameRun()
{
    FETCH_INJECTION();
    const RunFixture fixture;
    for (const bool md5 : {false, true}) {
      for (const bool overwrite : {false, true}) {
        const QByteArray variant = QByteArray(overwrite ? "overwrite" : "no overwrite") + (md5 ? ", MD5 in the name" : "");
        QTemporaryDir dir;
        const Job job = fixture.job(dir.path(), overwrite, md5);
        const QStringList newNames = fixture.newNames(md5);
        auto prepare = [&] {
            RawFs::RemoveTree(dir.path());
            EmptyTrash();
            fixture.make(dir.path(), dir.path(), md5);
        };
        auto check = [&](const RunResult& outcome, bool fired, long nth) {
            const QByteArray where = variant + ", call " + QByteArray::number(nth);
            QStringList present;
            for (int i = 0; i < fixture.names.size(); ++i) {
                const QString source = dir.filePath(fixture.names[i]);
                const QString destination = dir.filePath(newNames[i]);
                const QString line = LineFor(outcome, u"Renaming: "_s, u"Failed to Rename: "_s, source);
                const QByteArray at = where + ", " + FsEncode(fixture.names[i]) + ": " + line.toUtf8();
                const bool atOld = RawFs::ReadAll(source) == fixture.contents(i);
                const bool atNew = RawFs::ReadAll(destination) == fixture.contents(i);
                QVERIFY2(atOld != atNew, QByteArray(at + ": not exactly once").constData());
                if (line.startsWith(u"Renaming: "_s)) {
                    // A read that failed must never give a wrong digest in the name.
                    QCOMPARE(line, u"Renaming: "_s + source + u" to: "_s + destination);
                    QVERIFY2(atNew, QByteArray(at + ": logged as renamed, but it was not").constData());
                } else if (!line.isEmpty()) {
                    QVERIFY2(line != u"<twice>"_s, at.constData());
                    QVERIFY2(atOld, QByteArray(at + ": logged as failed, but it moved").constData());
                } else {
                    QVERIFY2(!outcome.error.isEmpty(), QByteArray(at + ": no line and no error").constData());
                }
                if (i == 0 && atOld) {
                    QVERIFY2(RawFs::ReadAll(destination) == fixture.oldDestination,
                             QByteArray(at + ": the existing destination was harmed").constData());
                }
                if (i == 0) {
                    const QByteArray kept = CheckKept(outcome, fixture.oldDestination, {source, destination});
                    QVERIFY2(kept.isEmpty(), QByteArray(at + ": " + kept).constData());
                }
                present << fixture.names[i] << newNames[i];
            }
            if (!fired) {
                QVERIFY2(outcome.error.isEmpty(), outcome.error.toUtf8().constData());
                const QStringList expected = overwrite
                    ? newNames
                    : QStringList{fixture.names[0], newNames[0], newNames[1], newNames[2]};
                QCOMPARE(RawFs::Entries(dir.path()), [&] { QStringList e = expected; e.sort(); return e; }());
            }
            const QStringList extra = LeftoverNames(dir.path(), present, injection, false);
            QVERIFY2(extra.isEmpty(), QByteArray(where + ": left behind: " + extra.join(u", "_s).toUtf8()).constData());
        };
        ForEveryCall(injection, prepare, [&] { return Run(job); }, check);
        RawFs::RemoveTree(dir.path());
        if (QTest::currentTestFailed())
            return;
      }
    }
}

void TestFaultsRun::chainsAndCycles_data()
{
    AddInjectionRows();
}

// Renumberings whose new names are each other's old names: a chain, a swap and a
// three-cycle. After every failed call, each content is under exactly one name, the
// one its log line gives, and no hidden name is left.
void TestFaultsRun::chainsAndCycles()
{
    FETCH_INJECTION();
    struct Shape
    {
        const char* name;
        QStringList listed; // in list order; counters from start
        int start;
    };
    const Shape shapes[] = {
        {"chain", {u"01.txt"_s, u"02.txt"_s, u"03.txt"_s}, 2},
        {"swap and three-cycle", {u"02.txt"_s, u"01.txt"_s, u"05.txt"_s, u"03.txt"_s, u"04.txt"_s}, 1},
    };
    for (const Shape& shape : shapes) {
        QTemporaryDir dir;
        Job job;
        job.Mask = u"%LeadZero%%oext%"_s;
        job.StartCount = shape.start;
        for (const QString& name : shape.listed)
            job.Entries.append(MakeFileEntry(dir.filePath(name)));
        auto prepare = [&] {
            RawFs::RemoveTree(dir.path());
            QDir().mkpath(dir.path());
            EmptyTrash();
            for (int i = 0; i < shape.listed.size(); ++i)
                QVERIFY(RawFs::WriteFile(dir.filePath(shape.listed[i]), Contents(char('A' + i), 5000)));
        };
        auto check = [&](const RunResult& outcome, bool, long nth) {
            const QByteArray where = QByteArray(shape.name) + ", call " + QByteArray::number(nth);
            QVERIFY2(outcome.error.isEmpty() || IsJournalError(outcome.error),
                     QByteArray(where + ": " + outcome.error.toUtf8()).constData());
            const QStringList names = RawFs::Entries(dir.path());
            for (const QString& name : names)
                QVERIFY2(!name.startsWith(u'.'), QByteArray(where + ": left behind: " + name.toUtf8()).constData());
            for (int i = 0; i < shape.listed.size(); ++i) {
                const QByteArray contents = Contents(char('A' + i), 5000);
                QStringList holders;
                for (const QString& name : names) {
                    if (RawFs::ReadAll(dir.filePath(name)) == contents)
                        holders.append(name);
                }
                const QString source = dir.filePath(shape.listed[i]);
                const QString line = LineFor(outcome, u"Renaming: "_s, u"Failed to Rename: "_s, source);
                const QByteArray at = where + ", " + shape.listed[i].toUtf8() + ": " + line.toUtf8() + ", under "
                                      + holders.join(u' ').toUtf8();
                QVERIFY2(holders.size() == 1, at.constData());
                const QString expected = line.startsWith(u"Renaming: "_s) ? line.section(u" to: "_s, 1) : source;
                QVERIFY2(dir.filePath(holders.first()) == expected, at.constData());
            }
        };
        ForEveryCall(injection, prepare, [&] { return Run(job); }, check);
        RawFs::RemoveTree(dir.path());
        if (QTest::currentTestFailed())
            return;
    }
}

void TestFaultsRun::copyRun_data()
{
    AddInjectionRows();
}

// The sources stay as they were; each copy is complete, with the source's time, exactly
// when the log says it was made; an existing destination is the old file or the copy.
void TestFaultsRun::copyRun()
{
    FETCH_INJECTION();
    const RunFixture fixture;
    for (const bool overwrite : {false, true}) {
        const QByteArray variant = overwrite ? "overwrite" : "no overwrite";
        QTemporaryDir dir;
        const QString sourceDir = dir.filePath(u"src"_s);
        const QString outputDir = dir.filePath(u"out"_s);
        Job job = fixture.job(sourceDir, overwrite, false);
        const QStringList newNames = fixture.newNames(false);
        job.OutputEnabled = true;
        job.OutputDirectory = outputDir;
        auto prepare = [&] {
            RawFs::RemoveTree(dir.path());
            EmptyTrash();
            fixture.make(sourceDir, outputDir, false);
        };
        auto check = [&](const RunResult& outcome, bool fired, long nth) {
            const QByteArray where = variant + ", call " + QByteArray::number(nth);
            for (int i = 0; i < fixture.names.size(); ++i) {
                const QString source = sourceDir + u'/' + fixture.names[i];
                const QString destination = outputDir + u'/' + newNames[i];
                const QString line = LineFor(outcome, u"Copied: "_s, u"Failed to Copy: "_s, source);
                const QByteArray at = where + ", " + FsEncode(fixture.names[i]) + ": " + line.toUtf8();
                QVERIFY2(RawFs::ReadAll(source) == fixture.contents(i), QByteArray(at + ": the source changed").constData());
                const QByteArray now = RawFs::ReadAll(destination);
                const QByteArray before = i == 0 ? fixture.oldDestination : QByteArray("<missing>");
                if (line.startsWith(u"Copied: "_s)) {
                    QCOMPARE(line, u"Copied: "_s + source + u" to: "_s + destination);
                    QVERIFY2(now == fixture.contents(i), QByteArray(at + ": logged as copied, but it is not the copy").constData());
                    const struct timespec from = ModificationTime(source);
                    const struct timespec to = ModificationTime(destination);
                    QVERIFY2(from.tv_sec == to.tv_sec && from.tv_nsec == to.tv_nsec,
                             QByteArray(at + ": logged as copied, but without the source's time").constData());
                } else {
                    QVERIFY2(line != u"<twice>"_s, at.constData());
                    QVERIFY2(!line.isEmpty() || !outcome.error.isEmpty(), QByteArray(at + ": no line and no error").constData());
                    QVERIFY2(now == before, QByteArray(at + ": not copied, but the destination changed").constData());
                }
                if (i == 0) {
                    const QByteArray kept = CheckKept(outcome, fixture.oldDestination, {destination});
                    QVERIFY2(kept.isEmpty(), QByteArray(at + ": " + kept).constData());
                }
            }
            if (!fired) {
                QVERIFY2(outcome.error.isEmpty(), outcome.error.toUtf8().constData());
                for (int i = 0; i < fixture.names.size(); ++i) {
                    const bool copied = overwrite || i > 0;
                    QCOMPARE(RawFs::ReadAll(outputDir + u'/' + newNames[i]),
                             copied ? fixture.contents(i) : fixture.oldDestination);
                }
            }
            QStringList sources = fixture.names;
            sources.sort();
            QCOMPARE(RawFs::Entries(sourceDir), sources);
            const QStringList extra = LeftoverNames(outputDir, newNames, injection, false);
            QVERIFY2(extra.isEmpty(), QByteArray(where + ": left behind: " + extra.join(u", "_s).toUtf8()).constData());
        };
        ForEveryCall(injection, prepare, [&] { return Run(job); }, check);
        RawFs::RemoveTree(dir.path());
        if (QTest::currentTestFailed())
            return;
    }
}

void TestFaultsRun::taskFileSave_data()
{
    AddInjectionRows();
}

namespace {

Job SmallJob()
{
    Job job;
    job.Mask = u"%ofname%_%LeadZero%%oext%"_s;
    job.Entries = {MakeFileEntry(u"/photos/a.jpg"_s), MakeDirectoryEntry(u"/photos/trip/"_s, {u"*.jpg"_s}, true)};
    return job;
}

// Large enough for several reads and writes.
Job LargeJob()
{
    Job job = SmallJob();
    job.Mask = u"%Lead100%%oext%"_s;
    job.StartCount = -7;
    job.OutputEnabled = true;
    job.Overwrite = false;
    job.OutputDirectory = FsDecode(QByteArray("/srv/out\xFF"));
    for (int i = 0; i < 2000; ++i)
        job.Entries.append(MakeFileEntry(u"/photos/many/"_s + QString::number(i) + u".jpg"_s));
    return job;
}

} // namespace

// A save leaves the old task file or the new one, whole, and nothing else; a save that
// did not complete says so with an error.
void TestFaultsRun::taskFileSave()
{
    FETCH_INJECTION();
    const Job before = SmallJob();
    const Job after = LargeJob();

    enum Variant { New, Existing, Linked };
    for (const Variant v : {New, Existing, Linked}) {
        const bool exists = v != New;
        // A file with a second link is rewritten where it stands, and its old contents
        // put back after a failure, over blocks it already has. The fault library's
        // full disk refuses even those, which no file system does.
        if (v == Linked && injection.sticky)
            continue;
        const QByteArray variant = v == New ? "new task file" : v == Existing ? "existing task file" : "linked task file";
        QTemporaryDir dir;
        QTemporaryDir referenceDir;
        const QString path = dir.filePath(u"job.tsl"_s);
        const QString reference = referenceDir.filePath(u"job.tsl"_s);
        QByteArray oldBytes = "<missing>";
        if (exists) {
            Job job = before;
            SaveTaskFile(job, reference);
            oldBytes = RawFs::ReadAll(reference);
        }
        {
            Job job = after;
            SaveTaskFile(job, reference);
        }
        const QByteArray newBytes = RawFs::ReadAll(reference);
        QVERIFY(newBytes != oldBytes);

        auto prepare = [&] {
            RawFs::RemoveTree(dir.path());
            QDir().mkpath(dir.path());
            if (exists)
                QVERIFY(RawFs::WriteFile(path, oldBytes));
            if (v == Linked)
                QCOMPARE(::link(FsEncode(path).constData(), FsEncode(dir.filePath(u"other.tsl"_s)).constData()), 0);
        };
        auto operation = [&] {
            QString error;
            Job job = after;
            try {
                SaveTaskFile(job, path);
            } catch (const IoError& e) {
                error = e.message();
            }
            return error;
        };
        auto check = [&](const QString& error, bool fired, long nth) {
            const QByteArray where = variant + ", call " + QByteArray::number(nth);
            const QByteArray now = RawFs::ReadAll(path);
            if (error.isEmpty())
                QVERIFY2(now == newBytes, QByteArray(where + ": saved without error, but the file is not the new one").constData());
            else
                QVERIFY2(now == oldBytes, QByteArray(where + ": failed (" + error.toUtf8() + "), but the file changed").constData());
            if (!fired)
                QVERIFY2(error.isEmpty(), error.toUtf8().constData());
            QStringList expected = RawFs::Exists(path) ? QStringList{u"job.tsl"_s} : QStringList{};
            if (v == Linked) {
                expected.prepend(u"other.tsl"_s);
                QVERIFY2(RawFs::ReadAll(dir.filePath(u"other.tsl"_s)) == now, QByteArray(where + ": the links differ").constData());
            }
            const QStringList extra = LeftoverNames(dir.path(), expected, injection, error.isEmpty());
            QVERIFY2(extra.isEmpty(), QByteArray(where + ": left behind: " + extra.join(u", "_s).toUtf8()).constData());
        };
        ForEveryCall(injection, prepare, operation, check);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestFaultsRun::taskFileLoad_data()
{
    AddInjectionRows();
}

// A load that cannot read the whole file says so; one that completes holds the whole
// job, never a part of it that a later save would make permanent.
void TestFaultsRun::taskFileLoad()
{
    FETCH_INJECTION();
    const Job saved = LargeJob();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"job.tsl"_s);
    {
        Job job = saved;
        SaveTaskFile(job, path);
    }
    const QByteArray bytes = RawFs::ReadAll(path);
    struct Loaded
    {
        Job job;
        QString error;
    };
    auto operation = [&] {
        Loaded loaded;
        try {
            if (!LoadTaskFile(loaded.job, path))
                loaded.error = u"the task file was not found"_s;
        } catch (const IoError& e) {
            loaded.error = e.message();
        }
        return loaded;
    };
    auto check = [&](const Loaded& loaded, bool fired, long nth) {
        const QByteArray where = "call " + QByteArray::number(nth);
        if (loaded.error.isEmpty()) {
            const Job& job = loaded.job;
            const bool same = job.Mask == saved.Mask && job.StartCount == saved.StartCount
                && job.OutputEnabled == saved.OutputEnabled && job.OutputDirectory == saved.OutputDirectory
                && job.Overwrite == saved.Overwrite && job.Entries == saved.Entries;
            QVERIFY2(same, QByteArray(where + ": loaded without error, but not the whole job ("
                                      + QByteArray::number(job.Entries.size()) + " entries)").constData());
        }
        if (!fired)
            QVERIFY2(loaded.error.isEmpty(), loaded.error.toUtf8().constData());
        QCOMPARE(RawFs::ReadAll(path), bytes);
        QCOMPARE(RawFs::Entries(dir.path()), QStringList{u"job.tsl"_s});
    };
    ForEveryCall(injection, [] {}, operation, check);
}

QTEST_GUILESS_MAIN(TestFaultsRun)
#include "tst_faults_run.moc"
