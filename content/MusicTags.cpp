// SPDX-License-Identifier: GPL-3.0-or-later
#include "MusicTags.h"

#include "FileInfo.h"
#include "FileOps.h"
#include "FsName.h"
#include "NameValue.h"

#include <taglib/apetag.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tiostream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// The stream's offsets and sizes, as TagLib 1 and TagLib 2 (Debian 13) name them.
#if TAGLIB_MAJOR_VERSION >= 2
using StreamOffset = TagLib::offset_t;
using EditOffset = TagLib::offset_t;
using EditSize = size_t;
#else
using StreamOffset = long;
using EditOffset = unsigned long;
using EditSize = unsigned long;
#endif

// TagLib reports odd files on standard error in its debug builds; here a damaged tag
// is an ordinary case that gives empty values.
class SilentListener final : public TagLib::DebugListener
{
public:
    void printMessage(const TagLib::String&) override {}
};

void SilenceTagLib()
{
    static std::once_flag once;
    static SilentListener listener;
    std::call_once(once, [] { TagLib::setDebugListener(&listener); });
}

// A stream that can only be read. TagLib trusts the sizes that a tag claims; every
// read is cut at the end of the contents and at MaxBlock, so a frame that claims
// gigabytes costs no more than the file holds.
class ReadOnlyStream : public TagLib::IOStream
{
public:
    explicit ReadOnlyStream(const QByteArray& name, qint64 length) : m_name(name), m_length(length) {}

    TagLib::FileName name() const override { return m_name.constData(); }

    TagLib::ByteVector readBlock(unsigned long length) override
    {
        const qint64 left = std::max<qint64>(0, m_length - m_position);
        const qint64 wanted = std::min<qint64>({qint64(length), left, MaxBlock});
        if (wanted <= 0)
            return TagLib::ByteVector();
        TagLib::ByteVector block(static_cast<unsigned int>(wanted), '\0');
        const qint64 got = readAt(m_position, block.data(), size_t(wanted));
        if (got <= 0)
            return TagLib::ByteVector();
        block.resize(static_cast<unsigned int>(got));
        m_position += got;
        return block;
    }

    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, EditOffset, EditSize) override {}
    void removeBlock(EditOffset, EditSize) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }

    void seek(StreamOffset offset, Position p) override
    {
        const qint64 base = p == Beginning ? 0 : p == Current ? m_position : m_length;
        // Before the start is clamped, as a file stream's failed seek would leave it.
        m_position = std::max<qint64>(0, base + qint64(offset));
    }

    StreamOffset tell() const override { return StreamOffset(m_position); }
    StreamOffset length() override { return StreamOffset(m_length); }
    void truncate(StreamOffset) override {}

protected:
    virtual qint64 readAt(qint64 offset, char* into, size_t length) = 0;

private:
    // Larger than any real tag block with its cover art.
    static constexpr qint64 MaxBlock = qint64(64) << 20;

    QByteArray m_name;
    qint64 m_length;
    qint64 m_position = 0;
};

// TagLib asks for a tag in many small reads and seeks (a header, each frame, the
// footers at the end); each would be a system call. The start and the end of the file
// are read once each, when first asked for, and what falls inside them is served from
// memory; anything else (a tag larger than the head, with its cover art) is read as
// asked.
class FileStream final : public ReadOnlyStream
{
public:
    FileStream(const QByteArray& name, const RegularFile& file)
        : ReadOnlyStream(name, file.size()), m_fd(file.fd())
    {
        m_head.end = std::min(file.size(), HeadBytes);
        m_tail.begin = std::max(m_head.end, file.size() - TailBytes);
        m_tail.end = file.size();
    }

protected:
    qint64 readAt(qint64 offset, char* into, size_t length) override
    {
        qint64 done = 0;
        while (length > 0) {
            const qint64 got = fromWindow(offset, into, length);
            if (got < 0)
                break;
            if (got == 0)
                return done;
            done += got;
            offset += got;
            into += got;
            length -= size_t(got);
        }
        if (length == 0)
            return done;
        const qint64 got = ReadAt(m_fd, quint64(offset), into, length);
        return got < 0 ? (done > 0 ? done : got) : done + got;
    }

private:
    // Holds most ID3v2 tags without cover art, with the first audio frame after them;
    // each byte more is copied for every file.
    static constexpr qint64 HeadBytes = 8 * 1024;
    // ID3v1 (128 bytes) with an APE footer and a small APE tag before it.
    static constexpr qint64 TailBytes = 4 * 1024;

    struct Window
    {
        qint64 begin = 0;
        qint64 end = 0; // as planned; what was read may be less
        bool loaded = false;
        std::unique_ptr<char[]> bytes; // left unset before the read fills it
        qint64 got = 0;
    };

    // Copies what of the read falls in a window at offset: the count, 0 at the end of
    // what the window got, or -1 when offset is in no window.
    qint64 fromWindow(qint64 offset, char* into, size_t length)
    {
        for (Window* w : {&m_head, &m_tail}) {
            if (offset < w->begin || offset >= w->end)
                continue;
            if (!w->loaded)
                load(*w);
            const qint64 at = offset - w->begin;
            const qint64 n = std::min<qint64>(w->got - at, qint64(length));
            if (n <= 0)
                return 0;
            std::copy_n(w->bytes.get() + at, n, into);
            return n;
        }
        return -1;
    }

    void load(Window& w)
    {
        w.loaded = true;
        w.bytes = std::make_unique_for_overwrite<char[]>(size_t(w.end - w.begin));
        w.got = std::max<qint64>(0, ReadAt(m_fd, quint64(w.begin), w.bytes.get(), size_t(w.end - w.begin)));
    }

    int m_fd;
    Window m_head;
    Window m_tail;
};

class MemoryStream final : public ReadOnlyStream
{
public:
    MemoryStream(const QByteArray& name, const QByteArray& contents)
        : ReadOnlyStream(name, contents.size()), m_contents(contents)
    {
    }

protected:
    qint64 readAt(qint64 offset, char* into, size_t length) override
    {
        const qint64 n = std::min<qint64>(qint64(length), m_contents.size() - offset);
        if (n <= 0)
            return 0;
        std::copy_n(m_contents.constData() + offset, n, into);
        return n;
    }

private:
    const QByteArray& m_contents;
};

// The tags of a file in the order in which they are asked for a field.
std::vector<TagLib::Tag*> TagsInOrder(TagLib::File* file)
{
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file))
        return {mpeg->ID3v2Tag(), mpeg->APETag(), mpeg->ID3v1Tag()};
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file))
        return {flac->xiphComment(), flac->ID3v2Tag(), flac->ID3v1Tag()};
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
        return {wav->ID3v2Tag(), wav->InfoTag()};
    return {file->tag()};
}

enum class Field { Artist, AlbumArtist, Album, Title, Genre, Date, Track, Disc };

// The values of one tag, field by field. ID3v2 frames are read as they are, the way
// that costs least on the most common files; other tags through their property map,
// in which each maps its own fields (multi-valued ones split).
class TagFields
{
public:
    explicit TagFields(const TagLib::Tag* tag) : m_tag(tag), m_id3v2(dynamic_cast<const TagLib::ID3v2::Tag*>(tag)) {}

    TagLib::StringList values(Field field)
    {
        if (m_id3v2)
            return id3v2Values(field);
        if (!m_map)
            m_map = PropertiesOf(m_tag);
        TagLib::StringList values;
        for (const char* key : KeysOf(field)) {
            const auto it = m_map->find(key);
            if (it != m_map->end())
                values.append(it->second);
        }
        return values;
    }

private:
    static std::vector<const char*> KeysOf(Field field)
    {
        switch (field) {
        case Field::Artist: return {"ARTIST"};
        case Field::AlbumArtist: return {"ALBUMARTIST", "ALBUM ARTIST"};
        case Field::Album: return {"ALBUM"};
        case Field::Title: return {"TITLE"};
        case Field::Genre: return {"GENRE"};
        case Field::Date: return {"DATE", "YEAR", "ORIGINALDATE"};
        case Field::Track: return {"TRACKNUMBER"};
        case Field::Disc: return {"DISCNUMBER"};
        }
        return {};
    }

public:
    static const char* FrameOf(Field field)
    {
        // TagLib turns ID3v2.3's TYER and ID3v2.2's three-letter frames into these.
        switch (field) {
        case Field::Artist: return "TPE1";
        case Field::AlbumArtist: return "TPE2";
        case Field::Album: return "TALB";
        case Field::Title: return "TIT2";
        case Field::Genre: return "TCON";
        case Field::Date: return "TDRC";
        case Field::Track: return "TRCK";
        case Field::Disc: return "TPOS";
        }
        return "";
    }

private:
    // Each concrete tag maps its own fields; the base class would only join its few.
    static TagLib::PropertyMap PropertiesOf(const TagLib::Tag* tag)
    {
        if (auto* ape = dynamic_cast<const TagLib::APE::Tag*>(tag))
            return ape->properties();
        if (auto* xiph = dynamic_cast<const TagLib::Ogg::XiphComment*>(tag))
            return xiph->properties();
        if (auto* mp4 = dynamic_cast<const TagLib::MP4::Tag*>(tag))
            return mp4->properties();
        return tag->properties();
    }

    TagLib::StringList id3v2Values(Field field) const
    {
        TagLib::StringList values;
        const auto& frames = m_id3v2->frameListMap();
        const auto it = frames.find(FrameOf(field));
        if (it == frames.end())
            return values;
        for (const TagLib::ID3v2::Frame* frame : it->second) {
            if (auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame))
                values.append(text->fieldList());
        }
        if (field == Field::Genre) {
            // ID3v1's genre numbers, which ID3v2 may hold as "17" or "(17)".
            for (TagLib::String& value : values) {
                const TagLib::String number =
                    value.startsWith("(") && value.find(")") == int(value.size()) - 1 ? value.substr(1, value.size() - 2) : value;
                bool ok = false;
                const int index = number.toInt(&ok);
                if (ok && !number.isEmpty() && index >= 0 && index < 256)
                    value = TagLib::ID3v1::genre(index);
            }
        }
        return values;
    }

    const TagLib::Tag* m_tag;
    const TagLib::ID3v2::Tag* m_id3v2;
    std::optional<TagLib::PropertyMap> m_map;
};

QString TextOf(const TagLib::String& text)
{
    return QString::fromStdString(text.to8Bit(true));
}

// The first value of the first tag that has the field.
QString FirstValue(std::vector<TagFields>& tags, Field field)
{
    for (TagFields& tag : tags) {
        for (const TagLib::String& value : tag.values(field)) {
            const QString text = NameSafeValue(TextOf(value));
            if (!text.isEmpty())
                return text;
        }
    }
    return {};
}

// The first run of exactly four digits: "2019", "2019-05-01T12:00:00Z", "05/01/2019".
QString YearOf(const QString& date)
{
    qsizetype run = 0;
    for (qsizetype i = 0; i <= date.size(); ++i) {
        if (i < date.size() && date.at(i) >= u'0' && date.at(i) <= u'9') {
            ++run;
            continue;
        }
        if (run == 4)
            return date.mid(i - 4, 4);
        run = 0;
    }
    return {};
}

// The leading number of "7", "07" or "7/12", without its zeros; empty for none or 0.
QString NumberOf(const QString& value, int width)
{
    qsizetype end = 0;
    while (end < value.size() && value.at(end) >= u'0' && value.at(end) <= u'9')
        ++end;
    qsizetype begin = 0;
    while (begin < end && value.at(begin) == u'0')
        ++begin;
    if (begin == end)
        return {};
    const QString digits = value.mid(begin, end - begin);
    return digits.size() >= width ? digits : QString(width - digits.size(), u'0') + digits;
}

// Where each field goes in MusicTags, and how its first value is made.
struct FieldSlot
{
    MusicField field;
    Field source;
    QString MusicTags::*member;
};
const FieldSlot FieldSlots[] = {
    {MusicField::Artist, Field::Artist, &MusicTags::artist},
    {MusicField::AlbumArtist, Field::AlbumArtist, &MusicTags::albumArtist},
    {MusicField::Album, Field::Album, &MusicTags::album},
    {MusicField::Title, Field::Title, &MusicTags::title},
    {MusicField::Genre, Field::Genre, &MusicTags::genre},
    {MusicField::Year, Field::Date, &MusicTags::year},
    {MusicField::Track, Field::Track, &MusicTags::track},
    {MusicField::Disc, Field::Disc, &MusicTags::disc},
};

QString FieldValue(MusicField field, const QString& first)
{
    switch (field) {
    case MusicField::Year: return YearOf(first);
    case MusicField::Track: return NumberOf(first, 2);
    case MusicField::Disc: return NumberOf(first, 1);
    default: return first;
    }
}

bool IsMp3Name(const QByteArray& name)
{
    return name.size() >= 4 && name.right(4).toLower() == ".mp3";
}

quint32 Syncsafe(const char* p, bool& ok)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = quint8(p[i]);
        ok = ok && byte < 0x80;
        value = (value << 7) | (byte & 0x7F);
    }
    return value;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsStrictUtf8(const char* text, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (size - i <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += more + 1;
    }
    return true;
}

// The fields of a plain ID3v2.3 or 2.4 tag at the start of an MP3, read without
// TagLib, whose frame objects cost more than all the rest of a name. Whatever this
// might read otherwise than TagLib (unsynchronisation, an extended header, frame
// flags, UTF-16, the genre, a frame that TagLib renames or rebuilds, a size that does
// not fit) gives nothing, as does a wanted field that the tag lacks: then TagLib reads
// the file, with its APE and ID3v1 tags. fuzz_tags holds both ways to the same values.
std::optional<MusicTags> PlainId3v2Tags(TagLib::IOStream& stream, MusicFields wanted)
{
    if (wanted.testFlag(MusicField::Genre) || wanted == MusicFields())
        return std::nullopt;
    stream.seek(0);
    const TagLib::ByteVector header = stream.readBlock(10);
    if (header.size() != 10 || !header.startsWith("ID3"))
        return std::nullopt;
    const int version = header[3];
    if ((version != 3 && version != 4) || header[4] != 0 || header[5] != 0)
        return std::nullopt;
    if (version == 3 && wanted.testFlag(MusicField::Year))
        return std::nullopt;
    bool ok = true;
    const qint64 size = Syncsafe(header.data() + 6, ok);
    if (!ok || size <= 10 || 10 + size > qint64(stream.length()))
        return std::nullopt;
    const TagLib::ByteVector body = stream.readBlock(static_cast<unsigned long>(size));
    if (qint64(body.size()) != size)
        return std::nullopt;
    const char* data = body.data();

    QStringList values[std::size(FieldSlots)];
    for (qint64 at = 0; at < size - 10;) {
        const char* frame = data + at;
        if (frame[0] == 0)
            break; // padding
        for (int i = 0; i < 4; ++i) {
            const char c = frame[i];
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                return std::nullopt;
        }
        const QByteArrayView id(frame, 4);
        qint64 length = 0;
        if (version == 4) {
            length = Syncsafe(frame + 4, ok);
            if (!ok)
                return std::nullopt;
        } else {
            length = qint64(quint8(frame[4])) << 24 | quint8(frame[5]) << 16 | quint8(frame[6]) << 8 | quint8(frame[7]);
        }
        if (frame[8] != 0 || frame[9] != 0 || length == 0 || at + 10 + length > size)
            return std::nullopt;
        if (wanted.testFlag(MusicField::Year) && (id == "TRDC" || id == "TYER" || id == "TDAT" || id == "TIME"))
            return std::nullopt;
        for (size_t slot = 0; slot < std::size(FieldSlots); ++slot) {
            if (!wanted.testFlag(FieldSlots[slot].field) || id != TagFields::FrameOf(FieldSlots[slot].source))
                continue;
            const char encoding = frame[10];
            if (encoding != 0 && encoding != 3)
                return std::nullopt;
            const char* text = frame + 11;
            qint64 textSize = length - 1;
            while (textSize > 0 && text[textSize - 1] == 0)
                --textSize;
            if (encoding == 3) {
                if (textSize >= 3 && QByteArrayView(text, 3) == "\xEF\xBB\xBF")
                    return std::nullopt;
                if (!IsStrictUtf8(text, textSize))
                    return std::nullopt;
            }
            // Several values stand apart by NULs, as TagLib splits them.
            for (qint64 begin = 0; begin < textSize;) {
                const char* end = static_cast<const char*>(std::memchr(text + begin, 0, size_t(textSize - begin)));
                const qint64 stop = end ? end - text : textSize;
                const QByteArrayView piece(text + begin, stop - begin);
                values[slot].append(encoding == 3 ? QString::fromUtf8(piece) : QString::fromLatin1(piece));
                begin = stop + 1;
            }
        }
        at += 10 + length;
    }

    MusicTags tags;
    for (size_t slot = 0; slot < std::size(FieldSlots); ++slot) {
        const FieldSlot& s = FieldSlots[slot];
        if (!wanted.testFlag(s.field))
            continue;
        QString first;
        for (const QString& value : values[slot]) {
            first = NameSafeValue(value);
            if (!first.isEmpty())
                break;
        }
        if (first.isEmpty())
            return std::nullopt;
        tags.*s.member = FieldValue(s.field, first);
    }
    return tags;
}

MusicTags TagsOf(TagLib::IOStream& stream, MusicFields wanted)
{
    SilenceTagLib();
    if (IsMp3Name(QByteArray(stream.name()))) {
        if (std::optional<MusicTags> plain = PlainId3v2Tags(stream, wanted))
            return *plain;
        stream.seek(0);
    }
    const TagLib::FileRef ref(&stream, false);
    TagLib::File* file = ref.file();
    if (file == nullptr || !file->isValid())
        return {};
    std::vector<TagFields> fields;
    for (const TagLib::Tag* tag : TagsInOrder(file)) {
        if (tag != nullptr)
            fields.emplace_back(tag);
    }
    MusicTags tags;
    for (const FieldSlot& s : FieldSlots) {
        if (wanted.testFlag(s.field))
            tags.*s.member = FieldValue(s.field, FirstValue(fields, s.source));
    }
    return tags;
}

} // namespace

MusicTags ReadMusicTags(const QString& path, const FileLook& look, MusicFields wanted)
{
    try {
        const RegularFile file = RegularFile::TryOpen(path, look);
        if (!file.isOpen())
            return {};
        FileStream stream(FsEncode(path), file);
        return TagsOf(stream, wanted);
    } catch (...) {
        return {};
    }
}

MusicTags ReadMusicTagsOfBytes(const QByteArray& contents, const QString& name, MusicFields wanted)
{
    try {
        MemoryStream stream(FsEncode(name), contents);
        return TagsOf(stream, wanted);
    } catch (...) {
        return {};
    }
}
