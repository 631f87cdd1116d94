// SPDX-License-Identifier: GPL-3.0-or-later
// The task-file loader: load fuzzed bytes as a task file, save the job into a new
// file, load that: the job must come back field for field.

#include "FuzzSupport.h"
#include "IoError.h"
#include "Job.h"
#include "TaskFile.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

QString g_loaded;
QString g_saved;

void Dump(const Job& job)
{
    Fuzz::Dump("Mask", job.Mask);
    Fuzz::Dump("OutputDirectory", job.OutputDirectory);
    std::fprintf(stderr, "StartCount %d OutputEnabled %d Overwrite %d entries %lld\n", job.StartCount,
                 job.OutputEnabled, job.Overwrite, static_cast<long long>(job.Entries.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_loaded = QDir::temp().filePath(u"tessellon-fuzz-loaded.tsl"_s);
    g_saved = QDir::temp().filePath(u"tessellon-fuzz-saved.tsl"_s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(g_loaded);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    QFile::remove(g_saved);

    Job job;
    bool cleared = false;
    FUZZ_CHECK(LoadTaskFile(job, g_loaded, [&] { cleared = true; }));
    FUZZ_CHECK(cleared);
    FUZZ_CHECK(job.TaskFileName == g_loaded);
    FUZZ_CHECK(!job.Modified);

    // What was loaded can always be saved: no field can hold "|" or a line break.
    try {
        SaveTaskFile(job, g_saved);
    } catch (const IoError& e) {
        Fuzz::Dump("save refused", e.message());
        FUZZ_CHECK(false);
    }
    Job again;
    again.StartCount = job.StartCount == 5 ? 6 : 5; // loading must set it
    FUZZ_CHECK(LoadTaskFile(again, g_saved));
    const bool same = again.Mask == job.Mask && again.StartCount == job.StartCount
        && again.OutputEnabled == job.OutputEnabled && again.OutputDirectory == job.OutputDirectory
        && again.Overwrite == job.Overwrite && again.Entries == job.Entries;
    if (!same) {
        Dump(job);
        Dump(again);
        FUZZ_CHECK(same);
    }
    return 0;
}
