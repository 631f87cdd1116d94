// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoDate.h"

#include "FileInfo.h"
#include "FileOps.h"
#include "NameValue.h"

#include <QDate>
#include <QTime>

#include <exiv2/basicio.hpp>
#include <exiv2/bmffimage.hpp>
#include <exiv2/error.hpp>
#include <exiv2/exif.hpp>
#include <exiv2/image.hpp>
#include <exiv2/version.hpp>
#include <exiv2/xmp_exiv2.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

// libexiv2 0.28 hands its objects over in std::unique_ptr and measures in size_t;
// 0.27 used std::auto_ptr and long.
#if EXIV2_TEST_VERSION(0, 28, 0)
using IoPointer = Exiv2::BasicIo::UniquePtr;
using ExivLength = size_t;
#else
using IoPointer = Exiv2::BasicIo::AutoPtr;
using ExivLength = long;
#endif

std::mutex xmpMutex;

void LockXmp(void* mutex, bool lock)
{
    if (lock)
        static_cast<std::mutex*>(mutex)->lock();
    else
        static_cast<std::mutex*>(mutex)->unlock();
}

// Once per process: libexiv2 would otherwise print its warnings about odd files to
// standard error, and its XMP toolkit, which is not thread-safe, must be set up with
// a lock before two threads (a preview and a run) can use it.
void PrepareExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::LogMsg::setHandler([](int, const char*) {});
        Exiv2::XmpParser::initialize(LockXmp, &xmpMutex);
#if !EXIV2_TEST_VERSION(0, 28, 0)
        // From 0.28 on, HEIF and the other BMFF files are read whenever the library
        // was built with them; before, they had to be switched on.
        Exiv2::enableBMFF(true);
#endif
    });
}

QString DateTimeText(int year, int month, int day, int hour, int minute, int second)
{
    return QString::asprintf("%04d-%02d-%02d %02d-%02d-%02d", year, month, day, hour, minute, second);
}

// "YYYY:MM:DD HH:MM:SS" as Exif writes it; a camera without a set clock writes blanks
// or zeros, which count as no date. Anything after the seconds is ignored.
QString ExifDateText(std::string_view value)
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
    const int month = number(5, 2);
    const int day = number(8, 2);
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    // QDate would take the year 0, which the calendar lacks, for 1 BC.
    if (year < 1 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return {};
    return DateTimeText(year, month, day, hour, minute, second);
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
        if (found[slot] || datum.groupName() != (slot == 2 ? "Image" : "Photo"))
            continue;
        // The bytes as stored: a date is text, and anything else fails to parse.
        std::string bytes(size_t(datum.size()), '\0');
        datum.copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::littleEndian);
        found[slot] = std::move(bytes);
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

QString TakenFromTiffBlock(std::string_view block)
{
    if (block.empty())
        return {};
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(block.data()), uint32_t(block.size()));
    return TakenFrom(exif);
}

// Takes ownership of io. std::auto_ptr of 0.27 is deprecated in C++.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
QString TakenFromImage(Exiv2::BasicIo* io)
{
    const auto image = Exiv2::ImageFactory::open(IoPointer(io));
    if (image.get() == nullptr)
        return {};
    image->readMetadata();
    return TakenFrom(image->exifData());
}
#pragma GCC diagnostic pop

// Random access to the bytes of a file or a buffer. A view lasts until the next call;
// it is shorter than asked at the end, and nothing on a read error.
class Bytes
{
public:
    virtual ~Bytes() = default;
    virtual std::optional<std::string_view> at(quint64 offset, size_t length) = 0;
};

class MemoryBytes final : public Bytes
{
public:
    explicit MemoryBytes(const QByteArray& contents) : m_contents(contents.constData(), size_t(contents.size())) {}

    std::optional<std::string_view> at(quint64 offset, size_t length) override
    {
        if (offset >= m_contents.size())
            return std::string_view();
        return m_contents.substr(size_t(offset), length);
    }

private:
    std::string_view m_contents;
};

// The head of the file is read once; the markers before an Exif block almost always
// lie in it, and what lies beyond is read exactly where it is needed.
class FileBytes final : public Bytes
{
public:
    explicit FileBytes(int fd) : m_fd(fd) {}

    std::optional<std::string_view> loadHead()
    {
        const qint64 got = ReadAt(m_fd, 0, m_head.data(), m_head.size());
        if (got < 0)
            return std::nullopt;
        m_headSize = size_t(got);
        return std::string_view(m_head.data(), m_headSize);
    }

    std::optional<std::string_view> at(quint64 offset, size_t length) override
    {
        // A head shorter than its buffer is the whole file.
        if (offset + length <= m_headSize || m_headSize < m_head.size()) {
            const std::string_view head(m_head.data(), m_headSize);
            return offset >= m_headSize ? std::string_view() : head.substr(size_t(offset), length);
        }
        m_far.resize(length);
        const qint64 got = ReadAt(m_fd, offset, m_far.data(), length);
        if (got < 0)
            return std::nullopt;
        return std::string_view(m_far.data(), size_t(got));
    }

private:
    int m_fd;
    std::array<char, 4096> m_head;
    size_t m_headSize = 0;
    std::string m_far;
};

bool IsJpeg(std::string_view head)
{
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 && uchar(head[2]) == 0xFF;
}

// The TIFF block of the first Exif APP1 segment before the image data, or an empty
// view. The walk stops at the first thing that is not a well-formed segment.
std::string_view JpegExifBlock(Bytes& bytes)
{
    constexpr std::string_view ExifHeader("Exif\0\0", 6);
    constexpr int MaxSegments = 4096;
    quint64 offset = 2;
    for (int segment = 0; segment < MaxSegments; ++segment) {
        const std::optional<std::string_view> head = bytes.at(offset, 4);
        if (!head || head->size() < 4 || uchar((*head)[0]) != 0xFF)
            return {};
        const uchar marker = uchar((*head)[1]);
        if (marker == 0xFF) { // fill byte
            ++offset;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            offset += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // image data or end: no Exif before it
            return {};
        const size_t length = (size_t(uchar((*head)[2])) << 8) | uchar((*head)[3]);
        if (length < 2)
            return {};
        if (marker == 0xE1 && length >= 2 + ExifHeader.size()) {
            const std::optional<std::string_view> payload = bytes.at(offset + 4, length - 2);
            if (!payload || payload->size() != length - 2)
                return {};
            if (payload->substr(0, ExifHeader.size()) == ExifHeader)
                return payload->substr(ExifHeader.size());
        }
        offset += 2 + length;
    }
    return {};
}

} // namespace

namespace {

// What fromBlock makes of a JPEG's Exif block, read by our own walk, or what fromFile
// makes of any other kind of file that libexiv2 opens itself; nothing for a file that
// is not open or is empty. The dates and the camera read a file the same way.
template <typename Result, typename FromBlock, typename FromFile>
Result FromExifOfFile(const RegularFile& file, FromBlock fromBlock, FromFile fromFile)
{
    if (!file.isOpen())
        return {};
    FileBytes bytes(file.fd());
    const std::optional<std::string_view> head = bytes.loadHead();
    if (!head)
        return {};
    if (IsJpeg(*head))
        return fromBlock(JpegExifBlock(bytes));
    // The descriptor's own name reopens the file that was checked, so libexiv2 never
    // opens a path that has become a pipe since, nor reads a name such as "-" or
    // "http://..." as anything but a file.
    return fromFile("/proc/self/fd/" + std::to_string(file.fd()));
}

QString TakenFromFile(const RegularFile& file)
{
    try {
        PrepareExiv2();
        return FromExifOfFile<QString>(
            file, [](std::string_view block) { return TakenFromTiffBlock(block); },
            [](const std::string& self) { return TakenFromImage(new Exiv2::FileIo(self)); });
    } catch (...) {
        return {};
    }
}

} // namespace

QString PhotoTakenText(const QString& path, const FileLook& look)
{
    return TakenFromFile(RegularFile::TryOpen(path, look));
}

QString PhotoTakenTextOfBytes(const QByteArray& contents)
{
    try {
        PrepareExiv2();
        MemoryBytes bytes(contents);
        if (IsJpeg(std::string_view(contents.constData(), size_t(contents.size()))))
            return TakenFromTiffBlock(JpegExifBlock(bytes));
        return TakenFromImage(
            new Exiv2::MemIo(reinterpret_cast<const Exiv2::byte*>(contents.constData()), ExivLength(contents.size())));
    } catch (...) {
        return {};
    }
}

QString FileModifiedText(const FileLook& look)
{
    if (!look.found)
        return {};
    // localtime_r rather than QDateTime: Qt looks at the time-zone file at every
    // conversion when TZ is not set, which would cost more than the stat.
    const time_t when = time_t(look.modifiedSeconds);
    struct tm local;
    if (::localtime_r(&when, &local) == nullptr)
        return {};
    return DateTimeText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec);
}

QString NameDatePart(const QString& dateTimeText)
{
    return dateTimeText.left(dateTimeText.indexOf(u' '));
}

namespace {

// Kept apart from the dates' own reading: libexiv2 0.28 hands its objects over in
// std::unique_ptr where 0.27 used std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
Exiv2::ExifData ExifOfImage(std::unique_ptr<Exiv2::BasicIo> io)
{
#if EXIV2_TEST_VERSION(0, 28, 0)
    const auto image = Exiv2::ImageFactory::open(std::move(io));
#else
    const auto image = Exiv2::ImageFactory::open(Exiv2::BasicIo::AutoPtr(io.release()));
#endif
    if (image.get() == nullptr)
        return {};
    image->readMetadata();
    return image->exifData();
}
#pragma GCC diagnostic pop

Exiv2::ExifData ExifOfTiffBlock(std::string_view block)
{
    Exiv2::ExifData exif;
    if (!block.empty())
        Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(block.data()), uint32_t(block.size()));
    return exif;
}

// The text of an ASCII tag in the given directory, up to its first NUL.
QString ExifText(const Exiv2::ExifData& exif, const char* group, uint16_t tag)
{
    for (const Exiv2::Exifdatum& datum : exif) {
        if (datum.tag() != tag || datum.groupName() != group)
            continue;
        std::string bytes(size_t(datum.size()), '\0');
        datum.copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::littleEndian);
        bytes.resize(std::min(bytes.size(), bytes.find('\0')));
        return QString::fromUtf8(bytes).trimmed();
    }
    return {};
}

PhotoFacts FactsFrom(const Exiv2::ExifData& exif)
{
    constexpr uint16_t Make = 0x010F;
    constexpr uint16_t Model = 0x0110;
    constexpr uint16_t LensModel = 0xA434;
    PhotoFacts facts;
    facts.taken = TakenFrom(exif);
    facts.camera = CameraName(ExifText(exif, "Image", Make), ExifText(exif, "Image", Model));
    facts.lens = NameSafeValue(ExifText(exif, "Photo", LensModel));
    return facts;
}

} // namespace

QString CameraName(const QString& make, const QString& model)
{
    const QString brand = make.section(u' ', 0, 0, QString::SectionSkipEmpty);
    // "NIKON CORPORATION" makes a "NIKON D750": the model names the brand already.
    const bool named = !brand.isEmpty() && model.startsWith(brand, Qt::CaseInsensitive)
                       && (model.size() == brand.size() || !model.at(brand.size()).isLetterOrNumber());
    if (model.isEmpty() || named)
        return NameSafeValue(model.isEmpty() ? make : model);
    return NameSafeValue(make.isEmpty() ? model : make.trimmed() + u' ' + model.trimmed());
}

PhotoFacts ReadPhotoFacts(const QString& path, const FileLook& look)
{
    try {
        PrepareExiv2();
        return FromExifOfFile<PhotoFacts>(
            RegularFile::TryOpen(path, look),
            [](std::string_view block) { return FactsFrom(ExifOfTiffBlock(block)); },
            [](const std::string& self) { return FactsFrom(ExifOfImage(std::make_unique<Exiv2::FileIo>(self))); });
    } catch (...) {
        return {};
    }
}

PhotoFacts PhotoFactsOfBytes(const QByteArray& contents)
{
    try {
        PrepareExiv2();
        MemoryBytes bytes(contents);
        if (IsJpeg(std::string_view(contents.constData(), size_t(contents.size()))))
            return FactsFrom(ExifOfTiffBlock(JpegExifBlock(bytes)));
        return FactsFrom(ExifOfImage(std::make_unique<Exiv2::MemIo>(
            reinterpret_cast<const Exiv2::byte*>(contents.constData()), contents.size())));
    } catch (...) {
        return {};
    }
}
