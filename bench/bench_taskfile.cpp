// SPDX-License-Identifier: GPL-3.0-or-later
// Times task files of the given numbers of entries: the first save of a new file, a
// load, a save after one entry changed, and a save of an unchanged job (which writes
// nothing). Then the store alone, in memory: writing and reading every key of a section
// of that many lines, and a counted list laid out so that it takes the key-by-key way. The sizes take turns round after round, so that on a machine shared with
// other work every size meets the same conditions; each figure is the best of the
// rounds. Prints one line of figures per size; run_taskfile.sh compares them.

#include "IoError.h"
#include "Job.h"
#include "TaskFile.h"
#include "uBigIni.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <time.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

Job MakeJob(int entries)
{
    Job job;
    job.Mask = u"%ofname%_%LeadZero%%oext%"_s;
    job.OutputDirectory = u"/srv/sorted/output"_s;
    job.OutputEnabled = true;
    job.Entries.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        const QString album = u"/home/user/Pictures/2024/album-"_s + QString::number(i / 500);
        if (i % 50 == 0)
            job.Entries.append(MakeDirectoryEntry(album, {u"*.jpg"_s, u"*.png"_s}, i % 100 == 0));
        else
            job.Entries.append(MakeFileEntry(album + u"/IMG_"_s + QString::number(i).rightJustified(7, u'0')
                                             + u".JPG"_s));
    }
    return job;
}

struct Cost
{
    double wall = 1e300; // ms
    double cpu = 1e300;  // ms of this process's CPU time: waiting for a CPU left out
};

double CpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void Measure(Cost& best, const std::function<void()>& work)
{
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuMilliseconds();
    work();
    best.cpu = std::min(best.cpu, CpuMilliseconds() - cpuStart);
    best.wall = std::min(best.wall,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
}

struct Subject
{
    int entries = 0;
    QString path;
    Job job;
    qint64 bytes = 0;
    std::map<std::string, Cost> costs;
};

// One round for one size; false when the loaded job differs from the saved one.
bool Round(Subject& s, int round)
{
    QFile::remove(s.path);
    Measure(s.costs["save_new"], [&] { SaveTaskFile(s.job, s.path); });
    s.bytes = QFile(s.path).size();

    Job loaded;
    Measure(s.costs["load"], [&] { LoadTaskFile(loaded, s.path); });
    if (loaded.Entries != s.job.Entries)
        return false;

    loaded.Entries[s.entries / 2].Path = u"/changed/"_s + QString::number(round) + u".jpg"_s;
    Measure(s.costs["save_one_changed"], [&] { SaveTaskFile(loaded, s.path); });
    Measure(s.costs["save_unchanged"], [&] { SaveTaskFile(loaded, s.path); });

    TBigIniFile ini{QString()};
    QStringList keys;
    for (int i = 0; i < s.entries; ++i)
        keys.append(u"Key"_s + QString::number(i));
    Measure(s.costs["write_every_key"], [&] {
        for (const QString& key : std::as_const(keys))
            ini.WriteString(u"S"_s, key, u"value"_s);
    });
    qsizetype total = 0;
    Measure(s.costs["read_every_key"], [&] {
        for (const QString& key : std::as_const(keys))
            total += ini.ReadString(u"S"_s, key, QString()).size();
    });
    if (total != 5 * qsizetype(s.entries))
        return false;

    // "Count" after the numbered keys: not the layout the store writes.
    TBigIniFile list{QString()};
    QStringList items;
    for (int i = 1; i <= s.entries; ++i) {
        list.WriteString(u"L"_s, QString::number(i), u"old"_s);
        items.append(u"new"_s);
    }
    list.WriteInteger(u"L"_s, u"Count"_s, s.entries);
    Measure(s.costs["counted_list_key_by_key"], [&] { list.WriteCountedList(u"L"_s, items); });
    return list.ReadString(u"L"_s, QString::number(s.entries), QString()) == u"new"_s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_taskfile DIRECTORY ROUNDS ENTRIES...\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int rounds = QString::fromLocal8Bit(argv[2]).toInt();
    std::vector<Subject> subjects;
    for (int i = 3; i < argc; ++i) {
        Subject s;
        s.entries = QString::fromLocal8Bit(argv[i]).toInt();
        s.path = dir + u"/bench-"_s + QString::number(s.entries) + u".tsl"_s;
        s.job = MakeJob(s.entries);
        subjects.push_back(std::move(s));
    }

    try {
        for (int round = 0; round < rounds; ++round) {
            for (Subject& s : subjects) {
                if (!Round(s, round)) {
                    std::fprintf(stderr, "a result for %d entries is not what was written\n", s.entries);
                    return 1;
                }
            }
        }
    } catch (const IoError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }

    for (const Subject& s : subjects) {
        std::printf("entries=%d bytes=%lld", s.entries, static_cast<long long>(s.bytes));
        for (const char* name : {"save_new", "load", "save_one_changed", "save_unchanged", "write_every_key",
                                 "read_every_key", "counted_list_key_by_key"}) {
            const Cost& cost = s.costs.at(name);
            std::printf(" %s_wall_ms=%.1f %s_cpu_ms=%.1f", name, cost.wall, name, cost.cpu);
        }
        std::printf("\n");
        QFile::remove(s.path);
    }
    return 0;
}
