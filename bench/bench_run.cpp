// SPDX-License-Identifier: GPL-3.0-or-later
// Times the file list, a rename run and a copy run on trees that run_filelist.sh makes,
// and the bare loops they are compared with. Prints one line: seconds [details].

#include "CheckPlan.h"
#include "FileList.h"
#include "FsName.h"
#include "Job.h"
#include "JobRun.h"
#include "PlanJob.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long PeakKilobytes()
{
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Lines are formatted as a real sink would, then dropped.
RunHooks CountingHooks(qsizetype& bytes)
{
    RunHooks hooks;
    hooks.log = [&bytes](const QString& message) { bytes += LogLineText(message).size(); };
    return hooks;
}

int MakeFiles(const char* root, int directories, int files, const char* extension, long size)
{
    ::mkdir(root, 0755);
    std::vector<char> data(size_t(std::max(size, 0L)), 'x');
    char path[4096];
    for (int d = 0; d < directories; ++d) {
        if (directories > 1) {
            std::snprintf(path, sizeof path, "%s/d%04d", root, d);
            ::mkdir(path, 0755);
        }
        for (int f = 0; f < files; ++f) {
            if (directories > 1)
                std::snprintf(path, sizeof path, "%s/d%04d/f%06d.%s", root, d, f, extension);
            else
                std::snprintf(path, sizeof path, "%s/f%06d.%s", root, f, extension);
            const int fd = ::open(path, O_CREAT | O_WRONLY | O_TRUNC, 0644);
            if (fd < 0 || (size > 0 && ::write(fd, data.data(), data.size()) != ssize_t(data.size()))) {
                std::perror(path);
                return 1;
            }
            ::close(fd);
        }
    }
    return 0;
}

int List(const char* dir)
{
    const auto start = std::chrono::steady_clock::now();
    QStringList files;
    BuildFileList({MakeDirectoryEntry(FsDecode(QByteArray(dir)), {u"*.jpg"_s}, true)}, files, {});
    const double seconds = Seconds(start);
    std::printf("%.3f files=%lld peak_kb=%ld\n", seconds, qlonglong(files.size()), PeakKilobytes());
    return 0;
}

// Times a whole run: seconds, what it did, and the peak memory of the process.
int TimedRun(const Job& job)
{
    qsizetype bytes = 0;
    StopFlag stop;
    const auto start = std::chrono::steady_clock::now();
    const RunSummary summary = RunJob(job, stop, CountingHooks(bytes));
    std::printf("%.3f done=%lld failed=%lld log_bytes=%lld peak_kb=%ld\n", Seconds(start),
                qlonglong(summary.done), qlonglong(summary.failed), qlonglong(bytes), PeakKilobytes());
    return 0;
}

// Renames every file of dir (and, for a tree, of its subdirectories).
int Rename(const char* dir, bool tree)
{
    Job job;
    job.Mask = u"%ofname%_%Lead100%%oext%"_s;
    job.Entries = {MakeDirectoryEntry(FsDecode(QByteArray(dir)), {u"*.*"_s}, tree)};
    return TimedRun(job);
}

// What the Preview does for the same job, twice as after an edit: the plan and its
// check, each timed, nothing touched.
int Plan(const char* dir)
{
    Job job;
    job.Mask = u"%ofname%_%Lead100%%oext%"_s;
    job.Entries = {MakeDirectoryEntry(FsDecode(QByteArray(dir)), {u"*.*"_s}, false)};
    FileListCache lists;
    DirectoryListings listings;
    for (int round = 0; round < 2; ++round) {
        StopFlag stop;
        const auto start = std::chrono::steady_clock::now();
        RunPlan plan = PlanJob(job, stop, RunHooks(), nullptr, &lists);
        const double planned = Seconds(start);
        const auto checking = std::chrono::steady_clock::now();
        CheckPlan(plan, &listings);
        std::printf("%.3f plan=%.3f check=%.3f files=%zu\n", Seconds(start), planned, Seconds(checking),
                    plan.files.size());
        job.Mask += u"_x"_s;
    }
    return 0;
}

// The same renames as Rename, names made beforehand: only the system calls are timed.
// With LOOK, each rename follows an lstat of its source, as a run's guard does: the
// floor of any renamer that looks before it moves.
int RenameLoop(const char* dir, int count, bool look)
{
    std::vector<std::string> from;
    std::vector<std::string> to;
    char buffer[4096];
    for (int i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "%s/f%06d.jpg", dir, i);
        from.emplace_back(buffer);
        std::snprintf(buffer, sizeof buffer, "%s/f%06d_%03d.jpg", dir, i, i + 1);
        to.emplace_back(buffer);
    }
    const auto start = std::chrono::steady_clock::now();
    int failed = 0;
    struct stat seen;
    for (int i = 0; i < count; ++i) {
        if (look && ::fstatat(AT_FDCWD, from[i].c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
            ++failed;
        else if (::renameat2(AT_FDCWD, from[i].c_str(), AT_FDCWD, to[i].c_str(), RENAME_NOREPLACE) != 0)
            ++failed;
    }
    std::printf("%.3f failed=%d\n", Seconds(start), failed);
    return 0;
}

// Names as %Lead100% writes them: 001 to 099, then the plain number.
std::string Lead100(int n)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%03d", n);
    return buffer;
}

int MakeCounted(const char* root, int count)
{
    ::mkdir(root, 0755);
    for (int i = 1; i <= count; ++i) {
        const std::string path = std::string(root) + "/" + Lead100(i) + ".jpg";
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0) {
            std::perror(path.c_str());
            return 1;
        }
        ::close(fd);
    }
    return 0;
}

// Renames files 1..count made by MakeCounted under %Lead100% in the order given:
// "chain" lists them in order and starts at 2, so every new name is the next file's
// old one; "swap" lists each pair backwards, so every pair trades names.
int Renumber(const char* dir, int count, const std::string& shape)
{
    Job job;
    job.Mask = u"%Lead100%%oext%"_s;
    job.StartCount = shape == "chain" ? 2 : 1;
    const QString base = FsDecode(QByteArray(dir)) + u'/';
    for (int i = 1; i <= count; ++i) {
        const int n = shape == "chain" ? i : (i % 2 == 1 ? i + 1 : i - 1);
        job.Entries.append(MakeFileEntry(base + QString::fromStdString(Lead100(n)) + u".jpg"_s));
    }
    return TimedRun(job);
}

int Copy(const char* source, const char* output)
{
    Job job;
    job.Mask = u"%ofname%%oext%"_s;
    job.OutputEnabled = true;
    job.OutputDirectory = FsDecode(QByteArray(output));
    job.Entries = {MakeDirectoryEntry(FsDecode(QByteArray(source)), {u"*.*"_s}, false)};
    return TimedRun(job);
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make" && argc == 7)
        return MakeFiles(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5], std::atol(argv[6]));
    if (command == "list" && argc == 3)
        return List(argv[2]);
    if (command == "rename" && argc == 3)
        return Rename(argv[2], false);
    if (command == "plan" && argc == 3)
        return Plan(argv[2]);
    if (command == "renameloop" && (argc == 4 || (argc == 5 && std::strcmp(argv[4], "look") == 0)))
        return RenameLoop(argv[2], std::atoi(argv[3]), argc == 5);
    if (command == "copy" && argc == 4)
        return Copy(argv[2], argv[3]);
    if (command == "makecounted" && argc == 4)
        return MakeCounted(argv[2], std::atoi(argv[3]));
    if (command == "renumber" && argc == 5)
        return Renumber(argv[2], std::atoi(argv[3]), argv[4]);
    if (command == "renametree" && argc == 3)
        return Rename(argv[2], true);
    std::fprintf(stderr,
                 "usage: bench_run make ROOT DIRS FILES EXT SIZE | list DIR | rename DIR |"
                 " renameloop DIR COUNT [look] | copy SOURCE OUTPUT | makecounted DIR COUNT |"
                 " renumber DIR COUNT chain|swap | renametree DIR\n");
    return 2;
}
