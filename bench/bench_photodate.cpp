// SPDX-License-Identifier: GPL-3.0-or-later
// Times %Taken% on 2,000 JPEG photos with Exif against opening each file and reading
// its first 64 KiB, and against the exiv2 tool run once over all of them.
//   bench_photodate generate DIR   makes the photos
//   bench_photodate run DIR        times and prints the ratios
// run_photodate.sh does both and removes the photos.

#include "BenchTiming.h"
#include "NameMask.h"
#include "PhotoFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <vector>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Makes dated photos or times how fast their dates can be had, as the first argument says.
// Generate encodes a few noisy pictures, gives each photo an Exif block with a date worked out
// from its index, and writes them under the names that PhotoFiles lists. Run asks for the same
// names, reads the heads once to warm the page cache, then lets three contenders take turns and
// prints wall and processor times with their ratios. Each contender checks its own work and ends
// the process with status 1 on failure.
constexpr int Photos = 2000;
constexpr int Rounds = 5;

QStringList PhotoFiles(const QString& dir)
{
    QStringList files;
    for (int i = 0; i < Photos; ++i)
        files << dir + u"/IMG_%1.JPG"_s.arg(i, 4, 10, QChar(u'0'));
    return files;
}

// A 1024x768 picture with noise, so that the file is as long as a small photo.
QByteArray NoisyJpeg(quint32 seed)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    // Never zero, since a zero state would give no noise at all.
    quint32 x = seed | 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int i = 0; i < image.width(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // Width and height fit the divisors: 1023 / 4 and 767 / 3 are both 255. Noise of up to
            // 15 can push red past 255, and the mask wraps it: 270 becomes 14.
            line[i] = qRgb((i / 4 + int(x & 15)) & 255, (y / 3) & 255, int(x >> 26));
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    if (!writer.write(image))
        std::exit(1);
    return buffer.data();
}

// The Exif block of a camera without its maker note and thumbnail.
QByteArray WithCameraExif(const QByteArray& jpeg, int index)
{
    // The text starts with the equals sign so that it can follow each date key below. Index 125
    // gives day 1 + 13, hour 1, minute 62 % 60 and second 5: "=2026:07:14 01:02:05". Days stop at
    // 28.
    const QString taken = u"=2026:07:%1 %2:%3:%4"_s.arg(1 + index % 28, 2, 10, QChar(u'0'))
                              .arg(index / 120 % 24, 2, 10, QChar(u'0'))
                              .arg(index / 2 % 60, 2, 10, QChar(u'0'))
                              .arg(index % 60, 2, 10, QChar(u'0'));
    return fixtures::WithExif(jpeg, {u"Exif.Image.Model=Bench Camera"_s, u"Exif.Image.Orientation=1"_s,
                                     u"Exif.Image.DateTime"_s + taken, u"Exif.Photo.DateTimeOriginal"_s + taken,
                                     u"Exif.Photo.DateTimeDigitized"_s + taken,
                                     u"Exif.Photo.ExposureTime=1/250"_s, u"Exif.Photo.FNumber=28/10"_s,
                                     u"Exif.Photo.ISOSpeedRatings=200"_s, u"Exif.Photo.FocalLength=35/1"_s});
}

int Generate(const QString& dir)
{
    QDir().mkpath(dir);
    std::vector<QByteArray> pictures;
    // Eight pictures are encoded and used in turn, which spares 1,992 encodings; photos 0 and 8
    // share a picture but not a date.
    for (quint32 seed = 1; seed <= 8; ++seed)
        pictures.push_back(NoisyJpeg(seed * 2654435761u));
    const QStringList files = PhotoFiles(dir);
    for (int i = 0; i < Photos; ++i) {
        const QByteArray bytes = WithCameraExif(pictures[size_t(i) % pictures.size()], i);
        QFile file(files[i]);
        // The empty check comes first, so a photo whose Exif could not be made leaves no file
        // behind.
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    return 0;
}

void Taken(const QStringList& files)
{
    for (const QString& path : files) {
        // A date and time as stored, such as 2026:07:14 01:02:05, has 19 characters, and the
        // expanded name must be as long. A mask format of another length would need another number
        // here.
        if (ExpandMask(u"%Taken%"_s, path).size() != 19)
            std::exit(1);
    }
}

void ReadHeads(const std::vector<QByteArray>& paths)
{
    static char buffer[64 * 1024];
    for (const QByteArray& path : paths) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        // A short read counts as a failure, so each photo must hold at least 64 KiB; the noise in
        // the pictures serves that.
        if (fd < 0 || ::read(fd, buffer, sizeof buffer) != ssize_t(sizeof buffer))
            std::exit(1);
        ::close(fd);
    }
}

void Exiv2Tool(const QString& dir)
{
    // After the cd the shell expands the pattern to short names and passes them to one process. If
    // the cd or the tool fails, the status is not 0 and the benchmark ends.
    const QString command = u"cd '%1' && exiv2 -q -g Exif.Photo.DateTimeOriginal -Pv IMG_*.JPG > /dev/null"_s.arg(dir);
    if (std::system(command.toLocal8Bit().constData()) != 0)
        std::exit(1);
}

int Run(const QString& dir)
{
    const QStringList files = PhotoFiles(dir);
    std::vector<QByteArray> encoded;
    // Encoded beforehand, so that ReadHeads is timed for its system calls and not for converting
    // names.
    for (const QString& path : files)
        encoded.push_back(QFile::encodeName(path));
    ReadHeads(encoded); // into the page cache before anything is timed

    // The tool's processor time is counted too, because system() waits for its child. Wall and
    // processor minima are kept apart and may come from different rounds.
    const std::vector<BenchTimes> times = BestTimes(
        {
            [&] { Taken(files); },
            [&] { ReadHeads(encoded); },
            [&] { Exiv2Tool(dir); },
        },
        Rounds);
    std::printf("%%Taken%% of 2,000 JPEG photos with Exif (best of %d rounds)\n", Rounds);
    std::printf("  %-40s %9s %9s\n", "", "wall", "processor");
    auto row = [](const char* what, const BenchTimes& t) {
        std::printf("  %-40s %7.3f s %7.3f s\n", what, t.wall, t.cpu);
    };
    row("new names under %Taken%", times[0]);
    row("open and read the first 64 KiB", times[1]);
    row("exiv2 -g Exif.Photo.DateTimeOriginal", times[2]);
    // Prints the wall ratio, then the processor ratio, with one target text beside both. Nothing
    // compares them, so a missed target does not change the exit status.
    auto ratio = [](const char* what, double wall, double cpu, const char* target) {
        std::printf("  %-40s %9.2f %9.2f   (target %s)\n", what, wall, cpu, target);
    };
    ratio("%Taken% / first 64 KiB", times[0].wall / times[1].wall, times[0].cpu / times[1].cpu, "<= 2");
    ratio("%Taken% / exiv2 tool", times[0].wall / times[2].wall, times[0].cpu / times[2].cpu, "<= 0.2");
    return 0;
}

} // namespace

// Wrong arguments give status 2, failed work 1.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_photodate generate|run DIR\n");
        return 2;
    }
    const QString dir = QFile::decodeName(argv[2]);
    const QByteArray mode(argv[1]);
    if (mode == "generate")
        return Generate(dir);
    if (mode == "run")
        return Run(dir);
    std::fprintf(stderr, "usage: bench_photodate generate|run DIR\n");
    return 2;
}
