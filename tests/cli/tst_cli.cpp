// SPDX-License-Identifier: GPL-3.0-or-later
#include "AudioFixtures.h"
#include "../job/PhotoFixtures.h"
#include "ActOnPlan.h"
#include "CaseFoldMount.h"
#include "CommandLine.h"
#include "FsName.h"
#include "Output.h"
#include "RawFs.h"
#include "ScratchTree.h"
#include "TaskFile.h"
#include "TemporaryNames.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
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
    // Output that ends in a newline splits into one empty piece too many, which is skipped so that
    // the list has one item per log line.
    for (const QByteArray& line : output.split('\n')) {
        if (line.isEmpty())
            continue;
        // Decoding as a file name keeps bytes that are not UTF-8, so a name such as b\xFF.jpg can
        // be compared with an expectation decoded the same way.
        const QString text = FsDecode(line);
        // The colons inside the time have no space after them, so the first colon with a space
        // ends the date and time. Later ones, as in "Renaming: x to: y", stay in the message.
        out.append(text.mid(text.indexOf(u": "_s) + 2));
    }
    return out;
}

// What one run of the driver left behind. The exit code stays -1 when the driver crashed or did
// not finish in time, a value that no test here expects, so such a run cannot pass for a result.
struct Finished
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// With limits (such as "ulimit -n 256") the driver runs under them, started by a shell.
Finished RunDriver(const QList<QByteArray>& arguments, const QByteArray& limits = {})
{
    QProcess process;
    QStringList args;
    for (const QByteArray& a : arguments)
        args.append(QString::fromLocal8Bit(a));
    if (limits.isEmpty()) {
        process.start(QStringLiteral(TESSELLON_RUN_EXE), args);
    } else {
        // The list is filled from the back: it ends up as -c, the script, the driver's path and
        // then the driver's own arguments.
        args.prepend(QStringLiteral(TESSELLON_RUN_EXE));
        // The shell takes the word after the script as $0 and the rest as $@, so no argument needs
        // quoting. The exec puts the driver in the shell's place, which makes the exit status the
        // driver's own, and the && keeps it from starting without its limits.
        args.prepend(QString::fromLocal8Bit(limits + " && exec \"$0\" \"$@\""));
        args.prepend(u"-c"_s);
        process.start(u"/bin/sh"_s, args);
    }
    Finished f;
    // A driver that hangs is given 60 seconds. On this early return the QProcess destructor kills
    // a process that is still running, so none outlives the call.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return f;
    f.exitCode = process.exitCode();
    f.out = process.readAllStandardOutput();
    f.err = process.readAllStandardError();
    return f;
}

// The driver in the language that these variables ask for, none of the test's own set.
Finished RunDriverIn(const QStringList& language, const QList<QByteArray>& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variables are removed before the wanted ones are added. Otherwise a language set where
    // the tests run would leak into the rows that set only some of them, or none.
    for (const QString& name : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANG"_s, u"LANGUAGE"_s})
        environment.remove(name);
    // Only the first equals sign divides: "LANG=de_DE.UTF-8" gives the name LANG and everything
    // after the sign as its value.
    for (const QString& assignment : language)
        environment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    process.setProcessEnvironment(environment);
    QStringList args;
    for (const QByteArray& a : arguments)
        args.append(QString::fromUtf8(a));
    process.start(QStringLiteral(TESSELLON_RUN_EXE), args);
    Finished f;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return f;
    f.exitCode = process.exitCode();
    f.out = process.readAllStandardOutput();
    f.err = process.readAllStandardError();
    return f;
}

// A fixture that cannot be read comes back empty instead of failing here, so a caller has to make
// sure that it got some text before it trusts a comparison.
QByteArray Fixture(const QString& name)
{
    QFile file(QStringLiteral(TESSELLON_FIXTURES) + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A chain of directories named "d", levels deep below dir, made through descriptors:
// its deepest paths are far beyond PATH_MAX. Each of files[i] goes into level i.
void MakeChain(const QString& dir, int levels, const QMap<int, QByteArray>& files)
{
    int fd = ::open(FsEncode(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    // The file of a level is made before the test for the last level, so both ends get theirs.
    // With levels 2 the steps are file 0, d, file 1, d, file 2, stop.
    for (int level = 0;; ++level) {
        if (files.contains(level)) {
            const int file = ::openat(fd, files.value(level).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            QVERIFY(file >= 0);
            ::close(file);
        }
        if (level == levels)
            break;
        QCOMPARE(::mkdirat(fd, "d", 0755), 0);
        // The new directory is opened relative to its parent, so the parent may be closed only
        // afterwards. At most two descriptors are open at a time, whatever the depth.
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        QVERIFY(fd >= 0);
    }
    ::close(fd);
}

} // namespace

// parse, parseSettings, parseRules and escapedText call the driver's functions directly; the other
// tests start the built driver as a process and judge its exit status, its two output streams and
// the files it leaves. The statuses used throughout are 0 for a finished run, 1 for an error that
// ends it, 2 for a command line or job that cannot be used, 3 when some files failed or would
// fail, and 130 after an interrupting signal.
class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void parseSettings();
    void parseRules();
    void usageErrors_data();
    void usageErrors();

    void helpAndVersion();
    void englishHelpUnchanged_data();
    void englishHelpUnchanged();
    void speaksTheUsersLanguage_data();
    void speaksTheUsersLanguage();
    void runSpeaksTheUsersLanguage_data();
    void runSpeaksTheUsersLanguage();
    void runCompletes();
    void failuresGiveReasonsAndStatusThree();
    void errorEndsRun();
    void interruptStopsAfterFileInHand_data();
    void interruptStopsAfterFileInHand();
    void killedCopiesLeaveNoTemporaries();
    void dryRunChangesNothing();
    void dryRunShowsDates();
    void dryRunShowsFileFacts_data();
    void dryRunShowsFileFacts();
    void dryRunJson();
    void escapedText_data();
    void escapedText();
    void unwritableLogEndsRun_data();
    void unwritableLogEndsRun();
    void warnings();
    void taskFileRuns();
    void missingTaskFile();
    void damagedPicturesStayQuiet();
    void deepTreeUnderTightLimits();
    void unsearchableDirectoryWarns();
    void oddTaskFileEndsWithMessage_data();
    void oddTaskFileEndsWithMessage();
    void notATaskFile();
    void undoAndListRuns();
    void caseOnlyRenameOnCard();
    void caseRulesOnCard_data();
    void caseRulesOnCard();
    void logKeepsOneLinePerFile();
    void counterNeverWraps();
    void listingShortOfResourcesIsAnError_data();
    void listingShortOfResourcesIsAnError();
    void rulesInDryRunAndTaskFile();
    void journalsNotTrusted();
    void replacedFileNotKept();
    void listRunsSurvivesOddJournals();
    void listRunsSaysRecovered();
};

// The expected texts show the form the parser gives an entry: a directory's path gets a closing
// slash if it has none, and each filter is followed by a semicolon.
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
    // What stands before the first directory is the default for all that follow. A directory's own
    // filter replaces the default filter, so y has only *.gif, but the default --recursive still
    // holds for it.
    QTest::newRow("before every directory: defaults")
        << QStringList{u"--filter"_s, u"*.png"_s, u"--recursive"_s, u"--dir"_s, u"x"_s, u"--dir"_s, u"y"_s,
                       u"--filter"_s, u"*.gif"_s}
        << QStringList{u"Directory|x/|*.png;|[RECURSIVE]"_s, u"Directory|y/|*.gif;|[RECURSIVE]"_s};
    QTest::newRow("a directory without filters takes every file")
        << QStringList{u"--dir"_s, u"x"_s} << QStringList{u"Directory|x/|*.*;|"_s};
    // A mask without any entry is still a valid command line. That there is nothing to do is found
    // out by the run, not by the parser.
    QTest::newRow("no entries") << QStringList{} << QStringList{};
}

void TestCli::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, entries);
    // The mask is put in front of every row because a command line with neither a mask nor a task
    // file is a usage error, which would hide the entries under test.
    const CommandLine c = ParseCommandLine(QStringList{u"tessellon-run"_s, u"--mask"_s, u"m"_s} + arguments);
    QCOMPARE(int(c.action), int(CommandLine::Action::Run));
    QCOMPARE(EntryTexts(c.job), entries);
}

void TestCli::parseSettings()
{
    // With nothing but a mask the defaults show: counting starts at 1, files are renamed where
    // they are, and overwriting is on.
    CommandLine c = ParseCommandLine({u"tessellon-run"_s, u"--mask=%ofname%%oext%"_s});
    QCOMPARE(c.job.Mask, u"%ofname%%oext%"_s);
    QCOMPARE(c.job.StartCount, 1);
    QVERIFY(!c.job.OutputEnabled);
    QVERIFY(c.job.Overwrite);
    QVERIFY(!c.dryRun);

    // A value may begin with a single dash, so -5 is taken as the start count. An option with two
    // dashes in the place of a value is refused, as usageErrors_data shows.
    c = ParseCommandLine({u"tessellon-run"_s, u"--mask"_s, u"n"_s, u"--start"_s, u"-5"_s, u"--output"_s,
                          u"/o"_s, u"--no-overwrite"_s, u"--dry-run"_s});
    QCOMPARE(int(c.action), int(CommandLine::Action::Run));
    QCOMPARE(c.job.StartCount, -5);
    // Giving --output does two things: it stores the directory and switches the output on.
    QVERIFY(c.job.OutputEnabled);
    QCOMPARE(c.job.OutputDirectory, u"/o"_s);
    QVERIFY(!c.job.Overwrite);
    QVERIFY(c.dryRun);
}

void TestCli::parseRules()
{
    // --replace and --first belong to the --find before them, while --regex holds for all rules
    // wherever it stands. Here it comes after the second --find, yet the first rule is a regular
    // expression too.
    CommandLine c = ParseCommandLine({u"tessellon-run"_s, u"--mask"_s, u"m"_s, u"--find"_s, u"IMG_"_s, u"--find"_s,
                                      u"(\\w+) - (\\w+)"_s, u"--replace=\\2 - \\1"_s, u"--first"_s, u"--regex"_s,
                                      u"--find"_s, u"x"_s, u"--first"_s, u"--case"_s, u"title"_s, u"--ext-case"_s,
                                      u"LOWER"_s, u"--counter-width"_s, u"6"_s, u"--step"_s, u"10"_s, u"--sort"_s,
                                      u"name"_s, u"--reverse"_s, u"--counter-per-directory"_s, u"--on-conflict"_s,
                                      u"number"_s, u"--conflict-suffix"_s, u" (%n)"_s});
    QCOMPARE(int(c.action), int(CommandLine::Action::Run));
    QCOMPARE(c.job.ReplaceRules, (QList<ReplaceRule>{{u"IMG_"_s, {}, true, false, false},
                                                      {u"(\\w+) - (\\w+)"_s, u"\\2 - \\1"_s, true, false, true},
                                                      {u"x"_s, {}, true, false, true}}));
    QCOMPARE(c.job.NameCase, LetterCase::Title);
    // The value was written LOWER on the command line, so the names of the cases are matched
    // without regard to upper and lower case.
    QCOMPARE(c.job.ExtensionCase, LetterCase::Lower);
    QCOMPARE(c.job.CounterWidth, 6);
    QCOMPARE(c.job.CounterStep, 10);
    QCOMPARE(c.job.NumberingOrder, CounterOrder::Name);
    QVERIFY(c.job.NumberingReverse && c.job.CounterPerDirectory);
    QCOMPARE(c.job.OnConflict, ConflictPolicy::Number);
    // The suffix is kept as typed, with its leading space.
    QCOMPARE(c.job.ConflictSuffix, u" (%n)"_s);

    // Beside a task file only what is given overrides: here the case, and the rules as a whole.
    Job task;
    task.ReplaceRules = {ReplaceRule{u"a"_s, u"b"_s, false, false, false}};
    task.CounterWidth = 3;
    task.NameCase = LetterCase::Upper;
    c = ParseCommandLine({u"tessellon-run"_s, u"task.tsl"_s, u"--case"_s, u"lower"_s, u"--find"_s, u"c"_s,
                          u"--match-case"_s});
    // ApplyOptions changes the task in place. The one rule from the options replaces the task's
    // list instead of joining it, so a to b is gone, and the counter width, which no option named,
    // stays 3.
    ApplyOptions(c, task);
    QCOMPARE(task.ReplaceRules, (QList<ReplaceRule>{{u"c"_s, {}, false, true, false}}));
    QCOMPARE(task.NameCase, LetterCase::Lower);
    QCOMPARE(task.CounterWidth, 3);
    // A command line that names only the task file overrides nothing: the rule from the step
    // before is still there.
    c = ParseCommandLine({u"tessellon-run"_s, u"task.tsl"_s});
    ApplyOptions(c, task);
    QCOMPARE(task.ReplaceRules.size(), 1);
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no mask, no task file") << QStringList{u"--file"_s, u"a"_s};
    QTest::newRow("start not a number") << QStringList{u"--mask"_s, u"m"_s, u"--start"_s, u"ten"_s};
    // 2147483648 is one more than the largest signed 32-bit number, so it must be refused and not
    // wrap to a negative start.
    QTest::newRow("start beyond 32 bits") << QStringList{u"--mask"_s, u"m"_s, u"--start"_s, u"2147483648"_s};
    QTest::newRow("unknown option") << QStringList{u"--mask"_s, u"m"_s, u"--bogus"_s};
    QTest::newRow("missing value") << QStringList{u"--mask"_s, u"m"_s, u"--file"_s};
    QTest::newRow("two task files") << QStringList{u"a.tsl"_s, u"b.tsl"_s};
    QTest::newRow("empty output") << QStringList{u"--mask"_s, u"m"_s, u"--output"_s, QString(), u"--dir"_s, u"d"_s};
    QTest::newRow("empty mask") << QStringList{u"--mask="_s, u"--dir"_s, u"d"_s};
    QTest::newRow("empty start") << QStringList{u"--mask"_s, u"m"_s, u"--start"_s, QString()};
    // Were --dry-run swallowed as the mask, the command would turn from a trial into a real run
    // that names files after the option.
    QTest::newRow("an option where the mask should be")
        << QStringList{u"--mask"_s, u"--dry-run"_s, u"--dir"_s, u"d"_s};
    QTest::newRow("an option where a directory should be") << QStringList{u"--mask"_s, u"m"_s, u"--dir"_s,
                                                                         u"--recursive"_s};
    QTest::newRow("json without a dry run") << QStringList{u"--mask"_s, u"m"_s, u"--json"_s};
    QTest::newRow("a pattern that does not compile")
        << QStringList{u"--mask"_s, u"m"_s, u"--regex"_s, u"--find"_s, u"("_s};
    // The pattern has one group, so \2 in the replacement has nothing to refer to although the
    // pattern itself compiles.
    QTest::newRow("a group the pattern lacks")
        << QStringList{u"--mask"_s, u"m"_s, u"--regex"_s, u"--find"_s, u"(a)"_s, u"--replace"_s, u"\\2"_s};
    QTest::newRow("empty find") << QStringList{u"--mask"_s, u"m"_s, u"--find"_s, QString()};
    QTest::newRow("replace before any find") << QStringList{u"--mask"_s, u"m"_s, u"--replace"_s, u"x"_s};
    QTest::newRow("two replaces for one find")
        << QStringList{u"--mask"_s, u"m"_s, u"--find"_s, u"a"_s, u"--replace"_s, u"b"_s, u"--replace"_s, u"c"_s};
    // The --find comes too late: --first looks back for its rule and there is none yet.
    QTest::newRow("first before any find") << QStringList{u"--mask"_s, u"m"_s, u"--first"_s, u"--find"_s, u"a"_s};
    QTest::newRow("regex without a find") << QStringList{u"--mask"_s, u"m"_s, u"--regex"_s};
    QTest::newRow("unknown case") << QStringList{u"--mask"_s, u"m"_s, u"--case"_s, u"shouting"_s};
    QTest::newRow("title is no extension case") << QStringList{u"--mask"_s, u"m"_s, u"--ext-case"_s, u"title"_s};
    QTest::newRow("counter width 13") << QStringList{u"--mask"_s, u"m"_s, u"--counter-width"_s, u"13"_s};
    QTest::newRow("counter width -1") << QStringList{u"--mask"_s, u"m"_s, u"--counter-width"_s, u"-1"_s};
    // A step of 0 would give every file the same counter.
    QTest::newRow("step 0") << QStringList{u"--mask"_s, u"m"_s, u"--step"_s, u"0"_s};
    QTest::newRow("step not a number") << QStringList{u"--mask"_s, u"m"_s, u"--step"_s, u"x"_s};
    QTest::newRow("unknown sort") << QStringList{u"--mask"_s, u"m"_s, u"--sort"_s, u"random"_s};
    QTest::newRow("unknown conflict action") << QStringList{u"--mask"_s, u"m"_s, u"--on-conflict"_s, u"skip"_s};
    // The number is what makes one attempt at a free name differ from the next, so a suffix
    // without %n is refused.
    QTest::newRow("suffix without a number")
        << QStringList{u"--mask"_s, u"m"_s, u"--conflict-suffix"_s, u"-copy"_s};
    // An undo takes its work from a run's journal, so options that describe a new job have no
    // place beside it.
    QTest::newRow("rules with undo") << QStringList{u"--undo"_s, u"--case"_s, u"lower"_s};
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    // Each row is tried twice: on the parser, which must give the action and a text, and below on
    // the whole driver, which must turn that into status 2.
    const CommandLine c = ParseCommandLine(QStringList{u"tessellon-run"_s} + arguments);
    QCOMPARE(int(c.action), int(CommandLine::Action::UsageError));
    QVERIFY(!c.text.isEmpty());

    QList<QByteArray> raw;
    for (const QString& a : arguments)
        raw.append(a.toUtf8());
    const Finished f = RunDriver(raw);
    QCOMPARE(f.exitCode, 2);
    QVERIFY(f.out.isEmpty());
    // Exactly one line: the message alone, without the help text after it. Standard output stays
    // empty so that a script reading it gets nothing by mistake.
    QCOMPARE(f.err.count('\n'), 1);
}

void TestCli::helpAndVersion()
{
    const Finished help = RunDriver({"--help"});
    QCOMPARE(help.exitCode, 0);
    // The option is passed as the failure message as well, so a missing one is named in the test's
    // output.
    for (const char* option : {"--mask", "--start", "--output", "--no-overwrite", "--file", "--dir", "--filter",
                               "--recursive", "--dry-run", "--version", "--help-variables", "--find", "--replace",
                               "--first", "--regex", "--match-case", "--case", "--ext-case", "--counter-width",
                               "--step", "--sort", "--reverse", "--counter-per-directory", "--on-conflict",
                               "--conflict-suffix"})
        QVERIFY2(help.out.contains(option), option);
    // Named as users type it, wherever the binary lies, and without Qt's own options.
    QVERIFY2(help.out.startsWith("Usage: tessellon-run [options] [TASK.tsl]\n"), help.out.constData());
    // --help-all is an option that QCommandLineParser adds along with its own help option.
    QVERIFY(!help.out.contains("--help-all"));
    QCOMPARE(RunDriver({"-h"}).out, help.out);

    const Finished variables = RunDriver({"--help-variables"});
    QCOMPARE(variables.exitCode, 0);
    QVERIFY(variables.err.isEmpty());
    // The search text is a newline, two spaces, the variable and a space, so each variable needs a
    // line of its own; being mentioned in another's description is not enough.
    for (const char* variable : {"%ofname%", "%oext%", "%width%", "%height%", "%Size%", "%SizeKB%", "%SizeMB%",
                                 "%CRC32%", "%Stamp%", "%MD5%", "%SHA1%", "%Taken%", "%TakenDate%", "%Modified%",
                                 "%ModifiedDate%", "%LeadZero%", "%Lead100%", "%Artist%", "%AlbumArtist%",
                                 "%Album%", "%Title%", "%Genre%", "%Year%", "%Track%", "%Disc%", "%Camera%",
                                 "%Lens%", "%DateTime%", "%Date%", "%Counter%"})
        QVERIFY2(variables.out.contains(QByteArray("\n  ").append(variable).append(' ')), variable);
    const Finished version = RunDriver({"--version"});
    QCOMPARE(version.exitCode, 0);
    // The version is a string literal from the build, joined to its neighbours at compile time, so
    // the whole output is compared, newline included.
    QCOMPARE(version.out, QByteArray("tessellon-run " TESSELLON_VERSION "\n"));
}

void TestCli::englishHelpUnchanged_data()
{
    QTest::addColumn<QStringList>("language");
    QTest::newRow("C") << QStringList{u"LANG=C"_s};
    QTest::newRow("nothing set") << QStringList{};
    QTest::newRow("en_US") << QStringList{u"LANG=en_US.UTF-8"_s};
    // As with gettext: a script's LC_ALL=C wins over the user's LANGUAGE.
    QTest::newRow("LC_ALL=C over LANGUAGE") << QStringList{u"LC_ALL=C"_s, u"LANG=de_DE.UTF-8"_s, u"LANGUAGE=de"_s};
    // LANGUAGE is a list in order of preference. English stands first, so it wins although LANG
    // asks for German.
    QTest::newRow("English before German") << QStringList{u"LANG=de_DE.UTF-8"_s, u"LANGUAGE=en:de"_s};
}

// The English texts are the ones the driver always had, byte for byte.
void TestCli::englishHelpUnchanged()
{
    QFETCH(QStringList, language);
    const QByteArray help = Fixture(u"help.txt"_s);
    // This guards the comparison that follows: a missing fixture reads as empty, and an empty help
    // text would then match it.
    QVERIFY(help.startsWith("Usage: tessellon-run [options] [TASK.tsl]\n"));
    QCOMPARE(RunDriverIn(language, {"--help"}).out, help);
    QCOMPARE(RunDriverIn(language, {"--help-variables"}).out, Fixture(u"help-variables.txt"_s));
    // A message with values put into it is checked too, since the option's name and the number are
    // filled in at run time.
    const Finished usage = RunDriverIn(language, {"--mask", "x", "--step", "0"});
    QCOMPARE(usage.exitCode, 2);
    QCOMPARE(usage.err, QByteArray("tessellon-run: --step needs a whole number of 1 or more, not 0 (see --help)\n"));
}

void TestCli::speaksTheUsersLanguage_data()
{
    QTest::addColumn<QStringList>("language");
    QTest::addColumn<QByteArray>("usageError");
    QTest::addColumn<QByteArray>("helpStart");
    QTest::newRow("de") << QStringList{u"LANG=de_DE.UTF-8"_s, u"LANGUAGE=de"_s}
                        << QByteArray("tessellon-run: weder --mask noch eine Aufgabendatei angegeben (siehe --help)\n")
                        << QByteArray("Aufruf: tessellon-run [Optionen] [TASK.tsl]\nBenennt Dateien");
    // Here LANG alone selects the language; the row further down shows LANGUAGE doing so against
    // an English LANG.
    QTest::newRow("fr") << QStringList{u"LANG=fr_FR.UTF-8"_s}
                        << QByteArray("tessellon-run: ni --mask ni fichier de tâche donné (voir --help)\n")
                        << QByteArray("Utilisation : tessellon-run [options] [TASK.tsl]\nRenomme ou copie");
    QTest::newRow("de by LANGUAGE alone") << QStringList{u"LANG=en_US.UTF-8"_s, u"LANGUAGE=de"_s}
                                          << QByteArray("tessellon-run: weder --mask noch eine Aufgabendatei "
                                                        "angegeben (siehe --help)\n")
                                          << QByteArray("Aufruf: tessellon-run [Optionen] [TASK.tsl]\n");
}

// Messages and help come in the user's language, the program still named as typed.
void TestCli::speaksTheUsersLanguage()
{
    QFETCH(QStringList, language);
    QFETCH(QByteArray, usageError);
    QFETCH(QByteArray, helpStart);
    // Without arguments there is neither a mask nor a task file, which is the shortest way to a
    // usage error.
    const Finished usage = RunDriverIn(language, {});
    QCOMPARE(usage.exitCode, 2);
    QCOMPARE(usage.err, usageError);
    const Finished help = RunDriverIn(language, {"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.out.startsWith(helpStart), help.out.left(200).constData());
    // The count does not depend on the language: it is the 30 variables listed in helpAndVersion,
    // so a translation that lost or broke a line is noticed without comparing its text.
    QCOMPARE(RunDriverIn(language, {"--help-variables"}).out.count("\n  %"), 30);
}

void TestCli::runSpeaksTheUsersLanguage_data()
{
    QTest::addColumn<QStringList>("language");
    // "@" stands for the run's directory.
    QTest::addColumn<QStringList>("log");
    // All of standard error: the reason for the file that failed, then the summary.
    QTest::addColumn<QString>("errors");
    // The same reason as it stands in the JSON, without the program's name in front.
    QTest::addColumn<QString>("jsonReason");
    QTest::newRow("de") << QStringList{u"LANG=de_DE.UTF-8"_s, u"LANGUAGE=de"_s}
                        << QStringList{u"Aufgabe gestartet"_s, u"Dateiliste wird erstellt..."_s,
                                       u"Dateiliste erstellt!"_s, u"Umbenennen: @/a.txt in: @/same.txt"_s,
                                       u"Umbenennen fehlgeschlagen: @/b.txt"_s, u"Aufgabe abgeschlossen!"_s}
                        << u"tessellon-run: @/b.txt: eine andere Datei dieses Laufs heißt @/same.txt\n"
                           "tessellon-run: 1 umbenannt, 1 fehlgeschlagen, 0 übersprungen\n"_s
                        << u"@/b.txt: eine andere Datei dieses Laufs heißt @/same.txt"_s;
    QTest::newRow("fr") << QStringList{u"LANG=fr_FR.UTF-8"_s}
                        << QStringList{u"Tâche démarrée"_s, u"Création de la liste des fichiers..."_s,
                                       u"Liste des fichiers créée !"_s, u"Renommage : @/a.txt en : @/same.txt"_s,
                                       u"Échec du renommage : @/b.txt"_s, u"Tâche terminée !"_s}
                        << u"tessellon-run: @/b.txt: un autre fichier de cette exécution s'appelle @/same.txt\n"
                           "tessellon-run: 1 renommés, 1 en échec, 0 ignorés\n"_s
                        << u"@/b.txt: un autre fichier de cette exécution s'appelle @/same.txt"_s;
    // A script's LC_ALL=C gets the texts as they always were, byte for byte.
    QTest::newRow("LC_ALL=C over LANGUAGE")
        << QStringList{u"LC_ALL=C"_s, u"LANG=de_DE.UTF-8"_s, u"LANGUAGE=de"_s}
        << QStringList{u"Started Task"_s, u"Building file list..."_s, u"Built file list!"_s,
                       u"Renaming: @/a.txt to: @/same.txt"_s, u"Failed to Rename: @/b.txt"_s, u"Task complete!"_s}
        << u"tessellon-run: @/b.txt: another file of this run is named @/same.txt\n"
           "tessellon-run: 1 renamed, 1 failed, 0 skipped\n"_s
        << u"@/b.txt: another file of this run is named @/same.txt"_s;
}

// The log lines, the reasons and the summary in the user's language; the JSON's kind
// of a reason stays the word that scripts look for.
void TestCli::runSpeaksTheUsersLanguage()
{
    QFETCH(QStringList, language);
    QFETCH(QStringList, log);
    QFETCH(QString, errors);
    QFETCH(QString, jsonReason);
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    const QString at = tmp.path();
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.txt"_s, "a"));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/b.txt"_s, "b"));
    // Both files are to become same.txt. The first in the list gets the name and the second is
    // refused, which yields a success, a failure and a reason in a single run.
    const QList<QByteArray> job{"--mask", "same%oext%", "--file", d + "/a.txt", "--file", d + "/b.txt"};

    // The dry run goes first because it changes nothing: the real run below then finds the same
    // two files and the same conflict.
    const Finished plan = RunDriverIn(language, QList<QByteArray>{"--dry-run", "--json"} + job);
    QCOMPARE(plan.exitCode, 3);
    // The JSON has one object per line, in the order of the files, so index 1 is b.txt.
    const QByteArray conflict = plan.out.split('\n').value(1);
    QVERIFY2(conflict.contains("\"reason_kind\":\"taken\""), conflict.constData());
    // The reason is compared as UTF-8, so letters such as the German sharp s must appear in the
    // JSON as they are and not as escapes.
    const QByteArray reason = "\"reason\":\"" + jsonReason.replace(u'@', at).toUtf8() + '"';
    QVERIFY2(conflict.contains(reason), conflict.constData());

    const Finished f = RunDriverIn(language, job);
    QCOMPARE(f.exitCode, 3);
    QCOMPARE(Messages(f.out), log.replaceInStrings(u"@"_s, at));
    QCOMPARE(QString::fromUtf8(f.err), errors.replace(u'@', at));
}

void TestCli::runCompletes()
{
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.jpg"_s, "a"));
    // The byte FF cannot occur in UTF-8. It shows that a name is carried through as bytes from the
    // listing to the rename and into the log.
    QVERIFY(RawFs::WriteFile(tmp.path() + FsDecode(QByteArray("/b\xFF.jpg")), "b"));
    const Finished f = RunDriver({"--mask", "%ofname%_%LeadZero%%oext%", "--start", "7", "--dir", d});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.err, QByteArray("tessellon-run: 2 renamed, 0 failed, 0 skipped\n"));
    // The counter follows the order of the names, so a.jpg takes the start value 7 and the other
    // file 8, each written with two digits.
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
    // The checksum in the mask needs the file's content, which a named pipe cannot give. A driver
    // that opened the pipe and waited for a writer would run into the time limit and end with code
    // -1 instead of 1.
    QCOMPARE(::mkfifo(FsEncode(tmp.filePath(u"b.txt"_s)).constData(), 0600), 0);
    QVERIFY(RawFs::WriteFile(tmp.filePath(u"c.txt"_s), "c"));
    const Finished f = RunDriver({"--mask", "%CRC32%", "--dir", FsEncode(tmp.path())});
    QCOMPARE(f.exitCode, 1);
    QCOMPARE(f.err.count('\n'), 1);
    QVERIFY2(f.err.contains("b.txt"), f.err.constData());
    // Every name is made before any file moves: nothing was renamed.
    QCOMPARE(Messages(f.out), (QStringList{u"Started Task"_s, u"Building file list..."_s, u"Built file list!"_s}));
    // a.txt comes before the pipe and c.txt after it, so both sides show that the error came
    // before the first rename.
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
    // The three lines that open every run are left out here; what follows are the renames and the
    // closing line.
    QCOMPARE(Messages(f.out).mid(3), (QStringList{FsDecode("Renaming: " + d + "/a.txt to: " + d + "/same.txt"),
                                                  FsDecode("Failed to Rename: " + d + "/b.txt"),
                                                  u"Task complete!"_s}));
    QCOMPARE(f.err, QByteArray("tessellon-run: " + d + "/b.txt: another file of this run is named " + d
                               + "/same.txt\ntessellon-run: 1 renamed, 1 failed, 0 skipped\n"));

    // c.txt would become z.txt, which exists. With overwriting off the run refuses, and the reason
    // names the destination in the way, not the source.
    f = RunDriver({"--mask", "z%oext%", "--no-overwrite", "--file", d + "/c.txt"});
    QCOMPARE(f.exitCode, 3);
    QVERIFY2(f.err.startsWith(QByteArray("tessellon-run: " + d + "/z.txt: exists and overwriting is off\n")),
             f.err.constData());
    // The snapshot pairs each name with its content: same.txt holds what was a.txt, and b.txt,
    // c.txt and z.txt are as they were.
    QCOMPARE(RawFs::Snapshot(tmp.path()), (QStringList{u"b.txt=b.txt"_s, u"c.txt=c.txt"_s, u"same.txt=a.txt"_s,
                                                       u"z.txt=z"_s}));
}

void TestCli::interruptStopsAfterFileInHand_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("Ctrl+C") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("terminal closed") << int(SIGHUP);
}

// The driver's output is not read after its first renaming line, so the pipe fills and
// the driver waits inside the run: the signal arrives while files remain, without
// timing.
void TestCli::interruptStopsAfterFileInHand()
{
    QFETCH(int, signalNumber);
    QTemporaryDir tmp;
    // Each renaming line holds two paths with a part of 80 characters, so 3000 lines come to well
    // over 400,000 bytes, far more than the 64 KiB that a pipe holds by default on Linux.
    constexpr int Count = 3000;
    const QString longPart(80, u'n');
    for (int i = 0; i < Count; ++i)
        QVERIFY(RawFs::WriteFile(tmp.path() + u"/%1_%2.txt"_s.arg(i).arg(longPart), {}));

    QProcess process;
    process.start(QStringLiteral(TESSELLON_RUN_EXE),
                  {u"--mask"_s, u"done_%ofname%%oext%"_s, u"--dir"_s, tmp.path()});
    QVERIFY(process.waitForStarted());
    QByteArray seen;
    // Lines are taken one at a time and more is awaited only when no whole line is ready. What was
    // read is kept in seen, because the full log is needed for the count at the end.
    while (!seen.contains("Renaming: ")) {
        if (!process.canReadLine())
            QVERIFY(process.waitForReadyRead(60000));
        seen += process.readLine();
    }
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    // Waiting for the end also drains the pipe, which lets the blocked driver go on, notice the
    // signal and finish.
    QVERIFY(process.waitForFinished(60000));
    // A normal exit shows that the driver handled the signal and ended by itself. All three
    // signals give 130, the usual status after Ctrl+C: 128 plus signal 2.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);

    const QStringList messages = Messages(seen + process.readAllStandardOutput());
    QCOMPARE(messages.mid(messages.size() - 2), (QStringList{u"Task complete!"_s, u"Stopped by user!"_s}));
    const qsizetype renamed = RawFs::Entries(tmp.path()).filter(u"done_"_s).size();
    QVERIFY(renamed >= 1);
    // Fewer than all files were renamed, so the signal did stop the run and did not merely arrive
    // at its end.
    QVERIFY2(renamed < Count, qPrintable(QString::number(renamed)));
    // The log and the directory must agree: one renaming line for each file that has its new name,
    // so the file in hand was neither dropped nor left out of the log.
    QCOMPARE(messages.filter(u"Renaming: "_s).size(), renamed);
}

// SIGKILL can land between a copy's temporary name and the rename onto an old
// destination, leaving a complete hidden copy; the next run removes what killed runs
// left and leaves nothing of its own.
void TestCli::killedCopiesLeaveNoTemporaries()
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath(u"source"_s);
    const QString output = tmp.filePath(u"output"_s);
    QVERIFY(QDir().mkpath(source) && QDir().mkpath(output));
    QStringList names;
    QByteArray block(256 * 1024, Qt::Uninitialized);
    for (int i = 0; i < 40; ++i) {
        // The number is padded to two digits, f00.bin to f39.bin, so the names sort in the order
        // of their numbers.
        names.append(u"f%1.bin"_s.arg(i, 2, 10, QChar(u'0')));
        // Random content makes each file differ from the others, so a copy that ended up under the
        // wrong name is noticed. The range is filled in 32-bit steps, hence the size divided by 4.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        QVERIFY(RawFs::WriteFile(source + u'/' + names.last(), block));
        QVERIFY(RawFs::WriteFile(output + u'/' + names.last(), "old")); // replaced by every run
    }
    const QStringList arguments{u"--mask"_s, u"%ofname%%oext%"_s, u"--output"_s, output, u"--dir"_s, source};

    qint64 lastKilled = 0;
    for (int i = 0; i < 30; ++i) {
        QProcess process;
        process.start(QStringLiteral(TESSELLON_RUN_EXE), arguments);
        QVERIFY(process.waitForStarted());
        // The pause is random, from nothing to just under 150 ms, so the thirty kills strike at
        // different moments of a run.
        QThread::usleep(QRandomGenerator::global()->bounded(150000));
        // The number is read while the process object still has it; once the process has finished,
        // QProcess reports 0.
        lastKilled = process.processId();
        ::kill(pid_t(lastKilled), SIGKILL);
        QVERIFY(process.waitForFinished(60000));
    }
    // Whether or not a kill struck at that moment, one leftover of a process surely gone.
    const QString planted = output + u'/' + FsDecode(TemporaryName({lastKilled, 0, ThisProcess().host}));
    QVERIFY(RawFs::WriteFile(planted, "complete copy"));

    QList<QByteArray> args;
    for (const QString& a : arguments)
        args.append(FsEncode(a));
    const Finished f = RunDriver(args);
    QCOMPARE(f.exitCode, 0);
    names.sort();
    // A kill between the exchange of an old destination and its move into the trash
    // leaves the old file under the journal's hidden name, where undo of that run finds
    // it; no copy's temporary may stay.
    QStringList entries = RawFs::Entries(output);
    entries.removeIf([](const QString& name) { return name.startsWith(QLatin1StringView(HopNamePrefix)); });
    // The lists must be equal, so a single leftover under another name fails the test, the planted
    // one included.
    QCOMPARE(entries, names);
    // The names alone would not do: each of them existed before with the content "old", so the
    // content must match the source.
    for (const QString& name : std::as_const(names))
        QVERIFY2(RawFs::ReadAll(output + u'/' + name) == RawFs::ReadAll(source + u'/' + name), qPrintable(name));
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
    // A start of 0 numbers from 1 here, as the first name is 001 and not 000. The lines are
    // printed even for files that would fail.
    QCOMPARE(f.out, QByteArray(d + "/a.jpg -> " + d + "/sub/001.jpg\n" + d + "/b\xFF.jpg -> " + d + "/sub/002.jpg\n"));
    // The reason names the directory that is missing, not the file, so both files give the same
    // line.
    QCOMPARE(f.err, QByteArray("tessellon-run: " + d + "/sub/: No such file or directory\n").repeated(2));

    // With an output directory the directory part of the mask is dropped: the file goes to
    // out/a.jpg, not out/sub/a.jpg, so the missing sub does no harm.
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
    // The two times are those of the last access and of the last change; the mask uses the second.
    const struct timespec times[2] = {{1784052202, 0}, {1784052202, 0}}; // 2026-07-14 18:03:22 UTC
    QCOMPARE(::utimensat(AT_FDCWD, QByteArray(d + "/note.txt").constData(), times, 0), 0);

    // The brackets make an empty value visible: with no date taken, %Taken% leaves nothing between
    // them. The colons of the time become dashes in the name.
    const Finished f = RunDriver({"--dry-run", "--mask", "%Modified%[%Taken%]%oext%", "--file", d + "/note.txt"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.out, QByteArray(d + "/note.txt -> " + d + "/2026-07-14 18-03-22[].txt\n"));
    QCOMPARE(f.err, QByteArray());
    RawFs::RemoveTree(tmp.path());
}

void TestCli::dryRunShowsFileFacts_data()
{
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("Artist") << QByteArray("%Artist%%oext%") << QByteArray("song.mp3") << QByteArray("The Band.mp3");
    QTest::newRow("AlbumArtist") << QByteArray("%AlbumArtist%") << QByteArray("song.mp3") << QByteArray("Various");
    QTest::newRow("Album") << QByteArray("%Album%") << QByteArray("song.mp3") << QByteArray("First Album");
    // The tag itself contains the name of a variable. A value put into a name is not expanded
    // again, so the result is 100%ofname% and not 100song.
    QTest::newRow("Title") << QByteArray("%Title%") << QByteArray("song.mp3") << QByteArray("100%ofname%");
    QTest::newRow("Genre") << QByteArray("%Genre%") << QByteArray("song.mp3") << QByteArray("Jazz");
    QTest::newRow("Year") << QByteArray("%Year%") << QByteArray("song.mp3") << QByteArray("2019");
    // The track 7 is written with two digits, and %TITLE% shows that variables are matched without
    // regard to upper and lower case.
    QTest::newRow("Track") << QByteArray("%Track% - %TITLE%") << QByteArray("song.mp3")
                           << QByteArray("07 - 100%ofname%");
    // The tag says 2/2, disc and total; only the part before the slash is used.
    QTest::newRow("Disc") << QByteArray("%Disc%") << QByteArray("song.mp3") << QByteArray("2");
    // The picture names the maker Canon and the model Canon EOS R5. The maker is not put in front
    // of a model that begins with it already.
    QTest::newRow("Camera") << QByteArray("%Camera%") << QByteArray("photo.jpg") << QByteArray("Canon EOS R5");
    QTest::newRow("Lens") << QByteArray("%Lens%") << QByteArray("photo.jpg") << QByteArray("RF50mm F1.8 STM");
    QTest::newRow("DateTime taken") << QByteArray("%DateTime%") << QByteArray("photo.jpg")
                                    << QByteArray("2025-03-09 10-11-12");
    QTest::newRow("Date taken") << QByteArray("%Date%") << QByteArray("photo.jpg") << QByteArray("2025-03-09");
    // The song has no date taken, so %DateTime% falls back to the time the file was last changed;
    // the photo above uses its Exif date.
    QTest::newRow("DateTime modified") << QByteArray("%DateTime%") << QByteArray("song.mp3")
                                       << QByteArray("2026-07-14 18-03-22");
    QTest::newRow("Date modified") << QByteArray("%date%") << QByteArray("song.mp3") << QByteArray("2026-07-14");
}

void TestCli::dryRunShowsFileFacts()
{
    QFETCH(QByteArray, mask);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/song.mp3"_s, fixtures::SilentMp3()));
    QVERIFY(fixtures::TagMp3(d + "/song.mp3",
                             {{"ARTIST", {"The Band"}}, {"ALBUMARTIST", {"Various"}}, {"ALBUM", {"First Album"}},
                              {"TITLE", {"100%ofname%"}}, {"GENRE", {"Jazz"}}, {"DATE", {"2019"}},
                              {"TRACKNUMBER", {"7"}}, {"DISCNUMBER", {"2/2"}}},
                             fixtures::Id3::v24));
    const QByteArray photo = fixtures::WithExif(
        fixtures::Picture("jpeg"), {u"Exif.Image.Make=Canon"_s, u"Exif.Image.Model=Canon EOS R5"_s,
                                    u"Exif.Photo.LensModel=RF50mm F1.8 STM"_s,
                                    u"Exif.Photo.DateTimeOriginal=2025:03:09 10:11:12"_s});
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/photo.jpg"_s, photo));
    const struct timespec times[2] = {{1784052202, 0}, {1784052202, 0}}; // 2026-07-14 18:03:22 UTC
    // The time is set after the tags are written, since writing them would set it to the present
    // again.
    QCOMPARE(::utimensat(AT_FDCWD, QByteArray(d + "/song.mp3").constData(), times, 0), 0);

    const Finished f = RunDriver({"--dry-run", "--mask", mask, "--file", d + '/' + file});
    QCOMPARE(f.err, QByteArray());
    QCOMPARE(f.out, QByteArray(d + '/' + file + " -> " + d + '/' + expected + '\n'));
    QCOMPARE(f.exitCode, 0);
    RawFs::RemoveTree(tmp.path());
}

void TestCli::dryRunJson()
{
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    // This name holds a byte that is not UTF-8, a newline and a quotation mark, each of which
    // needs its own treatment in JSON.
    QVERIFY(RawFs::WriteFile(tmp.path() + FsDecode(QByteArray("/b\xFF\n\".jpg")), "b"));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/c.jpg"_s, "c"));
    const Finished f = RunDriver({"--dry-run", "--json", "--mask", "x%oext%", "--dir", d});
    QCOMPARE(f.exitCode, 3);
    const QByteArray json = QByteArray(d).replace("\\", "\\\\");
    QCOMPARE(f.out, QByteArray("{\"source\":\"" + json + "/b\\udcff\\n\\\".jpg\",\"destination\":\"" + json
                               + "/x.jpg\",\"counter\":1,\"status\":\"ready\",\"reason\":\"\",\"reason_kind\":\"\"}\n"
                               + "{\"source\":\"" + json + "/c.jpg\",\"destination\":\"" + json
                               + "/x.jpg\",\"counter\":2,\"status\":\"conflict\",\"reason\":\"" + json
                               + "/c.jpg: another file of this run is named " + json
                               + "/x.jpg\",\"reason_kind\":\"taken\"}\n"));
    RawFs::RemoveTree(tmp.path());
}

void TestCli::escapedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("log"); // off a terminal
    QTest::newRow("plain") << u"a b.jpg"_s << u"a b.jpg"_s << u"\"a b.jpg\""_s << u"a b.jpg"_s;
    QTest::newRow("newline and tab") << u"a\nb\t"_s << u"a\\nb\\t"_s << u"\"a\\nb\\t\""_s << u"a\\nb\\t"_s;
    QTest::newRow("escape and bell") << u"\x1b[2J\x07"_s << u"\\033[2J\\007"_s << u"\"\\u001b[2J\\u0007\""_s
                                     << u"\\033[2J\\007"_s;
    // The backslash is doubled everywhere, so that a real one can be told from the start of an
    // escape. The quotation mark needs an escape only in JSON.
    QTest::newRow("backslash and quote") << u"a\\\"b"_s << u"a\\\\\"b"_s << u"\"a\\\\\\\"b\""_s << u"a\\\\\"b"_s;
    QTest::newRow("byte that is not UTF-8") << FsDecode(QByteArray("caf\xE9")) << u"caf\\351"_s
                                            << u"\"caf\\udce9\""_s << FsDecode(QByteArray("caf\xE9"));
    // In UTF-16 U+10080 is the pair D800 DC80, and DC80 alone would stand for the raw byte 80. The
    // pair has to be recognised first, or half of a valid character would be written as an escape.
    QTest::newRow("beyond the basic plane") << u"\U0001F600\U00010080"_s << u"\U0001F600\U00010080"_s
                                            << u"\"\U0001F600\U00010080\""_s << u"\U0001F600\U00010080"_s;
}

// On a terminal and in a saved log a name cannot end a line or move the cursor; in JSON
// and in a saved log names keep their bytes.
void TestCli::escapedText()
{
    QFETCH(QString, text);
    QFETCH(QString, terminal);
    QFETCH(QString, json);
    QFETCH(QString, log);
    QCOMPARE(TerminalText(text), terminal);
    QCOMPARE(JsonString(text), json);
    QCOMPARE(LogText(text), log);
}

void TestCli::unwritableLogEndsRun_data()
{
    QTest::addColumn<QString>("redirect");
    // Linux fails each write to /dev/full with the error for a full disk, so no disk has to be
    // filled.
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
    // Only the redirection is part of the script's text, as the shell must act on it. The two
    // paths come in as $0 and $1 and need no quoting.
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
    // A directory that is not there is a warning, not a failure: no file failed, so the status is
    // 0 and the summary still comes.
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
    // The counter runs on across directories and entries: 001 and 002 for the task file's
    // pictures, then 003 for the file from the options.
    QCOMPARE(f.out, QByteArray(d + "/photos/a.jpg -> " + d + "/photos/001.jpg\n" + d + "/photos/sub/b.jpg -> " + d
                               + "/photos/sub/002.jpg\n" + d + "/photos/c.txt -> " + d + "/photos/003.txt\n"));

    // Without options the task file's own start count holds, so the same pictures become 005 and
    // 006.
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
    // A task file that does not exist counts as a mistake on the command line, status 2. One that
    // exists but cannot be read as a file gives 1 in oddTaskFileEndsWithMessage.
    QCOMPARE(f.exitCode, 2);
    QVERIFY(f.out.isEmpty());
    QCOMPARE(f.err.count('\n'), 1);
    QVERIFY2(f.err.contains("none.tsl"), f.err.constData());
}

// The image library complains about both on standard error unless the driver keeps it
// quiet; neither has a size.
void TestCli::damagedPicturesStayQuiet()
{
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(RawFs::WriteFile(tmp.filePath(u"text.png"_s), "no picture at all\n"));
    // The file ends after the PNG signature and the start of its first chunk, 16 bytes in all,
    // before any size is given. The length is passed because the text contains zero bytes, at the
    // first of which it would otherwise end.
    QVERIFY(RawFs::WriteFile(tmp.filePath(u"torn.png"_s), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    const Finished f = RunDriver({"--dry-run", "--mask", "%ofname%-%width%x%height%%oext%", "--dir", d});
    QCOMPARE(f.exitCode, 0);
    QVERIFY2(f.err.isEmpty(), f.err.constData());
    // A picture without a size is no error: both variables become empty and the x of the mask is
    // left between them.
    QCOMPARE(f.out, QByteArray(d + "/text.png -> " + d + "/text-x.png\n" + d + "/torn.png -> " + d + "/torn-x.png\n"));
}

// 20,000 levels: a search that recursed would overflow a 1 MiB stack, and one that
// kept a descriptor per level would run out of 256.
void TestCli::deepTreeUnderTightLimits()
{
    constexpr int Levels = 20000;
    QTemporaryDir tmp;
    const QString root = tmp.filePath(u"tree"_s);
    QVERIFY(QDir().mkdir(root));
    const ScratchTree scratch(root);
    // Files at the top, at level 10000 and at level 20000 show that the search reaches the bottom
    // and also comes back up to what it had left aside.
    MakeChain(root, Levels, {{0, "top.jpg"}, {Levels / 2, "middle.jpg"}, {Levels, "bottom.jpg"}});
    const QByteArray d = FsEncode(root);
    const Finished f = RunDriver({"--dry-run", "--mask", "x", "--dir", d, "--recursive"},
                                 "ulimit -s 1024 && ulimit -n 256");
    // Every file is listed and none is left out; those beyond PATH_MAX bytes of path
    // cannot be renamed by path, which the dry run says (status 3).
    QCOMPARE(f.exitCode, 3);
    QVERIFY2(!f.err.contains("warning"), f.err.left(1000).constData());
    // Builds the expected line for a file at a given level. The path grows by two bytes a level,
    // so the deepest is over 40,000 bytes long, far past the 4096 of PATH_MAX.
    auto line = [&](int level, const QByteArray& name) -> QByteArray {
        QByteArray directory = d;
        for (int i = 0; i < level; ++i)
            directory += "/d";
        return directory + '/' + name + " -> " + directory + "/x\n";
    };
    // The deepest file comes first because d sorts before middle.jpg and top.jpg. In taskFileRuns
    // a.jpg comes before the directory sub for the same reason.
    QCOMPARE(f.out, line(Levels, "bottom.jpg") + line(Levels / 2, "middle.jpg") + line(0, "top.jpg"));
}

// A directory that cannot be searched is named on standard error; the run goes on.
void TestCli::unsearchableDirectoryWarns()
{
    QTemporaryDir tmp;
    QVERIFY(RawFs::WriteFile(tmp.filePath(u"a.jpg"_s), "a"));
    // 5000 characters are too many for a file name and for a path, so the search fails for every
    // user. Permissions taken away would not stop root.
    const QByteArray tooLong = FsEncode(tmp.path()) + '/' + QByteArray(5000, 'n');
    const QByteArray warning = "tessellon-run: warning: Cannot search directory " + tooLong + ": "
        + std::strerror(ENAMETOOLONG) + '\n';
    // The dry run has to come first: the real run renames a.jpg, after which there would be
    // nothing left to show.
    for (const bool dryRun : {true, false}) {
        QList<QByteArray> arguments{"--mask", "%ofname%_1%oext%", "--dir", tooLong, "--file",
                                    FsEncode(tmp.filePath(u"a.jpg"_s))};
        if (dryRun)
            arguments.prepend("--dry-run");
        const Finished f = RunDriver(arguments);
        QCOMPARE(f.exitCode, 0);
        QVERIFY2(f.err.startsWith(warning), f.err.constData());
        QCOMPARE(f.err.count("warning"), 1);
        QVERIFY2(f.out.contains("a_1.jpg"), f.out.constData());
    }
    QVERIFY(RawFs::Exists(tmp.filePath(u"a_1.jpg"_s)));
}

void TestCli::oddTaskFileEndsWithMessage_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("limits");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("named pipe") << QByteArray("fifo") << QByteArray() << QByteArray(": not a regular file\n");
    QTest::newRow("link to /dev/zero") << QByteArray("device") << QByteArray() << QByteArray(": not a regular file\n");
#ifndef __SANITIZE_ADDRESS__
    // One line of 2 GiB (a sparse file) does not fit in 200 MB of address space.
    QTest::newRow("too large for memory") << QByteArray("huge") << QByteArray("ulimit -v 200000")
                                          << QByteArray("tessellon-run: out of memory\n");
#endif
}

void TestCli::oddTaskFileEndsWithMessage()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, limits);
    QFETCH(QByteArray, message);
    QTemporaryDir tmp;
    const QByteArray task = FsEncode(tmp.filePath(u"odd.tsl"_s));
    if (kind == "fifo") {
        // Nobody writes to this pipe, so a driver that simply opened it for reading would wait
        // until the time limit.
        QCOMPARE(::mkfifo(task.constData(), 0600), 0);
    } else if (kind == "device") {
        // Reading through this link would not come to an end, so the kind of file must be looked
        // at before the content.
        QCOMPARE(::symlink("/dev/zero", task.constData()), 0);
    } else {
        QFile huge(FsDecode(task));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // Growing an empty file to 2147483648 bytes this way leaves a hole, so the test needs
        // almost no disk space.
        QVERIFY(huge.resize(qint64(2) << 30));
    }
    const Finished f = RunDriver({"--dry-run", task}, limits);
    QCOMPARE(f.exitCode, 1);
    QVERIFY(f.out.isEmpty());
    QCOMPARE(f.err.count('\n'), 1);
    QVERIFY2(f.err.endsWith(message), f.err.constData());
    // Only the two odd kinds of file are named in the message; running out of memory is reported
    // without a path.
    if (kind != "huge")
        QVERIFY2(f.err.contains(task), f.err.constData());
}

// A file that is there but holds no job is a mistake on the command line (a picture
// given where the driver expects a task file), not an empty job.
void TestCli::notATaskFile()
{
    QTemporaryDir tmp;
    QVERIFY(RawFs::WriteFile(tmp.filePath(u"photo.jpg"_s), "\xFF\xD8 not an INI file"));
    QVERIFY(RawFs::WriteFile(tmp.filePath(u"keep.txt"_s), "k"));
    // The mask and the directory alone would make a valid job. The run must still be refused
    // because of the picture, and keep.txt must keep its name.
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
    // The variables are set in the test's own process, from which each driver started below
    // inherits them. All the commands therefore share one set of journals and one trash.
    qputenv("XDG_STATE_HOME", state);
    qputenv("XDG_DATA_HOME", data);
    // A failed check returns from the function at once, so the old values are put back by a guard
    // and not by lines at the end.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_STATE_HOME", savedState);
        qputenv("XDG_DATA_HOME", savedData);
    });
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.txt"_s, "A"));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/b.txt"_s, "old"));
    const QStringList before = RawFs::Snapshot(tmp.path());

    // No run has been made in this state directory yet, which gives status 2 and not a quiet
    // success.
    Finished f = RunDriver({"--undo"});
    QCOMPARE(f.exitCode, 2);
    QVERIFY2(f.err.startsWith("tessellon-run: no run to undo"), f.err.constData());

    f = RunDriver({"--mask", "b%oext%", "--file", d + "/a.txt"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(RawFs::Snapshot(tmp.path()), QStringList{u"b.txt=A"_s});
    // The file that was replaced is not lost: it lies in the trash under its old name, which is
    // where the undo below finds it.
    QCOMPARE(RawFs::ReadAll(FsDecode(data) + u"/Trash/files/b.txt"_s), QByteArray("old"));

    f = RunDriver({"--list-runs"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.out.count('\n'), 1);
    QVERIFY2(f.out.contains(QByteArray("  rename  1 renamed, 0 failed  -  " + state + "/tessellon/runs/")), f.out.constData());

    f = RunDriver({"--undo", "--dry-run"});
    QCOMPARE(f.exitCode, 0);
    // The order matters: b.txt goes back to a.txt first, which frees the name for the old b.txt
    // from the trash. Last goes the trash's record of that file.
    QCOMPARE(f.out, QByteArray(d + "/b.txt -> " + d + "/a.txt\n" + data + "/Trash/files/b.txt -> " + d + "/b.txt\n"
                               + "remove " + data + "/Trash/info/b.txt.trashinfo\n"));
    QCOMPARE(RawFs::Snapshot(tmp.path()), QStringList{u"b.txt=A"_s});

    f = RunDriver({"--undo"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(Messages(f.out), (QStringList{u"Started Undo"_s, FsDecode("Renaming: " + d + "/b.txt to: " + d + "/a.txt"),
                                           FsDecode("Restoring: " + data + "/Trash/files/b.txt to: " + d + "/b.txt"),
                                           u"Undo complete!"_s}));
    // One renamed file gives two steps here, the rename and the return of the file it had
    // replaced.
    QCOMPARE(f.err, QByteArray("tessellon-run: 2 undone, 0 failed\n"));
    QCOMPARE(RawFs::Snapshot(tmp.path()), before);

    // The journal's path is the last word of the line, with the newline trimmed off.
    const QByteArray journal = RunDriver({"--list-runs"}).out.split(' ').constLast().trimmed();
    // Without a name --undo takes the latest run, and with one the run named. Both find the same
    // journal, and repeating an undo is a success that touches nothing.
    for (const QList<QByteArray>& again : {QList<QByteArray>{"--undo"}, QList<QByteArray>{"--undo", journal}}) {
        f = RunDriver(again);
        QCOMPARE(f.exitCode, 0);
        QCOMPARE(f.err, QByteArray("tessellon-run: " + journal + ": this run was undone already; nothing to do\n"));
        QCOMPARE(RawFs::Snapshot(tmp.path()), before);
    }
    QVERIFY(RunDriver({"--list-runs"}).out.contains(" failed, undone  -  "));

    // Options that make no sense together are refused: an undo has no mask, and a listing changes
    // nothing that a dry run could spare.
    QCOMPARE(RunDriver({"--undo", "--mask", "x"}).exitCode, 2);
    QCOMPARE(RunDriver({"--list-runs", "--dry-run"}).exitCode, 2);
}

// On a card that ignores case, "Photo.JPG" and "Photo.jpg" are one entry: the run
// renames it, never takes its own entry for a file to replace, and copies onto the card
// need no modes.
void TestCli::caseOnlyRenameOnCard()
{
    const CaseFoldMount card({u"--fat"_s});
    // Mounting can be impossible where the tests run, so the test is then skipped with the reason
    // and does not fail.
    if (!card.isMounted())
        QSKIP(qPrintable(card.whyNot()));
    const QString photo = card.path() + u"/Photo.JPG"_s;
    QVERIFY(RawFs::WriteFile(photo, "photo"));
    const Finished renamed = RunDriver({"--mask", "%ofname%.jpg", "--file", FsEncode(photo)});
    QCOMPARE(renamed.exitCode, 0);
    // The file is counted as renamed. Had the driver compared the names without regard to case, it
    // would have been skipped as unchanged.
    QCOMPARE(renamed.err, QByteArray("tessellon-run: 1 renamed, 0 failed, 0 skipped\n"));
    QCOMPARE(RawFs::Snapshot(card.path()), QStringList{u"Photo.jpg=photo"_s});

    QVERIFY(QDir().mkdir(card.path() + u"/copies"_s));
    const Finished copied = RunDriver({"--mask", "%ofname%%oext%", "--output", FsEncode(card.path() + u"/copies"_s),
                                       "--file", FsEncode(card.path() + u"/Photo.jpg"_s)});
    QCOMPARE(copied.exitCode, 0);
    QCOMPARE(RawFs::Snapshot(card.path()), (QStringList{u"Photo.jpg=photo"_s, u"copies/Photo.jpg=photo"_s}));
}

void TestCli::caseRulesOnCard_data()
{
    QTest::addColumn<QList<QByteArray>>("options");
    QTest::addColumn<QStringList>("after");
    // The expected entries are sorted by their bytes, capitals before small letters. That is why
    // IMG_0042 stands before holiday here, while the title case row begins with Holiday.
    const QStringList lower{u"IMG_0042.jpg=42"_s, u"holiday in rome.jpg=rome"_s, u"photo.jpg=p"_s};
    QTest::newRow("extension lower, overwrite on") << QList<QByteArray>{"--ext-case", "lower"} << lower;
    QTest::newRow("extension lower, overwrite off")
        << QList<QByteArray>{"--ext-case", "lower", "--no-overwrite"} << lower;
    // A file's own entry under another spelling is no name that is taken: no suffix.
    QTest::newRow("extension lower, numbering on, overwrite off")
        << QList<QByteArray>{"--ext-case", "lower", "--no-overwrite", "--on-conflict", "number"} << lower;
    // Only the part before the extension is changed, so .JPG stays as it is.
    QTest::newRow("title case")
        << QList<QByteArray>{"--case", "title"}
        << QStringList{u"Holiday In Rome.JPG=rome"_s, u"Img_0042.JPG=42"_s, u"Photo.jpg=p"_s};
    QTest::newRow("upper case, both")
        << QList<QByteArray>{"--case", "upper", "--ext-case", "upper", "--no-overwrite"}
        << QStringList{u"HOLIDAY IN ROME.JPG=rome"_s, u"IMG_0042.JPG=42"_s, u"PHOTO.JPG=p"_s};
}

// Case rules make renames that change only the case of a name: on a card that ignores
// case each is a rename of the file itself, never a replacement and never a loss.
void TestCli::caseRulesOnCard()
{
    QFETCH(QList<QByteArray>, options);
    QFETCH(QStringList, after);
    const CaseFoldMount card({u"--fat"_s});
    if (!card.isMounted())
        QSKIP(qPrintable(card.whyNot()));
    QVERIFY(RawFs::WriteFile(card.path() + u"/IMG_0042.JPG"_s, "42"));
    QVERIFY(RawFs::WriteFile(card.path() + u"/holiday in rome.JPG"_s, "rome"));
    QVERIFY(RawFs::WriteFile(card.path() + u"/photo.jpg"_s, "p"));
    QList<QByteArray> arguments{"--mask", "%ofname%%oext%", "--dir", FsEncode(card.path())};
    arguments.append(options);
    const Finished f = RunDriver(arguments);
    QVERIFY2(f.exitCode == 0, f.err.constData());
    QCOMPARE(RawFs::Snapshot(card.path()), after);
    // The undo has to get past the same trap the other way round, as each old name again differs
    // from the present one only in case.
    QVERIFY(RunDriver({"--undo"}).exitCode == 0);
    QCOMPARE(RawFs::Snapshot(card.path()),
             (QStringList{u"IMG_0042.JPG=42"_s, u"holiday in rome.JPG=rome"_s, u"photo.jpg=p"_s}));
}

// A name cannot forge log lines or write terminal escapes into a saved log.
void TestCli::logKeepsOneLinePerFile()
{
    QTemporaryDir tmp;
    // The part after the newline looks like a log line of its own, and the escape sequence behind
    // it would clear a terminal's screen.
    const QString forged = u"a\n01 Jan 2024 00:00:00: Renaming: b\x1b[2J.txt"_s;
    QVERIFY(RawFs::WriteFile(tmp.path() + u'/' + forged, "a"));
    const Finished f = RunDriver({"--mask", "%ofname%_1%oext%", "--dir", FsEncode(tmp.path())});
    QCOMPARE(f.exitCode, 0);
    // Three opening lines, one for the file and the closing one: the newline in the name added
    // none.
    QCOMPARE(f.out.count('\n'), 5);
    QVERIFY(!f.out.contains('\x1b'));
    QVERIFY2(f.out.contains("/a\\n01 Jan 2024 00:00:00: Renaming: b\\033[2J_1.txt\n"), f.out.constData());
    // Only the log is escaped. The file on disk keeps the newline and the escape character in its
    // name.
    QCOMPARE(RawFs::Entries(tmp.path()), QStringList{u"a\n01 Jan 2024 00:00:00: Renaming: b\x1b[2J_1.txt"_s});
}

// Three files from 2147483645 end at the largest counter; from one more, the last would
// wrap to a negative number, and the run is refused before anything is touched.
void TestCli::counterNeverWraps()
{
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        QVERIFY(RawFs::WriteFile(tmp.path() + u'/' + QLatin1StringView(name), name));
    // The three counters are 2147483645, 2147483646 and 2147483647, the last being the largest
    // signed 32-bit number.
    const Finished last = RunDriver({"--dry-run", "--mask", "%LeadZero%", "--start", "2147483645", "--dir", d});
    QCOMPARE(last.exitCode, 0);
    QVERIFY2(last.out.endsWith(QByteArray("/c.txt -> " + d + "/2147483647\n")), last.out.constData());
    for (const bool dryRun : {true, false}) {
        QList<QByteArray> arguments{"--mask", "00-%LeadZero%", "--start", "2147483646", "--dir", d};
        if (dryRun)
            arguments.prepend("--dry-run");
        const Finished f = RunDriver(arguments);
        QCOMPARE(f.exitCode, 2);
        // The mask begins with 00-, so this text would show up in any planned or logged name. Its
        // absence means that not even the first files, whose counters would fit, were begun.
        QVERIFY(!f.out.contains("00-"));
        QCOMPARE(f.err, QByteArray("tessellon-run: the start count 2147483646 would take the counter of the last of 3 "
                                   "files past 2147483647\n"));
    }
    QCOMPARE(RawFs::Entries(tmp.path()), (QStringList{u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}));
}

void TestCli::listingShortOfResourcesIsAnError_data()
{
    QTest::addColumn<QByteArray>("limits");
    QTest::addColumn<int>("files");
    QTest::addColumn<QByteArray>("message");
    // Standard input, output and error, and what the program keeps open, leave no
    // descriptor for a directory below the top one.
    QTest::newRow("descriptors") << QByteArray("ulimit -n 5") << 1 << QByteArray(": Too many open files\n");
    // 200,000 names of 200 bytes do not fit in 150 MB of address space.
    QTest::newRow("memory") << QByteArray("ulimit -v 150000") << 200000 << QByteArray("tessellon-run: out of memory\n");
}

// A directory that the run could not list in full is an error that ends the run before
// anything is touched, never a list that silently lacks its files.
void TestCli::listingShortOfResourcesIsAnError()
{
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers' own checks need descriptors (UBSan's memory probe opens a pipe) and
    // address space of their own: these limits test them, not the program.
    QSKIP("runs in the build without sanitizers");
#endif
    QFETCH(QByteArray, limits);
    QFETCH(int, files);
    QFETCH(QByteArray, message);
    QTemporaryDir tmp;
    const QString root = tmp.filePath(u"tree"_s);
    QVERIFY(QDir().mkdir(root));
    const ScratchTree scratch(root);
    QVERIFY(QDir().mkpath(root + u"/d/e"_s));
    QVERIFY(RawFs::WriteFile(root + u"/d/e/deep.txt"_s, "deep"));
    const QString name(200, u'n');
    // The number adds at most six digits to the 200 letters, which stays within the 255 bytes that
    // Linux file systems commonly allow for a name.
    for (int i = 0; i < files; ++i) {
        const int fd = ::open(FsEncode(root + u'/' + name + QString::number(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    for (const bool dryRun : {true, false}) {
        QList<QByteArray> arguments{"--mask", "%ofname%_1%oext%", "--dir", FsEncode(root), "--recursive"};
        if (dryRun)
            arguments.prepend("--dry-run");
        const Finished f = RunDriver(arguments, limits);
        QCOMPARE(f.exitCode, 1);
        // Only the end is compared, because the error is the last thing the driver writes.
        QVERIFY2(f.err.endsWith(message), f.err.left(1000).constData());
        // A search cut off by the limit must not be reported as a directory without files.
        QVERIFY(!f.err.contains("file list is empty"));
        QVERIFY(!f.out.contains(" -> ") && !f.out.contains("Renaming"));
    }
    QVERIFY(RawFs::Exists(root + u"/d/e/deep.txt"_s));
}

void TestCli::rulesInDryRunAndTaskFile()
{
    QTemporaryDir tmp;
    const QByteArray d = FsEncode(tmp.path());
    for (const char* name : {"IMG_10.JPG", "IMG_9.JPG", "img_2.jpg", "photo-1.jpg"})
        QVERIFY(RawFs::WriteFile(tmp.path() + u'/' + QString::fromLatin1(name), name));
    // Sorting ignores case and compares digits as numbers, so 2, 9 and 10 follow each other. With
    // extensions in lower case all three want photo.jpg; the first gets it, photo-1.jpg exists on
    // disk, and so the others become photo-2.jpg and photo-3.jpg.
    const Finished f = RunDriver({"--dry-run", "--mask", "photo%oext%", "--file", d + "/IMG_10.JPG", "--file",
                                  d + "/IMG_9.JPG", "--file", d + "/img_2.jpg", "--sort", "name", "--ext-case",
                                  "lower", "--on-conflict", "number", "--no-overwrite"});
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.out, QByteArray(d + "/img_2.jpg -> " + d + "/photo.jpg\n" + d + "/IMG_9.JPG -> " + d
                               + "/photo-2.jpg\n" + d + "/IMG_10.JPG -> " + d + "/photo-3.jpg\n"));

    const Finished broken = RunDriver({"--dry-run", "--mask", "m", "--regex", "--find", "(", "--dir", d});
    QCOMPARE(broken.exitCode, 2);
    // A rule from the command line is reported by its option, one from a task file by its number,
    // as shown below.
    QCOMPARE(broken.err, QByteArray("tessellon-run: --find \"(\": missing closing parenthesis at offset 1 (see --help)\n"));

    // A task file's broken rule is refused before anything runs; a bad setting loads as
    // its default, with a warning.
    const QString task = tmp.path() + u"/task.tsl"_s;
    // The task file has two faults of different weight: a step of 0, which is only warned about,
    // and a pattern that does not compile, which stops the run.
    QVERIFY(RawFs::WriteFile(task, "[Job]\r\nMask=x%oext%\r\nCounterStep=0\r\n\r\n[Replace]\r\nCount=1\r\n"
                                   "1=(||regex\r\n\r\n[Files]\r\nCount=1\r\n1=File|" + d + "/img_2.jpg||||||||\r\n"));
    const Finished refused = RunDriver({FsEncode(task)});
    QCOMPARE(refused.exitCode, 2);
    QVERIFY(refused.out.isEmpty());
    QVERIFY2(refused.err.contains("CounterStep=0"), refused.err.constData());
    QVERIFY2(refused.err.endsWith(QByteArray(FsEncode(task) + ": Replace rule 1, \"(\": missing closing parenthesis at offset 1\n")),
             refused.err.constData());
    QVERIFY(RawFs::Exists(tmp.path() + u"/img_2.jpg"_s));
    // The options' rules take the place of the task file's.
    const Finished overridden = RunDriver({"--dry-run", FsEncode(task), "--find", "x", "--replace", "y"});
    QCOMPARE(overridden.exitCode, 0);
    // The mask makes x.jpg and the rule then turns x into y, which shows that rules work on the
    // name after the mask. The task file's broken pattern is no longer in the way.
    QCOMPARE(overridden.out, QByteArray(d + "/img_2.jpg -> " + d + "/y.jpg\n"));
}

namespace {

// State and trash of the driver in dir while it lives.
class PrivateState
{
public:
    // The old values are saved in the initialisers, which run before the body sets the new ones.
    // Only drivers started while the object lives see the private directories.
    explicit PrivateState(const QString& dir)
        : m_state(qgetenv("XDG_STATE_HOME")), m_data(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_STATE_HOME", FsEncode(dir) + "/state");
        qputenv("XDG_DATA_HOME", FsEncode(dir) + "/data");
    }
    // Runs on each way out of a test, a failed check or a skip included, so the next test does not
    // inherit directories that are about to be deleted.
    ~PrivateState()
    {
        qputenv("XDG_STATE_HOME", m_state);
        qputenv("XDG_DATA_HOME", m_data);
    }
    // Reads the variable anew, so it names the private directory only while the object lives.
    QByteArray runs() const { return qgetenv("XDG_STATE_HOME") + "/tessellon/runs"; }

private:
    QByteArray m_state;
    QByteArray m_data;
};

} // namespace

// A runs directory that others may write to is refused by every command that reads or
// writes journals, before anything is touched.
void TestCli::journalsNotTrusted()
{
    QTemporaryDir tmp;
    QTemporaryDir home;
    const PrivateState state(home.path());
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.txt"_s, "A"));
    // This run creates the runs directory and gives the undo below something it could really take
    // back.
    QCOMPARE(RunDriver({"--mask", "b%oext%", "--file", d + "/a.txt"}).exitCode, 0);
    QCOMPARE(::chmod(state.runs().constData(), 0777), 0);
    const QByteArray message = "tessellon-run: " + state.runs()
                               + ": the runs directory must be a directory of yours that no one else can write to "
                                 "(owner " + QByteArray::number(::geteuid()) + ", mode 0777); its journals are not trusted\n";
    // Reading, listing and writing journals are each tried. The third is an ordinary run, which
    // would have to write one.
    for (const QList<QByteArray>& command : {QList<QByteArray>{"--undo"}, QList<QByteArray>{"--list-runs"},
                                             QList<QByteArray>{"--mask", "c%oext%", "--file", d + "/b.txt"}}) {
        const Finished f = RunDriver(command);
        QCOMPARE(f.exitCode, 1);
        QVERIFY2(f.err.endsWith(message), f.err.constData());
    }
    // b.txt neither went back to a.txt nor became c.txt.
    QCOMPARE(RawFs::Snapshot(tmp.path()), QStringList{u"b.txt=A"_s});
}

// On a file system where no trash can be had, the dry run says beforehand that the
// replaced file cannot be kept; the run replaces it with a warning, and undo reports
// that file as failed instead of claiming it back.
void TestCli::replacedFileNotKept()
{
    QTemporaryDir tmp;
    QTemporaryDir home;
    const PrivateState state(home.path());
    // The test needs a file system of its own at this place, because the trash in home must lie on
    // another one than the files.
    const ScratchTree mount(tmp.path());
    if (!mount.mounted())
        QSKIP("needs root to mount a file system of its own");
    const QByteArray d = FsEncode(tmp.path());
    // Its top has no trash and cannot take one; the home trash is on another file system.
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/.Trash-"_s + QString::number(::geteuid()), "no trash"));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.txt"_s, "A"));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/b.txt"_s, "old"));

    Finished f = RunDriver({"--dry-run", "--json", "--mask", "b%oext%", "--file", d + "/a.txt"});
    // The replacement is announced but is no failure: the status of the file is "replaces", and
    // the reason says what will be lost.
    QCOMPARE(f.exitCode, 0);
    const QByteArray reason = d + "/b.txt: the file it replaces cannot be kept: no trash can be had on its file system";
    QCOMPARE(f.out, QByteArray("{\"source\":\"" + d + "/a.txt\",\"destination\":\"" + d
                               + "/b.txt\",\"counter\":1,\"status\":\"replaces\",\"reason\":\"" + reason
                               + "\",\"reason_kind\":\"not_kept\"}\n"));
    f = RunDriver({"--dry-run", "--mask", "b%oext%", "--file", d + "/a.txt"});
    QCOMPARE(f.err, QByteArray("tessellon-run: " + reason + "\n"));

    f = RunDriver({"--mask", "b%oext%", "--file", d + "/a.txt"});
    QCOMPARE(f.exitCode, 0);
    QVERIFY2(f.err.contains("b.txt: replaced without keeping the old file, as no trash can be had"), f.err.constData());
    f = RunDriver({"--undo"});
    // The rename can be undone, but the old b.txt cannot come back, so one step succeeds, one
    // fails and the status is 3.
    QCOMPARE(f.exitCode, 3);
    QVERIFY2(f.err.contains(QByteArray("tessellon-run: " + d + "/b.txt: the file it replaced was not kept: no trash can be had: ")),
             f.err.constData());
    QVERIFY2(f.err.endsWith("tessellon-run: 1 undone, 1 failed\n"), f.err.constData());
    QCOMPARE(RawFs::ReadAll(tmp.path() + u"/a.txt"_s), QByteArray("A"));
    // A run that was undone only in part is not marked as undone in the list.
    QVERIFY(!RunDriver({"--list-runs"}).out.contains(", undone"));
}

// A named pipe, a damaged journal and a link among the journals are each reported,
// and the others are still listed; nothing waits on the pipe.
void TestCli::listRunsSurvivesOddJournals()
{
    QTemporaryDir tmp;
    QTemporaryDir home;
    const PrivateState state(home.path());
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.txt"_s, "A"));
    QCOMPARE(RunDriver({"--mask", "b%oext%", "--file", d + "/a.txt"}).exitCode, 0);
    const QByteArray runs = state.runs();
    // The odd entries carry names built like those of real journals, so the listing cannot pass
    // them over by name.
    QCOMPARE(::mkfifo(QByteArray(runs + "/s0000000007-pipe.run").constData(), 0600), 0);
    QCOMPARE(::symlink("/dev/zero", QByteArray(runs + "/s0000000008-zero.run").constData()), 0);
    QVERIFY(RawFs::WriteFile(FsDecode(runs + "/s0000000009-damaged.run"),
                             "journal\t2\ntoken\tx\nfiles\t1\nfile\t9223372036854775806\t1:2\t-\t-\t-\t/a\t/b\n"));

    const Finished f = RunDriver({"--list-runs"});
    // Journals that cannot be read are warnings only, so the status stays 0 and the one good run
    // is still listed.
    QCOMPARE(f.exitCode, 0);
    QCOMPARE(f.out.count('\n'), 1);
    QVERIFY2(f.out.contains(QByteArray("  rename  1 renamed, 0 failed  -  " + runs + "/s0000000001-")), f.out.constData());
    QCOMPARE(f.err, QByteArray("tessellon-run: warning: " + runs + "/s0000000007-pipe.run: not a regular file\n"
                               "tessellon-run: warning: " + runs + "/s0000000008-zero.run: not a regular file\n"
                               "tessellon-run: warning: " + runs + "/s0000000009-damaged.run: a damaged journal (line 4)\n"));
}

// A run whose journal never ended (its process gone) is put right by the next run, and
// the list says both.
void TestCli::listRunsSaysRecovered()
{
    QTemporaryDir tmp;
    QTemporaryDir home;
    const PrivateState state(home.path());
    const QByteArray d = FsEncode(tmp.path());
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.txt"_s, "A"));
    QCOMPARE(RunDriver({"--mask", "b%oext%", "--file", d + "/a.txt"}).exitCode, 0);
    const QStringList journals = RawFs::Entries(FsDecode(state.runs()));
    QCOMPARE(journals.size(), 1);
    const QString journal = FsDecode(state.runs()) + u'/' + journals.front();
    QByteArray text = RawFs::ReadAll(journal);
    const qsizetype end = text.indexOf("\nend\t");
    QVERIFY(end > 0);
    // Cuts off the closing record but keeps the newline before it, so the journal ends after a
    // whole line, as if the process had stopped between two records.
    text.truncate(end + 1);
    QVERIFY(RawFs::WriteFile(journal, text));
    // Listing alone repairs nothing: the run is shown as cut short and not yet as recovered.
    QVERIFY2(RunDriver({"--list-runs"}).out.contains("1 renamed, 0 failed (cut short)  -  "),
             RunDriver({"--list-runs"}).out.constData());

    QVERIFY(RawFs::WriteFile(tmp.path() + u"/c.txt"_s, "C"));
    QCOMPARE(RunDriver({"--mask", "d%oext%", "--file", d + "/c.txt"}).exitCode, 0);
    const Finished f = RunDriver({"--list-runs"});
    QCOMPARE(f.out.count('\n'), 2);
    QVERIFY2(f.out.contains("1 renamed, 0 failed (cut short), recovered  -  "), f.out.constData());
    // The first rename was complete, so recovering its run leaves b.txt as it is.
    QCOMPARE(RawFs::Snapshot(tmp.path()), (QStringList{u"b.txt=A"_s, u"d.txt=C"_s}));
}

// The tests run without a graphical application, so no display is needed. The include below brings
// in the code that moc makes for a class declared in a source file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
