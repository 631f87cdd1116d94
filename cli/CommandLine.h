#pragma once

#include "Job.h"

#include <QString>
#include <QStringList>

// What the command line asks tessellon-run to do.
struct CommandLine
{
    enum class Action { Run, Help, Version, UsageError };

    Action action = Action::Run;
    Job job;
    bool dryRun = false;
    // The help or version text to print, or the usage error's one-line message.
    QString text;
};

// Reads the arguments (the program's name first) into a job. Entries keep the order of
// their --file and --dir options; a --filter or --recursive belongs to the --dir before
// it, and when it comes before every --dir it holds for each --dir without its own.
CommandLine ParseCommandLine(const QStringList& arguments);
