#include "PhotoDate.h"

#include "FileInfo.h"

#include <exiv2/basicio.hpp>
#include <exiv2/bmffimage.hpp>
#include <exiv2/error.hpp>
#include <exiv2/exif.hpp>
#include <exiv2/image.hpp>
#include <exiv2/xmp_exiv2.hpp>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

// Once per process: libexiv2 would otherwise print its warnings about odd files to
// standard error, and its XMP toolkit must be set up before two threads can use it.
void PrepareExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::LogMsg::setHandler([](int, const char*) {});
        Exiv2::XmpParser::initialize();
        Exiv2::enableBMFF(true);
    });
}

// "YYYY:MM:DD HH:MM:SS" as Exif writes it; a camera without a set clock writes blanks
// or zeros, which count as no date. Anything after the seconds is ignored.
QString ExifDateText(const std::string& value)
{
    if (value.size() < 19)
        return {};
    auto number = [&](size_t at, size_t digits) {
        int n = 0;
        for (size_t i = at; i < at + digits; ++i) {
            if (value[i] < '0' || value[i] > '9')
                return -1;
            n = n * 10 + (value[i] - '0');
        }
        return n;
    };
    if (value[4] != ':' || value[7] != ':' || value[10] != ' ' || value[13] != ':' || value[16] != ':')
        return {};
    const int year = number(0, 4);
    // QDate takes the year 0, which the calendar lacks, for 1 BC.
    if (year < 1)
        return {};
    const QDate date(year, number(5, 2), number(8, 2));
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    if (!date.isValid() || !QTime::isValid(hour, minute, second))
        return {};
    return NameDateTimeText(QDateTime(date, QTime(hour, minute, second)));
}

QString TakenFrom(const Exiv2::ExifData& exif)
{
    constexpr uint16_t DateTimeOriginal = 0x9003;
    constexpr uint16_t DateTimeDigitized = 0x9004;
    constexpr uint16_t DateTime = 0x0132;
    // In the order of preference; the first of each found is kept.
    std::array<std::optional<std::string>, 3> found;
    for (const Exiv2::Exifdatum& datum : exif) {
        size_t slot;
        const uint16_t tag = datum.tag();
        if (tag == DateTimeOriginal)
            slot = 0;
        else if (tag == DateTimeDigitized)
            slot = 1;
        else if (tag == DateTime)
            slot = 2;
        else
            continue;
        // The same numbers mean other things in other directories (a maker note's).
        if (datum.groupName() != (slot == 2 ? "Image" : "Photo"))
            continue;
        if (!found[slot])
            found[slot] = datum.toString();
    }
    for (const std::optional<std::string>& value : found) {
        if (!value)
            continue;
        const QString text = ExifDateText(*value);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString TakenFromTiffBlock(const uchar* data, size_t size)
{
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, data, uint32_t(size));
    return TakenFrom(exif);
}

// libexiv2 0.27 hands its objects over in std::auto_ptr. Takes ownership of io.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
QString TakenFromImage(Exiv2::BasicIo* io)
{
    const auto image = Exiv2::ImageFactory::open(Exiv2::BasicIo::AutoPtr(io));
    if (image.get() == nullptr)
        return {};
    image->readMetadata();
    return TakenFrom(image->exifData());
}
#pragma GCC diagnostic pop

// Random access to the first bytes of a file or a buffer: reads past the end give
// fewer bytes, never an error.
class Bytes
{
public:
    virtual ~Bytes() = default;
    // Fills out with up to length bytes from offset; false on a read error.
    virtual bool read(quint64 offset, size_t length, QByteArray& out) = 0;
};

class MemoryBytes final : public Bytes
{
public:
    explicit MemoryBytes(const QByteArray& contents) : m_contents(contents) {}
    bool read(quint64 offset, size_t length, QByteArray& out) override
    {
        if (offset >= quint64(m_contents.size()))
            out.clear();
        else
            out = m_contents.mid(qsizetype(offset), qsizetype(std::min<quint64>(length, quint64(m_contents.size()) - offset)));
        return true;
    }

private:
    const QByteArray& m_contents;
};

// The head of the file is read once; the markers before an Exif block almost always
// lie in it, and what lies beyond is read exactly where it is needed.
class FileBytes final : public Bytes
{
public:
    static constexpr size_t HeadSize = 8192;

    explicit FileBytes(int fd) : m_fd(fd) {}

    bool loadHead()
    {
        m_head.resize(HeadSize);
        const qint64 got = readAt(0, m_head.data(), HeadSize);
        if (got < 0)
            return false;
        m_head.resize(got);
        return true;
    }
    const QByteArray& head() const { return m_head; }

    bool read(quint64 offset, size_t length, QByteArray& out) override
    {
        if (offset + length <= quint64(m_head.size()) || m_head.size() < qsizetype(HeadSize)) {
            out = m_head.mid(qsizetype(std::min<quint64>(offset, quint64(m_head.size()))), qsizetype(length));
            return true;
        }
        out.resize(qsizetype(length));
        const qint64 got = readAt(offset, out.data(), length);
        if (got < 0)
            return false;
        out.resize(got);
        return true;
    }

private:
    qint64 readAt(quint64 offset, char* into, size_t length)
    {
        size_t done = 0;
        while (done < length) {
            const ssize_t n = ::pread(m_fd, into + done, length - done, off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            done += size_t(n);
        }
        return qint64(done);
    }

    int m_fd;
    QByteArray m_head;
};

bool IsJpeg(const QByteArray& head)
{
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 && uchar(head[2]) == 0xFF;
}

// The TIFF block of the first Exif APP1 segment before the image data, or nothing.
// The walk stops at the first thing that is not a well-formed segment.
std::optional<QByteArray> JpegExifBlock(Bytes& bytes)
{
    static constexpr char ExifHeader[] = {'E', 'x', 'i', 'f', '\0', '\0'};
    constexpr int MaxSegments = 4096;
    quint64 offset = 2;
    QByteArray piece;
    for (int segment = 0; segment < MaxSegments; ++segment) {
        if (!bytes.read(offset, 4, piece) || piece.size() < 4 || uchar(piece[0]) != 0xFF)
            return std::nullopt;
        const uchar marker = uchar(piece[1]);
        if (marker == 0xFF) { // fill byte
            ++offset;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            offset += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // image data or end: no Exif before it
            return std::nullopt;
        const size_t length = (size_t(uchar(piece[2])) << 8) | uchar(piece[3]);
        if (length < 2)
            return std::nullopt;
        if (marker == 0xE1 && length >= 2 + sizeof ExifHeader) {
            if (!bytes.read(offset + 4, length - 2, piece) || piece.size() != qsizetype(length - 2))
                return std::nullopt;
            if (std::memcmp(piece.constData(), ExifHeader, sizeof ExifHeader) == 0)
                return piece.mid(sizeof ExifHeader);
        }
        offset += 2 + length;
    }
    return std::nullopt;
}

QString TakenFromJpeg(Bytes& bytes)
{
    const std::optional<QByteArray> block = JpegExifBlock(bytes);
    if (!block || block->isEmpty())
        return {};
    return TakenFromTiffBlock(reinterpret_cast<const uchar*>(block->constData()), size_t(block->size()));
}

} // namespace

QString PhotoTakenText(const QString& path)
{
    try {
        PrepareExiv2();
        RegularFile file = RegularFile::TryOpen(path);
        if (!file.isOpen())
            return {};
        FileBytes bytes(file.fd());
        if (!bytes.loadHead())
            return {};
        if (IsJpeg(bytes.head()))
            return TakenFromJpeg(bytes);
        // The descriptor's own name reopens the file that was checked, so libexiv2
        // never opens a path that has become a pipe since, nor reads a name such as
        // "-" or "http://..." as anything but a file.
        const std::string self = "/proc/self/fd/" + std::to_string(file.fd());
        return TakenFromImage(new Exiv2::FileIo(self));
    } catch (...) {
        return {};
    }
}

QString PhotoTakenTextOfBytes(const QByteArray& contents)
{
    try {
        PrepareExiv2();
        MemoryBytes bytes(contents);
        if (IsJpeg(contents))
            return TakenFromJpeg(bytes);
        return TakenFromImage(
            new Exiv2::MemIo(reinterpret_cast<const Exiv2::byte*>(contents.constData()), long(contents.size())));
    } catch (...) {
        return {};
    }
}

QString FileModifiedText(const QString& path)
{
    const std::optional<QDateTime> modified = FileModifiedTime(path);
    return modified ? NameDateTimeText(*modified) : QString();
}

QString NameDateTimeText(const QDateTime& when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    return QString::asprintf("%04d-%02d-%02d %02d-%02d-%02d", date.year(), date.month(), date.day(), time.hour(),
                             time.minute(), time.second());
}

QString NameDatePart(const QString& dateTimeText)
{
    return dateTimeText.left(dateTimeText.indexOf(u' '));
}
