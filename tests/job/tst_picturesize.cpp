#include "FileFixtures.h"
#include "PictureSize.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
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

    // No extension: recognised by the contents, among the formats of the table.
    QTest::newRow("no extension, png") << u"photo"_s << png << u"640x480"_s;
    QTest::newRow("no extension, jpeg") << u"camera"_s << jpeg << u"37x23"_s;
    QTest::newRow("no extension, gif") << u"anim"_s << gif << u"5x3"_s;
    QTest::newRow("dot file has no extension") << u".thumbnail"_s << png << u"640x480"_s;
    QTest::newRow("no extension, xbm is not ours") << u"bitmap"_s << Encoded("xbm", 8, 8) << u"none"_s;
    QTest::newRow("no extension, text") << u"notes"_s << QByteArray("just words\n") << u"none"_s;

    // The extension picks the decoder, and nothing else is tried.
    QTest::newRow("unknown extension") << u"a.txt"_s << png << u"none"_s;
    QTest::newRow("format Qt knows, table does not") << u"a.webp"_s << png << u"none"_s;
    QTest::newRow("trailing dot is an extension") << u"a."_s << png << u"none"_s;
    QTest::newRow("jpeg bytes named png") << u"wrong.png"_s << jpeg << u"none"_s;
    QTest::newRow("png bytes named gif") << u"wrong.gif"_s << png << u"none"_s;
    QTest::newRow("text named png") << u"fake.png"_s << QByteArray("not a picture") << u"none"_s;
    QTest::newRow("empty png") << u"empty.png"_s << QByteArray() << u"none"_s;
    QTest::newRow("png cut inside its header") << u"cut.png"_s << png.left(16) << u"none"_s;
    QTest::newRow("icns cut short") << u"cut.icns"_s << Encoded("icns", 32, 32).left(24) << u"none"_s;
}

void TestPictureSize::byExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);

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
