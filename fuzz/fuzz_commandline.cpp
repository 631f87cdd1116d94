// SPDX-License-Identifier: GPL-3.0-or-later
// tessellon-run's command line with a task file: the input is the task file's bytes,
// then the arguments, each after a NUL; the task file's path comes last. The file is
// loaded as the driver loads it and the options put over it: settings that an option
// gives win, the others are the file's, and the options' entries follow the file's.

#include "CommandLine.h"
#include "FuzzSupport.h"
#include "IoError.h"
#include "Job.h"
#include "TaskFile.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

QString g_task;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_task = QDir::temp().filePath(u"tessellon-fuzz-commandline.tsl"_s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> fields = Fuzz::Bytes(data, size).split('\0');
    {
        QFile file(g_task);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(fields.first()) == fields.first().size());
    }
    QStringList arguments{u"tessellon-run"_s};
    for (qsizetype i = 1; i < fields.size(); ++i)
        arguments.append(QString::fromUtf8(fields.at(i)));
    arguments.append(g_task);

    const CommandLine command = ParseCommandLine(arguments);
    if (command.action != CommandLine::Action::Run) {
        FUZZ_CHECK(!command.text.isEmpty());
        return 0;
    }
    // An option may have taken the path as its value; only our own file is loaded.
    if (command.taskFile != g_task)
        return 0;

    Job loaded;
    try {
        FUZZ_CHECK(LoadTaskFile(loaded, g_task));
    } catch (const IoError& e) {
        Fuzz::Dump("load failed", e.message());
        FUZZ_CHECK(false);
    }
    Job job = loaded;
    ApplyOptions(command, job);
    FUZZ_CHECK(job.Mask == (command.hasMask ? command.job.Mask : loaded.Mask));
    FUZZ_CHECK(job.StartCount == (command.hasStart ? command.job.StartCount : loaded.StartCount));
    FUZZ_CHECK(job.OutputEnabled == (command.hasOutput || loaded.OutputEnabled));
    FUZZ_CHECK(job.OutputDirectory == (command.hasOutput ? command.job.OutputDirectory : loaded.OutputDirectory));
    FUZZ_CHECK(job.Overwrite == (!command.hasNoOverwrite && loaded.Overwrite));
    FUZZ_CHECK(job.Entries == loaded.Entries + command.job.Entries);
    return 0;
}
