// SPDX-License-Identifier: GPL-3.0-or-later
// Times the new names of a run's plan that need the file contents against rhash and
// against MD5 alone, names that need none, and picture sizes against a full decode.
//   bench_digests generate DIR   makes the data
//   bench_digests run DIR        times and prints the ratios
// run_digests.sh does both and removes the data.

#include "BenchTiming.h"
#include "Digests.h"
#include "Job.h"
#include "PictureSize.h"
#include "PlanJob.h"
#include "RawFs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QStringList>

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <vector>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the benchmark's data or times it, as the first argument says; both modes take their paths
// from the same Data, so what one writes the other finds. DigestSet lets four contenders take
// turns on the same bytes and prints their best wall times and ratios, then counts the file
// contents read for names that need none. Run fills the page cache first, so that the disk does
// not enter the figures, and ends with picture sizes. A contender that fails a check ends the
// process with status 1, so no ratio comes from its failed work.
constexpr int SmallFiles = 10000;
constexpr qint64 SmallSize = 100 * 1024;
constexpr qint64 BigSize = qint64(1) << 30;
constexpr int Rounds = 3;

struct Data
{
    QString dir;
    QString smallDir() const { return dir + u"/small"_s; }
    QString bigFile() const { return dir + u"/big.bin"_s; }
    QString jpeg() const { return dir + u"/photo.jpg"_s; }
    // Numbers are padded to five digits, so 42 gives file00042.bin. Generate and Run both rely on
    // this list, so a changed pattern needs the data made anew.
    QStringList smallFiles() const
    {
        QStringList files;
        for (int i = 0; i < SmallFiles; ++i)
            files << smallDir() + u"/file%1.bin"_s.arg(i, 5, 10, QChar(u'0'));
        return files;
    }
};

void FillPattern(char* out, qint64 size, quint32 seed)
{
    // A zero state would stay zero through all the shifts, so the lowest bit is forced on: seed 0
    // starts at 1, whose first step gives 270369 and the byte 33. An even seed and the odd one
    // after it give the same bytes.
    quint32 x = seed | 1;
    for (qint64 i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = char(x);
    }
}

bool WriteAll(const QString& path, const char* bytes, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes, size) == size;
}

int Generate(const Data& data)
{
    QDir().mkpath(data.smallDir());
    auto buffer = std::make_unique<char[]>(size_t(SmallSize));
    const QStringList files = data.smallFiles();
    for (int i = 0; i < SmallFiles; ++i) {
        // The product wraps modulo 2^32, which is well defined for unsigned numbers, and spreads
        // neighbouring indices far apart: 1 gives 2654435761, 2 gives 1013904226.
        FillPattern(buffer.get(), SmallSize, quint32(i) * 2654435761u);
        if (!WriteAll(files[i], buffer.get(), SmallSize))
            return 1;
    }

    constexpr qint64 Chunk = 16 << 20;
    auto chunk = std::make_unique<char[]>(size_t(Chunk));
    QFile big(data.bigFile());
    if (!big.open(QIODevice::WriteOnly))
        return 1;
    // Whole chunks are written, so BigSize must stay a multiple of Chunk: 1 GiB is 64 chunks of 16
    // MiB. The seeds run 7, 23, 39 and so on, all odd and different, so no two chunks start from
    // the same state.
    for (qint64 done = 0; done < BigSize; done += Chunk) {
        FillPattern(chunk.get(), Chunk, quint32(done >> 20) + 7);
        if (big.write(chunk.get(), Chunk) != Chunk)
            return 1;
    }
    big.close();

    // Gradients with noise, so that the decoder has real work to do.
    QImage image(4000, 3000, QImage::Format_RGB32);
    // A fixed start makes the same picture on each run of generate; it must not be zero, or the
    // noise would vanish.
    quint32 x = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int i = 0; i < image.width(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // The mask wraps a sum that passes 255: in the last column the gradient is 254, and
            // noise of 31 makes 285, stored as 29.
            line[i] = qRgb((i * 255 / 4000 + int(x & 31)) & 255, (y * 255 / 3000) & 255, int(x >> 24));
        }
    }
    QImageWriter writer(data.jpeg(), "jpeg");
    writer.setQuality(90);
    return writer.write(image) ? 0 : 1;
}

// Wall time of a single contender, the best of Rounds runs. The work therefore happens Rounds
// times, which matters to a caller that counts its side effects.
double Seconds(const std::function<void()>& work)
{
    return BestSeconds({work}, Rounds).front();
}

// The bare loop that a digest tool needs for MD5 alone: open, read in 1 MiB blocks,
// hash, close. Failures end the benchmark.
void Md5Alone(const QStringList& files)
{
    // Fetched and allocated on the first call and kept until the process ends. Run makes that call
    // before any timing, so the setup is in no figure.
    static EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    static auto buffer = std::make_unique<char[]>(1 << 20);
    for (const QString& path : files) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            std::exit(1);
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestInit_ex(ctx, md5, nullptr);
        ssize_t n;
        while ((n = ::read(fd, buffer.get(), 1 << 20)) > 0)
            EVP_DigestUpdate(ctx, buffer.get(), size_t(n));
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int length;
        EVP_DigestFinal_ex(ctx, out, &length);
        EVP_MD_CTX_free(ctx);
        ::close(fd);
    }
}

// The names of a run's plan, the files given one by one.
void NewNames(const QStringList& files, const QString& mask)
{
    Job job;
    job.Mask = mask;
    for (const QString& path : files)
        job.Entries.append(MakeFileEntry(path));
    // Nobody sets this flag, so the plan runs to its end.
    StopFlag stop;
    const RunPlan plan = PlanJob(job, stop, RunHooks{});
    // The work is checked as well as timed: one planned file for each path, and a new name for the
    // last. The list must not be empty, since back() needs an element.
    if (qsizetype(plan.files.size()) != files.size() || plan.files.back().destination.isEmpty())
        std::exit(1);
}

// Shows what the digests cost without the plan around them and without further threads. Its time
// gets a row but enters no ratio.
void DigestsOnOneThread(const QStringList& files)
{
    DigestRequest all;
    all.crc32 = all.md5 = all.sha1 = true;
    all.threads = DigestRequest::Threads::One;
    for (const QString& path : files)
        ComputeDigests(path, all);
}

// The time includes starting the shell and the tool. A missing tool or a failed read gives a
// status other than 0 and ends the benchmark.
void Rhash(const QString& target, bool recursive)
{
    const QString command = u"rhash --crc32 --md5 --sha1 %1'%2' > /dev/null"_s.arg(
        recursive ? u"-r "_s : QString(), target);
    if (std::system(command.toLocal8Bit().constData()) != 0)
        std::exit(1);
}

void Row(const char* what, double seconds)
{
    std::printf("  %-44s %8.3f s\n", what, seconds);
}

// The target is text for the reader and is not compared with the ratio, so a missed target leaves
// the exit status at 0.
void Ratio(const char* what, double ratio, const char* target)
{
    std::printf("  %-44s %8.2f   (target %s)\n", what, ratio, target);
}

struct Targets
{
    const char* toRhash;
    const char* toMd5; // nullptr: none
};

// The list and rhashTarget must name the same bytes, or the ratios compare different work.
void DigestSet(const char* title, const QStringList& files, const QString& rhashTarget, bool recursive,
               const Targets& targets)
{
    std::printf("%s\n", title);
    const std::vector<double> times = BestSeconds(
        {
            [&] { NewNames(files, u"%CRC32%%MD5%%SHA1%"_s); },
            [&] { DigestsOnOneThread(files); },
            [&] { Rhash(rhashTarget, recursive); },
            [&] { Md5Alone(files); },
        },
        Rounds);
    // The indices follow the order of the contenders above; moving one there means moving it here.
    const double ours = times[0];
    const double oneThread = times[1];
    const double rhash = times[2];
    const double md5 = times[3];
    Row("new names under %CRC32%%MD5%%SHA1%", ours);
    Row("the three digests on one thread", oneThread);
    Row("rhash --crc32 --md5 --sha1", rhash);
    Row("OpenSSL MD5 alone, same bytes", md5);
    Ratio("new names / rhash", ours / rhash, targets.toRhash);
    if (targets.toMd5)
        Ratio("new names / MD5 alone", ours / md5, targets.toMd5);
    else
        std::printf("  %-44s %8.2f\n", "new names / MD5 alone", ours / md5);

    // Two looks at the counter with nothing between them show what a look itself adds, which is
    // then taken off the result. If a look adds 90, counts of 1000, 1090 and 1180 give 1180 - 1090
    // - 90 = 0.
    const qint64 calibrateStart = RawFs::BytesReadByProcess();
    const qint64 start = RawFs::BytesReadByProcess();
    const qint64 ownLook = start - calibrateStart;
    const double plain = Seconds([&] { NewNames(files, u"%ofname%_%LeadZero%%oext%"_s); });
    // Covers all Rounds runs together, since Seconds repeats the work; it is not a figure for one
    // run.
    const qint64 read = RawFs::BytesReadByProcess() - start - ownLook;
    Row("new names under %ofname%_%LeadZero%%oext%", plain);
    std::printf("  %-44s %8lld bytes over %d rounds   (target 0)\n", "  file contents read for them",
                (long long)read, Rounds);
}

int Run(const Data& data)
{
    const QStringList small = data.smallFiles();
    const QStringList big{data.bigFile()};

    // Into the page cache before anything is timed.
    Md5Alone(small);
    Md5Alone(big);

    // The tool walks the whole directory while the others take the list, so a stray file there
    // would add to the tool's time alone.
    DigestSet("10,000 files of 100 KiB", small, data.smallDir(), true, {"<= 0.45", nullptr});
    DigestSet("one file of 1 GiB", big, data.bigFile(), false, {"<= 0.55", "<= 1.05"});

    std::printf("picture size of a 4000x3000 JPEG\n");
    // A wrong size ends the run here, before its speed is measured.
    if (PictureSize(data.jpeg()) != QSize(4000, 3000))
        return 1;
    constexpr int HeaderReads = 200;
    constexpr int Decodes = 3;
    // One header read is too short to time well, so each round does 200 and the best round is
    // divided by 200.
    const double header = Seconds([&] {
        for (int i = 0; i < HeaderReads; ++i)
            PictureSize(data.jpeg());
    }) / HeaderReads;
    const double decode = Seconds([&] {
        for (int i = 0; i < Decodes; ++i) {
            // A new reader for each pass opens and decodes the file afresh. A failed decode gives
            // a null image, whose size does not match.
            QImageReader reader(data.jpeg());
            if (reader.read().size() != QSize(4000, 3000))
                std::exit(1);
        }
    }) / Decodes;
    std::printf("  %-44s %8.3f ms\n", "PictureSize (header)", header * 1e3);
    std::printf("  %-44s %8.3f ms\n", "QImageReader::read (full decode)", decode * 1e3);
    // Here the slower work is on top, so more is better, unlike in the ratios above: 60 ms over
    // 0.5 ms would print 120.
    Ratio("full decode / PictureSize", decode / header, ">= 20");
    return 0;
}

} // namespace

// Exit status 2 means wrong arguments, 1 failed work and 0 success.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_digests generate|run DIR\n");
        return 2;
    }
    const Data data{QFile::decodeName(argv[2])};
    const QByteArray mode(argv[1]);
    if (mode == "generate")
        return Generate(data);
    if (mode == "run")
        return Run(data);
    std::fprintf(stderr, "usage: bench_digests generate|run DIR\n");
    return 2;
}
