// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileFixtures.h"
#include "PictureSize.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace fixtures;

namespace {

// The picture as Qt writes it in the format, or empty when Qt cannot write it.
QByteArray Encoded(const char* format, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 90));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return {};
    return buffer.data();
}

// Qt writes cursors as icons; a cursor file differs in its type word (2 instead of 1).
QByteArray Cursor(int width, int height)
{
    QByteArray bytes = Encoded("ico", width, height);
    if (bytes.size() > 4)
        bytes[2] = 2;
    return bytes;
}

// A TGA 2.0 picture (uncompressed true colour, with an image ID); Qt reads TGA but
// cannot write it, and reads only files with the 2.0 footer.
QByteArray Tga(int width, int height)
{
    const QByteArray id("Tessellon");
    QByteArray bytes(18, '\0');
    bytes[0] = char(id.size());
    bytes[2] = 2;
    bytes[12] = char(width & 0xff);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xff);
    bytes[15] = char(height >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20; // rows top to bottom
    bytes += id + QByteArray(qsizetype(width) * height * 3, '\x7f');
    return bytes + QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 18);
}

void PutBigEndian32(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

void PutLittleEndian(QByteArray& bytes, qsizetype at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

quint32 Crc32(QByteArrayView bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims another size; the header's checksum is made to match.
QByteArray PngClaiming(quint32 width, quint32 height)
{
    QByteArray bytes = Encoded("png", 4, 4);
    PutBigEndian32(bytes, 16, width);
    PutBigEndian32(bytes, 20, height);
    PutBigEndian32(bytes, 29, Crc32(QByteArrayView(bytes).sliced(12, 17)));
    return bytes;
}

// A baseline JPEG whose frame header claims another size (at most 65500 each way).
QByteArray JpegClaiming(quint16 width, quint16 height)
{
    QByteArray bytes = Encoded("jpeg", 4, 4);
    const qsizetype frame = bytes.indexOf("\xff\xc0");
    if (frame < 0)
        return {};
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xff);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xff);
    return bytes;
}

QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(TESSELLON_FIXTURES "/") + QLatin1StringView(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString SizeText(const std::optional<QSize>& size)
{
    return size ? u"%1x%2"_s.arg(size->width()).arg(size->height()) : u"none"_s;
}

} // namespace

class TestPictureSize : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void byExtension_data();
    void byExtension();
    void notPictures();

private:
    QTemporaryDir m_dir;
};

void TestPictureSize::byExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");

    const QByteArray png = Encoded("png", 640, 480);
    const QByteArray jpeg = Encoded("jpeg", 37, 23);
    const QByteArray gif = Fixture("picture.gif"); // 5 x 3; Qt has no GIF writer

    // Every extension of the table, with its own width and height.
    QTest::newRow("bmp") << u"a.bmp"_s << Encoded("bmp", 31, 17) << u"31x17"_s;
    QTest::newRow("xpm") << u"a.xpm"_s << Encoded("xpm", 12, 7) << u"12x7"_s;
    QTest::newRow("png") << u"a.png"_s << png << u"640x480"_s;
    QTest::newRow("pbm") << u"a.pbm"_s << Encoded("pbm", 9, 4) << u"9x4"_s;
    QTest::newRow("pgm") << u"a.pgm"_s << Encoded("pgm", 8, 5) << u"8x5"_s;
    QTest::newRow("ppm") << u"a.ppm"_s << Encoded("ppm", 7, 6) << u"7x6"_s;
    QTest::newRow("jpeg") << u"a.jpeg"_s << jpeg << u"37x23"_s;
    QTest::newRow("jpg") << u"a.jpg"_s << jpeg << u"37x23"_s;
    QTest::newRow("jpe") << u"a.jpe"_s << jpeg << u"37x23"_s;
    QTest::newRow("jfif") << u"a.jfif"_s << jpeg << u"37x23"_s;
    QTest::newRow("ico") << u"a.ico"_s << Encoded("ico", 24, 20) << u"24x20"_s;
    QTest::newRow("cur") << u"a.cur"_s << Cursor(19, 11) << u"19x11"_s;
    // ICNS keeps only its standard sizes and tells sizes only by decoding.
    QTest::newRow("icns") << u"a.icns"_s << Encoded("icns", 32, 32) << u"32x32"_s;
    QTest::newRow("tif") << u"a.tif"_s << Encoded("tiff", 21, 13) << u"21x13"_s;
    QTest::newRow("tiff") << u"a.tiff"_s << Encoded("tiff", 13, 21) << u"13x21"_s;
    QTest::newRow("gif") << u"a.gif"_s << gif << u"5x3"_s;

    QTest::newRow("case ignored: PNG") << u"A.PNG"_s << png << u"640x480"_s;
    QTest::newRow("case ignored: JpG") << u"b.JpG"_s << jpeg << u"37x23"_s;
    QTest::newRow("case ignored: Gif") << u"b.Gif"_s << gif << u"5x3"_s;
    QTest::newRow("only the last extension counts") << u"a.txt.png"_s << png << u"640x480"_s;

    // Formats beyond the original table whose header gives the size.
    const QByteArray webp = Encoded("webp", 29, 15);
    QTest::newRow("webp") << u"holiday.webp"_s << webp << u"29x15"_s;
    QTest::newRow("case ignored: WEBP") << u"b.WEBP"_s << webp << u"29x15"_s;
    QTest::newRow("tga") << u"a.tga"_s << Tga(6, 4) << u"6x4"_s;
    QTest::newRow("wbmp") << u"a.wbmp"_s << Encoded("wbmp", 10, 6) << u"10x6"_s;
    QTest::newRow("xbm") << u"a.xbm"_s << Encoded("xbm", 16, 3) << u"16x3"_s;

    // No extension: recognised by the contents, among the formats that have a signature.
    QTest::newRow("no extension, png") << u"photo"_s << png << u"640x480"_s;
    QTest::newRow("no extension, jpeg") << u"camera"_s << jpeg << u"37x23"_s;
    QTest::newRow("no extension, gif") << u"anim"_s << gif << u"5x3"_s;
    QTest::newRow("no extension, webp") << u"web"_s << webp << u"29x15"_s;
    QTest::newRow("dot file has no extension") << u".thumbnail"_s << png << u"640x480"_s;
    QTest::newRow("no extension, xbm is not ours") << u"bitmap"_s << Encoded("xbm", 8, 8) << u"none"_s;
    QTest::newRow("no extension, wbmp is not ours") << u"wireless"_s << Encoded("wbmp", 8, 8) << u"none"_s;
    QTest::newRow("no extension, tga is not ours") << u"targa"_s << Tga(6, 4) << u"none"_s;
    QTest::newRow("no extension, text") << u"notes"_s << QByteArray("just words\n") << u"none"_s;

    // The extension picks the decoder, and nothing else is tried.
    QTest::newRow("unknown extension") << u"a.txt"_s << png << u"none"_s;
    QTest::newRow("format Qt knows, table does not") << u"a.mng"_s << png << u"none"_s;
    QTest::newRow("trailing dot is an extension") << u"a."_s << png << u"none"_s;
    QTest::newRow("jpeg bytes named png") << u"wrong.png"_s << jpeg << u"none"_s;
    QTest::newRow("png bytes named gif") << u"wrong.gif"_s << png << u"none"_s;
    QTest::newRow("png bytes named webp") << u"wrong.webp"_s << png << u"none"_s;
    QTest::newRow("text named png") << u"fake.png"_s << QByteArray("not a picture") << u"none"_s;
    QTest::newRow("text named tga") << u"fake.tga"_s << QByteArray("not a picture") << u"none"_s;
    QTest::newRow("empty png") << u"empty.png"_s << QByteArray() << u"none"_s;
    QTest::newRow("empty webp") << u"empty.webp"_s << QByteArray() << u"none"_s;

    // Cut inside the header: no size, and nothing that ends a run.
    QTest::newRow("png cut inside its header") << u"cut.png"_s << png.left(16) << u"none"_s;
    QTest::newRow("icns cut short") << u"cut.icns"_s << Encoded("icns", 32, 32).left(24) << u"none"_s;
    QTest::newRow("jpeg cut inside its header") << u"cut.jpg"_s << jpeg.left(20) << u"none"_s;
    QTest::newRow("gif cut inside its header") << u"cut.gif"_s << gif.left(8) << u"none"_s;
    QTest::newRow("bmp cut inside its header") << u"cut.bmp"_s << Encoded("bmp", 4, 4).left(20) << u"none"_s;
    QTest::newRow("tiff cut inside its header") << u"cut.tif"_s << Encoded("tiff", 4, 4).left(10) << u"none"_s;
    QTest::newRow("webp cut inside its header") << u"cut.webp"_s << webp.left(14) << u"none"_s;
    QTest::newRow("tga cut inside its header") << u"cut.tga"_s << Tga(6, 4).left(10) << u"none"_s;
    QTest::newRow("wbmp cut inside its header") << u"cut.wbmp"_s << Encoded("wbmp", 200, 6).left(3)
                                                << u"none"_s;

    // Headers that claim pictures far too large to decode still give their size.
    QTest::newRow("png claims 100000x100000") << u"huge.png"_s << PngClaiming(100000, 100000)
                                              << u"100000x100000"_s;
    QTest::newRow("jpeg claims 65500x65500") << u"huge.jpg"_s << JpegClaiming(65500, 65500)
                                             << u"65500x65500"_s;
    QByteArray hugeGif = gif; // the screen and the one image both claim it
    for (qsizetype at : {6, 8, 24, 26})
        PutLittleEndian(hugeGif, at, 0xffff, 2);
    QTest::newRow("gif claims 65535x65535") << u"huge.gif"_s << hugeGif << u"65535x65535"_s;
}

void TestPictureSize::byExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);
    // Damaged and foreign files are ordinary here: no decoder's complaint gets out.
    QTest::failOnWarning(QRegularExpression(u"."_s));

    QVERIFY(m_dir.isValid());
    if (expected != u"none"_s)
        QVERIFY2(!contents.isEmpty(), "the picture could not be made");
    const QString path = m_dir.filePath(name);
    QVERIFY(WriteFile(path, contents));
    QCOMPARE(SizeText(PictureSize(path)), expected);
    QVERIFY(QFile::remove(path));
}

void TestPictureSize::notPictures()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(SizeText(PictureSize(m_dir.filePath(u"missing.png"_s))), u"none"_s);
    QVERIFY(QDir(m_dir.path()).mkdir(u"folder.png"_s));
    QCOMPARE(SizeText(PictureSize(m_dir.filePath(u"folder.png"_s))), u"none"_s);
    QVERIFY(QDir(m_dir.path()).mkdir(u"folder"_s));
    QCOMPARE(SizeText(PictureSize(m_dir.filePath(u"folder"_s))), u"none"_s);
    QCOMPARE(SizeText(PictureSize(QString())), u"none"_s);

    for (const QString& name : {u"pipe.png"_s, u"pipe"_s}) {
        const QString pipe = m_dir.filePath(name);
        QVERIFY(MakeFifo(pipe));
        QCOMPARE(WithoutBlockingOn(pipe, [&] { return SizeText(PictureSize(pipe)); }), u"none"_s);
    }
}

#ifdef TESSELLON_WITHOUT_APPLICATION
// The command-line driver and the run's worker need no application object for sizes.
QTEST_APPLESS_MAIN(TestPictureSize)
#else
QTEST_GUILESS_MAIN(TestPictureSize)
#endif
#include "tst_picturesize.moc"
