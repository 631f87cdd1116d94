// SPDX-License-Identifier: GPL-3.0-or-later
// Music tags: ReadMusicTags and ReadMusicTagsOfBytes on fuzzed files. Whatever the
// bytes, every value may stand in a file name as it is, the numbers are numbers, the
// file and the bytes agree, a few fields asked for alone are what they are among all
// (an MP3's own ID3v2 reading against TagLib's), and nothing throws.
//
// Input: one byte that picks the name's extension (which TagLib tries first), one
// that picks the fields asked for alone, then the file.

#include "FileInfo.h"
#include "FuzzSupport.h"
#include "MusicTags.h"
#include "NameValue.h"

#include <QDir>
#include <QFile>

#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

const char* const Extensions[] = {"",     ".mp3", ".flac", ".ogg", ".opus", ".oga", ".m4a", ".mp4",
                                  ".wav", ".aif", ".aiff", ".ape", ".wv",   ".mpc", ".spx", ".tta",
                                  ".wma", ".asf", ".mod",  ".s3m", ".it",   ".xm"};

QString g_directory;

void CheckValue(const char* label, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    bool fit = NameSafeValue(value) == value && bytes.size() <= MaxNameValueBytes;
    for (const QChar c : value)
        fit = fit && c != u'/' && c.unicode() >= 0x20 && !(c.unicode() >= 0x7F && c.unicode() <= 0x9F);
    if (!fit) {
        Fuzz::Dump(label, value);
        FUZZ_CHECK(false);
    }
}

void CheckNumber(const char* label, const QString& value, qsizetype minimum)
{
    bool digits = value.isEmpty() || (value.size() >= minimum && value.at(0) != u'0');
    for (const QChar c : value)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits) {
        Fuzz::Dump(label, value);
        FUZZ_CHECK(false);
    }
}

void CheckTags(const MusicTags& t)
{
    CheckValue("artist", t.artist);
    CheckValue("album artist", t.albumArtist);
    CheckValue("album", t.album);
    CheckValue("title", t.title);
    CheckValue("genre", t.genre);
    CheckValue("track", t.track);
    CheckValue("disc", t.disc);
    // A year is four digits, "0190" as well.
    FUZZ_CHECK(t.year.isEmpty() || t.year.size() == 4);
    CheckNumber("year", t.year.isEmpty() ? t.year : u'1' + t.year.mid(1), 4);
    CheckNumber("disc", t.disc, 1);
    // Two digits at least, so "07" may begin with a zero.
    const QString track = t.track.startsWith(u'0') ? t.track.mid(1) : t.track;
    FUZZ_CHECK(t.track.isEmpty() || t.track.size() >= 2);
    CheckNumber("track", track, 1);
}

bool Same(const MusicTags& a, const MusicTags& b)
{
    return a.artist == b.artist && a.albumArtist == b.albumArtist && a.album == b.album && a.title == b.title
           && a.genre == b.genre && a.year == b.year && a.track == b.track && a.disc == b.disc;
}

// all with only the fields of wanted kept.
MusicTags Only(MusicTags all, MusicFields wanted)
{
    auto keep = [&](MusicField field, QString& value) {
        if (!wanted.testFlag(field))
            value.clear();
    };
    keep(MusicField::Artist, all.artist);
    keep(MusicField::AlbumArtist, all.albumArtist);
    keep(MusicField::Album, all.album);
    keep(MusicField::Title, all.title);
    keep(MusicField::Genre, all.genre);
    keep(MusicField::Year, all.year);
    keep(MusicField::Track, all.track);
    keep(MusicField::Disc, all.disc);
    return all;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_directory = QDir::tempPath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QString name = u"tessellon-fuzz-tags"_s + QString::fromLatin1(Extensions[data[0] % std::size(Extensions)]);
    const MusicFields some = MusicFields::fromInt(data[1]);
    const QByteArray contents = Fuzz::Bytes(data + 2, size - 2);

    const MusicTags fromBytes = ReadMusicTagsOfBytes(contents, name);
    CheckTags(fromBytes);
    const MusicTags someFromBytes = ReadMusicTagsOfBytes(contents, name, some);
    if (!Same(someFromBytes, Only(fromBytes, some))) {
        Fuzz::Dump("fields asked for", QString::number(some.toInt(), 16));
        Fuzz::Dump("artist alone", someFromBytes.artist);
        Fuzz::Dump("artist among all", fromBytes.artist);
        Fuzz::Dump("title alone", someFromBytes.title);
        Fuzz::Dump("title among all", fromBytes.title);
        FUZZ_CHECK(false);
    }

    const QString path = g_directory + u'/' + name;
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(contents) == contents.size());
    file.close();
    const MusicTags fromFile = ReadMusicTags(path, LookAt(path));
    FUZZ_CHECK(Same(fromFile, fromBytes));
    FUZZ_CHECK(Same(ReadMusicTags(path, LookAt(path), some), someFromBytes));
    return 0;
}
