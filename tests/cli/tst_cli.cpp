#include "CommandLine.h"
#include "FsName.h"
#include "Output.h"
#include "RawFs.h"
#include "TaskFile.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One entry as "Kind|Path|Filters|Options".
QStringList EntryTexts(const Job& job)
{
    QStringList out;
    for (const JobEntry& e : job.Entries)
        out.append(e.Kind + u'|' + e.Path + u'|' + e.Filters + u'|' + e.Options);
    return out;
}

// Log lines without their date and time.
QStringList Messages(const QByteArray& output)
{
    QStringList out;
    for (const QByteArray& line : output.split('\n')) {
        if (line.isEmpty())
            continue;
        const QString text = FsDecode(line);
        out.append(text.mid(text.indexOf(u": "_s) + 2));
    }
    return out;
}

struct Finished
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Finished RunDriver(const QList<QByteArray>& arguments)
{
    QProcess process;
    QStringList args;
    for (const QByteArray& a : arguments)
        args.append(QString::fromLocal8Bit(a));
    process.start(QStringLiteral(TESSELLON_RUN_EXE), args);
    Finished f;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return f;
    f.exitCode = process.exitCode();
    f.out = process.readAllStandardOutput();
    f.err = process.readAllStandardError();
    return f;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void parseSettings();
    void usageErrors_data();
    void usageErrors();

    void helpAndVersion();
    void runCompletes();
    void failuresGiveReasonsAndStatusThree();
    void errorEndsRun();
    void interruptStopsAfterFileInHand_data();
    void interruptStopsAfterFileInHand();
    void dryRunChangesNothing();
    void dryRunShowsDates();
    void dryRunJson();
    void escapedText_data();
    void escapedText();
    void unwritableLogEndsRun_data();
    void unwritableLogEndsRun();
    void warnings();
    void taskFileRuns();
    void missingTaskFile();
    void notATaskFile();
    void undoAndListRuns();
};

void TestCli::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("entries keep their order")
        << QStringList{u"--file"_s, u"a"_s, u"--dir"_s, u"d"_s, u"--filter"_s, u"*.jpg"_s, u"--recursive"_s,
                       u"--file=b"_s}
        << QStringList{u"File|a||"_s, u"Directory|d/|*.jpg;|[RECURSIVE]"_s, u"File|b||"_s};
    QTest::newRow("filters belong to the directory before them")
        << QStringList{u"--dir"_s, u"x/"_s, u"--filter"_s, u"*.jpg"_s, u"--filter"_s, u"*.png"_s, u"--dir"_s,
                       u"y"_s, u"--filter"_s, u"*.gif"_s}
        << QStringList{u"Directory|x/|*.jpg;*.png;|"_s, u"Directory|y/|*.gif;|"_s};
    QTest::newRow("before every directory: defaults")
        << QStringList{u"--filter"_s, u"*.png"_s, u"--recursive"_s, u"--dir"_s, u"x"_s, u"--dir"_s, u"y"_s,
                       u"--filter"_s, u"*.gif"_s}
        << QStringList{u"Directory|x/|*.png;|[RECURSIVE]"_s, u"Directory|y/|*.gif;|[RECURSIVE]"_s};
    QTest::newRow("a directory without filters takes every file")
        << QStringList{u"--dir"_s, u"x"_s} << QStringList{u"Directory|x/|*.*;|"_s};
    QTest::newRow("no entries") << QStringList{} << QStringList{};
}

void TestCli::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, entries);
    const CommandLine c = ParseCommandLine(QStringList{u"tessellon-run"_s, u"--mask"_s, u"m"_s} + arguments);
    QCOMPARE(int(c.action), int(CommandLine::Action::Run));
    QCOMPARE(EntryTexts(c.job), entries);
}

void TestCli::parseSettings()
{
    CommandLine c = ParseCommandLine({u"tessellon-run"_s, u"--mask=%ofname%%oext%"_s});
    QCOMPARE(c.job.Mask, u"%ofname%%oext%"_s);
    QCOMPARE(c.job.StartCount, 1);
    QVERIFY(!c.job.OutputEnabled);
    QVERIFY(c.job.Overwrite);
    QVERIFY(!c.dryRun);

    c = ParseCommandLine({u"tessellon-run"_s, u"--mask"_s, u"n"_s, u"--start"_s, u"-5"_s, u"--output"_s,
                          u"/o"_s, u"--no-overwrite"_s, u"--dry-run"_s});
    QCOMPARE(int(c.action), int(CommandLine::Action::Run));
    QCOMPARE(c.job.StartCount, -5);
    QVERIFY(c.job.OutputEnabled);
    QCOMPARE(c.job.OutputDirectory, u"/o"_s);
    QVERIFY(!c.job.Overwrite);
    QVERIFY(c.dryRun);
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no mask, no task file") << QStringList{u"--file"_s, u"a"_s};
    QTest::newRow("start not a number") << QStringList{u"--mask"_s, u"m"_s, u"--start"_s, u"ten"_s};
    QTest::newRow("start beyond 32 bits") << QStringList{u"--mask"_s, u"m"_s, u"--start"_s, u"2147483648"_s};
    QTest::newRow("unknown option") << QStringList{u"--mask"_s, u"m"_s, u"--bogus"_s};
    QTest::newRow("missing value") << QStringList{u"--mask"_s, u"m"_s, u"--file"_s};
    QTest::newRow("two task files") << QStringList{u"a.tsl"_s, u"b.tsl"_s};
    QTest::newRow("empty output") << QStringList{u"--mask"_s, u"m"_s, u"--output"_s, QString(), u"--dir"_s, u"d"_s};
    QTest::newRow("empty mask") << QStringList{u"--mask="_s, u"--dir"_s, u"d"_s};
    QTest::newRow("empty start") << QStringList{u"--mask"_s, u"m"_s, u"--start"_s, QString()};
    QTest::newRow("an option where the mask should be")
        << QStringList{u"--mask"_s, u"--dry-run"_s, u"--dir"_s, u"d"_s};
    QTest::newRow("an option where a directory should be") << QStringList{u"--mask"_s, u"m"_s, u"--dir"_s,
                                                                         u"--recursive"_s};
    QTest::newRow("json without a dry run") << QStringList{u"--mask"_s, u"m"_s, u"--json"_s};
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    const CommandLine c = ParseCommandLine(QStringList{u"tessellon-run"_s} + arguments);
    QCOMPARE(int(c.action), int(CommandLine::Action::UsageError));
    QVERIFY(!c.text.isEmpty());

    QList<QByteArray> raw;
    for (const QString& a : arguments)
        raw.append(a.toUtf8());
    const Finished f = RunDriver(raw);
    QCOMPARE(f.exitCode, 2);
    QVERIFY(f.out.isEmpty());
    QCOMPARE(f.err.count('\n'), 1);
}

void TestCli::helpAndVersion()
{
    const Finished help = RunDriver({"--help"});
    QCOMPARE(help.exitCode, 0);
    for (const char* option : {"--mask", "--start", "--output", "--no-overwrite", "--file", "--dir", "--filter",
                               "--recursive", "--dry-run", "--version", "--help-variables"})
        QVERIFY2(help.out.contains(option), option);
    // Named as users type it, wherever the binary lies, and without Qt's own options.
    QVERIFY2(help.out.startsWith("Usage: tessellon-run [options] [TASK.tsl]\n"), help.out.constData());
    QVERIFY(!help.out.contains("--help-all"));
    QCOMPARE(RunDriver({"-h"}).out, help.out);

    const Finished variables = RunDriver({"--help-variables"});
    QCOMPARE(variables.exitCode, 0);
    QVERIFY(variables.err.isEmpty());
    for (const char* variable : {"%ofname%", "%oext%", "%width%", "%height%", "%Size%", "%SizeKB%", "%SizeMB%",
                                 "%CRC32%", "%Stamp%", "%MD5%", "%SHA1%", "%Taken%", "%TakenDate%", "%Modified%",
                                 "%ModifiedDate%", "%LeadZero%", "%Lead100%"})
        QVERIFY2(variables.out.contains(QByteArray("\n  ").append(variable).append(' ')), variable);
    const Finished version = RunDriver({"--version"});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("tessellon-run " TESSELLON_VERSION "\n"));
}

void TestCli::runCompletes()
{
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.jpg"_s, "a"));
    QVERIFY(RawFs::WriteFile(tmp.path() + FsDecode(QByteArray("/b\xFF.jpg")), "b"));
    const Finished f = RunDriver({"--mask", "%ofname%_%LeadZero%%oext%", "--start", "7", "--dir", d});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.err, QByteArray("tessellon-run: 2 renamed, 0 failed, 0 skipped\n"));
    QCOMPARE(Messages(f.out), (QStringList{u"Started Task"_s, u"Building file list..."_s, u"Built file list!"_s,
                                           FsDecode("Renaming: " + d + "/a.jpg to: " + d + "/a_07.jpg"),
                                           FsDecode("Renaming: " + d + "/b\xFF.jpg to: " + d + "/b\xFF_08.jpg"),
                                           u"Task complete!"_s}));
    QVERIFY(f.out.contains("/b\xFF_08.jpg\n")); // the byte itself, not a replacement character
    QCOMPARE(RawFs::Entries(tmp.path()), (QStringList{u"a_07.jpg"_s, FsDecode(QByteArray("b\xFF_08.jpg"))}));
    RawFs::RemoveTree(tmp.path());
}

void TestCli::errorEndsRun()
{
    QTemporaryDir tmp;
    QVERIFY(RawFs::WriteFile(tmp.filePath(u"a.txt"_s), "a"));
    QCOMPARE(::mkfifo(FsEncode(tmp.filePath(u"b.txt"_s)).constData(), 0600), 0);
    QVERIFY(RawFs::WriteFile(tmp.filePath(u"c.txt"_s), "c"));
    const Finished f = RunDriver({"--mask", "%CRC32%", "--dir", FsEncode(tmp.path())});
    QCOMPARE(f.exitCode, 1);
    QCOMPARE(f.err.count('\n'), 1);
    QVERIFY2(f.err.contains("b.txt"), f.err.constData());
    // Every name is made before any file moves: nothing was renamed.
    QCOMPARE(Messages(f.out), (QStringList{u"Started Task"_s, u"Building file list..."_s, u"Built file list!"_s}));
    QVERIFY(RawFs::Exists(tmp.filePath(u"a.txt"_s)));
    QVERIFY(RawFs::Exists(tmp.filePath(u"c.txt"_s)));
}

void TestCli::failuresGiveReasonsAndStatusThree()
{
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        QVERIFY(RawFs::WriteFile(tmp.path() + u'/' + QLatin1StringView(name), name));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/z.txt"_s, "z"));
    Finished f = RunDriver({"--mask", "same%oext%", "--file", d + "/a.txt", "--file", d + "/b.txt"});
    QCOMPARE(f.exitCode, 3);
    QCOMPARE(Messages(f.out).mid(3), (QStringList{FsDecode("Renaming: " + d + "/a.txt to: " + d + "/same.txt"),
                                                  FsDecode("Failed to Rename: " + d + "/b.txt"),
                                                  u"Task complete!"_s}));
    QCOMPARE(f.err, QByteArray("tessellon-run: " + d + "/b.txt: another file of this run is named " + d
                               + "/same.txt\ntessellon-run: 1 renamed, 1 failed, 0 skipped\n"));

    f = RunDriver({"--mask", "z%oext%", "--no-overwrite", "--file", d + "/c.txt"});
    QCOMPARE(f.exitCode, 3);
    QVERIFY2(f.err.startsWith(QByteArray("tessellon-run: " + d + "/z.txt: exists and overwriting is off\n")),
             f.err.constData());
    QCOMPARE(RawFs::Snapshot(tmp.path()), (QStringList{u"b.txt=b.txt"_s, u"c.txt=c.txt"_s, u"same.txt=a.txt"_s,
                                                       u"z.txt=z"_s}));
}

void TestCli::interruptStopsAfterFileInHand_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("Ctrl+C") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

// The driver's output is not read after its first renaming line, so the pipe fills and
// the driver waits inside the run: the signal arrives while files remain, without
// timing.
void TestCli::interruptStopsAfterFileInHand()
{
    QFETCH(int, signalNumber);
    QTemporaryDir tmp;
    constexpr int Count = 3000;
    const QString longPart(80, u'n');
    for (int i = 0; i < Count; ++i)
        QVERIFY(RawFs::WriteFile(tmp.path() + u"/%1_%2.txt"_s.arg(i).arg(longPart), {}));

    QProcess process;
    process.start(QStringLiteral(TESSELLON_RUN_EXE),
                  {u"--mask"_s, u"done_%ofname%%oext%"_s, u"--dir"_s, tmp.path()});
    QVERIFY(process.waitForStarted());
    QByteArray seen;
    while (!seen.contains("Renaming: ")) {
        if (!process.canReadLine())
            QVERIFY(process.waitForReadyRead(60000));
        seen += process.readLine();
    }
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);

    const QStringList messages = Messages(seen + process.readAllStandardOutput());
    QCOMPARE(messages.mid(messages.size() - 2), (QStringList{u"Task complete!"_s, u"Stopped by user!"_s}));
    const qsizetype renamed = RawFs::Entries(tmp.path()).filter(u"done_"_s).size();
    QVERIFY(renamed >= 1);
    QVERIFY2(renamed < Count, qPrintable(QString::number(renamed)));
    QCOMPARE(messages.filter(u"Renaming: "_s).size(), renamed);
}

void TestCli::dryRunChangesNothing()
{
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(QDir(tmp.path()).mkdir(u"out"_s));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.jpg"_s, "a"));
    QVERIFY(RawFs::WriteFile(tmp.path() + FsDecode(QByteArray("/b\xFF.jpg")), "b"));
    const QStringList before = RawFs::Entries(tmp.path());

    // No directory sub: the dry run says which files would fail, and why.
    Finished f = RunDriver({"--dry-run", "--mask", "sub/%Lead100%%oext%", "--start", "0", "--filter", "*.jpg",
                            "--dir", d});
    QCOMPARE(f.exitCode, 3);
    QCOMPARE(f.out, QByteArray(d + "/a.jpg -> " + d + "/sub/001.jpg\n" + d + "/b\xFF.jpg -> " + d + "/sub/002.jpg\n"));
    QCOMPARE(f.err, QByteArray("tessellon-run: " + d + "/sub/: No such file or directory\n").repeated(2));

    f = RunDriver({"--dry-run", "--mask", "sub/%ofname%%oext%", "--output", d + "/out", "--file", d + "/a.jpg"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.out, QByteArray(d + "/a.jpg -> " + d + "/out/a.jpg\n"));

    QCOMPARE(RawFs::Entries(tmp.path()), before);
    QVERIFY(RawFs::Entries(tmp.path() + u"/out"_s).isEmpty());
    RawFs::RemoveTree(tmp.path());
}

void TestCli::dryRunShowsDates()
{
    // The file's own time in the time zone of the run (UTC here); a note has no Exif.
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/note.txt"_s, "n"));
    const struct timespec times[2] = {{1784052202, 0}, {1784052202, 0}}; // 2026-07-14 18:03:22 UTC
    QCOMPARE(::utimensat(AT_FDCWD, QByteArray(d + "/note.txt").constData(), times, 0), 0);

    const Finished f = RunDriver({"--dry-run", "--mask", "%Modified%[%Taken%]%oext%", "--file", d + "/note.txt"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.out, QByteArray(d + "/note.txt -> " + d + "/2026-07-14 18-03-22[].txt\n"));
    QCOMPARE(f.err, QByteArray());
    RawFs::RemoveTree(tmp.path());
}

void TestCli::dryRunJson()
{
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(RawFs::WriteFile(tmp.path() + FsDecode(QByteArray("/b\xFF\n\".jpg")), "b"));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/c.jpg"_s, "c"));
    const Finished f = RunDriver({"--dry-run", "--json", "--mask", "x%oext%", "--dir", d});
    QCOMPARE(f.exitCode, 3);
    const QByteArray json = QByteArray(d).replace("\\", "\\\\");
    QCOMPARE(f.out, QByteArray("{\"source\":\"" + json + "/b\\udcff\\n\\\".jpg\",\"destination\":\"" + json
                               + "/x.jpg\",\"counter\":1,\"status\":\"ready\",\"reason\":\"\"}\n"
                               + "{\"source\":\"" + json + "/c.jpg\",\"destination\":\"" + json
                               + "/x.jpg\",\"counter\":2,\"status\":\"conflict\",\"reason\":\"" + json
                               + "/c.jpg: another file of this run is named " + json + "/x.jpg\"}\n"));
    RawFs::RemoveTree(tmp.path());
}

void TestCli::escapedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<QString>("json");
    QTest::newRow("plain") << u"a b.jpg"_s << u"a b.jpg"_s << u"\"a b.jpg\""_s;
    QTest::newRow("newline and tab") << u"a\nb\t"_s << u"a\\nb\\t"_s << u"\"a\\nb\\t\""_s;
    QTest::newRow("escape and bell") << u"\x1b[2J\x07"_s << u"\\033[2J\\007"_s << u"\"\\u001b[2J\\u0007\""_s;
    QTest::newRow("backslash and quote") << u"a\\\"b"_s << u"a\\\\\"b"_s << u"\"a\\\\\\\"b\""_s;
    QTest::newRow("byte that is not UTF-8") << FsDecode(QByteArray("caf\xE9")) << u"caf\\351"_s
                                            << u"\"caf\\udce9\""_s;
    QTest::newRow("beyond the basic plane") << u"\U0001F600\U00010080"_s << u"\U0001F600\U00010080"_s
                                            << u"\"\U0001F600\U00010080\""_s;
}

// On a terminal a name cannot end a line or move the cursor; in JSON names keep their
// bytes.
void TestCli::escapedText()
{
    QFETCH(QString, text);
    QFETCH(QString, terminal);
    QFETCH(QString, json);
    QCOMPARE(TerminalText(text), terminal);
    QCOMPARE(JsonString(text), json);
}

void TestCli::unwritableLogEndsRun_data()
{
    QTest::addColumn<QString>("redirect");
    QTest::newRow("full disk") << u">/dev/full"_s;
    QTest::newRow("standard output closed") << u">&-"_s;
}

// Without its log the run stops before it touches a file, and says why.
void TestCli::unwritableLogEndsRun()
{
    QFETCH(QString, redirect);
    QTemporaryDir tmp;
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.txt"_s, "a"));
    QProcess process;
    process.start(u"/bin/sh"_s, {u"-c"_s, u"\"$0\" --mask x%oext% --dir \"$1\" "_s + redirect,
                                 QStringLiteral(TESSELLON_RUN_EXE), tmp.path()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.contains("tessellon-run: cannot write the log: "), err.constData());
    QCOMPARE(RawFs::Entries(tmp.path()), QStringList{u"a.txt"_s});
}

void TestCli::warnings()
{
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    const Finished f = RunDriver({"--mask", "x", "--dir", d + "/none"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.err, QByteArray("tessellon-run: warning: " + d + "/none: No such file or directory\n"
                               "tessellon-run: warning: the job's file list is empty: nothing to rename or copy\n"
                               "tessellon-run: 0 renamed, 0 failed, 0 skipped\n"));
}

void TestCli::taskFileRuns()
{
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(QDir(tmp.path()).mkpath(u"photos/sub"_s));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/photos/a.jpg"_s, "a"));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/photos/sub/b.jpg"_s, "b"));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/photos/c.txt"_s, "c"));
    Job saved;
    saved.Mask = u"%Lead100%%oext%"_s;
    saved.StartCount = 5;
    saved.Entries.append(MakeDirectoryEntry(tmp.path() + u"/photos"_s, {u"*.jpg"_s}, true));
    const QString task = tmp.filePath(u"job.tsl"_s);
    SaveTaskFile(saved, task);

    // Settings from the options win; entries from the options come after the file's.
    Finished f = RunDriver({"--dry-run", "--start", "1", "--file", d + "/photos/c.txt", FsEncode(task)});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.out, QByteArray(d + "/photos/a.jpg -> " + d + "/photos/001.jpg\n" + d + "/photos/sub/b.jpg -> " + d
                               + "/photos/sub/002.jpg\n" + d + "/photos/c.txt -> " + d + "/photos/003.txt\n"));

    f = RunDriver({FsEncode(task)});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(Messages(f.out).filter(u"Renaming: "_s).size(), 2);
    QVERIFY(RawFs::Exists(tmp.path() + u"/photos/005.jpg"_s));
    QVERIFY(RawFs::Exists(tmp.path() + u"/photos/sub/006.jpg"_s));
    QVERIFY(RawFs::Exists(tmp.path() + u"/photos/c.txt"_s));
}

void TestCli::missingTaskFile()
{
    QTemporaryDir tmp;
    const Finished f = RunDriver({FsEncode(tmp.filePath(u"none.tsl"_s))});
    QCOMPARE(f.exitCode, 2);
    QVERIFY(f.out.isEmpty());
    QCOMPARE(f.err.count('\n'), 1);
    QVERIFY2(f.err.contains("none.tsl"), f.err.constData());
}

// A file that is there but holds no job is a mistake on the command line (a picture
// given where the driver expects a task file), not an empty job.
void TestCli::notATaskFile()
{
    QTemporaryDir tmp;
    QVERIFY(RawFs::WriteFile(tmp.filePath(u"photo.jpg"_s), "\xFF\xD8 not an INI file"));
    QVERIFY(RawFs::WriteFile(tmp.filePath(u"keep.txt"_s), "k"));
    const Finished f = RunDriver({"--mask", "X", "--dir", FsEncode(tmp.path()), FsEncode(tmp.filePath(u"photo.jpg"_s))});
    QCOMPARE(f.exitCode, 2);
    QVERIFY(f.out.isEmpty());
    QCOMPARE(f.err.count('\n'), 1);
    QVERIFY2(f.err.contains("not a task file"), f.err.constData());
    QVERIFY(RawFs::Exists(tmp.filePath(u"keep.txt"_s)));
}

// A run over an existing file, listed, previewed, undone, and undone again.
void TestCli::undoAndListRuns()
{
    QTemporaryDir tmp;
    QTemporaryDir home;
    const QByteArray state = FsEncode(home.path()) + "/state";
    const QByteArray data = FsEncode(home.path()) + "/data";
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_STATE_HOME", state);
    qputenv("XDG_DATA_HOME", data);
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_STATE_HOME", savedState);
        qputenv("XDG_DATA_HOME", savedData);
    });
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.txt"_s, "A"));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/b.txt"_s, "old"));
    const QStringList before = RawFs::Snapshot(tmp.path());

    Finished f = RunDriver({"--undo"});
    QCOMPARE(f.exitCode, 2);
    QVERIFY2(f.err.startsWith("tessellon-run: no run to undo"), f.err.constData());

    f = RunDriver({"--mask", "b%oext%", "--file", d + "/a.txt"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(RawFs::Snapshot(tmp.path()), QStringList{u"b.txt=A"_s});
    QCOMPARE(RawFs::ReadAll(FsDecode(data) + u"/Trash/files/b.txt"_s), QByteArray("old"));

    f = RunDriver({"--list-runs"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.out.count('\n'), 1);
    QVERIFY2(f.out.contains(QByteArray("  rename  1 renamed, 0 failed  -  " + state + "/tessellon/runs/")), f.out.constData());

    f = RunDriver({"--undo", "--dry-run"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.out, QByteArray(d + "/b.txt -> " + d + "/a.txt\n" + data + "/Trash/files/b.txt -> " + d + "/b.txt\n"));
    QCOMPARE(RawFs::Snapshot(tmp.path()), QStringList{u"b.txt=A"_s});

    f = RunDriver({"--undo"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(Messages(f.out), (QStringList{u"Started Undo"_s, FsDecode("Renaming: " + d + "/b.txt to: " + d + "/a.txt"),
                                           FsDecode("Restoring: " + data + "/Trash/files/b.txt to: " + d + "/b.txt"),
                                           u"Undo complete!"_s}));
    QCOMPARE(f.err, QByteArray("tessellon-run: 2 undone, 0 failed\n"));
    QCOMPARE(RawFs::Snapshot(tmp.path()), before);

    const QByteArray journal = RunDriver({"--list-runs"}).out.split(' ').constLast().trimmed();
    for (const QList<QByteArray>& again : {QList<QByteArray>{"--undo"}, QList<QByteArray>{"--undo", journal}}) {
        f = RunDriver(again);
        QCOMPARE(f.exitCode, 0);
        QCOMPARE(f.err, QByteArray("tessellon-run: " + journal + ": this run was undone already; nothing to do\n"));
        QCOMPARE(RawFs::Snapshot(tmp.path()), before);
    }
    QVERIFY(RunDriver({"--list-runs"}).out.contains(" failed, undone  -  "));

    QCOMPARE(RunDriver({"--undo", "--mask", "x"}).exitCode, 2);
    QCOMPARE(RunDriver({"--list-runs", "--dry-run"}).exitCode, 2);
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
