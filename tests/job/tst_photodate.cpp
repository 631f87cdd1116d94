// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileFixtures.h"
#include "PhotoDate.h"
#include "PhotoFixtures.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace fixtures;

namespace {

// The dates of a path as the mask reads them: one look at the path, then the values.
QString PhotoTakenText(const QString& path)
{
    // The leading :: is needed: inside this namespace the plain name finds this one-argument
    // helper, which hides the global function.
    return ::PhotoTakenText(path, LookAt(path));
}

QString FileModifiedText(const QString& path)
{
    return ::FileModifiedText(LookAt(path));
}

// The three date tags, from most to least preferred. Tests append "=" and a value to build the
// entries that WithExif() takes.
const QString Original = u"Exif.Photo.DateTimeOriginal"_s;
const QString Digitized = u"Exif.Photo.DateTimeDigitized"_s;
const QString Changed = u"Exif.Image.DateTime"_s;

// Builds one JPEG segment: 0xFF, the marker, a big-endian length and the payload. The length
// counts its own two bytes, so a payload of 30000 gives 30002, written as 0x75 0x32. The payload
// may hold at most 65533 bytes, or the length no longer fits.
QByteArray Segment(uchar marker, const QByteArray& payload)
{
    QByteArray bytes;
    bytes.append(char(0xFF)).append(char(marker));
    const int length = int(payload.size()) + 2;
    bytes.append(char(length >> 8)).append(char(length & 0xFF));
    return bytes + payload;
}

// A JPEG whose first segment is the one given, followed by a plain picture.
QByteArray JpegStartingWith(const QByteArray& segment)
{
    // The first two bytes are the start-of-image marker, which has to stay in front of the
    // inserted segment.
    return Picture("jpeg").left(2) + segment + Picture("jpeg").mid(2);
}

QByteArray ExifSegment(const QByteArray& tiffBlock)
{
    // The size 6 is given because the header ends in two zero bytes, which a plain C string would
    // lose.
    return Segment(0xE1, QByteArray("Exif\0\0", 6) + tiffBlock);
}

// What the calls wrote to standard error.
QByteArray StandardErrorOf(const std::function<void()>& calls)
{
    // Redirects the descriptor itself, not a stream object, so output from C and C++ libraries is
    // caught too. If no capture file can be opened, the calls do not run and the text returned
    // makes a comparison with empty output fail.
    QTemporaryFile capture;
    if (!capture.open())
        return "no capture file";
    // Flushed before the switch so that earlier output stays out of the capture, and again after
    // the calls so that theirs gets in.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    calls();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its file offset with the capture, so after the writes it
    // stands at the end and must go back.
    capture.seek(0);
    return capture.readAll();
}

} // namespace

// Tests two sources of a photo's date: the Exif tags in its contents and the modification time of
// the file. Both give text of the form "2026-07-14 18-03-22", or an empty string when there is no
// usable date. Most picture tests ask for the date by path and again from the bytes in memory, and
// the two answers must agree.
class TestPhotoDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void taken_data();
    void taken();
    void brokenFiles_data();
    void brokenFiles();
    void exifBehindLargeSegments();
    void sourcesThatAreNoFiles();
    void nonUtf8Name();

    void modified_data();
    void modified();

private:
    // Shared by all tests and rows. Rows of one test overwrite the same file, so each must write
    // its contents before reading.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

// Qt Test runs this first and skips the other tests if it fails, so a missing sample picture shows
// up here and not as a wrong date later.
void TestPhotoDate::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char* format : {"jpeg", "tiff", "png", "webp"})
        QVERIFY2(!Picture(format).isEmpty(), format);
}

void TestPhotoDate::taken_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QString>("expected");

    // Listed from least to most preferred, with three different dates, so taking the first tag
    // found would give 2026-12-16 and fail.
    const QStringList allThree{Changed + u"=2026:12:16 06:14:08"_s, Digitized + u"=2026:07:15 09:00:01"_s,
                               Original + u"=2026:07:14 18:03:22"_s};
    for (const QByteArray format : {"jpeg", "tiff", "png", "webp"}) {
        QTest::addRow("%s without Exif", format.constData()) << format << QStringList() << QString();
        QTest::addRow("%s, original of three", format.constData()) << format << allThree
                                                                   << u"2026-07-14 18-03-22"_s;
    }

    // The order of preference.
    const QByteArray jpeg("jpeg");
    QTest::newRow("original alone") << jpeg << QStringList{Original + u"=2001:02:03 04:05:06"_s}
                                    << u"2001-02-03 04-05-06"_s;
    QTest::newRow("digitized before DateTime")
        << jpeg << QStringList{Changed + u"=2026:12:16 06:14:08"_s, Digitized + u"=2026:07:15 09:00:01"_s}
        << u"2026-07-15 09-00-01"_s;
    QTest::newRow("DateTime alone") << jpeg << QStringList{Changed + u"=2026:12:16 06:14:08"_s}
                                    << u"2026-12-16 06-14-08"_s;
    QTest::newRow("other tags only") << jpeg << QStringList{u"Exif.Image.Model=X100"_s} << QString();

    // Dates that are no dates give way to the next tag.
    const QString fallBack = Changed + u"=2026:12:16 06:14:08"_s;
    // This and the next rows pair a bad original with a good DateTime. The result must be the
    // DateTime value, which shows that the bad tag was skipped and did not end the search.
    QTest::newRow("blank original") << jpeg << QStringList{Original + u"=    :  :     :  :  "_s, fallBack}
                                    << u"2026-12-16 06-14-08"_s;
    QTest::newRow("zero original") << jpeg << QStringList{Original + u"=0000:00:00 00:00:00"_s, fallBack}
                                   << u"2026-12-16 06-14-08"_s;
    QTest::newRow("year 0") << jpeg << QStringList{Original + u"=0000:07:14 18:03:22"_s, fallBack}
                            << u"2026-12-16 06-14-08"_s;
    // Each field is within its usual range, so only a check against the calendar rejects this one.
    QTest::newRow("30 February") << jpeg << QStringList{Original + u"=2026:02:30 10:00:00"_s, fallBack}
                                 << u"2026-12-16 06-14-08"_s;
    QTest::newRow("hour 24") << jpeg << QStringList{Original + u"=2026:02:03 24:00:00"_s, fallBack}
                             << u"2026-12-16 06-14-08"_s;
    QTest::newRow("original is a number") << jpeg << QStringList{Original + u"=#20260714"_s, fallBack}
                                          << u"2026-12-16 06-14-08"_s;
    QTest::newRow("only a bad date") << jpeg << QStringList{Original + u"=yesterday"_s} << QString();
    // A slash where the last colon belongs spoils the first tag and a relative path the second. No
    // third tag is left, so the result is empty and neither text gets through.
    QTest::newRow("path characters never pass")
        << jpeg << QStringList{Original + u"=2026:07:14 18:03/22"_s, Digitized + u"=../../etc/passwd"_s}
        << QString();

    // What follows the seconds plays no role.
    QTest::newRow("fraction and zone") << jpeg << QStringList{Original + u"=2026:07:14 18:03:22.250+02:00"_s}
                                       << u"2026-07-14 18-03-22"_s;
}

void TestPhotoDate::taken()
{
    QFETCH(QByteArray, format);
    QFETCH(QStringList, tags);
    QFETCH(QString, expected);

    const QByteArray contents = WithExif(Picture(format.constData()), tags);
    // Empty contents would mean that the tags could not be written; without this check, rows that
    // expect no date would pass for the wrong reason.
    QVERIFY(!contents.isEmpty());
    // A misleading extension: the contents decide.
    const QString source = path(u"picture.dat"_s);
    QVERIFY(WriteFile(source, contents));
    QCOMPARE(PhotoTakenText(source), expected);
    QCOMPARE(PhotoTakenTextOfBytes(contents), expected);
}

void TestPhotoDate::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("contents");

    const QByteArray goodExif = WithExif(Picture("jpeg"), {Original + u"=2026:07:14 18:03:22"_s});
    const qsizetype exifAt = goodExif.indexOf("Exif");

    QTest::newRow("empty file") << QByteArray();
    // The text holds a well-formed date, but a date counts only where the file's structure puts
    // it, not wherever the digits appear.
    QTest::newRow("text") << QByteArray("IMG_0042.JPG was taken on 2026:07:14 18:03:22\n");
    QTest::newRow("random bytes") << PatternBytes(100000);
    QTest::newRow("JPEG start alone") << QByteArray("\xFF\xD8\xFF", 3);
    // Keeps the 6-byte Exif header and 34 bytes of the TIFF block, while the segment length still
    // promises the whole block.
    QTest::newRow("JPEG cut inside its Exif block") << goodExif.left(exifAt + 40);
    QTest::newRow("segment length zero") << QByteArray("\xFF\xD8\xFF\xE1\x00\x00Exif\0\0", 12);
    QTest::newRow("Exif of garbage") << JpegStartingWith(ExifSegment(PatternBytes(600)));
    QTest::newRow("Exif header alone") << JpegStartingWith(ExifSegment(QByteArray()));
    // The little-endian offset of the first directory is 0x7FFFFFF0, far outside an 8-byte block.
    QTest::newRow("IFD beyond the end") << JpegStartingWith(ExifSegment(QByteArray("II*\0\xF0\xFF\xFF\x7F", 8)));
    // IFD0 of one entry, an Exif pointer back at IFD0 itself.
    QTest::newRow("IFD that points at itself") << JpegStartingWith(ExifSegment(
        QByteArray("II*\0\x08\0\0\0" "\x01\0" "\x69\x87\x04\0\x01\0\0\0\x08\0\0\0" "\x08\0\0\0", 26)));
    // A date entry whose count runs far past the block.
    QTest::newRow("date longer than the block") << JpegStartingWith(ExifSegment(
        QByteArray("MM\0*\0\0\0\x08" "\0\x01" "\x01\x32\0\x02\x7F\xFF\xFF\xFF\0\0\0\x1A" "\0\0\0\0" "2026:07:14", 36)));
    // The header places the first directory at offset 8, which is exactly where the data ends.
    QTest::newRow("TIFF header alone") << QByteArray("II*\0\x08\0\0\0", 8);
    QTest::newRow("PNG signature, then garbage") << QByteArray("\x89PNG\r\n\x1a\n", 8) + PatternBytes(300);
    QTest::newRow("WebP header, then garbage") << QByteArray("RIFF\x20\0\0\0WEBPVP8X", 16) + PatternBytes(64);
}

void TestPhotoDate::brokenFiles()
{
    QFETCH(QByteArray, contents);
    const QString source = path(u"broken.jpg"_s);
    QVERIFY(WriteFile(source, contents));
    // Starting values that no reader returns, so a call that never ran cannot pass for an empty
    // date.
    QString fromFile = u"not called"_s;
    QString fromBytes = u"not called"_s;
    // Only the calls run while standard error is redirected; the comparisons wait until it is
    // restored, so their own failure messages stay visible.
    const QByteArray errors = StandardErrorOf([&] {
        fromFile = PhotoTakenText(source);
        fromBytes = PhotoTakenTextOfBytes(contents);
    });
    QCOMPARE(fromFile, QString());
    QCOMPARE(fromBytes, QString());
    // Damaged pictures are expected input, so the image library's complaints must not reach the
    // user's terminal.
    QCOMPARE(errors, QByteArray());
}

void TestPhotoDate::exifBehindLargeSegments()
{
    // The Exif block far beyond the first few kilobytes, behind a long comment and an
    // image data marker's look-alike inside it.
    const QByteArray withExif = WithExif(Picture("jpeg"), {Original + u"=2026:07:14 18:03:22"_s});
    QByteArray comment = PatternBytes(60000);
    comment.replace("\xFF\xDA", "\xFF\x00");
    // Two segments are needed because one length field cannot cover this much data. Both go
    // between the start marker and the rest of the file, which pushes the Exif block tens of
    // thousands of bytes back.
    const QByteArray contents =
        withExif.left(2) + Segment(0xFE, comment) + Segment(0xE2, PatternBytes(30000)) + withExif.mid(2);
    const QString source = path(u"far.jpg"_s);
    QVERIFY(WriteFile(source, contents));
    QCOMPARE(PhotoTakenText(source), u"2026-07-14 18-03-22"_s);
    QCOMPARE(PhotoTakenTextOfBytes(contents), u"2026-07-14 18-03-22"_s);
}

void TestPhotoDate::sourcesThatAreNoFiles()
{
    // A directory with a picture's extension: the name alone must not make it a source.
    QVERIFY(QDir(m_dir.path()).mkpath(u"album.jpg"_s));
    QCOMPARE(PhotoTakenText(path(u"album.jpg"_s)), QString());
    QCOMPARE(PhotoTakenText(path(u"gone.jpg"_s)), QString());
    QCOMPARE(PhotoTakenText(QString()), QString());
    QCOMPARE(FileModifiedText(path(u"gone.jpg"_s)), QString());

    const QString pipe = path(u"pipe.jpg"_s);
    // Opening a pipe for reading normally waits for a writer, so a reader that opened it without
    // care would hang here.
    QVERIFY(MakeFifo(pipe));
    // The brackets prove that the call finished: an empty date gives "[]", which differs from an
    // empty string.
    QCOMPARE(WithoutBlockingOn(pipe, [&] { return u"[%1]"_s.arg(PhotoTakenText(pipe)); }), u"[]"_s);
}

void TestPhotoDate::nonUtf8Name()
{
    const QString source = path(FsDecode(QByteArray("IMG_\xFF\xFE_0042.JPG")));
    // A byte that is not UTF-8 is kept as a lone surrogate, 0xDC00 plus the byte, so 0xFF becomes
    // 0xDCFF and FsEncode() can turn it back.
    QVERIFY(source.contains(QChar(0xDCFF)));
    const QByteArray contents = WithExif(Picture("jpeg"), {Original + u"=2026:07:14 18:03:22"_s});
    // Created with a system call, because the name has to reach the file system as its exact
    // bytes.
    const int fd = ::open(FsEncode(source).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    // QDir cannot remove a name that is no UTF-8.
    const auto remove = qScopeGuard([&] { ::unlink(FsEncode(source).constData()); });
    QCOMPARE(::write(fd, contents.constData(), size_t(contents.size())), ssize_t(contents.size()));
    ::close(fd);
    QCOMPARE(PhotoTakenText(source), u"2026-07-14 18-03-22"_s);
    QVERIFY(SetModifiedTime(source, 1784052202, 0)); // 2026-07-14 18:03:22 UTC
    // The text is in local time, so this expected value holds only when the process runs in UTC.
    QCOMPARE(FileModifiedText(source), u"2026-07-14 18-03-22"_s);
}

void TestPhotoDate::modified_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("nanoseconds");
    QTest::addColumn<QString>("expected");

    // Time zones written out in full, so no time-zone database is needed.
    const qint64 winterEvening = 1797463800; // 2026-12-16 23:30:00 UTC
    const qint64 summerEvening = 1784066602; // 2026-07-14 22:03:22 UTC
    // Five hours behind UTC, and four from the second Sunday in March to the first in November. In
    // this notation a positive offset lies west of Greenwich, so "JST-9" below is nine hours
    // ahead: 23:30 becomes 08:30 the next day.
    const QByteArray newYork("EST5EDT,M3.2.0,M11.1.0");
    QTest::newRow("UTC") << QByteArray("UTC0") << winterEvening << 0 << u"2026-12-16 23-30-00"_s;
    QTest::newRow("east of UTC, next day") << QByteArray("JST-9") << winterEvening << 0 << u"2026-12-17 08-30-00"_s;
    QTest::newRow("half-hour zone") << QByteArray("IST-5:30") << winterEvening << 0 << u"2026-12-17 05-00-00"_s;
    QTest::newRow("standard time") << newYork << winterEvening << 0 << u"2026-12-16 18-30-00"_s;
    QTest::newRow("summer time") << newYork << summerEvening << 0 << u"2026-07-14 18-03-22"_s;
    // One nanosecond short of the next second; rounding would give 22-03-23.
    QTest::newRow("fraction cut off, not rounded") << QByteArray("UTC0") << summerEvening << 999999999
                                                   << u"2026-07-14 22-03-22"_s;
    // Times before 1970 are negative: -86399 is one second after the start of 31 December 1969.
    QTest::newRow("before 1970") << QByteArray("UTC0") << qint64(-86399) << 0 << u"1969-12-31 00-00-01"_s;
}

void TestPhotoDate::modified()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, seconds);
    QFETCH(int, nanoseconds);
    QFETCH(QString, expected);

    const QByteArray oldZone = qgetenv("TZ");
    // A failed check returns from the test at once, so the zone is put back by a guard; otherwise
    // later rows and tests would run in the wrong zone.
    const auto restore = qScopeGuard([&] {
        qputenv("TZ", oldZone);
        ::tzset();
    });
    // Changing the variable is not enough: tzset() makes the C library read it again.
    qputenv("TZ", zone);
    ::tzset();

    const QString source = path(u"dated.jpg"_s);
    QVERIFY(WriteFile(source, "x"));
    // Set after the write, which would itself stamp the file with the current time.
    QVERIFY(SetModifiedTime(source, seconds, nanoseconds));
    const QString text = FileModifiedText(source);
    QCOMPARE(text, expected);
    // The date part is the first ten characters, for example "2026-12-17" of "2026-12-17
    // 08-30-00".
    QCOMPARE(NameDatePart(text), expected.left(10));
}

// Runs with a core application only, so the tests need no display. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPhotoDate)
#include "tst_photodate.moc"
