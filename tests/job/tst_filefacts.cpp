// SPDX-License-Identifier: GPL-3.0-or-later
// What a file says about itself in a name: music tags, camera, lens and a date for
// every file, and the rules that make such values safe in a name.
#include "AudioFixtures.h"
#include "FileFixtures.h"
#include "FileInfo.h"
#include "MusicTags.h"
#include "NameMask.h"
#include "NameValue.h"
#include "PhotoDate.h"
#include "PhotoFixtures.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace fixtures;

namespace {

// Eight variables with seven bars between them: a file without tags gives "|||||||". TagLine joins
// the same fields in the same order, so both ways of reading can be compared as text.
const QString TagMask = u"%Artist%|%AlbumArtist%|%Album%|%Title%|%Genre%|%Year%|%Track%|%Disc%"_s;

// Date, track and disc carry more than a name should show. The expected line keeps 2019 of the
// date, 7 of 7/12 padded to 07, and 1 of 1/2 without padding. The Ä shows whether the text
// encoding was read correctly.
const Fields FullTags = {{"ARTIST", {"Ärtist One"}},     {"ALBUMARTIST", {"Various"}},
                         {"ALBUM", {"The Album"}},        {"TITLE", {"Song Title"}},
                         {"GENRE", {"Jazz"}},             {"DATE", {"2019-05-01"}},
                         {"TRACKNUMBER", {"7/12"}},       {"DISCNUMBER", {"1/2"}}};
const QString FullExpected = u"Ärtist One|Various|The Album|Song Title|Jazz|2019|07|1"_s;

// Untagged is real audio without tags, Text is no audio at all; both must give empty fields.
enum class Format { Mp3v23, Mp3v24, Mp3v1, Flac, Vorbis, Opus, M4a, Wav, Aiff, Untagged, Text };

// Writes a file of the format at path with the given tags.
bool MakeAudio(Format format, const QString& path, const Fields& tags)
{
    // TagLib opens the file by its name in bytes, while WriteFile takes the QString.
    const QByteArray p = FsEncode(path);
    switch (format) {
    case Format::Mp3v23: return WriteFile(path, SilentMp3()) && TagMp3(p, tags, Id3::v23);
    case Format::Mp3v24: return WriteFile(path, SilentMp3()) && TagMp3(p, tags, Id3::v24);
    case Format::Mp3v1: {
        // ID3v1 keeps the year and the track as plain numbers only.
        Fields numbers = tags;
        // Cuts at the first dash or slash: "2019-05-01" becomes "2019" and "7/12" becomes "7". A
        // value with neither is kept whole. Each of these fields needs at least one value, or
        // at(0) throws.
        for (auto& [key, values] : numbers) {
            if (key == "DATE" || key == "TRACKNUMBER")
                values = {values.at(0).substr(0, values.at(0).find_first_of("-/"))};
        }
        // The ID3v2 fields are passed empty and the shortened ones go to ID3v1, so whatever the
        // test reads back comes from ID3v1.
        return WriteFile(path, SilentMp3()) && TagMp3(p, {}, Id3::v24, numbers);
    }
    case Format::Flac: return WriteFile(path, MinimalFlac()) && TagFile<TagLib::FLAC::File>(p, tags);
    case Format::Vorbis: return WriteFile(path, MinimalVorbis()) && TagFile<TagLib::Ogg::Vorbis::File>(p, tags);
    case Format::Opus: return WriteFile(path, MinimalOpus()) && TagFile<TagLib::Ogg::Opus::File>(p, tags);
    case Format::M4a: return WriteFile(path, MinimalM4a()) && TagFile<TagLib::MP4::File>(p, tags);
    case Format::Wav: return WriteFile(path, MinimalWav()) && TagFile<TagLib::RIFF::WAV::File>(p, tags);
    case Format::Aiff: return WriteFile(path, MinimalAiff()) && TagFile<TagLib::RIFF::AIFF::File>(p, tags);
    case Format::Untagged: return WriteFile(path, SilentMp3());
    // The text resembles a music tag, yet it stands in no audio file and must not be taken for
    // one.
    case Format::Text: return WriteFile(path, "ARTIST=Nobody\n");
    }
    // The switch has no default, so the compiler can warn when a format is added to the enum but
    // not handled here.
    return false;
}

// What call writes to the process's standard error, whoever writes it.
QByteArray StandardErrorOf(const std::function<void()>& call)
{
    QTemporaryFile capture;
    // The text returned on failure is not empty, so a caller that expects silence fails and does
    // not pass by mistake.
    if (!capture.open())
        return "cannot capture";
    // Text already waiting in the buffer must go out first, or it would land in the capture.
    std::fflush(stderr);
    // The descriptor is redirected, not just a stream, so output from C libraries is caught as
    // well. The copy is kept to put the real one back.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    call();
    // Flushed before the descriptor is restored; otherwise buffered output would reach the real
    // standard error and be missing from the capture.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The redirected descriptor shares its position with the file, so writing has moved that
    // position to the end.
    capture.seek(0);
    return capture.readAll();
}

QString TagLine(const MusicTags& t)
{
    return QStringList{t.artist, t.albumArtist, t.album, t.title, t.genre, t.year, t.track, t.disc}.join(u'|');
}

// An ID3v2.3 tag whose only frame claims 2 GB, before real MPEG frames.
QByteArray Id3FrameOf2GB()
{
    // The tag itself is consistent: its syncsafe size 00 00 02 00 is 2 * 128 = 256 bytes, made of
    // the 14 bytes of this frame and 242 zeros. Only the size inside the frame is false, so
    // checking the tag's size alone does not catch it.
    const QByteArray frame = QByteArray("TIT2") + Be32(0x7FFFFFF0) + QByteArray("\0\0\0abc", 6);
    const QByteArray header = QByteArray("ID3\x03\x00\x00", 6) + QByteArray("\x00\x00\x02\x00", 4); // 256 bytes
    return header + frame + QByteArray(256 - frame.size(), '\0') + SilentMp3();
}

// An ID3v2.4 tag that claims 256 MB in a file of a few KB.
QByteArray Id3TagOf256MB()
{
    const QByteArray frame = QByteArray("TPE1") + QByteArray("\x00\x00\x00\x05\x00\x00", 6) + QByteArray("\x03Who", 4);
    // Four bytes of 7F are the largest syncsafe size, 2^28 - 1 = 268,435,455. A reader that
    // reserves memory for the size it is told would take all of that.
    return QByteArray("ID3\x04\x00\x00", 6) + QByteArray("\x7F\x7F\x7F\x7F", 4) + frame + SilentMp3();
}

// A Vorbis comment block that claims 16 MB, and claims to be the last.
QByteArray FlacBlockTooLong()
{
    QByteArray flac = MinimalFlac();
    // Byte 4 is the first block's header, right after the four letters "fLaC"; its top bit marks
    // the last block. It must be cleared, or a reader would stop before the block appended here.
    flac[4] = 0x00; // STREAMINFO is no longer the last block
    const QByteArray comment = Le32(4) + "test" + Le32(1) + Le32(10) + "ARTIST=Who";
    // 0x84 is the last-block bit plus type 4, a Vorbis comment. The three length bytes claim
    // 16,777,215, while the comment that follows has 26 bytes.
    return flac + char(0x84) + QByteArray("\xFF\xFF\xFF", 3) + comment;
}

// A Vorbis comment block whose length is short of its contents.
QByteArray FlacBlockTooShort()
{
    QByteArray flac = MinimalFlac();
    flac[4] = 0x00;
    const QByteArray comment = Le32(4) + "test" + Le32(1) + Le32(10) + "ARTIST=Who";
    // A length of 8 covers only the vendor string and its own length. The number of comments and
    // the artist lie beyond the end of the block, so they must not be read as tags.
    return flac + char(0x84) + QByteArray("\x00\x00\x08", 3) + comment + SilentMp3();
}

// Atoms that a naive walk never leaves: a child of size 0 and one shorter than its
// header inside moov, and containers nested ten thousand deep.
QByteArray Mp4AtomLoop()
{
    const QByteArray ftyp = Atom("ftyp", QByteArray("M4A ") + Be32(0) + "M4A isom");
    // Size 0 means "up to the end", size 4 is less than the 8 bytes of an atom's header, and size
    // 1 announces a 64-bit size, which is 0 here. A walk that simply adds the stated size would
    // stand still or step into the middle of a header.
    const QByteArray loops = Be32(0) + "udta" + Be32(4) + "meta" + Be32(1) + "ilst" + QByteArray(8, '\0');
    return ftyp + Atom("moov", loops);
}

QByteArray Mp4DeepNesting()
{
    // There is a proper title at the very bottom, but the test expects no tags: the reader has to
    // give up on the depth and not follow it down.
    QByteArray inner = Atom("ilst", Atom("\xA9nam", Atom("data", Be32(1) + Be32(0) + "Deep")));
    // Each round adds one more container around the last. The final round has i = 9999, which is
    // odd, so the outermost one is "moov", where a reader begins its search.
    for (int i = 0; i < 10000; ++i)
        inner = Atom(i % 2 ? "moov" : "udta", inner);
    return Atom("ftyp", QByteArray("M4A ") + Be32(0) + "M4A isom") + inner;
}

// An atom that claims to hold more than the file.
QByteArray Mp4AtomTooLong()
{
    // The claimed size is about 2 GB, while only one empty atom follows.
    return Atom("ftyp", QByteArray("M4A ") + Be32(0) + "M4A isom") + Be32(0x7FFFFFFF) + "moov" + Atom("udta", {});
}

// Seven bits go into each byte and the top bit stays clear, highest part first. 500 = 3 * 128 +
// 116 becomes 00 00 03 74. Only sizes below 2^28 fit; higher bits are dropped.
QByteArray Syncsafe(quint32 n)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((n >> (21 - 7 * i)) & 0x7F);
    return bytes;
}

// One ID3v2 frame as it is written: its size syncsafe in 2.4, plain in 2.3.
QByteArray Id3Frame(int version, const char* id, const QByteArray& data, quint16 flags = 0)
{
    // The size counts the data alone, not the ten bytes of the frame's own header. The two
    // versions write the same bytes below 128 and differ from there on.
    const auto size = quint32(data.size());
    return QByteArray(id, 4) + (version == 4 ? Syncsafe(size) : Be32(size)) + char(flags >> 8) + char(flags & 0xFF)
           + data;
}

// A song made by hand: an ID3v2 tag of the frames with the given header flags, a little
// padding, the audio, and an ID3v1 tag when one is given.
QByteArray HandTaggedMp3(int version, const QByteArray& frames, quint8 flags = 0, const QByteArray& id3v1 = {})
{
    // The zeros are part of the tag and count in its size. Where a frame's name would begin, they
    // tell a reader that no more frames follow.
    const QByteArray body = frames + QByteArray(64, '\0');
    // The length is given because the text would otherwise end at its first NUL. Byte 3 then takes
    // the version and byte 5 the flags; the size appended after them leaves out the ten header
    // bytes.
    QByteArray header("ID3\0\0\0", 6);
    header[3] = char(version);
    header[5] = char(flags);
    return header + Syncsafe(quint32(body.size())) + body
           + SilentMp3() + id3v1;
}

// A text frame's contents: its encoding, then the text.
QByteArray Latin1Text(const QByteArray& text)
{
    // Encoding 0 is Latin-1, where each byte is one character.
    return QByteArray(1, '\0') + text;
}

QByteArray Utf8Text(const QByteArray& text)
{
    // Encoding 3 is UTF-8, which the standard defines only for ID3v2.4, so these helpers go with
    // version 4 frames.
    return QByteArray(1, '\3') + text;
}

// The parts add up to the fixed 128 bytes: 3 + 30 + 30 + 64 + 1. Title and artist must not exceed
// 30 bytes, as leftJustified pads but does not cut. The last byte, 255, means no genre.
QByteArray Id3v1(const QByteArray& title, const QByteArray& artist)
{
    return "TAG" + title.leftJustified(30, '\0') + artist.leftJustified(30, '\0') + QByteArray(30 + 4 + 30, '\0')
           + char(255);
}

// The fields of all that wanted names.
MusicTags Only(MusicTags all, MusicFields wanted)
{
    // Works on its own copy and clears the fields not wanted through pointers into it. That brings
    // a full reading down to what a reading of a few fields should give. The first element names
    // std::pair so that the braces after it take the same type.
    for (auto [field, value] : {std::pair{MusicField::Artist, &all.artist}, {MusicField::AlbumArtist, &all.albumArtist},
                                {MusicField::Album, &all.album}, {MusicField::Title, &all.title},
                                {MusicField::Genre, &all.genre}, {MusicField::Year, &all.year},
                                {MusicField::Track, &all.track}, {MusicField::Disc, &all.disc}}) {
        if (!wanted.testFlag(field))
            value->clear();
    }
    return all;
}

} // namespace

// Makes the flags known to Qt's meta-type system, which the columns of test data go through.
Q_DECLARE_METATYPE(MusicFields)

class TestFileFacts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before the first test; when it fails, Qt Test runs none of the others.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void formats_data();
    void formats();
    void firstTagAndFirstValue();
    void fieldsAskedAlone_data();
    void fieldsAskedAlone();
    void numbers_data();
    void numbers();
    void safeValues_data();
    void safeValues();
    void valuesBringNoVariables();
    void onlyExistingFiles();
    void namedPipeIsNeverOpened();
    void hostileInputs_data();
    void hostileInputs();
    void cameraName_data();
    void cameraName();
    void photoFacts_data();
    void photoFacts();
    void dateFallsBackToModified();
    void otherMasksAreUntouched();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Shared by all the tests. Those that write one file per row under changing extensions remove
    // it again, so the next row starts without it.
    QTemporaryDir m_dir;
};

void TestFileFacts::formats_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("MP3, ID3v2.3") << Format::Mp3v23 << u"a.mp3"_s << FullExpected;
    QTest::newRow("MP3, ID3v2.4") << Format::Mp3v24 << u"b.mp3"_s << FullExpected;
    // ID3v1 has no album artist and no disc, and knows genres by number.
    QTest::newRow("MP3, ID3v1 alone") << Format::Mp3v1 << u"c.mp3"_s
                                      << u"Ärtist One||The Album|Song Title|Jazz|2019|07|"_s;
    QTest::newRow("FLAC") << Format::Flac << u"d.flac"_s << FullExpected;
    QTest::newRow("Ogg Vorbis") << Format::Vorbis << u"e.ogg"_s << FullExpected;
    QTest::newRow("Opus") << Format::Opus << u"f.opus"_s << FullExpected;
    QTest::newRow("M4A") << Format::M4a << u"g.m4a"_s << FullExpected;
    QTest::newRow("WAV") << Format::Wav << u"h.wav"_s << FullExpected;
    QTest::newRow("AIFF") << Format::Aiff << u"i.aiff"_s << FullExpected;
    // The name has no extension to go by, so the format has to be recognised from the file's first
    // bytes.
    QTest::newRow("format told by contents") << Format::Flac << u"no-extension"_s << FullExpected;
    QTest::newRow("no tags") << Format::Untagged << u"j.mp3"_s << u"|||||||"_s;
    QTest::newRow("no audio") << Format::Text << u"k.mp3"_s << u"|||||||"_s;
}

void TestFileFacts::formats()
{
    QFETCH(Format, format);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QString source = path(name);
    QVERIFY(MakeAudio(format, source, FullTags));
    QString got;
    // Only the expansion runs inside the capture: the libraries that read tags may print their own
    // warnings, and renaming must stay silent.
    const QByteArray noise = StandardErrorOf([&] { got = ExpandName(TagMask, source, 1); });
    QCOMPARE(got, expected);
    QCOMPARE(noise, QByteArray());
    // Any case, as every variable.
    QCOMPARE(ExpandName(TagMask.toUpper(), source, 1), expected);
    QVERIFY(QFile::remove(source));
}

void TestFileFacts::firstTagAndFirstValue()
{
    const QString mp3 = path(u"both.mp3"_s);
    QVERIFY(WriteFile(mp3, SilentMp3()));
    // The first set of fields goes into ID3v2, the last into ID3v1. Artist and title are in both,
    // so the old values must lose; the year is only in ID3v1 and must still be found.
    QVERIFY(TagMp3(FsEncode(mp3), {{"ARTIST", {"First", "Second"}}, {"TITLE", {"From v2"}}}, Id3::v24,
                   {{"ARTIST", {"Old"}}, {"TITLE", {"From v1"}}, {"DATE", {"1999"}}}));
    // ID3v2 first; a field that it lacks comes from ID3v1.
    QCOMPARE(ExpandName(u"%Artist%|%Title%|%Year%"_s, mp3, 1), u"First|From v2|1999"_s);

    const QString flac = path(u"two.flac"_s);
    QVERIFY(MakeAudio(Format::Flac, flac, {{"ARTIST", {"One", "Two"}}, {"GENRE", {"Rock", "Pop"}}}));
    QCOMPARE(ExpandName(u"%Artist%|%Genre%"_s, flac, 1), u"One|Rock"_s);

    // A genre by its ID3v1 number, as older taggers write it into ID3v2.
    const QString numbered = path(u"genre.mp3"_s);
    QVERIFY(MakeAudio(Format::Mp3v23, numbered, {{"GENRE", {"(17)"}}}));
    QCOMPARE(ExpandName(u"%Genre%"_s, numbered, 1), u"Rock"_s);
    // In version 2.4 the number stands without brackets and more values may follow it. The first
    // value, 17, decides, so "Indie" is not used.
    QVERIFY(MakeAudio(Format::Mp3v24, numbered, {{"GENRE", {"17", "Indie"}}}));
    QCOMPARE(ExpandName(u"%Genre%"_s, numbered, 1), u"Rock"_s);
}

// An MP3 read for a few fields gives what it gives when read whole: its ID3v2 tag read
// for them alone when it holds them all, else TagLib's reading of every tag.
void TestFileFacts::fieldsAskedAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<MusicFields>("wanted");
    QTest::addColumn<QString>("expected"); // the fields wanted, in TagLine's order
    const MusicFields artistTitle = MusicField::Artist | MusicField::Title;
    const MusicFields numbers = MusicField::Year | MusicField::Track | MusicField::Disc;
    // ID3v2.4 separates several values in one frame by a NUL; only the first may reach the name.
    const QByteArray utf8Artist = Id3Frame(4, "TPE1", Utf8Text(u"Ärtist"_s.toUtf8() + '\0' + "Second"));
    const QByteArray title = Id3Frame(4, "TIT2", Utf8Text("Song"));

    QTest::newRow("2.4, UTF-8, two values") << u"a.mp3"_s << HandTaggedMp3(4, utf8Artist + title) << artistTitle
                                            << u"Ärtist|||Song||||"_s;
    QTest::newRow("name in capitals") << u"a.MP3"_s << HandTaggedMp3(4, utf8Artist + title) << artistTitle
                                      << u"Ärtist|||Song||||"_s;
    // The byte C4 is Ä in Latin-1 and would be broken text if read as UTF-8.
    QTest::newRow("2.3, Latin-1") << u"a.mp3"_s
                                  << HandTaggedMp3(3, Id3Frame(3, "TPE1", Latin1Text("\xC4rtist")) + Id3Frame(3, "TIT2", Latin1Text("Song")))
                                  << artistTitle << u"Ärtist|||Song||||"_s;
    // The first value is a space, a tab and a space, so nothing is left of it after cleaning and
    // the next value counts. The 9 bytes are the encoding, three blanks, the NUL and "Real".
    QTest::newRow("first value left empty by the cleaning")
        << u"a.mp3"_s << HandTaggedMp3(4, Id3Frame(4, "TPE1", QByteArray("\x03 \t \0Real", 9)) + title)
        << artistTitle << u"Real|||Song||||"_s;
    // The five fields that the other rows touch least, in a mix of both encodings. Genre, which
    // may be a number, has a row of its own.
    QTest::newRow("every other field")
        << u"a.mp3"_s
        << HandTaggedMp3(4, Id3Frame(4, "TPE2", Utf8Text("Various")) + Id3Frame(4, "TALB", Latin1Text("Album"))
                                + Id3Frame(4, "TDRC", Utf8Text("2019-05-01")) + Id3Frame(4, "TRCK", Utf8Text("7/12"))
                                + Id3Frame(4, "TPOS", Utf8Text("1/2")))
        << (AllMusicFields & ~MusicFields(MusicField::Artist | MusicField::Title | MusicField::Genre))
        << u"|Various|Album|||2019|07|1"_s;
    // The title is missing from ID3v2, so the other tags have to be read too. The artist must
    // still come from ID3v2, although ID3v1 has one.
    QTest::newRow("a field only in ID3v1")
        << u"a.mp3"_s << HandTaggedMp3(4, utf8Artist, 0, Id3v1("Old Title", "Old Artist")) << artistTitle
        << u"Ärtist|||Old Title||||"_s;
    QTest::newRow("a field in neither") << u"a.mp3"_s << HandTaggedMp3(4, title) << artistTitle << u"|||Song||||"_s;
    QTest::newRow("genre by number") << u"a.mp3"_s << HandTaggedMp3(4, Id3Frame(4, "TCON", Utf8Text("17")) + title)
                                     << (MusicField::Genre | MusicField::Title) << u"|||Song|Rock|||"_s;
    // Version 2.3 keeps the year in TYER, where 2.4 uses TDRC.
    QTest::newRow("2.3 year") << u"a.mp3"_s
                              << HandTaggedMp3(3, Id3Frame(3, "TYER", Latin1Text("2001")) + Id3Frame(3, "TRCK", Latin1Text("3"))
                                                      + Id3Frame(3, "TPOS", Latin1Text("2")))
                              << numbers << u"|||||2001|03|2"_s;
    // Encoding 1 is UTF-16 with a byte order mark; FF FE says that the low byte comes first. One
    // byte for the encoding, two for the mark and six for the text make 9.
    QTest::newRow("UTF-16") << u"a.mp3"_s
                            << HandTaggedMp3(4, Id3Frame(4, "TPE1", QByteArray("\x01\xFF\xFEW\0h\0o\0", 9)) + title)
                            << artistTitle << u"Who|||Song||||"_s;
    // Flag 0x80 says that the tag was unsynchronised. These frames hold no FF byte, so their bytes
    // are the same either way and only the flag differs.
    QTest::newRow("unsynchronised tag") << u"a.mp3"_s << HandTaggedMp3(4, utf8Artist + title, 0x80) << artistTitle
                                        << u"Ärtist|||Song||||"_s;
    QTest::newRow("MP3 told by contents") << u"a.txt"_s << HandTaggedMp3(4, utf8Artist + title) << artistTitle
                                          << u"Ärtist|||Song||||"_s;
    // The last frame claims 500 bytes, but the tag ends after its 4 bytes of text and 64 of
    // padding. The artist must stay empty, while the title before it still counts.
    QTest::newRow("a frame past the tag's end")
        << u"a.mp3"_s << HandTaggedMp3(4, title + "TPE1" + Syncsafe(500) + QByteArray(2, '\0') + Utf8Text("Who"))
        << artistTitle << u"|||Song||||"_s;
}

void TestFileFacts::fieldsAskedAlone()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(MusicFields, wanted);
    QFETCH(QString, expected);
    const QString source = path(name);
    QVERIFY(WriteFile(source, contents));
    // The same fields are read in three ways: a few from the file, a few from memory, and all of
    // them cut down by Only. If the short way went wrong, its result would differ from the full
    // reading.
    QCOMPARE(TagLine(ReadMusicTags(source, LookAt(source), wanted)), expected);
    QCOMPARE(TagLine(ReadMusicTagsOfBytes(contents, name, wanted)), expected);
    QCOMPARE(TagLine(Only(ReadMusicTags(source, LookAt(source)), wanted)), expected);
    QVERIFY(QFile::remove(source));
}

void TestFileFacts::numbers_data()
{
    QTest::addColumn<QString>("track");
    QTest::addColumn<QString>("disc");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("expected"); // %Track%|%Disc%|%Year%
    QTest::newRow("of a total") << u"7/12"_s << u"1/2"_s << u"2019-05-01"_s << u"07|1|2019"_s;
    // Both values are read as numbers first. The track is then padded to two digits, the disc is
    // not: "007" gives 07 and "02" gives 2.
    QTest::newRow("leading zeros") << u"007"_s << u"02"_s << u"1999"_s << u"07|2|1999"_s;
    QTest::newRow("two digits and more") << u"12"_s << u"10/10"_s << u"2019-05-01T10:00:00"_s << u"12|10|2019"_s;
    // Padding only adds digits, so a longer track number is kept whole.
    QTest::newRow("three digits") << u"123"_s << u"1"_s << u"1968"_s << u"123|1|1968"_s;
    // Zero counts as no number at all, also in front of a total.
    QTest::newRow("zero is none") << u"0"_s << u"0/3"_s << u"0"_s << u"||"_s;
    // Track and disc must begin with a digit: "A1" does not, and "/3" has nothing before the
    // slash. A year may stand anywhere in the text.
    QTest::newRow("no number") << u"A1"_s << u"/3"_s << u"May 2001"_s << u"||2001"_s;
    // Four digits out of a longer run are not a year, so 20190 must not give 2019.
    QTest::newRow("no year of four digits") << u"1"_s << u"1"_s << u"20190"_s << u"01|1|"_s;
}

void TestFileFacts::numbers()
{
    QFETCH(QString, track);
    QFETCH(QString, disc);
    QFETCH(QString, date);
    QFETCH(QString, expected);
    const QString mp3 = path(u"numbers.mp3"_s);
    // These byte arrays own the text that constData points to, so they must live until TagMp3 has
    // returned.
    const QByteArray t = track.toUtf8(), d = disc.toUtf8(), y = date.toUtf8();
    QVERIFY(WriteFile(mp3, SilentMp3()));
    QVERIFY(TagMp3(FsEncode(mp3), {{"TRACKNUMBER", {t.constData()}}, {"DISCNUMBER", {d.constData()}},
                                   {"DATE", {y.constData()}}},
                   Id3::v24));
    QCOMPARE(ExpandName(u"%Track%|%Disc%|%Year%"_s, mp3, 1), expected);
}

void TestFileFacts::safeValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"Abbey Road"_s << u"Abbey Road"_s;
    QTest::newRow("slash") << u"AC/DC"_s << u"AC-DC"_s;
    // Tab, line feed, DEL and U+0085 each become a dash. The literal is split after \x7F because
    // the hex escape would otherwise take in the "d".
    QTest::newRow("controls") << u"a\tb\nc\x7F" u"d\u0085e"_s << u"a-b-c-d-e"_s;
    // The literal operator knows the length, so the NUL is really in the value and does not end
    // it.
    QTest::newRow("NUL") << QString(u"a\0b"_s) << u"a-b"_s;
    // Blanks and controls at the ends are removed, not turned into dashes.
    QTest::newRow("spaces at the ends") << u"  \t Title \n "_s << u"Title"_s;
    QTest::newRow("percent stays") << u"100%ofname%"_s << u"100%ofname%"_s;
    QTest::newRow("120 bytes kept") << QString(120, u'x') << QString(120, u'x');
    QTest::newRow("121 bytes cut") << QString(121, u'x') << QString(120, u'x');
    // Two bytes each: 61 of them are 122 bytes, so the 61st goes whole.
    QTest::newRow("cut between characters") << QString(61, u'é') << QString(60, u'é');
    // One byte and thirty characters of 4 bytes make 121. The last character has to go as a whole,
    // which leaves 117 bytes; half a surrogate pair would be no valid text.
    QTest::newRow("cut before a pair") << u"a"_s + u"😀"_s.repeated(30) << u"a"_s + u"😀"_s.repeated(29);
    // Cutting after 120 bytes leaves a space at the end, so the ends have to be trimmed once more
    // after the cut.
    QTest::newRow("space left by the cut") << QString(119, u'x') + u" yz"_s << QString(119, u'x');
    // Half of a pair has no UTF-8 form, so it is replaced like a control character.
    QTest::newRow("lone surrogate") << u"a"_s + QChar(0xDC80) + u"b"_s << u"a-b"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestFileFacts::safeValues()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(NameSafeValue(value), expected);
}

void TestFileFacts::valuesBringNoVariables()
{
    const QString mp3 = path(u"percent.mp3"_s);
    // The artist ends in "%Ti" so that "tle%" in the mask completes it to a variable's name. The
    // title holds the old name, the counter and another variable, each of which would be filled in
    // if a value were searched again.
    QVERIFY(MakeAudio(Format::Mp3v24, mp3,
                      {{"ARTIST", {"%Ti"}}, {"TITLE", {"100%ofname%%LeadZero%%Genre%"}}, {"GENRE", {"a/b"}}}));
    // Neither a later variable nor the counter looks into a value, nor across its end.
    QCOMPARE(ExpandName(u"%Artist%tle% [%Title%] %Genre%%oext%"_s, mp3, 3),
             u"%Title% [100%ofname%%LeadZero%%Genre%] a-b.mp3"_s);
    // The file's own name brings these variables, as names always did, but only into a
    // mask that names one of them: a job without them makes the name it always made.
    const QString named = path(u"%Title%.mp3"_s);
    QVERIFY(QFile::rename(mp3, named));
    // The file's name looks like a variable, but the mask asks for no tag, so the name comes
    // through as it is.
    QCOMPARE(ExpandName(u"%ofname%"_s, named, 1), u"%Title%"_s);
    // Now the mask names %Genre%, so the %Title% brought in by the file's name is filled in too,
    // but the title's own percent words are still left alone.
    QCOMPARE(ExpandName(u"%ofname% %Genre%"_s, named, 1), u"100%ofname%%LeadZero%%Genre% a-b"_s);
}

void TestFileFacts::onlyExistingFiles()
{
    // "%ofname% " is 9 characters long, so mid(9) is the rest of the mask. Without a file to read,
    // those variables stay as typed and do not turn empty, while the name is still filled in.
    const QString mask = u"%ofname% "_s + TagMask + u" %Camera% %Lens% %DateTime% %Date%"_s;
    QCOMPARE(ExpandName(mask, path(u"missing.mp3"_s), 1), u"missing "_s + mask.mid(9));
    QVERIFY(QDir(m_dir.path()).mkdir(u"dir.mp3"_s));
    QCOMPARE(ExpandName(mask, path(u"dir.mp3"_s), 1), u"dir "_s + mask.mid(9));
}

void TestFileFacts::namedPipeIsNeverOpened()
{
    const QString pipe = path(u"pipe.mp3"_s);
    QVERIFY(MakeFifo(pipe));
    // Tags, camera and lens would each need the file opened, and opening a pipe with no writer
    // waits. The date needs only a look at the file, so it falls back to the time of modification.
    const QString got = WithoutBlockingOn(pipe, [&] {
        return ExpandName(TagMask + u" [%Camera%][%Lens%] %DateTime%"_s, pipe, 1);
    });
    QCOMPARE(got, u"||||||| [][] "_s + ExpandMask(u"%Modified%"_s, pipe));
    QCOMPARE(TagLine(ReadMusicTags(pipe, LookAt(pipe))), u"|||||||"_s);
}

// Each input is broken in a place where a reader may trust a stated size or depth. All of them
// must give empty fields without a word on standard error.
void TestFileFacts::hostileInputs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("ID3v2 frame of 2 GB") << u"frame.mp3"_s << Id3FrameOf2GB();
    QTest::newRow("ID3v2 tag of 256 MB") << u"tag.mp3"_s << Id3TagOf256MB();
    QTest::newRow("FLAC block too long") << u"long.flac"_s << FlacBlockTooLong();
    QTest::newRow("FLAC block too short") << u"short.flac"_s << FlacBlockTooShort();
    QTest::newRow("MP4 atoms in a loop") << u"loop.m4a"_s << Mp4AtomLoop();
    QTest::newRow("MP4 atoms nested deep") << u"deep.m4a"_s << Mp4DeepNesting();
    QTest::newRow("MP4 atom too long") << u"long.m4a"_s << Mp4AtomTooLong();
    // The first 40 bytes hold the start of an Ogg page but not the comments, so the reader runs
    // out of data early.
    QTest::newRow("Ogg cut short") << u"cut.ogg"_s << MinimalVorbis().left(40);
    QTest::newRow("empty") << u"empty.mp3"_s << QByteArray();
}

void TestFileFacts::hostileInputs()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    const QString source = path(name);
    QVERIFY(WriteFile(source, contents));
    QString fromFile, fromBytes;
    QElapsedTimer timer;
    timer.start();
    // Both readings are inside the capture, since the one from memory takes the name only as a
    // hint and must be just as quiet.
    const QByteArray noise = StandardErrorOf([&] {
        fromFile = TagLine(ReadMusicTags(source, LookAt(source)));
        fromBytes = TagLine(ReadMusicTagsOfBytes(contents, name));
    });
    QCOMPARE(noise, QByteArray());
    QCOMPARE(fromFile, u"|||||||"_s);
    QCOMPARE(fromBytes, fromFile);
}

void TestFileFacts::cameraName_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("expected");
    // The model already starts with the make, so the make is not repeated; the next row shows that
    // case does not matter.
    QTest::newRow("model names the make") << u"Canon"_s << u"Canon EOS R5"_s << u"Canon EOS R5"_s;
    QTest::newRow("in another case") << u"NIKON"_s << u"Nikon D750"_s << u"Nikon D750"_s;
    // The first word of the make is enough for a match: "NIKON" begins the model, though
    // "CORPORATION" is not in it.
    QTest::newRow("make of several words") << u"NIKON CORPORATION"_s << u"NIKON D750"_s << u"NIKON D750"_s;
    QTest::newRow("model without the make") << u"SONY"_s << u"ILCE-7M3"_s << u"SONY ILCE-7M3"_s;
    // Only whole words match. "Pen" is just the beginning of "Pentax", so the make is still put in
    // front.
    QTest::newRow("make only as a prefix of a word") << u"Pen"_s << u"Pentax K-1"_s << u"Pen Pentax K-1"_s;
    QTest::newRow("no make") << QString() << u"X100V"_s << u"X100V"_s;
    QTest::newRow("no model") << u"FUJIFILM"_s << QString() << u"FUJIFILM"_s;
    QTest::newRow("neither") << QString() << QString() << QString();
    QTest::newRow("made safe") << u"Maker/Co"_s << u"Model\n1"_s << u"Maker-Co Model-1"_s;
}

void TestFileFacts::cameraName()
{
    QFETCH(QString, make);
    QFETCH(QString, model);
    QFETCH(QString, expected);
    QCOMPARE(CameraName(make, model), expected);
}

void TestFileFacts::photoFacts_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QString>("expected"); // %Camera%|%Lens%|%DateTime%|%Date%
    // This make replaces the one that WithExif sets by itself. The model begins with it, so the
    // camera is named by the model alone.
    const QStringList tags{u"Exif.Image.Make=Canon"_s, u"Exif.Image.Model=Canon EOS R5"_s,
                           u"Exif.Photo.LensModel=RF24-105mm F4 L IS USM"_s,
                           u"Exif.Photo.DateTimeOriginal=2026:07:14 18:03:22"_s};
    // Exif writes the date with colons, 2026:07:14 18:03:22; in the name they become dashes.
    const QString full = u"Canon EOS R5|RF24-105mm F4 L IS USM|2026-07-14 18-03-22|2026-07-14"_s;
    QTest::newRow("JPEG") << WithExif(Picture("jpeg"), tags) << full;
    QTest::newRow("PNG") << WithExif(Picture("png"), tags) << full;
    QTest::newRow("TIFF") << WithExif(Picture("tiff"), tags) << full;
}

void TestFileFacts::photoFacts()
{
    QFETCH(QByteArray, picture);
    QFETCH(QString, expected);
    // WithExif gives nothing when it fails, so a broken fixture is told apart from a wrong
    // reading.
    QVERIFY(!picture.isEmpty());
    // The extension belongs to no picture format, so all three have to be recognised by their
    // contents.
    const QString source = path(u"photo.pic"_s);
    QVERIFY(WriteFile(source, picture));
    QCOMPARE(ExpandName(u"%Camera%|%Lens%|%DateTime%|%Date%"_s, source, 1), expected);
    const PhotoFacts inMemory = PhotoFactsOfBytes(picture);
    // The facts read from memory have no date-only part, so the fourth part of the expected line
    // is left out.
    QCOMPARE(inMemory.camera + u'|' + inMemory.lens + u'|' + inMemory.taken, expected.section(u'|', 0, 2));
}

void TestFileFacts::dateFallsBackToModified()
{
    const QString text = path(u"notes.txt"_s);
    QVERIFY(WriteFile(text, "no picture"));
    QVERIFY(SetModifiedTime(text, 1700000000));
    // The expected text comes from the variables for the modified time, so the test does not
    // depend on the machine's time zone.
    const QString modified = ExpandMask(u"%Modified%|%ModifiedDate%"_s, text);
    // 19 characters of date and time, a bar and 10 of the date make 30. The mask itself has 25, so
    // variables left as typed would be noticed here.
    QCOMPARE(modified.size(), 30);
    QCOMPARE(ExpandName(u"%DateTime%|%Date%"_s, text, 1), modified);
    // A camera but no date: the file's own date too, the camera still named.
    const QString photo = path(u"undated.jpg"_s);
    // WithExif always adds a make, so the camera has two parts although only the model is given
    // here.
    QVERIFY(WriteFile(photo, WithExif(Picture("jpeg"), {u"Exif.Image.Model=X100V"_s})));
    QVERIFY(SetModifiedTime(photo, 1700000000));
    QCOMPARE(ExpandName(u"%DateTime%|%Date%|%Camera%"_s, photo, 1),
             modified + u"|Tessellon Test Camera X100V"_s);
}

void TestFileFacts::otherMasksAreUntouched()
{
    const QString mp3 = path(u"plain.mp3"_s);
    QVERIFY(MakeAudio(Format::Mp3v24, mp3, FullTags));
    // These masks hold older variables and words that merely resemble the new ones, such as
    // %Artists% and %Dates%. None of them may start a reading of tags.
    for (const QString& mask : {u"%ofname%_%LeadZero%%oext%"_s, u"%Size% %Taken% %Lead100%"_s, u"%Artists%%Dates%"_s,
                                u"%TakenDate%%ModifiedDate%"_s}) {
        // Without a new variable, ExpandName must give the same as filling in the mask first and
        // the counter after it.
        QCOMPARE(ExpandName(mask, mp3, 4), ExpandCounter(ExpandMask(mask, mp3), 4));
    }
    // A name that holds such a word is no mask of the user's: it stays as it is.
    const QString named = path(u"%Artist% - %Title%.mp3"_s);
    QVERIFY(MakeAudio(Format::Mp3v24, named, FullTags));
    QCOMPARE(ExpandName(u"%ofname%%oext%"_s, named, 1), u"%Artist% - %Title%.mp3"_s);
}

// No window system is needed: QImage, which draws the test pictures, works without one.
QTEST_GUILESS_MAIN(TestFileFacts)
#include "tst_filefacts.moc"
