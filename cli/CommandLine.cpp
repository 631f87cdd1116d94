// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "MaskVariablesHelp.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Description = uR"(Renames or copies files by a name mask, as a Tessellon job does.

Each log line goes to standard output as it is written; on a terminal a
progress bar runs on standard error. Ctrl+C stops the run after the file in
hand (a second Ctrl+C ends the program at once).

With TASK.tsl, the job saved in that task file is loaded and run, exactly as
the window would run it. Options given beside a task file override its
settings (--mask, --start, --output, --no-overwrite), and --file and --dir add
entries after the task file's own.

Every file that cannot be renamed or copied is logged as the window logs it,
and its reason follows on standard error ("tessellon-run: PATH: REASON"). A
summary ("3 renamed, 1 failed, 0 skipped") ends the run on standard error. On
a terminal, control characters and bytes that are not UTF-8 in names are shown
escaped (\n, \ooo), so a name cannot forge a log line.

--dry-run --json prints one JSON object per line and file: "source",
"destination", "counter", "status" (ready, unchanged, replaces or conflict)
and "reason". Names are bytes: a byte that is not part of valid UTF-8 is
written as the escape \udcXX (XX its value in hexadecimal), so names survive
exactly.

Every run that renames or copies something first writes a journal under
$XDG_STATE_HOME/tessellon/runs (~/.local/state/tessellon/runs); the last 50
are kept. --undo takes the newest run back, --undo JOURNAL a given one: each
file goes back to its old name, each copy is removed, and each file that the
run replaced comes back from the trash, but only while the file is still the
one the run moved or made and the old name is free; undo never replaces
anything. --undo --dry-run shows what undo would do; --list-runs lists the
journals. With Overwrite on, a file that a new name replaces goes to the trash.

Exit status: 0 when every file was renamed or copied, 3 when the run completed
but one or more files failed (or, in a dry run, would fail), 130 after a stop,
1 when an error ended the run (a checksum that cannot be read, a log that
cannot be written), 2 for a usage error, a task file that does not exist, or
a file that is not a task file.

Examples:
  tessellon-run --dry-run ~/jobs/holiday.tsl
  tessellon-run --mask "%ofname%_%Lead100%%oext%" --start 1 \
      --dir ~/Pictures --filter "*.jpg" --filter "*.png" --recursive)"_s;

bool IsOwnOption(const QString& value)
{
    static const QStringList Names{u"help"_s,   u"help-variables"_s, u"version"_s,   u"mask"_s,
                                   u"start"_s,  u"output"_s,         u"no-overwrite"_s, u"file"_s,
                                   u"dir"_s,    u"filter"_s,         u"recursive"_s, u"dry-run"_s,
                                   u"json"_s,   u"undo"_s,           u"list-runs"_s};
    return value.startsWith(u"--"_s) && Names.contains(value.mid(2).section(u'=', 0, 0));
}

// Qt's help names the program by the path it was started with; users type its name.
QString HelpText(const QCommandLineParser& parser)
{
    QString text = parser.helpText();
    const QString usage = u"Usage: "_s;
    const qsizetype end = text.indexOf(u" [options]"_s);
    if (text.startsWith(usage) && end > usage.size())
        text.replace(usage.size(), end - usage.size(), u"tessellon-run"_s);
    return text;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Our own help option: Qt's adds --help-all, which lists Qt's options.
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Prints this help and exits."_s);
    const QCommandLineOption helpVariables(u"help-variables"_s,
                                           u"Lists the mask variables with what each gives, and exits."_s);
    parser.addOption(help);
    parser.addOption(helpVariables);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOptions({
        {u"mask"_s, u"The name mask: text and variables such as %ofname%, %oext%, %LeadZero% (see --help-variables)."_s, u"mask"_s},
        {u"start"_s, u"Counter of the first file (default 1; below 1 counts as 1)."_s, u"count"_s},
        {u"output"_s, u"Copy every file into <dir> under its new name instead of renaming it in place."_s,
         u"dir"_s},
        {u"no-overwrite"_s, u"Never replace a file that exists at a destination."_s},
        {u"file"_s, u"Add a file. Repeatable; entries keep their order."_s, u"path"_s},
        {u"dir"_s, u"Add a directory to search. Repeatable."_s, u"path"_s},
        {u"filter"_s,
         u"An extension pattern such as *.jpg for the --dir before it; given before any --dir, for every "
         "--dir without a --filter of its own. Repeatable. A --dir without any takes every file."_s,
         u"pattern"_s},
        {u"recursive"_s,
         u"Search the subdirectories of the --dir before it too; given before any --dir, of every --dir."_s},
        {u"dry-run"_s, u"Print each file's source and destination (\"SOURCE -> DESTINATION\") and change "
                       "nothing."_s},
        {u"json"_s, u"With --dry-run: one JSON object per file (see below)."_s},
        {u"undo"_s, u"Take back the newest run, or the run of the JOURNAL given instead of a task file."_s},
        {u"list-runs"_s, u"List the journals of the runs that can be taken back, oldest first."_s},
    });

    parser.addPositionalArgument(u"TASK.tsl"_s, u"A task file saved by Tessellon (optional)."_s,
                                 u"[TASK.tsl]"_s);

    CommandLine result;
    auto usageError = [&](const QString& message) {
        result.action = CommandLine::Action::UsageError;
        result.text = message;
        return result;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        result.text = HelpText(parser);
        return result;
    }
    if (parser.isSet(helpVariables)) {
        result.action = CommandLine::Action::Help;
        result.text = MaskVariablesHelp();
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        result.text = u"tessellon-run "_s + QStringLiteral(TESSELLON_VERSION) + u'\n';
        return result;
    }
    // A value that is itself one of our options means the user left the value out
    // ("--mask --dry-run"); an empty mask, start or output is never meant either.
    for (const QString& name : {u"mask"_s, u"start"_s, u"output"_s, u"file"_s, u"dir"_s, u"filter"_s}) {
        for (const QString& value : parser.values(name)) {
            if (IsOwnOption(value))
                return usageError(u"--"_s + name + u" needs a value, not the option "_s + value);
            if (value.isEmpty() && (name == u"mask" || name == u"start" || name == u"output"))
                return usageError(u"--"_s + name + u" needs a value that is not empty"_s);
        }
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return usageError(u"unexpected argument: "_s + positional.at(1));
    if (!positional.isEmpty())
        result.taskFile = positional.constFirst();
    result.undo = parser.isSet(u"undo"_s);
    result.listRuns = parser.isSet(u"list-runs"_s);
    result.dryRun = parser.isSet(u"dry-run"_s);
    if (result.undo || result.listRuns) {
        for (const QString& name : {u"mask"_s, u"start"_s, u"output"_s, u"no-overwrite"_s, u"file"_s, u"dir"_s,
                                    u"filter"_s, u"recursive"_s, u"json"_s}) {
            if (parser.isSet(name))
                return usageError(u"--"_s + name + (result.undo ? u" does not go with --undo"_s
                                                                : u" does not go with --list-runs"_s));
        }
        if (result.undo && result.listRuns)
            return usageError(u"--undo does not go with --list-runs"_s);
        if (result.listRuns && (result.dryRun || !result.taskFile.isEmpty()))
            return usageError(u"--list-runs takes no other argument"_s);
        return result;
    }
    result.hasMask = parser.isSet(u"mask"_s);
    result.hasStart = parser.isSet(u"start"_s);
    result.hasOutput = parser.isSet(u"output"_s);
    result.hasNoOverwrite = parser.isSet(u"no-overwrite"_s);
    if (!result.hasMask && result.taskFile.isEmpty())
        return usageError(u"no --mask and no task file given"_s);

    Job& job = result.job;
    if (result.hasMask)
        job.Mask = parser.values(u"mask"_s).constLast();
    if (parser.isSet(u"start"_s)) {
        bool ok = false;
        job.StartCount = parser.values(u"start"_s).constLast().toInt(&ok);
        if (!ok)
            return usageError(u"--start needs a whole number, not "_s + parser.values(u"start"_s).constLast());
    }
    if (parser.isSet(u"output"_s)) {
        job.OutputEnabled = true;
        job.OutputDirectory = parser.values(u"output"_s).constLast();
    }
    job.Overwrite = !parser.isSet(u"no-overwrite"_s);
    result.dryRun = parser.isSet(u"dry-run"_s);
    result.json = parser.isSet(u"json"_s);
    if (result.json && !result.dryRun)
        return usageError(u"--json goes with --dry-run"_s);

    // optionNames() keeps the order of the command line, one name per occurrence;
    // values(name) keeps the order of that option's values.
    struct Directory
    {
        QString path;
        QStringList filters;
        bool recursive = false;
        qsizetype entry = -1;
    };
    QList<Directory> directories;
    QStringList defaultFilters;
    bool defaultRecursive = false;
    QHash<QString, qsizetype> used;
    auto next = [&](const QString& name) { return parser.values(name).at(used[name]++); };
    for (const QString& name : parser.optionNames()) {
        if (name == u"file") {
            job.Entries.append(MakeFileEntry(next(name)));
        } else if (name == u"dir") {
            directories.append(Directory{next(name), {}, false, job.Entries.size()});
            result.directories.append(directories.last().path);
            job.Entries.append(JobEntry{});
        } else if (name == u"filter") {
            const QString filter = next(name);
            (directories.isEmpty() ? defaultFilters : directories.last().filters).append(filter);
        } else if (name == u"recursive") {
            (directories.isEmpty() ? defaultRecursive : directories.last().recursive) = true;
        }
    }
    for (const Directory& d : std::as_const(directories)) {
        QStringList filters = d.filters.isEmpty() ? defaultFilters : d.filters;
        if (filters.isEmpty())
            filters = QStringList{u"*.*"_s};
        job.Entries[d.entry] = MakeDirectoryEntry(d.path, filters, d.recursive || defaultRecursive);
    }
    return result;
}

void ApplyOptions(const CommandLine& command, Job& job)
{
    if (command.hasMask)
        job.Mask = command.job.Mask;
    if (command.hasStart)
        job.StartCount = command.job.StartCount;
    if (command.hasOutput) {
        job.OutputEnabled = true;
        job.OutputDirectory = command.job.OutputDirectory;
    }
    if (command.hasNoOverwrite)
        job.Overwrite = false;
    job.Entries.append(command.job.Entries);
}
