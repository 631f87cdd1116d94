// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"

#include <QSet>
#include <QString>
#include <QStringList>

// What the command line asks tessellon-run to do.
struct CommandLine
{
    enum class Action { Run, Help, Version, UsageError };

    Action action = Action::Run;
    Job job;
    bool dryRun = false;
    // With dryRun: one JSON object per file instead of "SOURCE -> DESTINATION".
    bool json = false;
    // Undo a run: the journal given (in taskFile's place) or else the newest one.
    bool undo = false;
    bool listRuns = false;
    // The task file to load and run; empty when the options alone make the job.
    QString taskFile;
    // Which settings the options gave, so that they override a task file's.
    bool hasMask = false;
    bool hasStart = false;
    bool hasOutput = false;
    bool hasNoOverwrite = false;
    // The options of the job that were given (their long names), so that the rules'
    // settings override a task file's.
    QSet<QString> given;
    // The paths of the --dir options, to warn about those that are no directory.
    QStringList directories;
    // The help or version text to print, or the usage error's one-line message.
    QString text;
};

// Reads the arguments (the program's name first) into a job. Entries keep the order of
// their --file and --dir options; a --filter or --recursive belongs to the --dir before
// it, and when it comes before every --dir it holds for each --dir without its own.
CommandLine ParseCommandLine(const QStringList& arguments);

// Puts the settings that the options gave over a job loaded from a task file, and
// appends the options' entries after the task file's.
void ApplyOptions(const CommandLine& command, Job& job);
