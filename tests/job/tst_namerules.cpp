// SPDX-License-Identifier: GPL-3.0-or-later
// The rules after the mask: replace rules, case, numbering order, %Counter%, and the
// suffixes that the check gives names that are taken.

#include "CheckPlan.h"
#include "FsName.h"
#include "IoError.h"
#include "Job.h"
#include "JobRun.h"
#include "NameMask.h"
#include "NameRules.h"
#include "Numbering.h"
#include "PhotoFixtures.h"
#include "PlanJob.h"
#include "RawFs.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <utime.h>

using namespace Qt::Literals::StringLiterals;

// Checks the naming stages that follow the mask, both piece by piece and through whole jobs. The
// first tests call NameRules, NaturalCompare, NumberingSequence and ExpandCounter directly. The
// others build a small tree in a temporary directory, pass a Job to PlanJob and then mostly to
// CheckPlan, and compare sources, destinations, counters and verdicts. Three things interact
// there: the numbering order sets the plan's order, the plan's order decides who gets a contested
// name first, and the check adds suffixes or marks conflicts. Two tests also call RunJob and
// compare the directory afterwards.
Q_DECLARE_METATYPE(LetterCase)
Q_DECLARE_METATYPE(CounterOrder)
Q_DECLARE_METATYPE(ReasonKind)

namespace {

// The switches stand for the flags by letter, in any order: "r" for a regular expression, "c" to
// match case, "1" for the first match only. With none given the rule is plain text, ignores case
// and replaces every match.
ReplaceRule Rule(const QString& find, const QString& replace, const QString& switches = {})
{
    // The values are matched to ReplaceRule's members by position, so a change in the order of its
    // three flags would silently swap their meaning here.
    return ReplaceRule{find, replace, switches.contains(u'r'), switches.contains(u'c'), switches.contains(u'1')};
}

// The new names of a dry run of the files in dir (in the plan's order), each with the
// check's reason when it fails.
QStringList PlannedNames(const Job& job)
{
    // The flag is only there because PlanJob takes one; it stays unset, so the plan is complete.
    StopFlag stop;
    RunPlan plan = PlanJob(job, stop, RunHooks{});
    // CheckPlan works on the plan in place. It has to run before the names are read, since
    // numbered destinations and Conflict verdicts come from it.
    CheckPlan(plan);
    QStringList names;
    for (const PlannedFile& file : plan.files) {
        // Only the part after the last slash is kept, which leaves the temporary directory's
        // random path out of the expected lists.
        QString line = file.source.text().section(u'/', -1) + u" -> "_s + file.destination.text().section(u'/', -1);
        if (file.verdict == PlanVerdict::Conflict)
            line += u" !"_s;
        // A conflict shows as a bare " !" after the planned name, as in "a -> x !"; the text of
        // the reason is not part of the line.
        names.append(line);
    }
    return names;
}

// The pattern "*.*" also takes names without a dot: later tests plan extensionless files such as
// IMG_10 through it.
Job DirectoryJob(const QString& dir, const QString& mask)
{
    Job job;
    job.Mask = mask;
    job.Entries.append(MakeDirectoryEntry(dir, {u"*.*"_s}, false));
    return job;
}

// Sets the access time and the modification time to the same whole second. A failing QCOMPARE in
// here returns from this helper only; the test is marked as failed, but its caller goes on.
void SetModified(const QString& path, qint64 seconds)
{
    struct utimbuf times{seconds, seconds};
    QCOMPARE(::utime(FsEncode(path).constData(), &times), 0);
}

} // namespace

class TestNameRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs each slot with the one of the same name plus "_data" and calls it once per
    // row, so the two have to be renamed together.
    void replaceRules_data();
    void replaceRules();
    void letterCase_data();
    void letterCase();
    void brokenRules_data();
    void brokenRules();
    void namesThatCannotBe_data();
    void namesThatCannotBe();
    void matchLimitFailsThatFileOnly();
    void naturalOrder_data();
    void naturalOrder();
    void counterWidth_data();
    void counterWidth();
    void numberingOrder_data();
    void numberingOrder();
    void dateTakenOrder();
    void suffixes_data();
    void suffixes();
    void runAgreesWithPlan();
    void jobWithoutRulesIsUnchanged();
};

// Each row is a list of rules, a full name with its extension, and the name they should leave. The
// column names and types have to match the QFETCH lines of replaceRules().
void TestNameRules::replaceRules_data()
{
    QTest::addColumn<QList<ReplaceRule>>("rules");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain, removed") << QList{Rule(u"IMG_"_s, {})} << u"IMG_0042.jpg"_s << u"0042.jpg"_s;
    QTest::newRow("plain ignores case") << QList{Rule(u"img_"_s, u"P-"_s)} << u"IMG_1 img_2"_s << u"P-1 P-2"_s;
    QTest::newRow("plain, match case") << QList{Rule(u"img"_s, u"x"_s, u"c"_s)} << u"IMG img"_s << u"IMG x"_s;
    QTest::newRow("plain, first only") << QList{Rule(u"a"_s, u"b"_s, u"1"_s)} << u"aaa"_s << u"baa"_s;
    // Both sides are literal here: the parentheses are searched as characters, and the
    // replacement's backslash and 1 are copied as they stand.
    QTest::newRow("plain: no regex meaning") << QList{Rule(u"(a)"_s, u"\\1"_s)} << u"x(a)y"_s << u"x\\1y"_s;
    // The match covers "Smith - John" only. The rule sees the whole file name, and ".txt" stays
    // because \w does not match the dot.
    QTest::newRow("regex groups swap") << QList{Rule(u"(\\w+) - (\\w+)"_s, u"\\2 - \\1"_s, u"r"_s)}
                                       << u"Smith - John.txt"_s << u"John - Smith.txt"_s;
    // In a replacement \0 is the whole match and a doubled backslash gives one. "12" becomes
    // "[12]\" and "3" becomes "[3]\", with the "b" between them kept.
    QTest::newRow("regex whole match and backslash")
        << QList{Rule(u"\\d+"_s, u"[\\0]\\\\"_s, u"r"_s)} << u"a12b3"_s << u"a[12]\\b[3]\\"_s;
    // The greedy "rest" group takes "trip.jpg" with its extension, so the year ends up behind it:
    // a rule is free to change or move the extension.
    QTest::newRow("regex named group") << QList{Rule(u"(?<year>\\d{4})-(?<rest>.*)"_s, u"${rest}_${year}"_s, u"r"_s)}
                                       << u"2024-trip.jpg"_s << u"trip.jpg_2024"_s;
    QTest::newRow("regex ignores case by default") << QList{Rule(u"^img"_s, u"pic"_s, u"r"_s)} << u"IMG_1"_s
                                                   << u"pic_1"_s;
    QTest::newRow("regex match case") << QList{Rule(u"^img"_s, u"pic"_s, u"rc"_s)} << u"IMG_1"_s << u"IMG_1"_s;
    QTest::newRow("regex first only") << QList{Rule(u"\\d"_s, u"#"_s, u"r1"_s)} << u"a1b2"_s << u"a#b2"_s;
    // x* matches emptily before "a", before "b" and at the end, which gives three dashes. The
    // search has to step on by a character after an empty match, or it would not end.
    QTest::newRow("regex empty matches end") << QList{Rule(u"x*"_s, u"-"_s, u"r"_s)} << u"ab"_s << u"-a-b-"_s;
    // The accented letters have to count as word characters: "été" is then one match and "txt" the
    // other. With ASCII classes only the "t" in the middle would match.
    QTest::newRow("regex knows letters beyond ASCII") << QList{Rule(u"\\w+"_s, u"w"_s, u"r"_s)} << u"été.txt"_s
                                                      << u"w.w"_s;
    // The second rule works on the first one's result: "ab" becomes "bb", then "cc". Applied to
    // the original name, it would leave "bc".
    QTest::newRow("rules apply in order") << QList{Rule(u"a"_s, u"b"_s), Rule(u"b"_s, u"c"_s)} << u"ab"_s
                                          << u"cc"_s;
    // The optional group takes no part in the match of "a". Referring to it is not an error and
    // inserts nothing.
    QTest::newRow("unmatched group is empty") << QList{Rule(u"(x)?a"_s, u"[\\1]"_s, u"r"_s)} << u"a"_s << u"[]"_s;
    // An empty text would be found at every position; such a rule is skipped instead, and it is
    // not reported as a problem either.
    QTest::newRow("an empty find does nothing") << QList{Rule({}, u"x"_s)} << u"abc"_s << u"abc"_s;
}

void TestNameRules::replaceRules()
{
    QFETCH(QList<ReplaceRule>, rules);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Job job;
    job.ReplaceRules = rules;
    const NameRules made(job);
    // A rule that does not compile shows up here with its message, before apply() could fail in a
    // less telling way.
    QVERIFY2(made.problem().isEmpty(), qPrintable(made.problem()));
    // apply() changes the name in place and returns the reason for a failure, so an empty return
    // means success and the result is read from name itself.
    QCOMPARE(made.apply(name), QString());
    QCOMPARE(name, expected);
}

void TestNameRules::letterCase_data()
{
    QTest::addColumn<LetterCase>("nameCase");
    QTest::addColumn<LetterCase>("extensionCase");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    using C = LetterCase;
    QTest::newRow("extension lower") << C::Unchanged << C::Lower << u"IMG_0042.JPG"_s << u"IMG_0042.jpg"_s;
    // Only what follows the last dot is the extension: "tar" belongs to the name and keeps its
    // case.
    QTest::newRow("extension upper, last dot") << C::Unchanged << C::Upper << u"a.tar.gz"_s << u"a.tar.GZ"_s;
    QTest::newRow("title") << C::Title << C::Unchanged << u"holiday in rome.JPG"_s << u"Holiday In Rome.JPG"_s;
    // A word starts after any character that is not a letter, the apostrophe included, hence "'S".
    // The letters after the first are lowered, so "mcDONALD" becomes "Mcdonald".
    QTest::newRow("title lowers the rest") << C::Title << C::Lower << u"mcDONALD's BAR.TXT"_s
                                           << u"Mcdonald'S Bar.txt"_s;
    // The capital goes to the first letter, not the first character: the digits and the space are
    // passed over, and everything after the "H" is lowered.
    QTest::newRow("sentence") << C::Sentence << C::Unchanged << u"2024 HOLIDAY in Rome.jpg"_s
                              << u"2024 Holiday in rome.jpg"_s;
    // The sharp s becomes two letters in upper case, so a name can grow here; mapping one
    // character to one would leave it as it is.
    QTest::newRow("upper, full mapping") << C::Upper << C::Unchanged << u"straße.txt"_s << u"STRASSE.txt"_s;
    QTest::newRow("lower, beyond ASCII") << C::Lower << C::Lower << u"ÉTÉ ΣΟΦΊΑ.JPG"_s << u"été σοφία.jpg"_s;
    QTest::newRow("title, beyond ASCII") << C::Title << C::Unchanged << u"élan ÖL"_s << u"Élan Öl"_s;
    // A leading dot does not start an extension. The whole of ".profile" follows the name's case,
    // and Lower for the extension has nothing to act on.
    QTest::newRow("no extension: all name") << C::Upper << C::Lower << u".profile"_s << u".PROFILE"_s;
    // These letters take two UTF-16 units each. Case has to be mapped by code point, since a lone
    // surrogate has no upper case form.
    QTest::newRow("a letter outside the BMP") << C::Upper << C::Unchanged << u"\U00010428x"_s << u"\U00010400X"_s;
}

void TestNameRules::letterCase()
{
    QFETCH(LetterCase, nameCase);
    QFETCH(LetterCase, extensionCase);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Job job;
    job.NameCase = nameCase;
    job.ExtensionCase = extensionCase;
    QCOMPARE(NameRules(job).apply(name), QString());
    QCOMPARE(name, expected);
}

void TestNameRules::brokenRules_data()
{
    QTest::addColumn<ReplaceRule>("rule");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing parenthesis") << Rule(u"("_s, {}, u"r"_s) << u"missing closing parenthesis at offset 1"_s;
    // The expression compiles, having one group; the fault lies in the replacement, which asks for
    // group 2. It is found without any name to match.
    QTest::newRow("group beyond the expression")
        << Rule(u"(a)"_s, u"\\2"_s, u"r"_s) << u"the replacement refers to group \\2, which the expression does not have"_s;
    QTest::newRow("unknown named group")
        << Rule(u"(?<a>x)"_s, u"${b}"_s, u"r"_s)
        << u"the replacement refers to group ${b}, which the expression does not have"_s;
    // The same characters without the "r" switch are ordinary text, so neither the open
    // parenthesis nor \2 is checked.
    QTest::newRow("plain text is never broken") << Rule(u"("_s, u"\\2"_s) << QString();
}

void TestNameRules::brokenRules()
{
    QFETCH(ReplaceRule, rule);
    QFETCH(QString, problem);
    QCOMPARE(ReplaceRuleProblem(rule), problem);

    // A job with the rule plans nothing: the error comes before the list is built.
    QTemporaryDir tmp;
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.txt"_s, "a"));
    Job job = DirectoryJob(tmp.path(), u"%ofname%%oext%"_s);
    // A good rule goes first so that the broken one is second: the message counts rules from 1, as
    // the "Replace rule 2" below expects.
    job.ReplaceRules = {Rule(u"ok"_s, {}), rule};
    StopFlag stop;
    QStringList logged;
    RunHooks hooks;
    hooks.log = [&](const QString& line) { logged.append(line); };
    // For the plain text row it is enough that PlanJob returns without throwing.
    if (problem.isEmpty()) {
        PlanJob(job, stop, hooks);
        return;
    }
    QCOMPARE(NameRules(job).problem(), u"Replace rule 2, \""_s + rule.Find + u"\": "_s + problem);
    // PlanJob reports a broken rule by throwing, with the same text that NameRules gives.
    // Returning normally reaches QFAIL.
    try {
        PlanJob(job, stop, hooks);
        QFAIL("planned with a broken rule");
    } catch (const IoError& error) {
        QCOMPARE(error.message(), NameRules(job).problem());
    }
    QVERIFY(logged.isEmpty());
}

void TestNameRules::namesThatCannotBe_data()
{
    QTest::addColumn<QList<ReplaceRule>>("rules");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<ReasonKind>("kind");
    // Without the "1" switch .* matches "a.txt" and then the empty end; both are replaced by
    // nothing, so no character is left.
    QTest::newRow("empty") << QList{Rule(u".*"_s, {}, u"r"_s)} << u"the new name is empty"_s << ReasonKind::BadName;
    // The "1" matters: .* matches once more at the end of the name, and replacing both matches
    // would give four dots, which is a valid name.
    QTest::newRow("dot dot") << QList{Rule(u".*"_s, u".."_s, u"r1"_s)} << u"the new name \"..\" is not a file name"_s
                             << ReasonKind::BadName;
    // A slash or a NUL is refused by the rules themselves (ReasonKind::Rules), while an empty,
    // dotted or too long result is refused as a name (ReasonKind::BadName).
    QTest::newRow("slash") << QList{Rule(u"a"_s, u"sub/a"_s)} << u"holds a \"/\""_s << ReasonKind::Rules;
    QTest::newRow("NUL") << QList{Rule(u"a"_s, QString(QChar(0)))} << u"holds a NUL character"_s << ReasonKind::Rules;
    // The limit counts bytes, not characters: 128 times "é" is 256 bytes in UTF-8, and with ".txt"
    // the name has 260 bytes but only 132 characters.
    QTest::newRow("longer than 255 bytes") << QList{Rule(u"a"_s, QString(128, u'é'))}
                                           << u"the new name is longer than 255 bytes"_s << ReasonKind::BadName;
}

void TestNameRules::namesThatCannotBe()
{
    QFETCH(QList<ReplaceRule>, rules);
    QFETCH(QString, reason);
    QFETCH(ReasonKind, kind);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The directory exists so that "sub/a.txt" would be a possible target. Only the refusal keeps
    // the file from moving into it.
    QVERIFY(::mkdir(FsEncode(tmp.path() + u"/sub"_s).constData(), 0755) == 0);
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/a.txt"_s, "a"));
    Job job = DirectoryJob(tmp.path(), u"%ofname%%oext%"_s);
    job.ReplaceRules = rules;
    StopFlag stop;
    RunPlan plan = PlanJob(job, stop, RunHooks{});
    CheckPlan(plan);
    // The size is checked first because the lines below index files[0]. It also shows that the
    // directory "sub" is not planned as a file.
    QCOMPARE(plan.files.size(), size_t(1));
    QCOMPARE(int(plan.files[0].verdict), int(PlanVerdict::Conflict));
    QVERIFY2(plan.files[0].reason.text().contains(reason), qPrintable(plan.files[0].reason.text()));
    QCOMPARE(plan.files[0].reasonKind, kind);
    // Acting on it changes nothing, and nothing is written elsewhere.
    QVERIFY(RunJob(job, stop, RunHooks{}).failed == 1);
    // The snapshot lists files as name=content and directories with a slash at the end, so a file
    // moved into "sub" would show up as a line of its own.
    QCOMPARE(RawFs::Snapshot(tmp.path()), (QStringList{u"a.txt=a"_s, u"sub/"_s}));
}

void TestNameRules::matchLimitFailsThatFileOnly()
{
    QTemporaryDir tmp;
    // The "b" at the end makes ^(a+)+$ fail, but only after trying the ways to split 30 a's into
    // groups, 2 to the power of 29 for the full run alone. A much shorter run could fail before
    // the limit is reached.
    const QString slow = QString(30, u'a') + u'b';
    QVERIFY(RawFs::WriteFile(tmp.path() + u'/' + slow, "s"));
    QVERIFY(RawFs::WriteFile(tmp.path() + u"/aa.txt"_s, "t"));
    Job job = DirectoryJob(tmp.path(), u"%ofname%%oext%"_s);
    // Catastrophic backtracking on the first name: PCRE2's match limit ends it.
    job.ReplaceRules = {Rule(u"q"_s, u"y"_s), Rule(u"^(a+)+$"_s, u"z"_s, u"r"_s)};
    StopFlag stop;
    RunPlan plan = PlanJob(job, stop, RunHooks{});
    CheckPlan(plan);
    QCOMPARE(plan.files.size(), size_t(2));
    for (const PlannedFile& file : plan.files) {
        // The first rule matches neither name; it is there so that the costly one is reported as
        // rule 2.
        if (file.source.text().endsWith(slow)) {
            QCOMPARE(int(file.verdict), int(PlanVerdict::Conflict));
            QVERIFY2(file.reason.text().contains(u"replace rule 2 gave up"_s), qPrintable(file.reason.text()));
            // No half-replaced name: the destination is the mask's own.
            QVERIFY(file.destination.text().endsWith(slow));
        } else {
            // "aa.txt" fails to match quickly at the dot, so it keeps its name and the verdict is
            // Unchanged: the other file's failure does not spread to it.
            QCOMPARE(int(file.verdict), int(PlanVerdict::Unchanged));
            QVERIFY2(file.destination.text().endsWith(u"/aa.txt"_s), qPrintable(file.destination));
        }
    }
}

// Each row is in strictly ascending order, with no two names equal, because naturalOrder() expects
// every neighbour to compare as less.
void TestNameRules::naturalOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("numbers as numbers") << QStringList{u"IMG_2"_s, u"IMG_9"_s, u"IMG_10"_s, u"IMG_100"_s};
    // Case only breaks ties: "B1" sorts between "a1" and "b2", while "C" and "c" are otherwise
    // equal and the capital goes first.
    QTest::newRow("case ignored, then upper first")
        << QStringList{u"a1"_s, u"B1"_s, u"b2"_s, u"C"_s, u"c"_s};
    // 7 and 007 have the same value, so the zeros decide between them, but only after the values:
    // "x007" still comes before "x8".
    QTest::newRow("leading zeros compare equal, fewer first")
        << QStringList{u"x7"_s, u"x007"_s, u"x8"_s};
    // Both numbers are too large for 64 bits, so they can't be compared as integers. The one with
    // 21 digits is larger than the one with 20, though its first digit is smaller.
    QTest::newRow("longer numbers beyond 64 bits")
        << QStringList{u"n99999999999999999999"_s, u"n100000000000000000000"_s};
    QTest::newRow("digits before letters") << QStringList{u"a 1"_s, u"a b"_s};
}

void TestNameRules::naturalOrder()
{
    QFETCH(QStringList, names);
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        QVERIFY2(NaturalCompare(names[i], names[i + 1]) < 0, qPrintable(names[i] + u" < "_s + names[i + 1]));
        // The reverse comparison is checked as well, since a sort needs an order that gives
        // opposite answers when the names are swapped.
        QVERIFY2(NaturalCompare(names[i + 1], names[i]) > 0, qPrintable(names[i + 1] + u" > "_s + names[i]));
    }
    // The names start out reversed, so a sequence that simply kept the given order would not pass.
    QStringList shuffled = names;
    std::reverse(shuffled.begin(), shuffled.end());
    // The result holds indexes into the given list, in numbering order; the names themselves are
    // not moved.
    const std::vector<qsizetype> sequence = NumberingSequence(shuffled, CounterOrder::Name, false, {});
    QStringList sorted;
    for (qsizetype i : sequence)
        sorted.append(shuffled[i]);
    QCOMPARE(sorted, names);
}

void TestNameRules::counterWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qint32>("counter");
    QTest::addColumn<QString>("expected");
    // %LeadZero% pads to two digits and %Lead100% to three, whatever the width; the width applies
    // to %Counter% alone.
    QTest::newRow("no padding") << 0 << 7 << u"7 07 007"_s;
    QTest::newRow("six digits") << 6 << 1 << u"000001 01 001"_s;
    // The width is a minimum: a longer number is written in full, not cut.
    QTest::newRow("wider than the width") << 2 << 12345 << u"12345 12345 12345"_s;
    QTest::newRow("twelve") << 12 << 42 << u"000000000042 42 042"_s;
    // With a width the sign comes first and the four digits follow. The two older forms put their
    // zeros in front of the sign, which gives "0-5" and "00-5".
    QTest::newRow("negative after wrapping") << 4 << -5 << u"-0005 0-5 00-5"_s;
}

void TestNameRules::counterWidth()
{
    QFETCH(int, width);
    QFETCH(qint32, counter);
    QFETCH(QString, expected);
    // The token is written in lower case here, so this also covers that its case does not matter.
    QCOMPARE(ExpandCounter(u"%counter% %LeadZero% %Lead100%"_s, counter, width), expected);
    // Without a width argument the text keeps %Counter%, as masks before it did.
    QCOMPARE(ExpandCounter(u"%Counter%"_s, counter), u"%Counter%"_s);
}

// Each expected list is in the plan's order and gives the source with its counter, so a row checks
// the sequence and the numbers together.
void TestNameRules::numberingOrder_data()
{
    QTest::addColumn<CounterOrder>("order");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("perDirectory");
    QTest::addColumn<qint32>("step");
    QTest::addColumn<QStringList>("expected");

    // Files: a/IMG_10 (oldest, 3 bytes), a/IMG_9 (1 byte), a/img_2 (newest, 2 bytes), b/IMG_1.
    QTest::newRow("list") << CounterOrder::List << false << false << 1
                          << QStringList{u"a/IMG_10 1"_s, u"a/img_2 2"_s, u"a/IMG_9 3"_s, u"b/IMG_1 4"_s};
    QTest::newRow("list reversed") << CounterOrder::List << true << false << 1
                                   << QStringList{u"b/IMG_1 1"_s, u"a/IMG_9 2"_s, u"a/img_2 3"_s, u"a/IMG_10 4"_s};
    // The directory counts before the name: b/IMG_1 comes last, although its number is the
    // smallest.
    QTest::newRow("natural name") << CounterOrder::Name << false << false << 1
                                  << QStringList{u"a/img_2 1"_s, u"a/IMG_9 2"_s, u"a/IMG_10 3"_s, u"b/IMG_1 4"_s};
    // The counter starts at 1 and grows by 5 within a directory, giving 1, 6 and 11, then starts
    // again at 1 in b.
    QTest::newRow("natural name, per directory, step 5")
        << CounterOrder::Name << false << true << 5
        << QStringList{u"a/img_2 1"_s, u"a/IMG_9 6"_s, u"a/IMG_10 11"_s, u"b/IMG_1 1"_s};
    QTest::newRow("modified") << CounterOrder::Modified << false << false << 1
                              << QStringList{u"a/IMG_10 1"_s, u"b/IMG_1 2"_s, u"a/IMG_9 3"_s, u"a/img_2 4"_s};
    QTest::newRow("size descending") << CounterOrder::Size << true << false << 1
                                     << QStringList{u"b/IMG_1 1"_s, u"a/IMG_10 2"_s, u"a/img_2 3"_s, u"a/IMG_9 4"_s};
}

void TestNameRules::numberingOrder()
{
    QFETCH(CounterOrder, order);
    QFETCH(bool, reverse);
    QFETCH(bool, perDirectory);
    QFETCH(qint32, step);
    QFETCH(QStringList, expected);

    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"a/"_s, u"b/"_s, u"a/IMG_10=xxx"_s, u"a/IMG_9=x"_s, u"a/img_2=xx"_s,
                                u"b/IMG_1=xxxx"_s}));
    // The times are set after the tree is made, since writing a file would set its modification
    // time anew.
    SetModified(d + u"/a/IMG_10"_s, 1000);
    SetModified(d + u"/b/IMG_1"_s, 2000);
    SetModified(d + u"/a/IMG_9"_s, 3000);
    SetModified(d + u"/a/img_2"_s, 4000);
    Job job;
    job.Mask = u"%ofname% %Counter%"_s;
    job.Entries = {MakeDirectoryEntry(d + u"/a"_s, {u"*.*"_s}, false), MakeDirectoryEntry(d + u"/b"_s, {u"*.*"_s}, false)};
    job.NumberingOrder = order;
    job.NumberingReverse = reverse;
    job.CounterPerDirectory = perDirectory;
    job.CounterStep = step;
    StopFlag stop;
    const RunPlan plan = PlanJob(job, stop, RunHooks{});
    QStringList got;
    for (const PlannedFile& file : plan.files) {
        // The mask ends in a space and the counter, so the last word of the destination has to
        // agree with the counter stored in the plan.
        QCOMPARE(file.destination.text().section(u' ', -1), QString::number(file.counter));
        got.append(file.source.text().mid(d.size() + 1) + u' ' + QString::number(file.counter));
    }
    QCOMPARE(got, expected);
}

void TestNameRules::dateTakenOrder()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    auto photo = [](const char* date) {
        return fixtures::WithExif(fixtures::Picture("jpeg"), {u"Exif.Photo.DateTimeOriginal="_s + QLatin1StringView(date)});
    };
    QVERIFY(RawFs::WriteFile(d + u"/a.jpg"_s, photo("2024:07:14 18:03:22")));
    QVERIFY(RawFs::WriteFile(d + u"/b.jpg"_s, photo("2023:01:01 10:00:00")));
    QVERIFY(RawFs::WriteFile(d + u"/c.jpg"_s, photo("2024:07:14 18:03:22"))); // the same second as a.jpg
    // The text files have no date taken. They sort behind the dated ones, among themselves by
    // natural name without regard to case, so "Undated9" comes before "undated10".
    QVERIFY(RawFs::WriteFile(d + u"/undated10.txt"_s, "u"));
    QVERIFY(RawFs::WriteFile(d + u"/Undated9.txt"_s, "u"));
    Job job = DirectoryJob(d, u"%Taken%%oext%"_s);
    job.NumberingOrder = CounterOrder::Taken;
    job.OnConflict = ConflictPolicy::Number;
    // The counter makes every name different, so no suffix appears and the numbers show the order.
    // For a file without a date %Taken% expands to nothing, which leaves "4 .txt".
    job.Mask = u"%Counter% %Taken%%oext%"_s;
    QCOMPARE(PlannedNames(job), (QStringList{u"b.jpg -> 1 2023-01-01 10-00-00.jpg"_s,
                                             u"a.jpg -> 2 2024-07-14 18-03-22.jpg"_s,
                                             u"c.jpg -> 3 2024-07-14 18-03-22.jpg"_s,
                                             u"Undated9.txt -> 4 .txt"_s, u"undated10.txt -> 5 .txt"_s}));
    // Descending keeps the undated files last; the two taken in one second are numbered.
    job.NumberingReverse = true;
    // Without the counter, a.jpg and c.jpg want the same name, as do the undated files. The
    // reversal leaves ties alone: a.jpg still precedes c.jpg and keeps the plain name.
    job.Mask = u"IMG %Taken%%oext%"_s;
    QCOMPARE(PlannedNames(job), (QStringList{u"a.jpg -> IMG 2024-07-14 18-03-22.jpg"_s,
                                             u"c.jpg -> IMG 2024-07-14 18-03-22-1.jpg"_s,
                                             u"b.jpg -> IMG 2023-01-01 10-00-00.jpg"_s, u"Undated9.txt -> IMG .txt"_s,
                                             u"undated10.txt -> IMG -1.txt"_s}));
}

// "tree" is what is on the disk, "listed" is what the job takes, in that order. Names in the tree
// that are not listed are files or directories in the way.
void TestNameRules::suffixes_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("expected");

    // Overwriting is on, yet the files of one run do not replace each other: the first keeps x.jpg
    // and the others count up from 1.
    QTest::newRow("against the plan")
        << QStringList{u"a.jpg=1"_s, u"b.jpg=2"_s, u"c.jpg=3"_s} << QStringList{u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s}
        << u"x.jpg"_s << true << u"-%n"_s
        << QStringList{u"a.jpg -> x.jpg"_s, u"b.jpg -> x-1.jpg"_s, u"c.jpg -> x-2.jpg"_s};
    // The list order decides, not the alphabet: b.jpg is listed first and gets the plain name.
    QTest::newRow("Windows' form") << QStringList{u"a.jpg=1"_s, u"b.jpg=2"_s} << QStringList{u"b.jpg"_s, u"a.jpg"_s}
                                   << u"x.jpg"_s << true << u" (%n)"_s
                                   << QStringList{u"b.jpg -> x.jpg"_s, u"a.jpg -> x (1).jpg"_s};
    // Each candidate is tested in turn: x.jpg is a directory, x-1.jpg is an unlisted file, and
    // x-2.jpg is the first free one.
    QTest::newRow("against the disk, overwriting off")
        << QStringList{u"a.jpg=1"_s, u"x.jpg/"_s, u"x-1.jpg=o"_s} << QStringList{u"a.jpg"_s} << u"x.jpg"_s << false
        << u"-%n"_s << QStringList{u"a.jpg -> x-2.jpg"_s};
    QTest::newRow("a directory is never replaced")
        << QStringList{u"a.jpg=1"_s, u"x.jpg/"_s} << QStringList{u"a.jpg"_s} << u"x.jpg"_s << true << u"-%n"_s
        << QStringList{u"a.jpg -> x-1.jpg"_s};
    QTest::newRow("overwriting on replaces, unnumbered")
        << QStringList{u"a.jpg=1"_s, u"a=in the way"_s} << QStringList{u"a.jpg"_s} << u"%ofname%"_s << true
        << u"-%n"_s << QStringList{u"a.jpg -> a"_s};
    // The second file's new name is its own, so it has the claim even though A.JPG comes earlier.
    // The row needs a file system that tells upper from lower case.
    QTest::newRow("a file that keeps its name keeps it")
        << QStringList{u"A.JPG=1"_s, u"a.jpg=2"_s} << QStringList{u"A.JPG"_s, u"a.jpg"_s} << u"a.jpg"_s << false
        << u"-%n"_s << QStringList{u"A.JPG -> a-1.jpg"_s, u"a.jpg -> a.jpg"_s};
    // x-1.jpg is on the disk, but it is itself renamed to x-1-1.jpg in this run, so x.jpg can have
    // the name without a suffix even with overwriting off.
    QTest::newRow("a name that a file of the run leaves is free")
        << QStringList{u"x.jpg=1"_s, u"x-1.jpg=2"_s} << QStringList{u"x.jpg"_s, u"x-1.jpg"_s}
        << u"%ofname%-1%oext%"_s << false << u"-%n"_s
        << QStringList{u"x.jpg -> x-1.jpg"_s, u"x-1.jpg -> x-1-1.jpg"_s};
    // Hidden sources: a new name that hides a file that was not hidden fails.
    QTest::newRow("no extension, hidden name")
        << QStringList{u".a=1"_s, u".b=2"_s} << QStringList{u".a"_s, u".b"_s} << u".profile"_s << true << u"-%n"_s
        << QStringList{u".a -> .profile"_s, u".b -> .profile-1"_s};
}

void TestNameRules::suffixes()
{
    QFETCH(QStringList, tree);
    QFETCH(QStringList, listed);
    QFETCH(QString, mask);
    QFETCH(bool, overwrite);
    QFETCH(QString, suffix);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    QVERIFY(RawFs::MakeTree(tmp.path(), tree));
    Job job;
    job.Mask = mask;
    job.Overwrite = overwrite;
    job.OnConflict = ConflictPolicy::Number;
    job.ConflictSuffix = suffix;
    for (const QString& name : listed)
        job.Entries.append(MakeFileEntry(tmp.path() + u'/' + name));
    QCOMPARE(PlannedNames(job), expected);

    // The same with failing instead: every numbered file fails.
    job.OnConflict = ConflictPolicy::Fail;
    // Planning does not touch the disk, so the same tree serves again. "b.jpg -> x-1.jpg" now
    // reads "b.jpg -> x.jpg !", while a file that needed no number has the same line as before.
    const QStringList failing = PlannedNames(job);
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(failing[i].endsWith(u" !"_s), expected[i] != failing[i]);
}

void TestNameRules::runAgreesWithPlan()
{
    // The dry run's names are the names the run makes, suffixes and case changes too.
    QTemporaryDir tmp;
    const QString d = tmp.path();
    QVERIFY(RawFs::MakeTree(d, {u"IMG_10.JPG=10"_s, u"IMG_9.JPG=9"_s, u"img_2.jpeg=2"_s, u"photo.jpg=old"_s}));
    Job job;
    job.Mask = u"%ofname%%oext%"_s;
    for (const QString& name : {u"IMG_10.JPG"_s, u"IMG_9.JPG"_s, u"img_2.jpeg"_s})
        job.Entries.append(MakeFileEntry(d + u'/' + name));
    // All three names end as photo.jpg: IMG_10.JPG becomes photo.JPG and then gets a lower case
    // extension, and img_2.jpeg goes through photo.jpeg.
    job.ReplaceRules = {Rule(u"img_\\d+"_s, u"photo"_s, u"r"_s), Rule(u"jpeg"_s, u"jpg"_s)};
    job.ExtensionCase = LetterCase::Lower;
    job.NumberingOrder = CounterOrder::Name;
    job.OnConflict = ConflictPolicy::Number;
    // photo.jpg is on the disk but not in the job, and it may not be replaced, so even the first
    // file needs a suffix and the numbers start at 1.
    job.Overwrite = false;
    QCOMPARE(PlannedNames(job), (QStringList{u"img_2.jpeg -> photo-1.jpg"_s, u"IMG_9.JPG -> photo-2.jpg"_s,
                                             u"IMG_10.JPG -> photo-3.jpg"_s}));
    StopFlag stop;
    QStringList log;
    RunHooks hooks;
    // The log is kept to check the order of the renames. The first one is expected at index 3, so
    // a change in the lines logged before it needs a change there too.
    hooks.log = [&](const QString& line) { log.append(line); };
    const RunSummary summary = RunJob(job, stop, hooks);
    QCOMPARE(summary.done, 3);
    // The contents tell which source went where: 2, 9 and 10 follow the natural order of the old
    // names, and the unlisted photo.jpg still holds "old".
    QCOMPARE(RawFs::Snapshot(d), (QStringList{u"photo-1.jpg=2"_s, u"photo-2.jpg=9"_s, u"photo-3.jpg=10"_s,
                                              u"photo.jpg=old"_s}));
    // Acted in numbering order.
    QVERIFY(log.at(3).startsWith(u"Renaming: "_s + d + u"/img_2.jpeg"_s));
}

void TestNameRules::jobWithoutRulesIsUnchanged()
{
    // Two files to one name fail as before, the first in list order keeping it.
    QTemporaryDir tmp;
    QVERIFY(RawFs::MakeTree(tmp.path(), {u"b=1"_s, u"a=2"_s}));
    Job job;
    job.Mask = u"x"_s;
    job.Entries = {MakeFileEntry(tmp.path() + u"/b"_s), MakeFileEntry(tmp.path() + u"/a"_s)};
    // OnConflict is left at its default here, and that default fails the second file instead of
    // numbering it.
    QCOMPARE(PlannedNames(job), (QStringList{u"b -> x"_s, u"a -> x !"_s}));
    // empty() has to hold for a job without replace rules or case changes, even when it has a mask
    // and entries.
    QVERIFY(NameRules(job).empty());
}

// The tests need an event-less core application only, so this main creates no GUI and runs without
// a display. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestNameRules)
#include "tst_namerules.moc"
