// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clock.h"
#include "ContentCache.h"
#include "FileFixtures.h"
#include "IoError.h"
#include "NameMask.h"
#include "PhotoFixtures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace fixtures;

namespace {

// The one moment that the clock returns in these tests and that the expected stamps are built
// from, so both sides stay in step.
const QDateTime FixedNow(QDate(2024, 12, 14), QTime(16, 32, 5));

// Encodes a plain one-colour picture in memory. The fill gives every pixel a set value, so two
// calls with the same size yield the same bytes, which the row with every file variable relies on
// for its size.
QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 30));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return buffer.data();
}

// The name, or "error: <message>".
QString Expanded(const QString& mask, const QString& path)
{
    // Turning the exception into text lets one comparison cover success and failure, and lets
    // results be gathered in a list. Other exception types pass through.
    try {
        return ExpandMask(mask, path);
    } catch (const IoError& error) {
        return u"error: "_s + error.message();
    }
}

} // namespace

// The tests share one directory and the fixed clock. They therefore use file names that do not
// clash or remove what they wrote, and a test that changes the clock has to put it back.
class TestNameMask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void variables_data();
    void variables();
    void readsContents_data();
    void readsContents();
    void sourceThatIsNoFile_data();
    void sourceThatIsNoFile();
    void stampReadsTheClockOncePerCall();
    void modifiedTime();
    void contentsAreReadOnlyWhenNeeded();
    void namedPipe();
    void readFailuresEndTheExpansion();
    void unreadableFile();
    void cacheReadsAnUnchangedFileOnce();

    void counters_data();
    void counters();

private:
    // Lives as long as the test object, and its destructor removes the files the tests leave
    // behind.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

void TestNameMask::initTestCase()
{
    // Checked first, because the paths of nearly all file tests are built from this directory;
    // when it fails, Qt Test runs none of the tests.
    QVERIFY(m_dir.isValid());
    SetClockForTesting([] { return FixedNow; });
}

void TestNameMask::cleanupTestCase()
{
    SetClockForTesting({});
}

void TestNameMask::variables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected"); // "{stamp}" stands for the stamp of FixedNow

    // The customary check input for CRCs. Its CRC-32 is CBF43926 in hexadecimal, which is
    // 3421780262 in decimal, the form used in names.
    const QByteArray check("123456789");
    const QString checkCrc = u"#3421780262"_s;
    const QString checkMd5 = u"25f9e794323b453885f5181f1b624d0b"_s;
    const QString checkSha1 = u"f7c3bc1d808e04732adf679965ccc34ca7ae3441"_s;

    // Name parts.
    QTest::newRow("name and extension give the name back")
        << u"photo.jpg"_s << check << u"%ofname%%oext%"_s << u"photo.jpg"_s;
    QTest::newRow("ofname alone drops the extension") << u"photo.jpg"_s << check << u"%ofname%"_s << u"photo"_s;
    QTest::newRow("capitals") << u"photo.jpg"_s << check << u"%OFNAME%%OEXT%"_s << u"photo.jpg"_s;
    // Only the last dot separates the extension, which includes the dot, so joining the two parts
    // gives the old name back.
    QTest::newRow("last dot only") << u"archive.tar.gz"_s << check << u"%ofname%|%oext%"_s
                                   << u"archive.tar|.gz"_s;
    // A dot at the very start belongs to the name and does not begin an extension.
    QTest::newRow("dot file") << u".profile"_s << check << u"%ofname%|%oext%"_s << u".profile|"_s;
    QTest::newRow("no extension") << u"README"_s << check << u"[%oext%]"_s << u"[]"_s;
    // A dot at the end is an extension of just that dot, so no character of the old name is lost.
    QTest::newRow("trailing dot") << u"name."_s << check << u"%ofname%|%oext%"_s << u"name|."_s;
    // A percent sign alone, an unknown name and a variable without its closing sign are ordinary
    // text and must come through unchanged.
    QTest::newRow("literal text, unknown variables stay")
        << u"a.txt"_s << check << u"x %foo% 100% %ofname"_s << u"x %foo% 100% %ofname"_s;
    QTest::newRow("empty mask") << u"a.txt"_s << check << QString() << QString();
    QTest::newRow("no extension added") << u"a.txt"_s << check << u"new"_s << u"new"_s;

    // Picture size.
    QTest::newRow("text file has no picture size") << u"notes.txt"_s << check << u"%width%x%height%"_s << u"x"_s;
    QTest::newRow("picture size") << u"photo.png"_s << Png(640, 480) << u"%width%x%height%"_s << u"640x480"_s;
    QTest::newRow("picture size, any case") << u"photo.png"_s << Png(64, 48) << u"%WIDTH%x%Height%"_s
                                            << u"64x48"_s;

    // Sizes, divided by 1000 with the fraction cut off.
    QTest::newRow("1,999,999 bytes") << u"a.bin"_s << QByteArray(1999999, 'x')
                                     << u"%size% %sizeKB% %sizeMB%"_s << u"1999999 1999 1"_s;
    QTest::newRow("999 bytes") << u"a.bin"_s << QByteArray(999, 'x') << u"%Size%/%SizeKB%/%SizeMB%"_s
                               << u"999/0/0"_s;
    QTest::newRow("1000 bytes") << u"a.bin"_s << QByteArray(1000, 'x') << u"%sizekb%"_s << u"1"_s;
    // The percent sign in the middle could close %size% or belong to a longer name. %size% takes
    // it, and "KB%" is left as text.
    QTest::newRow("size before sizeKB") << u"a.bin"_s << QByteArray(1999999, 'x') << u"%size%KB%"_s
                                        << u"1999999KB%"_s;

    // Digests.
    QTest::newRow("empty CRC") << u"empty"_s << QByteArray() << u"%CRC32%"_s << u"#0"_s;
    QTest::newRow("empty MD5") << u"empty"_s << QByteArray() << u"%MD5%"_s
                               << u"d41d8cd98f00b204e9800998ecf8427e"_s;
    QTest::newRow("empty SHA-1") << u"empty"_s << QByteArray() << u"%SHA1%"_s
                                 << u"da39a3ee5e6b4b0d3255bfef95601890afd80709"_s;
    QTest::newRow("check value, decimal with #") << u"check"_s << check << u"%CRC32%"_s << checkCrc;
    QTest::newRow("all digests, any case") << u"check"_s << check << u"%crc32%_%md5%_%Sha1%"_s
                                           << checkCrc + u'_' + checkMd5 + u'_' + checkSha1;
    // The values follow the order in the mask, whatever order the digests are computed in.
    QTest::newRow("digests in reverse order") << u"check"_s << check << u"%SHA1%%MD5%%CRC32%"_s
                                              << checkSha1 + checkMd5 + checkCrc;
    QTest::newRow("MD5 alone") << u"check"_s << check << u"%MD5%"_s << checkMd5;
    QTest::newRow("SHA-1 alone") << u"check"_s << check << u"%SHA1%"_s << checkSha1;

    // Stamp.
    QTest::newRow("stamp") << u"a.txt"_s << check << u"%ofname% %Stamp%"_s << u"a {stamp}"_s;

    // Dates.
    const QByteArray photo = WithExif(Picture("jpeg"), {u"Exif.Photo.DateTimeOriginal=2026:07:14 18:03:22"_s});
    QTest::newRow("taken") << u"IMG_0042.JPG"_s << photo << u"%Taken%_%ofname%.jpg"_s
                           << u"2026-07-14 18-03-22_IMG_0042.jpg"_s;
    QTest::newRow("taken date, any case") << u"IMG_0042.JPG"_s << photo << u"%TAKENDATE%/%takenDate%|%taken%"_s
                                          << u"2026-07-14/2026-07-14|2026-07-14 18-03-22"_s;
    // A file without a date gives empty text, while the brackets around it stay.
    QTest::newRow("no Exif, no date") << u"notes.txt"_s << check << u"[%Taken%][%TakenDate%]"_s << u"[][]"_s;
    // The old name is put in first, and the %Taken% it contains is then replaced like one typed in
    // the mask.
    QTest::newRow("name brings Taken") << u"%Taken%.jpg"_s << photo << u"%ofname%%oext%"_s
                                       << u"2026-07-14 18-03-22.jpg"_s;

    // Repetition and every variable at once.
    QTest::newRow("twice") << u"a.bin"_s << QByteArray(999, 'x') << u"%size%-%SIZE%-%ofname%%ofname%"_s
                           << u"999-999-aa"_s;
    // The size of the picture is filled in from the encoder's own output, as the byte count may
    // differ between library builds; it has to stay below 1000 for both zeros to hold.
    QTest::newRow("every file variable")
        << u"pic.png"_s << Png(3, 2)
        << u"%ofname%|%oext%|%width%|%height%|%size%|%sizeKB%|%sizeMB%|%Stamp%"_s
        << u"pic|.png|3|2|%1|0|0|{stamp}"_s.arg(Png(3, 2).size());

    // Variable names that the file name brings in are replaced in turn.
    QTest::newRow("name brings size") << u"%size%.txt"_s << QByteArray(42, 'x') << u"%ofname%"_s << u"42"_s;
    QTest::newRow("name brings MD5") << u"%md5%.txt"_s << check << u"%ofname%"_s << checkMd5;
    QTest::newRow("name brings CRC next to MD5") << u"%CRC32%%SHA1%"_s << check << u"%ofname%-%MD5%"_s
                                                 << checkCrc + checkSha1 + u'-' + checkMd5;
    // %ofname% is replaced before %oext%, so the inserted "%oext%" is still found and turns into
    // ".txt".
    QTest::newRow("name brings oext") << u"%oext%.txt"_s << check << u"%ofname%"_s << u".txt"_s;
    // Searching the inserted text for the same variable again would find it each time and never
    // end.
    QTest::newRow("own insertion not searched again") << u"%ofname%.txt"_s << check << u"%ofname%"_s
                                                      << u"%ofname%"_s;
}

void TestNameMask::variables()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, mask);
    QFETCH(QString, expected);

    const QString source = path(name);
    QVERIFY(WriteFile(source, contents));
    // Done here and not in the rows, so that StampText decides the format and the rows do not
    // repeat it.
    expected.replace(u"{stamp}"_s, StampText(FixedNow));
    QCOMPARE(Expanded(mask, source), expected);
    // Rows reuse names such as a.bin with other contents, and the shared directory should not
    // carry a file from one row to the next.
    QVERIFY(QFile::remove(source));
}

void TestNameMask::readsContents_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mask");
    // True when the mask, with the old name put in, has a variable whose value comes from the data
    // of the file and not from its name, size or time.
    QTest::addColumn<bool>("reads");

    QTest::newRow("name parts") << u"photo.jpg"_s << u"%ofname%_%LeadZero%%oext%"_s << false;
    // Size and stamp can be had without opening the file.
    QTest::newRow("size and stamp need no contents") << u"a.bin"_s << u"%size%%sizeKB%%sizeMB%%Stamp%"_s
                                                     << false;
    QTest::newRow("unknown and broken variables") << u"a.txt"_s << u"100% %ofname %md%"_s << false;
    QTest::newRow("width") << u"a.png"_s << u"%width%"_s << true;
    QTest::newRow("height, any case") << u"a.png"_s << u"%HEIGHT%"_s << true;
    QTest::newRow("CRC-32") << u"a.bin"_s << u"x%CRC32%"_s << true;
    QTest::newRow("MD5, any case") << u"a.bin"_s << u"%md5%"_s << true;
    QTest::newRow("SHA-1") << u"a.bin"_s << u"%SHA1%"_s << true;
    QTest::newRow("date taken") << u"a.jpg"_s << u"%TakenDate%"_s << true;
    QTest::newRow("modified needs no contents") << u"a.jpg"_s << u"%Modified%%ModifiedDate%"_s << false;
    // The mask itself names no digest; the old name has to be put in before the question is
    // answered.
    QTest::newRow("name brings a digest") << u"%Sha1%.txt"_s << u"%ofname%"_s << true;
    QTest::newRow("extension brings a digest") << u"a.%MD5%"_s << u"%ofname%%oext%"_s << true;
    // The inserted %ofname% stays plain text, as it does in ExpandMask, so nothing has to be read.
    QTest::newRow("own insertion is no variable") << u"%ofname%.txt"_s << u"%ofname%"_s << false;
    QTest::newRow("music tag") << u"a.mp3"_s << u"%Track% %title%"_s << true;
    QTest::newRow("camera") << u"a.jpg"_s << u"%CAMERA%"_s << true;
    QTest::newRow("date, taken or modified") << u"a.jpg"_s << u"%Date%"_s << true;
    QTest::newRow("name brings a tag") << u"%Artist%.mp3"_s << u"%ofname%"_s << true;
}

void TestNameMask::readsContents()
{
    QFETCH(QString, name);
    QFETCH(QString, mask);
    QFETCH(bool, reads);
    // The test writes none of these files, so the answer must follow from the mask and the name.
    QCOMPARE(MaskReadsContents(mask, path(name)), reads);
}

void TestNameMask::sourceThatIsNoFile_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("missing") << u"gone.txt"_s;
    QTest::newRow("directory") << u"folder.d"_s;
}

void TestNameMask::sourceThatIsNoFile()
{
    QFETCH(QString, name);
    // Made for both rows; mkpath also succeeds when the directory is there already.
    QVERIFY(QDir(m_dir.path()).mkpath(u"folder.d"_s));
    const QString mask = u"%ofname%%oext% %width%%height% %size%%sizeKB%%sizeMB% %CRC32% %Stamp% %MD5% %SHA1% "
                         "%Taken% %TakenDate% %Modified% %ModifiedDate%"_s;
    // Everything from the first space on. For a missing file or a directory the two name parts are
    // replaced and the rest, %Stamp% included, stays as typed.
    const QString rest = mask.mid(mask.indexOf(u' '));
    QCOMPARE(Expanded(mask, path(name)), name + rest);
}

void TestNameMask::stampReadsTheClockOncePerCall()
{
    // A clock that moves on at every reading: two stamps of one name must agree, the
    // names of two calls must not.
    int readings = 0;
    // The reading number is added in seconds, so the stamp itself tells how often the clock has
    // been read.
    SetClockForTesting([&] { return FixedNow.addSecs(++readings); });
    // Puts the fixed clock back even when a comparison leaves the test early. It is declared after
    // readings and so runs first, before the counter that the lambda refers to is gone.
    const auto restore = qScopeGuard([] { SetClockForTesting([] { return FixedNow; }); });
    const QString source = path(u"stamped.txt"_s);
    QVERIFY(WriteFile(source, "x"));

    const QString first = ExpandMask(u"%Stamp%|%STAMP%"_s, source);
    // Both stamps must show one second past FixedNow; a reading per variable would make the second
    // one differ.
    QCOMPARE(first, StampText(FixedNow.addSecs(1)) + u'|' + StampText(FixedNow.addSecs(1)));
    const QString second = ExpandMask(u"%Stamp%"_s, source);
    // Exactly two seconds, which shows that the first call took one reading and this call one
    // more.
    QCOMPARE(second, StampText(FixedNow.addSecs(2)));
    // A slash would split the name into directories, and a colon is not allowed in file names on
    // some systems.
    QVERIFY(!first.contains(u'/') && !first.contains(u':'));
}

void TestNameMask::modifiedTime()
{
    // The file's own time, not the clock's; TZ is UTC here.
    const QString source = path(u"IMG_0042.JPG"_s);
    QVERIFY(WriteFile(source, "x"));
    QVERIFY(SetModifiedTime(source, 1784052202)); // 2026-07-14 18:03:22 UTC
    // The clock is fixed at a date in 2024, so a value taken from it by mistake would not match.
    QCOMPARE(ExpandMask(u"%Modified%|%MODIFIEDDATE%|%modified%"_s, source),
             u"2026-07-14 18-03-22|2026-07-14|2026-07-14 18-03-22"_s);
}

void TestNameMask::contentsAreReadOnlyWhenNeeded()
{
    // 5,000,000,000 bytes, almost none on disk: reading it would show at once.
    const QString big = path(u"sparse.bin"_s);
    QFile file(big);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Growing a file by resize leaves a hole instead of written blocks. The size is above
    // 4294967295 too, so a 32-bit size would give a wrong number.
    QVERIFY(file.resize(5000000000LL));
    file.close();
    // Removed on every way out, including a failed comparison.
    const auto remove = qScopeGuard([&] { QFile::remove(big); });

    ExpandMask(u"%size%"_s, big); // first use may load what the process needs once
    // Measured after the first call, so one-time loading does not count. The check that follows
    // guards against a counter that could not be read.
    const qint64 before = BytesReadByProcess();
    QVERIFY(before >= 0);
    QCOMPARE(ExpandMask(u"%size% %SizeMB%"_s, big), u"5000000000 5000"_s);
    // %LeadZero% is left alone, since ExpandMask has no counter value; ExpandCounter replaces it.
    // The picture size may look at the start of the file but must not read it through.
    QCOMPARE(ExpandMask(u"%ofname%_%LeadZero%%oext% %width%x%height%"_s, big), u"sparse_%LeadZero%.bin x"_s);
    QCOMPARE(ExpandMask(u"%Stamp%"_s, big), StampText(FixedNow));
    // Nineteen characters is the length of a form like "2026-07-14 18-03-22"; the actual time
    // depends on when the test runs.
    QCOMPARE(ExpandMask(u"%Modified%"_s, big).size(), 19);
    QCOMPARE(ExpandMask(u"[%Taken%]"_s, big), u"[]"_s);
    // Only this process's own look at /proc/self/io, a few hundred bytes.
    QCOMPARE_LT(BytesReadByProcess() - before, qint64(64 * 1024));
}

void TestNameMask::namedPipe()
{
    const QString pipe = path(u"pipe.png"_s);
    QVERIFY(MakeFifo(pipe));
    const QString notRegular = u"error: "_s + pipe + u": Not a regular file"_s;
    const QStringList masks{u"%ofname%%oext% %width%x%height% %size%"_s, u"%CRC32%"_s, u"%MD5%"_s,
                            u"%SHA1%"_s, u"[%Taken%]"_s};
    // Opening a pipe for reading waits until someone opens it for writing, so a wrong open could
    // hang the test; this helper keeps that from happening.
    const QString outcomes = WithoutBlockingOn(pipe, [&] {
        QStringList results;
        for (const QString& mask : masks)
            results << Expanded(mask, pipe);
        return results.join(u'|');
    });
    // Name and size need no contents, and a pipe has size 0. The digests report an error, while
    // the picture size and the date are just empty.
    QCOMPARE(outcomes, QStringList({u"pipe.png x 0"_s, notRegular, notRegular, notRegular, u"[]"_s}).join(u'|'));
}

void TestNameMask::readFailuresEndTheExpansion()
{
    // A regular file that fails at its first read, also for root. Its picture size is
    // just empty; a digest of it is an error with the system's message.
    const QString mem = u"/proc/self/mem"_s;
    const QString ioError = u"error: "_s + mem + u": "_s + SystemMessage(EIO);
    // The file has no extension and no picture size, so the name, the colon and the "x" of the
    // mask are what is left.
    QCOMPARE(Expanded(u"%ofname%:%width%x%height%"_s, mem), u"mem:x"_s);
    QCOMPARE(Expanded(u"%ofname%%CRC32%"_s, mem), ioError);
    QCOMPARE(Expanded(u"%MD5%"_s, mem), ioError);
    QCOMPARE(Expanded(u"%SHA1%"_s, mem), ioError);
}

void TestNameMask::unreadableFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString locked = MakeUnreadableFile(dir.path(), u"locked.txt"_s, "secret");
    QVERIFY(!locked.isEmpty());

    QStringList outcomes;
    // Root may read any file whatever its mode, so the expansion runs without root rights, and its
    // results come back through outcomes.
    const bool ran = RunUnprivileged(
        [&] {
            return QStringList{Expanded(u"%ofname% %size%"_s, locked), Expanded(u"%CRC32%"_s, locked),
                               Expanded(u"%MD5%"_s, locked), Expanded(u"%SHA1%"_s, locked)};
        },
        outcomes);
    // Skipped rather than failed, since without giving up root there is no unreadable file to test
    // with.
    if (!ran)
        QSKIP("Running as root and unable to give root up, so every file is readable here");
    const QString denied = u"error: "_s + locked + u": "_s + SystemMessage(EACCES);
    // The size comes from the file's metadata, which needs no right to read it: "secret" has 6
    // bytes. The digests need the contents and fail with the system's message.
    QCOMPARE(outcomes, QStringList({u"locked 6"_s, denied, denied, denied}));
}

void TestNameMask::cacheReadsAnUnchangedFileOnce()
{
    // A picture with a megabyte of trailing bytes: a read of it would show.
    const QString file = path(u"cached.png"_s);
    // The extra bytes follow the end of the picture, so its size is still 3x2, while a digest has
    // to read the whole megabyte.
    QVERIFY(WriteFile(file, Png(3, 2) + QByteArray(1 << 20, 'x')));
    const QString all = u"%CRC32% %MD5% %SHA1% %width%x%height%"_s;
    ContentCache cache;
    const QString first = ExpandMask(all, file, &cache);
    // Without a cache the result must be the same, so a cache changes the cost and never the name.
    QCOMPARE(first, ExpandMask(all, file));
    QCOMPARE(cache.size(), 1);

    // Another mask over the same values reads nothing.
    const qint64 before = BytesReadByProcess();
    // The first result has four parts separated by spaces: part 0 is the CRC and part 2 the SHA-1.
    // The height of the 3x2 picture is 2.
    QCOMPARE(ExpandMask(u"%SHA1%-%ofname%-%height%-%CRC32%"_s, file, &cache),
             first.section(u' ', 2, 2) + u"-cached-2-"_s + first.section(u' ', 0, 0));
    // Far below the 1048576 trailing bytes, so even one pass over the file would exceed it.
    QCOMPARE_LT(BytesReadByProcess() - before, qint64(64 * 1024));

    // Same size, other contents and time: read again.
    QVERIFY(WriteFile(file, Png(3, 2) + QByteArray(1 << 20, 'y')));
    // Sets the modification time to 1000 seconds after the epoch and leaves the access time. Two
    // quick writes could otherwise get the same time, and the cache would have no sign of the
    // change.
    const timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, FsEncode(file).constData(), times, 0), 0);
    QCOMPARE(ExpandMask(all, file, &cache), ExpandMask(all, file));
    // Comparing with the old result makes sure that the new contents do lead to another name.
    QVERIFY(ExpandMask(all, file, &cache) != first);
    // Another size: read again.
    QVERIFY(WriteFile(file, Png(5, 4)));
    QCOMPARE(ExpandMask(all, file, &cache), ExpandMask(all, file));
}

void TestNameMask::counters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("expected");

    // The first pads to at least two digits and the second to at least three, so 7 would become
    // "07" and "007".
    const QString both = u"%LeadZero%|%Lead100%"_s;
    QTest::newRow("1") << both << 1 << u"01|001"_s;
    QTest::newRow("9") << both << 9 << u"09|009"_s;
    QTest::newRow("10") << both << 10 << u"10|010"_s;
    QTest::newRow("99") << both << 99 << u"99|099"_s;
    QTest::newRow("100") << both << 100 << u"100|100"_s;
    // The width is a minimum; longer numbers are not cut.
    QTest::newRow("1234") << both << 1234 << u"1234|1234"_s;
    QTest::newRow("largest") << both << 2147483647 << u"2147483647|2147483647"_s;
    QTest::newRow("any case, twice") << u"%leadzero%-%LEADZERO%-%lead100%"_s << 7 << u"07-07-007"_s;
    // Variables of the file are the work of ExpandMask and pass through here as they are.
    QTest::newRow("other variables untouched") << u"%size%%ofname%"_s << 3 << u"%size%%ofname%"_s;
    // The middle percent sign is shared by both variables. %LeadZero% takes it, and "Lead100%" has
    // no opening sign left.
    QTest::newRow("LeadZero replaced first") << u"%LeadZero%Lead100%"_s << 5 << u"05Lead100%"_s;
}

void TestNameMask::counters()
{
    QFETCH(QString, text);
    QFETCH(int, counter);
    QFETCH(QString, expected);
    QCOMPARE(ExpandCounter(text, counter), expected);
}

QTEST_GUILESS_MAIN(TestNameMask)
#include "tst_namemask.moc"
