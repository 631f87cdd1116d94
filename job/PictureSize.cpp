/*
 * Finds a picture's width and height while decoding as little as possible. The extension picks the
 * format through a table; a name without an extension leaves the choice to content recognition,
 * which may only settle on a format of the same table. One open descriptor serves the recognition,
 * the header read and, for formats that need it, a full decode, so the device is rewound between
 * these steps. Whatever fails on the way gives nullopt.
 */
#include "PictureSize.h"

#include "FileInfo.h"
#include "PathText.h"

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
};

constexpr std::array<KnownFormat, 16> KnownFormats{{
    {"bmp"_L1, "bmp"},   {"xpm"_L1, "xpm"},   {"png"_L1, "png"},   {"pbm"_L1, "pbm"},
    {"pgm"_L1, "pgm"},   {"ppm"_L1, "ppm"},   {"jpeg"_L1, "jpeg"}, {"jpg"_L1, "jpeg"},
    {"jpe"_L1, "jpeg"},  {"jfif"_L1, "jpeg"}, {"ico"_L1, "ico"},   {"icns"_L1, "icns"},
    {"cur"_L1, "cur"},   {"tif"_L1, "tiff"},  {"tiff"_L1, "tiff"}, {"gif"_L1, "gif"},
}};

// The Qt format that decodes files with this extension (dot included); empty for an
// extension outside the table.
QByteArray FormatForExtension(const QString& extension)
{
    // The table holds extensions without their dot: ".JPG" becomes "JPG" and matches "jpg", giving
    // "jpeg".
    const QStringView bare = QStringView(extension).mid(1);
    for (const KnownFormat& known : KnownFormats) {
        if (bare.compare(known.extension, Qt::CaseInsensitive) == 0)
            return QByteArray(known.qtFormat);
    }
    return {};
}

// Content recognition may name formats that no extension of the table leads to (tga,
// webp, xbm, ...); those count as unknown.
bool IsKnownFormat(const QByteArray& qtFormat)
{
    for (const KnownFormat& known : KnownFormats) {
        if (qtFormat == known.qtFormat)
            return true;
    }
    return false;
}

} // namespace

std::optional<QSize> PictureSize(const QString& path)
{
    const QString extension = ExtensionOf(NamePart(path));
    QByteArray format;
    // An extension outside the table ends here, before the file is opened.
    if (!extension.isEmpty()) {
        format = FormatForExtension(extension);
        if (format.isEmpty())
            return std::nullopt;
    }

    RegularFile file = RegularFile::TryOpen(path);
    if (!file.isOpen())
        return std::nullopt;
    QFile device;
    if (!device.open(file.fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    // The QFile now closes the descriptor. Without the release both objects would close it, and
    // the second close could hit a descriptor reused elsewhere.
    file.release();

    if (format.isEmpty()) {
        QImageReader probe(&device);
        format = probe.format();
        if (!IsKnownFormat(format))
            return std::nullopt;
        device.seek(0);
    }

    {
        QImageReader reader(&device, format);
        // Otherwise Qt could override the chosen format after looking at the content.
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
