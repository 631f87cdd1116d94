// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Audio files of a few KB made on the spot: bare containers built here, their tags
// written by TagLib itself.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <taglib/aifffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

inline QByteArray Be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Ten silent MPEG-1 Layer III frames, 128 kbit/s at 44.1 kHz.
inline QByteArray SilentMp3()
{
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x00);
    return frame.repeated(10);
}

// "fLaC" and a STREAMINFO block alone: no frames, which TagLib does not need.
inline QByteArray MinimalFlac()
{
    QByteArray info(34, '\0');
    info[0] = 0x10; // 4096-sample blocks
    info[2] = 0x10;
    // 44100 Hz, 2 channels, 16 bits: 20 bits rate, 3 bits channels-1, 5 bits bits-1.
    info[10] = char(0x0A);
    info[11] = char(0xC4);
    info[12] = char(0x42);
    info[13] = char(0xF0);
    return QByteArray("fLaC") + char(0x80) + QByteArray("\0\0\x22", 3) + info;
}

inline quint32 OggCrc(const QByteArray& page)
{
    quint32 crc = 0;
    for (const char byte : page) {
        crc ^= quint32(uchar(byte)) << 24;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// One Ogg page holding whole packets, each under 255 bytes.
inline QByteArray OggPage(quint32 sequence, char flags, std::initializer_list<QByteArray> packets)
{
    QByteArray page("OggS");
    page += '\0';
    page += flags;
    page += QByteArray(8, '\0'); // granule position
    page += Le32(0x5445534C);    // serial number
    page += Le32(sequence);
    page += Le32(0); // checksum, filled in below
    page += char(packets.size());
    for (const QByteArray& packet : packets)
        page += char(packet.size());
    for (const QByteArray& packet : packets)
        page += packet;
    const QByteArray crc = Le32(OggCrc(page));
    page.replace(22, 4, crc);
    return page;
}

inline QByteArray MinimalVorbis()
{
    QByteArray ident = QByteArray("\x01vorbis") + Le32(0) + char(2) + Le32(44100) + Le32(0) + Le32(128000)
                       + Le32(0) + char(0xB8) + char(1);
    const QByteArray comment = QByteArray("\x03vorbis") + Le32(4) + "test" + Le32(0) + char(1);
    const QByteArray setup = QByteArray("\x05vorbis") + QByteArray(8, '\0');
    return OggPage(0, 0x02, {ident}) + OggPage(1, 0x00, {comment, setup});
}

inline QByteArray MinimalOpus()
{
    const QByteArray head = QByteArray("OpusHead") + char(1) + char(2) + Le16(312) + Le32(48000) + Le16(0) + char(0);
    const QByteArray tags = QByteArray("OpusTags") + Le32(4) + "test" + Le32(0);
    const QByteArray audio(3, char(0xF8)); // a silent frame's TOC and padding
    return OggPage(0, 0x02, {head}) + OggPage(1, 0x00, {tags}) + OggPage(2, 0x04, {audio});
}

inline QByteArray Atom(const char* type, const QByteArray& body)
{
    return Be32(quint32(8 + body.size())) + QByteArray(type, 4) + body;
}

// ftyp and a moov holding only its header: TagLib adds udta, meta and ilst.
inline QByteArray MinimalM4a()
{
    QByteArray mvhd(100, '\0');
    mvhd.replace(12, 4, Be32(1000)); // time scale
    mvhd.replace(20, 4, Be32(0x00010000)); // rate 1.0
    mvhd.replace(24, 2, QByteArray("\x01\x00", 2)); // volume 1.0
    return Atom("ftyp", QByteArray("M4A ") + Be32(0) + "M4A isom") + Atom("moov", Atom("mvhd", mvhd));
}

inline QByteArray MinimalWav()
{
    const QByteArray fmt = Le16(1) + Le16(1) + Le32(8000) + Le32(16000) + Le16(2) + Le16(16);
    const QByteArray data(1600, '\0');
    const QByteArray body = QByteArray("WAVE") + "fmt " + Le32(quint32(fmt.size())) + fmt + "data"
                            + Le32(quint32(data.size())) + data;
    return QByteArray("RIFF") + Le32(quint32(body.size())) + body;
}

inline QByteArray MinimalAiff()
{
    // 1 channel, 800 frames, 16 bits, 8000 Hz as an 80-bit extended float.
    const QByteArray comm = QByteArray("\x00\x01", 2) + Be32(800) + QByteArray("\x00\x10", 2)
                            + QByteArray("\x40\x0B\xFA\x00\x00\x00\x00\x00\x00\x00", 10);
    const QByteArray ssnd = Be32(0) + Be32(0) + QByteArray(1600, '\0');
    const QByteArray body = QByteArray("AIFF") + "COMM" + Be32(quint32(comm.size())) + comm + "SSND"
                            + Be32(quint32(ssnd.size())) + ssnd;
    return QByteArray("FORM") + Be32(quint32(body.size())) + body;
}

// Tag fields by TagLib's property names, each with its values.
using Fields = std::vector<std::pair<std::string, std::vector<std::string>>>;

inline TagLib::PropertyMap PropertiesOf(const Fields& fields)
{
    TagLib::PropertyMap map;
    for (const auto& [key, values] : fields) {
        TagLib::StringList list;
        for (const std::string& value : values)
            list.append(TagLib::String(value, TagLib::String::UTF8));
        map.insert(key.c_str(), list);
    }
    return map;
}

enum class Id3 { v23, v24 };

// Writes ID3v2 and, if given, ID3v1 tags into an MPEG file at path.
inline bool TagMp3(const QByteArray& path, const Fields& id3v2, Id3 version, const Fields& id3v1 = {})
{
    TagLib::MPEG::File file(path.constData(), false);
    if (!file.isValid())
        return false;
    int tags = 0;
    if (id3v2.size() > 0) {
        file.ID3v2Tag(true)->setProperties(PropertiesOf(id3v2));
        tags |= TagLib::MPEG::File::ID3v2;
    }
    if (id3v1.size() > 0) {
        file.ID3v1Tag(true)->setProperties(PropertiesOf(id3v1));
        tags |= TagLib::MPEG::File::ID3v1;
    }
    return file.save(tags, TagLib::File::StripOthers, version == Id3::v24 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3,
                     TagLib::File::DoNotDuplicate);
}

// Writes the format's own tag into the file at path.
template <typename File>
bool TagFile(const QByteArray& path, const Fields& fields)
{
    File file(path.constData(), false);
    if (!file.isValid())
        return false;
    file.setProperties(PropertiesOf(fields));
    return file.save();
}

} // namespace fixtures
