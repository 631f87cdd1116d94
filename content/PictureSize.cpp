// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureSize.h"

#include "FileInfo.h"
#include "PathText.h"
#include "QuietDecoderWarnings.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

struct KnownFormat
{
    QLatin1StringView extension;
    const char* qtFormat;
    // A name without an extension is taken as this format on its contents alone only
    // where the format starts with a signature: TGA, WBMP and XBM have none, and Qt's
    // guess at them would give sizes to files that are no pictures.
    bool recognisedByContents;
};

// The original sixteen extensions, then formats whose Qt reader on Linux gives the
// size from the header as well.
constexpr std::array<KnownFormat, 20> KnownFormats{{
    {"bmp"_L1, "bmp", true},    {"xpm"_L1, "xpm", true},    {"png"_L1, "png", true},
    {"pbm"_L1, "pbm", true},    {"pgm"_L1, "pgm", true},    {"ppm"_L1, "ppm", true},
    {"jpeg"_L1, "jpeg", true},  {"jpg"_L1, "jpeg", true},   {"jpe"_L1, "jpeg", true},
    {"jfif"_L1, "jpeg", true},  {"ico"_L1, "ico", true},    {"icns"_L1, "icns", true},
    {"cur"_L1, "cur", true},    {"tif"_L1, "tiff", true},   {"tiff"_L1, "tiff", true},
    {"gif"_L1, "gif", true},
    {"webp"_L1, "webp", true},  {"tga"_L1, "tga", false},   {"wbmp"_L1, "wbmp", false},
    {"xbm"_L1, "xbm", false},
}};

// The Qt format that decodes files with this extension (dot included); empty for an
// extension outside the table.
QByteArray FormatForExtension(const QString& extension)
{
    const QStringView bare = QStringView(extension).mid(1);
    for (const KnownFormat& known : KnownFormats) {
        if (bare.compare(known.extension, Qt::CaseInsensitive) == 0)
            return QByteArray(known.qtFormat);
    }
    return {};
}

// Content recognition may name formats that no signature identifies (tga, wbmp, xbm)
// or that no extension of the table leads to; those count as unknown.
bool IsRecognisedByContents(const QByteArray& qtFormat)
{
    for (const KnownFormat& known : KnownFormats) {
        if (qtFormat == known.qtFormat && known.recognisedByContents)
            return true;
    }
    return false;
}

} // namespace

std::optional<QSize> PictureSize(const QString& path)
{
    const QString extension = ExtensionOf(NamePart(path));
    QByteArray format;
    if (!extension.isEmpty()) {
        format = FormatForExtension(extension);
        if (format.isEmpty())
            return std::nullopt;
    }

    const QuietDecoderWarnings quiet;
    RegularFile file = RegularFile::TryOpen(path);
    if (!file.isOpen())
        return std::nullopt;
    QFile device;
    if (!device.open(file.fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    file.release();

    if (format.isEmpty()) {
        QImageReader probe(&device);
        format = probe.format();
        if (!IsRecognisedByContents(format))
            return std::nullopt;
        device.seek(0);
    }

    {
        QImageReader reader(&device, format);
        reader.setAutoDetectImageFormat(false);
        if (reader.supportsOption(QImageIOHandler::Size)) {
            const QSize size = reader.size();
            if (size.isValid())
                return size;
            return std::nullopt;
        }
    }

    // This format tells its size only by decoding.
    device.seek(0);
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image.size();
}
