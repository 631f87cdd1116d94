// SPDX-License-Identifier: GPL-3.0-or-later
// Times names under %Artist% - %Title%%oext% on 2,000 MP3 files of 4 MB with ID3v2.4
// tags, alone and as the dry run of a job over their folder (the list, the names and
// the check), against opening each file and reading its first 64 KiB and its last 128
// bytes, and against exiftool reading -Artist -Title of all of them in one process.
//   bench_tags generate DIR   makes the files
//   bench_tags run DIR        times and prints the ratios
//   bench_tags names DIR N    makes the names N times, untimed: for a profiler
//   bench_tags dryrun DIR N   the same for the dry run
// run_tags.sh does both and removes the files.

#include "AudioFixtures.h"
#include "BenchTiming.h"
#include "CheckPlan.h"
#include "Job.h"
#include "NameMask.h"
#include "PlanJob.h"
#include "RunPlan.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Songs = 2000;
constexpr int Rounds = 3;
constexpr qint64 SongSize = 4'000'000;

QStringList SongFiles(const QString& dir)
{
    QStringList files;
    for (int i = 0; i < Songs; ++i)
        files << dir + u"/%1 song.mp3"_s.arg(i, 4, 10, QChar(u'0'));
    return files;
}

const QString Mask = u"%Artist% - %Title%%oext%"_s;

// Of the same length for every song, so that the title of one of the few tagged heads
// can be made that of any song in place.
QByteArray TitleOf(int song)
{
    return "A Song With A Longer Title, Take " + QByteArray::number(song).rightJustified(4, '0');
}

// The tag and a quarter of a megabyte of frames, as a tagger writes the start of a song.
QByteArray TaggedHead(const QString& scratch, int variant)
{
    const QByteArray frames = fixtures::SilentMp3().repeated(64);
    QFile file(scratch);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(frames) != frames.size())
        std::exit(1);
    file.close();
    const std::string artist = "Bench Artist " + std::to_string(variant);
    const std::string title = TitleOf(variant).toStdString();
    if (!fixtures::TagMp3(QFile::encodeName(scratch),
                          {{"ARTIST", {artist}}, {"TITLE", {title}}, {"ALBUM", {"Bench Album"}},
                           {"TRACKNUMBER", {std::to_string(variant + 1) + "/12"}}, {"DATE", {"2024"}},
                           {"GENRE", {"Ambient"}}, {"COMMENT", {std::string(600, 'c')}}},
                          fixtures::Id3::v24))
        std::exit(1);
    if (!file.open(QIODevice::ReadOnly))
        std::exit(1);
    return file.readAll();
}

// Each song is its head, then frames up to 4 MB. The middle, which no contender reads,
// is left a hole, so that 8 GB of songs fit on a small disk; the frames at the end are
// written.
int Generate(const QString& dir)
{
    QDir().mkpath(dir);
    std::vector<QByteArray> heads;
    for (int variant = 0; variant < 8; ++variant)
        heads.push_back(TaggedHead(dir + u"/template.mp3"_s, variant));
    QFile::remove(dir + u"/template.mp3"_s);
    const QByteArray tail = fixtures::SilentMp3().repeated(16);
    const QStringList files = SongFiles(dir);
    for (int i = 0; i < Songs; ++i) {
        // Each song a title of its own, so the names of the dry run differ.
        const size_t variant = size_t(i) % heads.size();
        QByteArray head = heads[variant];
        const qsizetype at = head.indexOf(TitleOf(int(variant)));
        if (at < 0)
            return 1;
        head.replace(at, TitleOf(i).size(), TitleOf(i));
        QFile file(files[i]);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(head) != head.size()
            || !file.seek(SongSize - tail.size()) || file.write(tail) != tail.size())
            return 1;
    }
    return 0;
}

void Names(const QStringList& files)
{
    for (const QString& path : files) {
        if (!ExpandName(Mask, path, 1).startsWith(u"Bench Artist"_s))
            std::exit(1);
    }
}

// As tessellon-run --dry-run plans and checks a job, without printing the plan.
void DryRun(const QString& dir)
{
    Job job;
    job.Mask = Mask;
    job.Entries.append(MakeDirectoryEntry(dir, {u"*.*"_s}, false));
    StopFlag stop;
    RunPlan plan = PlanJob(job, stop, RunHooks{});
    CheckPlan(plan);
    if (plan.files.size() != size_t(Songs) || plan.conflicts() != 0)
        std::exit(1);
}

void ReadHeadsAndTails(const std::vector<QByteArray>& paths)
{
    static char buffer[64 * 1024];
    for (const QByteArray& path : paths) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || ::pread(fd, buffer, sizeof buffer, 0) != ssize_t(sizeof buffer)
            || ::pread(fd, buffer, 128, st.st_size - 128) != 128)
            std::exit(1);
        ::close(fd);
    }
}

void ExifTool(const QString& dir)
{
    const QString command = u"exiftool -q -s3 -Artist -Title -ext mp3 '%1' > /dev/null"_s.arg(dir);
    if (std::system(command.toLocal8Bit().constData()) != 0)
        std::exit(1);
}

int Run(const QString& dir)
{
    const QStringList files = SongFiles(dir);
    std::vector<QByteArray> encoded;
    for (const QString& path : files)
        encoded.push_back(QFile::encodeName(path));
    ReadHeadsAndTails(encoded); // into the page cache before anything is timed

    const std::vector<BenchTimes> times = BestTimes(
        {
            [&] { Names(files); },
            [&] { DryRun(dir); },
            [&] { ReadHeadsAndTails(encoded); },
            [&] { ExifTool(dir); },
        },
        Rounds);
    std::printf("%%Artist%% - %%Title%%%%oext%% of 2,000 MP3 files of 4 MB with ID3v2.4 (best of %d rounds)\n",
                Rounds);
    std::printf("  %-44s %9s %9s\n", "", "wall", "processor");
    auto row = [](const char* what, const BenchTimes& t) {
        std::printf("  %-44s %7.3f s %7.3f s\n", what, t.wall, t.cpu);
    };
    row("new names", times[0]);
    row("dry run of the job (list, names, check)", times[1]);
    row("open, read the first 64 KiB and last 128 B", times[2]);
    row("exiftool -Artist -Title, one process", times[3]);
    auto ratio = [&](const char* what, int i, int peer, const char* target) {
        std::printf("  %-44s %9.2f %9.2f   (target %s)\n", what, times[i].wall / times[peer].wall,
                    times[i].cpu / times[peer].cpu, target);
    };
    std::printf("  ratios (the plan's processor time is that of every core it used)\n");
    ratio("names / head and tail", 0, 2, "<= 2");
    ratio("dry run / head and tail", 1, 2, "<= 2");
    ratio("names / exiftool", 0, 3, "<= 0.1");
    ratio("dry run / exiftool", 1, 3, "<= 0.1");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_tags generate|run DIR | names|dryrun DIR N\n");
        return 2;
    }
    const QString dir = QFile::decodeName(argv[2]);
    const QByteArray mode(argv[1]);
    if (mode == "generate")
        return Generate(dir);
    if (mode == "run")
        return Run(dir);
    if ((mode == "names" || mode == "dryrun") && argc == 4) {
        const QStringList files = SongFiles(dir);
        for (int i = std::atoi(argv[3]); i > 0; --i) {
            if (mode == "names")
                Names(files);
            else
                DryRun(dir);
        }
        return 0;
    }
    std::fprintf(stderr, "usage: bench_tags generate|run DIR | names|dryrun DIR N\n");
    return 2;
}
