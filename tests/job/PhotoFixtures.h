// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures made on the spot: Qt writes the image, libexiv2 writes the Exif into it.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QStringList>
#include <QtDebug>

#include <exiv2/exif.hpp>
#include <exiv2/image.hpp>
#include <exiv2/version.hpp>

#include <exception>
#include <string>

namespace fixtures {

inline QByteArray Picture(const char* format)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return buffer.data();
}

// The picture with Exif tags written into it. Each tag is "KEY=VALUE"; a value "#N"
// is stored as the number N, whatever the tag's usual type. Empty on failure.
inline QByteArray WithExif(const QByteArray& picture, const QStringList& tags)
{
    if (tags.isEmpty())
        return picture;
    try {
#if EXIV2_TEST_VERSION(0, 28, 0)
        using Length = size_t;
#else
        using Length = long;
#endif
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(picture.constData()),
                                               Length(picture.size()));
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = std::string("Tessellon Test Camera");
        for (const QString& tag : tags) {
            const std::string key = tag.section(u'=', 0, 0).toStdString();
            const QString value = tag.section(u'=', 1);
            if (value.startsWith(u'#'))
                exif[key] = uint32_t(value.mid(1).toUInt());
            else
                exif[key] = value.toStdString();
        }
        image->setExifData(exif);
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf written = io.read(io.size());
#if EXIV2_TEST_VERSION(0, 28, 0)
        return QByteArray(reinterpret_cast<const char*>(written.c_data()), qsizetype(written.size()));
#else
        return QByteArray(reinterpret_cast<const char*>(written.pData_), written.size_);
#endif
    } catch (const std::exception& error) {
        qWarning() << "libexiv2 could not write the fixture:" << error.what();
        return {};
    }
}

} // namespace fixtures
