// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "MaskVariablesHelp.h"
#include "NameRules.h"
#include "RunTexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// One text per paragraph, for the translators; the examples are commands, not texts.
QString Description()
{
    const QString paragraphs[] = {
        //: Every paragraph of the help: lines of at most 80 characters.
        TessellonRun::tr("Renames or copies files by a name mask, as a Tessellon job does."),
        TessellonRun::tr(R"(Each log line goes to standard output as it is written; on a terminal a
progress bar runs on standard error. Ctrl+C stops the run after the file in
hand (a second Ctrl+C ends the program at once).)"),
        TessellonRun::tr(R"(With TASK.tsl, the job saved in that task file is loaded and run, exactly as
the window would run it. Options given beside a task file override its
settings (--mask, --start, --output, --no-overwrite and the rules after the
mask, --find taking the place of its replace rules), and --file and --dir add
entries after the task file's own.)"),
        TessellonRun::tr(R"(The rules after the mask edit each new name (the file name, never its
directory): the replace rules in order (--find, --replace, --first, --regex,
--match-case), then the case (--case, --ext-case). %Counter% is the counter
padded to --counter-width digits; --sort, --reverse, --step and
--counter-per-directory say how files are numbered. With --on-conflict number,
a name that another file of the run or an existing file holds gets the
smallest free suffix (-1, -2, ...) instead of failing. A pattern that does not
compile is a usage error.)"),
        TessellonRun::tr(R"(Every file that cannot be renamed or copied is logged as the window logs it,
and its reason follows on standard error ("tessellon-run: PATH: REASON"). A
summary ("3 renamed, 1 failed, 0 skipped") ends the run on standard error. On
a terminal, control characters and bytes that are not UTF-8 in names are shown
escaped (\n, \ooo), so a name cannot forge a log line.)"),
        TessellonRun::tr(R"(--dry-run --json prints one JSON object per line and file: "source",
"destination", "counter", "status" (ready, unchanged, replaces or conflict)
and "reason". Names are bytes: a byte that is not part of valid UTF-8 is
written as the escape \udcXX (XX its value in hexadecimal), so names survive
exactly.)"),
        TessellonRun::tr(R"(Every run that renames or copies something first writes a journal under
$XDG_STATE_HOME/tessellon/runs (~/.local/state/tessellon/runs); the last 50
are kept. --undo takes the newest run back, --undo JOURNAL a given one: each
file goes back to its old name, each copy is removed, and each file that the
run replaced comes back from the trash, but only while the file is still the
one the run moved or made and the old name is free; undo never replaces
anything. --undo --dry-run shows what undo would do; --list-runs lists the
journals. With Overwrite on, a file that a new name replaces goes to the trash.)"),
        TessellonRun::tr(R"(Exit status: 0 when every file was renamed or copied, 3 when the run completed
but one or more files failed (or, in a dry run, would fail), 130 after a stop,
1 when an error ended the run (a checksum that cannot be read, a log that
cannot be written), 2 for a usage error, a task file that does not exist, or
a file that is not a task file.)"),
        TessellonRun::tr("Examples:") + uR"(
  tessellon-run --dry-run ~/jobs/holiday.tsl
  tessellon-run --mask "%ofname%_%Lead100%%oext%" --start 1 \
      --dir ~/Pictures --filter "*.jpg" --filter "*.png" --recursive
  tessellon-run --dry-run --mask "%Taken%%oext%" --ext-case lower \
      --sort taken --on-conflict number --dir ~/Pictures
  ~/Pictures/IMG_0042.JPG -> ~/Pictures/2024-07-14 18-03-22.jpg
  ~/Pictures/IMG_0043.JPG -> ~/Pictures/2024-07-14 18-03-22-1.jpg
  tessellon-run --dry-run --mask "%ofname%%oext%" --regex \
      --find '(\w+) - (\w+)' --replace '\2 - \1' --dir ~/Music
  ~/Music/Smith - John.mp3 -> ~/Music/John - Smith.mp3)"_s,
    };
    QString text;
    // The blank line goes before each paragraph except the first, so the text neither starts nor
    // ends with one.
    for (const QString& paragraph : paragraphs)
        text += (text.isEmpty() ? QString() : u"\n\n"_s) + paragraph;
    return text;
}

// What the options build while they are read, beside the result.
struct Parse
{
    // The table's functions write straight into the result that ParseCommandLine returns; this
    // struct holds only what cannot be settled until all options are read.
    CommandLine& result;
    // One --dir with the --filter and --recursive options that came after it. FinishDirectories
    // turns it into a job entry.
    struct Directory
    {
        QString path;
        QStringList filters;
        bool recursive = false;
        // Index in job.Entries of the placeholder that holds this directory's place among the
        // files and other directories.
        qsizetype entry = -1;
    };
    QList<Directory> directories;
    // Filters given before the first --dir. They serve the directories that have no filter of
    // their own and are not added to those that do.
    QStringList defaultFilters;
    bool defaultRecursive = false;
    // Whether each --find has had its --replace.
    std::vector<bool> replaced;
    // These two switches hold for every --find wherever they stand on the command line, so they
    // wait here until FinishRules copies them into the rules.
    bool regex = false;
    bool matchCase = false;
    // The usage error found, or empty.
    QString error;
};

// One option of the command line: its names, the name of its value (none for a
// switch), its line of --help, and what it sets.
struct OptionRow
{
    // Decides in which pass of ParseCommandLine a row is applied: the exiting options first, then
    // the switches, then the single values, and last the options whose order matters.
    enum class Applied : quint8 {
        Exits,    // prints something and ends: the first of these in the table wins
        Once,     // a switch, or the value given last
        InOrder,  // at every occurrence, in the order of the command line
    };
    // The long name must come last: lookups, error messages and CommandLine::given all use
    // constLast().
    QStringList names;
    QString valueName;
    const char* help = nullptr; // untranslated: translated where the help is made
    Applied applied = Applied::Once;
    bool notEmpty = false;  // an empty value is a usage error
    // Also decides whether the option is recorded in CommandLine::given, which ApplyOptions reads.
    bool jobOption = false; // makes no sense with --undo or --list-runs
    // A plain function pointer, so the lambdas in the table cannot capture anything and work
    // through parse alone. A switch gets an empty value. A bad value is reported by setting
    // parse.error, which the caller checks after applying an option that takes a value or depends
    // on order.
    void (*apply)(Parse& parse, const QString& value) = nullptr;
};

// The table drives the parser, the help and every check, so a new option needs only a row here,
// plus a line in ApplyOptions if it must override a task file. Row order matters: it picks the
// winner among the exiting options and, among wrong single values, the error that is reported.
const QList<OptionRow>& Options()
{
    using A = OptionRow::Applied;
    static const QList<OptionRow> rows{
        // Our own help option: Qt's adds --help-all, which lists Qt's options.
        {{u"h"_s, u"help"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "Prints this help and exits."),
         A::Exits, false, false,
         [](Parse& p, const QString&) { p.result.action = CommandLine::Action::Help; }},
        {{u"help-variables"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "Lists the mask variables with what each gives, and exits."),
         A::Exits, false, false,
         [](Parse& p, const QString&) {
             // Shares the Help action with --help. ParseCommandLine fills in the general help only
             // while the text is empty, so the text set here is kept.
             p.result.action = CommandLine::Action::Help;
             p.result.text = MaskVariablesHelp();
         }},
        {{u"v"_s, u"version"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "Displays version information."),
         A::Exits, false, false,
         [](Parse& p, const QString&) {
             p.result.action = CommandLine::Action::Version;
             p.result.text = u"tessellon-run "_s + QStringLiteral(TESSELLON_VERSION) + u'\n';
         }},
        {{u"mask"_s}, u"mask"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "The name mask: text and variables such as %ofname%, %oext%, %LeadZero% "
                                           "(see --help-variables)."),
         A::Once, true, true,
         [](Parse& p, const QString& value) {
             p.result.hasMask = true;
             p.result.job.Mask = value;
         }},
        {{u"start"_s}, u"count"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "Counter of the first file (default 1; below 1 counts as 1)."),
         A::Once, true, true,
         [](Parse& p, const QString& value) {
             // The flag is kept beside the value because the value alone cannot tell "--start 1"
             // from no --start at all; ApplyOptions needs the difference to leave a task file's
             // counter alone.
             p.result.hasStart = true;
             bool ok = false;
             // The whole value must be a number: "12x" clears ok and becomes a usage error. A
             // number below 1 is stored as it is.
             p.result.job.StartCount = value.toInt(&ok);
             if (!ok)
                 p.error = TessellonRun::tr("--start needs a whole number, not %1").arg(value);
         }},
        {{u"output"_s}, u"dir"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "Copy every file into <dir> under its new name instead of renaming it in "
                                           "place."),
         A::Once, true, true,
         [](Parse& p, const QString& value) {
             p.result.hasOutput = true;
             p.result.job.OutputEnabled = true;
             p.result.job.OutputDirectory = value;
         }},
        {{u"no-overwrite"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "Never replace a file that exists at a destination."),
         A::Once, false, true,
         [](Parse& p, const QString&) {
             p.result.hasNoOverwrite = true;
             p.result.job.Overwrite = false;
         }},
        {{u"file"_s}, u"path"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "Add a file. Repeatable; entries keep their order."),
         A::InOrder, false, true,
         [](Parse& p, const QString& value) { p.result.job.Entries.append(MakeFileEntry(value)); }},
        {{u"dir"_s}, u"path"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "Add a directory to search. Repeatable."),
         A::InOrder, false, true,
         [](Parse& p, const QString& value) {
             // The filters of this directory may still follow, so only its place is taken now. The
             // index is read before the append and so names the new slot: in "--file a --dir b
             // --file c" the directory gets entry 1 and c lands at 2.
             p.directories.append(Parse::Directory{value, {}, false, p.result.job.Entries.size()});
             p.result.directories.append(value);
             // An empty placeholder, overwritten by FinishDirectories.
             p.result.job.Entries.append(JobEntry{});
         }},
        {{u"filter"_s}, u"pattern"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "An extension pattern such as *.jpg for the --dir before it; given before "
                                           "any --dir, for every --dir without a --filter of its own. Repeatable. A "
                                           "--dir without any takes every file."),
         A::InOrder, false, true,
         [](Parse& p, const QString& value) {
             (p.directories.isEmpty() ? p.defaultFilters : p.directories.last().filters).append(value);
         }},
        {{u"recursive"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "Search the subdirectories of the --dir before it too; given before any "
                                           "--dir, of every --dir."),
         A::InOrder, false, true,
         [](Parse& p, const QString&) {
             (p.directories.isEmpty() ? p.defaultRecursive : p.directories.last().recursive) = true;
         }},
        {{u"find"_s}, u"text"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "Replace <text> in each new name (the file name, not its directory) by the "
                                           "--replace after it, or remove it when none follows; every match unless "
                                           "--first follows. Repeatable: the rules apply in order, after the mask."),
         A::InOrder, true, true,
         [](Parse& p, const QString& value) {
             // The empty replacement makes a --find without --replace remove its matches. The
             // regex and case flags start as false and are set by FinishRules.
             p.result.job.ReplaceRules.append(ReplaceRule{value, {}, false, false, false});
             // Kept in step with ReplaceRules, one flag per rule, so that back() speaks of the
             // same rule as ReplaceRules.last().
             p.replaced.push_back(false);
         }},
        {{u"replace"_s}, u"text"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "The replacement of the --find before it; with --regex, \\0 to \\9 and "
                                           "${name} insert groups and \\\\ a backslash."),
         A::InOrder, false, true,
         [](Parse& p, const QString& value) {
             // In "--find a --replace b --replace c" the second --replace finds the flag already
             // set and is refused, instead of quietly taking the place of b.
             if (p.replaced.empty() || p.replaced.back()) {
                 p.error = TessellonRun::tr("--replace needs a --find of its own before it");
                 return;
             }
             p.replaced.back() = true;
             p.result.job.ReplaceRules.last().Replace = value;
         }},
        {{u"first"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "The --find before it replaces its first match only."),
         A::InOrder, false, true,
         [](Parse& p, const QString&) {
             if (p.replaced.empty()) {
                 p.error = TessellonRun::tr("--first needs a --find before it");
                 return;
             }
             // Applies to the latest --find, so it may stand before or after that rule's
             // --replace.
             p.result.job.ReplaceRules.last().FirstOnly = true;
         }},
        {{u"regex"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "Every --find is a regular expression (PCRE2 syntax)."),
         A::Once, false, true,
         [](Parse& p, const QString&) { p.regex = true; }},
        {{u"match-case"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "Every --find matches case (otherwise case is ignored)."),
         A::Once, false, true,
         [](Parse& p, const QString&) { p.matchCase = true; }},
        {{u"case"_s}, u"case"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "The case of each new name before its last dot: lower, upper, title or "
                                           "sentence."),
         A::Once, true, true,
         [](Parse& p, const QString& value) {
             const std::optional<LetterCase> c = LetterCaseFromName(value);
             if (!c)
                 p.error = TessellonRun::tr("--case needs lower, upper, title or sentence, not %1").arg(value);
             else
                 p.result.job.NameCase = *c;
         }},
        {{u"ext-case"_s}, u"case"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "The case of each new name's extension: lower or upper."),
         A::Once, true, true,
         [](Parse& p, const QString& value) {
             const std::optional<LetterCase> c = LetterCaseFromName(value);
             // Title and sentence case are valid names for --case, so the shared lookup accepts
             // them; they have to be turned away here.
             if (!c || *c == LetterCase::Title || *c == LetterCase::Sentence)
                 p.error = TessellonRun::tr("--ext-case needs lower or upper, not %1").arg(value);
             else
                 p.result.job.ExtensionCase = *c;
         }},
        {{u"counter-width"_s}, u"n"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "Pad %Counter% with zeros to <n> digits, 0 to 12 (default 0: no padding)."),
         A::Once, true, true,
         [](Parse& p, const QString& value) {
             bool ok = false;
             const int width = value.toInt(&ok);
             if (!ok || width < 0 || width > MaxCounterWidth)
                 p.error = TessellonRun::tr("--counter-width needs a whole number from 0 to 12, not %1").arg(value);
             else
                 p.result.job.CounterWidth = width;
         }},
        {{u"step"_s}, u"n"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "Add <n> to the counter from one file to the next (default 1)."),
         A::Once, true, true,
         [](Parse& p, const QString& value) {
             bool ok = false;
             const int step = value.toInt(&ok);
             // A step of 0 would leave the counter where it is from file to file, and a negative
             // one would count down; --reverse is the way to number in descending order.
             if (!ok || step < 1)
                 p.error = TessellonRun::tr("--step needs a whole number of 1 or more, not %1").arg(value);
             else
                 p.result.job.CounterStep = step;
         }},
        {{u"sort"_s}, u"order"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "The order in which files get their counter: list (default), name (IMG_9 "
                                           "before IMG_10), taken (Exif date; files without one last), modified or "
                                           "size."),
         A::Once, true, true,
         [](Parse& p, const QString& value) {
             const std::optional<CounterOrder> order = CounterOrderFromName(value);
             if (!order)
                 p.error = TessellonRun::tr("--sort needs list, name, taken, modified or size, not %1").arg(value);
             else
                 p.result.job.NumberingOrder = *order;
         }},
        {{u"reverse"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "Number the files in descending order."),
         A::Once, false, true,
         [](Parse& p, const QString&) { p.result.job.NumberingReverse = true; }},
        {{u"counter-per-directory"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "Start the counter again in each directory."),
         A::Once, false, true,
         [](Parse& p, const QString&) { p.result.job.CounterPerDirectory = true; }},
        {{u"on-conflict"_s}, u"action"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "When two files would get the same name, or an existing file holds it and "
                                           "overwriting is off: fail (default) or number (the first keeps the name, "
                                           "the others get -1, -2, ...)."),
         A::Once, true, true,
         [](Parse& p, const QString& value) {
             const std::optional<ConflictPolicy> policy = ConflictPolicyFromName(value);
             if (!policy)
                 p.error = TessellonRun::tr("--on-conflict needs fail or number, not %1").arg(value);
             else
                 p.result.job.OnConflict = *policy;
         }},
        {{u"conflict-suffix"_s}, u"text"_s,
         QT_TRANSLATE_NOOP("TessellonRun", "The suffix that --on-conflict number puts before the extension, %n "
                                           "standing for the number (default -%n; \" (%n)\" gives \"name (1).jpg\")."),
         A::Once, true, true,
         [](Parse& p, const QString& value) {
             // An empty answer means that the suffix can be used; otherwise the text says what is
             // wrong and goes into the usage error behind the option's name.
             const QString problem = ConflictSuffixProblem(value);
             if (!problem.isEmpty())
                 p.error = u"--conflict-suffix: "_s + problem;
             else
                 p.result.job.ConflictSuffix = value;
         }},
        {{u"dry-run"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "Print each file's source and destination (\"SOURCE -> DESTINATION\") and "
                                           "change nothing."),
         A::Once,
         false, false, [](Parse& p, const QString&) { p.result.dryRun = true; }},
        {{u"json"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "With --dry-run: one JSON object per file (see below)."),
         A::Once, false, true,
         [](Parse& p, const QString&) { p.result.json = true; }},
        {{u"undo"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "Take back the newest run, or the run of the JOURNAL given instead of a "
                                           "task file."),
         A::Once, false, false, [](Parse& p, const QString&) { p.result.undo = true; }},
        {{u"list-runs"_s}, {},
         QT_TRANSLATE_NOOP("TessellonRun", "List the journals of the runs that can be taken back, oldest first."),
         A::Once,
         false, false, [](Parse& p, const QString&) { p.result.listRuns = true; }},
    };
    return rows;
}

// Tells whether a value looks like one of the long options in the table. A text such as "--draft"
// is no row's name and stays usable as a value, and so does a short form such as "-v".
bool IsOwnOption(const QString& value)
{
    if (!value.startsWith(u"--"_s))
        return false;
    // Cuts the dashes and anything from the first equals sign: "--start=5" becomes "start=5" and
    // then "start".
    const QString name = value.mid(2).section(u'=', 0, 0);
    for (const OptionRow& row : Options()) {
        if (row.names.constLast() == name)
            return true;
    }
    return false;
}

// Qt's help names the program by the path it was started with; users type its name.
QString HelpText(const QCommandLineParser& parser)
{
    QString text = parser.helpText();
    // Qt's heading in the language of Qt's translation, named here so that our own
    // translations do not take it over.
    const char* const context = "QCommandLineParser";
    const char* const source = "Usage: %1";
    const QString heading = QCoreApplication::translate(context, source);
    // The translated heading up to the place of the program name, "Usage: " in English. Its length
    // is where the path starts in the help text.
    const QString usage = heading.left(heading.indexOf(u"%1"_s));
    // Without an application object Qt prints this fixed text in place of the path, so the same
    // text is looked for.
    const QString path = QCoreApplication::instance() ? QCoreApplication::arguments().constFirst()
                                                      : u"<executable_name>"_s;
    // Replaces the path only where the text really begins with heading and path: "Usage:
    // /usr/bin/tessellon-run [options]" becomes "Usage: tessellon-run [options]". If the start
    // differs, the help stays as Qt made it.
    if (!usage.isEmpty() && text.startsWith(usage + path))
        text.replace(usage.size(), path.size(), u"tessellon-run"_s);
    return text;
}

// The directories' filters and recursion, once every option has been read.
void FinishDirectories(Parse& parse)
{
    // Must run after the last option has been applied, since a --filter or --recursive follows the
    // --dir it belongs to.
    for (const Parse::Directory& d : std::as_const(parse.directories)) {
        // A directory's own filters replace the defaults. In "--filter *.png --dir X --filter
        // *.jpg --dir Y", X takes only *.jpg, while Y has none of its own and falls back to *.png.
        QStringList filters = d.filters.isEmpty() ? parse.defaultFilters : d.filters;
        if (filters.isEmpty())
            filters = QStringList{u"*.*"_s};
        // Overwrites the placeholder in place, so the entries keep the order of the command line.
        // A --recursive given before the first --dir holds for all of them and cannot be taken
        // back for a single one.
        parse.result.job.Entries[d.entry] = MakeDirectoryEntry(d.path, filters, d.recursive || parse.defaultRecursive);
    }
}

// The switches that hold for every --find, and a check of each pattern.
bool FinishRules(Parse& parse)
{
    QList<ReplaceRule>& rules = parse.result.job.ReplaceRules;
    // The switches act on the rules of the command line and not on those of a task file, so
    // without a --find they would do nothing; that is an error even when a task file is given. If
    // both are set, the message names --regex.
    if ((parse.regex || parse.matchCase) && rules.isEmpty()) {
        parse.error = TessellonRun::tr("%1 goes with --find").arg(parse.regex ? u"--regex"_s : u"--match-case"_s);
        return false;
    }
    for (ReplaceRule& rule : rules) {
        rule.Regex = parse.regex;
        rule.MatchCase = parse.matchCase;
        // The check has to follow the two assignments: a pattern such as "(" is fine as plain text
        // but does not compile as a regular expression.
        const QString problem = ReplaceRuleProblem(rule);
        if (!problem.isEmpty()) {
            // Quotes the pattern, because several --find options may have been given and the user
            // must know which one is meant.
            parse.error = u"--find \""_s + rule.Find + u"\": "_s + problem;
            return false;
        }
    }
    return true;
}

} // namespace

// Reads the arguments in passes over the option table, each relying on the ones before it, and
// returns at the first problem with the UsageError action and its message. Nothing is printed and
// no file is opened here; the caller acts on the result, and ApplyOptions lays it over a loaded
// task file.
CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Description());
    // Letters after a single dash are separate options: "-vh" means -v and -h, and help wins
    // because its row comes first.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // The table holds the help texts untranslated, so they are translated here, at each call, and
    // not once when the static table is built.
    for (const OptionRow& row : Options())
        parser.addOption(QCommandLineOption(row.names, TessellonRun::tr(row.help), row.valueName));
    parser.addPositionalArgument(u"TASK.tsl"_s, TessellonRun::tr("A task file saved by Tessellon (optional)."),
                                 u"[TASK.tsl]"_s);

    CommandLine result;
    // The values follow the order of Parse's members, so a member added or moved there has to be
    // matched here. The first one binds the reference, which makes every apply write into the
    // local result.
    Parse parse{result, {}, {}, false, {}, false, false, {}};
    // Marks the result as a usage error and returns a copy. Settings made by options already
    // applied stay in it, so a caller has to look at the action before anything else.
    auto usageError = [&](const QString& message) {
        result.action = CommandLine::Action::UsageError;
        result.text = message;
        return result;
    };
    // Asking for the last name is enough: the parser treats the names of one option as the same,
    // so -h counts as help.
    auto isSet = [&](const OptionRow& row) { return parser.isSet(row.names.constLast()); };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    for (const OptionRow& row : Options()) {
        if (row.applied == OptionRow::Applied::Exits && isSet(row)) {
            // Returns before the checks below, so "--json --help" prints the help although --json
            // without --dry-run is otherwise an error.
            row.apply(parse, {});
            if (result.action == CommandLine::Action::Help && result.text.isEmpty())
                result.text = HelpText(parser);
            return result;
        }
    }
    // A value that is itself one of our options means the user left the value out
    // ("--mask --dry-run"); an empty mask, start or output is never meant either.
    for (const OptionRow& row : Options()) {
        if (row.valueName.isEmpty())
            continue;
        const QString name = row.names.constLast();
        // Goes through every value, including those that a later one overrides: --mask "" followed
        // by --mask x is still refused.
        for (const QString& value : parser.values(name)) {
            if (IsOwnOption(value))
                return usageError(TessellonRun::tr("--%1 needs a value, not the option %2").arg(name, value));
            if (value.isEmpty() && row.notEmpty)
                return usageError(TessellonRun::tr("--%1 needs a value that is not empty").arg(name));
        }
    }
    const QStringList positional = parser.positionalArguments();
    // One argument at most, the task file or the journal to undo; the message names the second
    // one.
    if (positional.size() > 1)
        return usageError(TessellonRun::tr("unexpected argument: %1").arg(positional.at(1)));
    if (!positional.isEmpty())
        result.taskFile = positional.constFirst();
    // The switches first: whether this is an undo or a list decides what else may come.
    for (const OptionRow& row : Options()) {
        if (row.applied == OptionRow::Applied::Once && row.valueName.isEmpty() && isSet(row))
            row.apply(parse, {});
    }
    if (result.undo || result.listRuns) {
        for (const OptionRow& row : Options()) {
            // The switches --dry-run, --undo and --list-runs are not job options and pass this
            // loop; their combinations are settled by the two checks after it.
            if (row.jobOption && isSet(row))
                return usageError((result.undo ? TessellonRun::tr("--%1 does not go with --undo")
                                               : TessellonRun::tr("--%1 does not go with --list-runs"))
                                      .arg(row.names.constLast()));
        }
        if (result.undo && result.listRuns)
            return usageError(TessellonRun::tr("--undo does not go with --list-runs"));
        // --dry-run is allowed with --undo, where it shows what would be done, but has no meaning
        // for a list.
        if (result.listRuns && (result.dryRun || !result.taskFile.isEmpty()))
            return usageError(TessellonRun::tr("--list-runs takes no other argument"));
        // Leaves before the demand for a mask, which these two actions do not need. For an undo,
        // taskFile now holds the journal's path, or is empty for the newest run.
        return result;
    }
    // Asks the parser and not result.hasMask, because the options with values are applied only in
    // the next loop.
    if (!parser.isSet(u"mask"_s) && result.taskFile.isEmpty())
        return usageError(TessellonRun::tr("no --mask and no task file given"));
    for (const OptionRow& row : Options()) {
        if (row.applied == OptionRow::Applied::Once && !row.valueName.isEmpty() && isSet(row)) {
            // The last value wins and is the only one converted: "--start 1 --start 5" gives 5,
            // and a bad number before a good one is not noticed.
            row.apply(parse, parser.values(row.names.constLast()).constLast());
            if (!parse.error.isEmpty())
                return usageError(parse.error);
        }
    }
    // Can be decided only here, after the pass over the switches has set both flags, whatever
    // their order on the command line.
    if (result.json && !result.dryRun)
        return usageError(TessellonRun::tr("--json goes with --dry-run"));

    // optionNames() keeps the order of the command line, one name per occurrence;
    // values(name) keeps the order of that option's values.
    QHash<QString, qsizetype> used;
    // Replays the options as they were typed. For "--filter a --dir X --filter b" the names are
    // filter, dir, filter: the first filter takes value 0, a default since no directory exists
    // yet, and the second takes value 1 and belongs to X.
    for (const QString& name : parser.optionNames()) {
        for (const OptionRow& row : Options()) {
            if (row.applied != OptionRow::Applied::InOrder || !row.names.contains(name))
                continue;
            // The count is kept under the name as typed, so an option applied in order should have
            // a single name: a second name would start its own count at 0 and read the same values
            // again. Switches have no values and skip the count.
            row.apply(parse, row.valueName.isEmpty() ? QString() : parser.values(name).at(used[name]++));
            if (!parse.error.isEmpty())
                return usageError(parse.error);
        }
    }
    FinishDirectories(parse);
    if (!FinishRules(parse))
        return usageError(parse.error);
    // Records which job options were typed, not what they set: "--sort list" must override a task
    // file's order even though list is the default value.
    for (const OptionRow& row : Options()) {
        if (row.jobOption && isSet(row))
            result.given.insert(row.names.constLast());
    }
    return result;
}

// Lays the options over a job, usually one loaded from a task file, and leaves each setting alone
// that was not given on the command line. An option that gets a new row in the table has no effect
// on a task file until it is copied here.
void ApplyOptions(const CommandLine& command, Job& job)
{
    if (command.hasMask)
        job.Mask = command.job.Mask;
    if (command.hasStart)
        job.StartCount = command.job.StartCount;
    // Naming a directory also turns copying on, even if the task file had it off. No option turns
    // it off again.
    if (command.hasOutput) {
        job.OutputEnabled = true;
        job.OutputDirectory = command.job.OutputDirectory;
    }
    if (command.hasNoOverwrite)
        job.Overwrite = false;
    const Job& given = command.job;
    // The options' replace rules take the place of the task file's.
    if (command.given.contains(u"find"_s))
        job.ReplaceRules = given.ReplaceRules;
    if (command.given.contains(u"case"_s))
        job.NameCase = given.NameCase;
    if (command.given.contains(u"ext-case"_s))
        job.ExtensionCase = given.ExtensionCase;
    if (command.given.contains(u"counter-width"_s))
        job.CounterWidth = given.CounterWidth;
    if (command.given.contains(u"step"_s))
        job.CounterStep = given.CounterStep;
    if (command.given.contains(u"sort"_s))
        job.NumberingOrder = given.NumberingOrder;
    // The switches work in one direction: they can turn a setting on, but leaving them out keeps
    // whatever the task file says.
    if (command.given.contains(u"reverse"_s))
        job.NumberingReverse = true;
    if (command.given.contains(u"counter-per-directory"_s))
        job.CounterPerDirectory = true;
    if (command.given.contains(u"on-conflict"_s))
        job.OnConflict = given.OnConflict;
    if (command.given.contains(u"conflict-suffix"_s))
        job.ConflictSuffix = given.ConflictSuffix;
    // The command line's files and directories come after the job's own entries, in the order they
    // were typed, so in list order they are numbered last.
    job.Entries.append(command.job.Entries);
}
