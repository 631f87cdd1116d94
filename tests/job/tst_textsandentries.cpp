// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clock.h"
#include "FsName.h"
#include "Job.h"
#include "PathText.h"
#include "NoCaseText.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestTextsAndEntries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fsNameRoundTrip_data();
    void fsNameRoundTrip();
    void fsNameDecodesValidUtf8AsText();

    void addTrailingBackslash_data();
    void addTrailingBackslash();
    void nameParts_data();
    void nameParts();
    void trimControl();

    void replaceAllNoCase_data();
    void replaceAllNoCase();

    void entryTests_data();
    void entryTests();
    void makeEntries();
    void stopFlagCopiesValue();

    void dateTimeText();
    void currentDateTimeText();
};

void TestTextsAndEntries::fsNameRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QByteArray("photo.jpg");
    QTest::newRow("utf8") << QByteArray("f\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x98\x80.txt");
    QTest::newRow("latin1 byte") << QByteArray("caf\xE9.txt");
    QTest::newRow("lone continuation") << QByteArray("\x80\xBF");
    QTest::newRow("truncated sequence") << QByteArray("a\xE2\x82");
    QTest::newRow("overlong") << QByteArray("\xC0\xAF");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xB2\x80");
    QTest::newRow("escape next to real pair") << QByteArray("\xF0\x9F\x98\x80\xFF");
    QTest::newRow("byte-order mark first") << QByteArray("\xEF\xBB\xBFphoto.jpg");
    QTest::newRow("byte-order marks inside") << QByteArray("\xC3\xBC\xEF\xBB\xBF\xEF\xBB\xBF.txt");
    QTest::newRow("every byte") << [] {
        QByteArray all;
        for (int b = 1; b < 256; ++b)
            all.append(char(b));
        return all;
    }();
}

void TestTextsAndEntries::fsNameRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(FsEncode(FsDecode(bytes)), bytes);
}

void TestTextsAndEntries::fsNameDecodesValidUtf8AsText()
{
    QCOMPARE(FsDecode(QByteArray("f\xC3\xBCr")), u"für"_s);
    const QString escaped = FsDecode(QByteArray("a\xFF"));
    QCOMPARE(escaped.size(), 2);
    QCOMPARE(escaped.at(1).unicode(), char16_t(0xDCFF));
    // A zero-width no-break space is a character of the name like any other.
    QCOMPARE(FsDecode(QByteArray("\xC3\xBC\xEF\xBB\xBF")), u"\u00FC\uFEFF"_s);
}

void TestTextsAndEntries::addTrailingBackslash_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain") << u"/photos"_s << u"/photos/"_s;
    QTest::newRow("already") << u"/photos/"_s << u"/photos/"_s;
    QTest::newRow("root") << u"/"_s << u"/"_s;
    QTest::newRow("relative") << u"sub"_s << u"sub/"_s;
}

void TestTextsAndEntries::addTrailingBackslash()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(AddTrailingBackslash(path), expected);
}

void TestTextsAndEntries::nameParts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("extension");
    QTest::newRow("plain") << u"/a/photo.jpg"_s << u"photo.jpg"_s << u"photo"_s << u".jpg"_s;
    QTest::newRow("double") << u"/a/archive.tar.gz"_s << u"archive.tar.gz"_s << u"archive.tar"_s << u".gz"_s;
    QTest::newRow("dotfile") << u"/a/.profile"_s << u".profile"_s << u".profile"_s << QString();
    QTest::newRow("no dot") << u"README"_s << u"README"_s << u"README"_s << QString();
    QTest::newRow("trailing dot") << u"/a/name."_s << u"name."_s << u"name"_s << u"."_s;
    QTest::newRow("dot dir") << u"/a.b/name"_s << u"name"_s << u"name"_s << QString();
    QTest::newRow("colon is a name char") << u"/a/b:c.txt"_s << u"b:c.txt"_s << u"b:c"_s << u".txt"_s;
    QTest::newRow("two leading dots") << u"..x"_s << u"..x"_s << u"."_s << u".x"_s;
}

void TestTextsAndEntries::nameParts()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, body);
    QFETCH(QString, extension);
    QCOMPARE(NamePart(path), name);
    QCOMPARE(BodyOf(name), body);
    QCOMPARE(ExtensionOf(name), extension);
    QCOMPARE(DirectoryPart(path) + name, path);
}

void TestTextsAndEntries::trimControl()
{
    QCOMPARE(TrimControl(u" \t\nname \x1f"_s), u"name"_s);
    QCOMPARE(TrimControl(u"   "_s), QString());
    QCOMPARE(TrimControl(u"a b"_s), u"a b"_s);
    QCOMPARE(TrimControl(u"\u00a0x"_s), u"\u00a0x"_s); // only codes below 33
}

void TestTextsAndEntries::replaceAllNoCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no overlap") << u"aaa"_s << u"aa"_s << u"b"_s << u"ba"_s;
    QTest::newRow("case ignored") << u"x%OFNAME%y%ofName%"_s << u"%ofname%"_s << u"N"_s << u"xNyN"_s;
    QTest::newRow("replacement keeps case") << u"%oext%"_s << u"%OEXT%"_s << u".JpG"_s << u".JpG"_s;
    QTest::newRow("replacement not searched") << u"ab"_s << u"a"_s << u"aa"_s << u"aab"_s;
    QTest::newRow("empty search") << u"abc"_s << QString() << u"x"_s << u"abc"_s;
    QTest::newRow("empty text") << QString() << u"a"_s << u"x"_s << QString();
    QTest::newRow("no match") << u"abc"_s << u"d"_s << u"x"_s << u"abc"_s;
    QTest::newRow("unicode letters") << u"Größe"_s << u"GRÖ"_s << u"k"_s << u"kße"_s;
    QTest::newRow("near misses before a variable") << u"%of%OFNAM%ofname%%"_s << u"%ofname%"_s << u"N"_s
                                                   << u"%of%OFNAMN%"_s;
    QTest::newRow("a variable cut off at the end") << u"ab%OFNAM"_s << u"%ofname%"_s << u"N"_s << u"ab%OFNAM"_s;
    QTest::newRow("a variable at the very end") << u"%%ab%OFNAME%"_s << u"%ofname%"_s << u"N"_s << u"%%abN"_s;
    QTest::newRow("a variable in other text") << u"Größe%OFNAME%"_s << u"%ofname%"_s << u"N"_s << u"GrößeN"_s;
    QTest::newRow("star to space") << u"*.jpg;*.png;"_s << u"*"_s << u" "_s << u" .jpg; .png;"_s;
    // Beyond ASCII, a letter may upper-case into ASCII: dotless i into I.
    QTest::newRow("dotless i matches I") << u"x\u0131y"_s << u"IY"_s << u"-"_s << u"x-"_s;
    QTest::newRow("non-BMP") << u"a\U0001F600b"_s << u"\U0001F600"_s << u"-"_s << u"a-b"_s;
    QTest::newRow("lone surrogate kept") << u"x\xDCFFy"_s.replace(u"\\xDCFF"_s, QString(QChar(0xDCFF))) << u"y"_s
                                         << u"z"_s << u"x"_s + QChar(0xDCFF) + u"z"_s;
}

void TestTextsAndEntries::replaceAllNoCase()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(ReplaceAllNoCase(text, search, replacement), expected);
    // Asked among other variables, a variable is found where it is replaced.
    if (search.startsWith(u'%')) {
        const QString other = u"%Width%"_s;
        QCOMPARE(NoCaseSearches({&other, &search}).anyIn(text), expected != text);
    }
}

void TestTextsAndEntries::entryTests_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("directory");
    QTest::addColumn<bool>("recursive");
    QTest::newRow("Directory") << u"Directory"_s << u"[RECURSIVE]"_s << true << true;
    QTest::newRow("capitals") << u"DIRECTORY"_s << QString() << true << false;
    QTest::newRow("lower") << u"directory"_s << u"x [RECURSIVE] y"_s << true << true;
    QTest::newRow("lower-case option") << u"Directory"_s << u"[recursive]"_s << true << false;
    QTest::newRow("Folder") << u"Folder"_s << u"[RECURSIVE]"_s << false << true;
    QTest::newRow("File") << u"File"_s << QString() << false << false;
    QTest::newRow("non-ASCII not lowered") << u"DİRECTORY"_s << QString() << false << false;
}

void TestTextsAndEntries::entryTests()
{
    QFETCH(QString, kind);
    QFETCH(QString, options);
    QFETCH(bool, directory);
    QFETCH(bool, recursive);
    const JobEntry entry{kind, u"/x"_s, QString(), options};
    QCOMPARE(IsDirectoryEntry(entry), directory);
    QCOMPARE(IsRecursiveEntry(entry), recursive);
}

void TestTextsAndEntries::makeEntries()
{
    QCOMPARE(MakeFileEntry(u"/a/b.jpg"_s), (JobEntry{u"File"_s, u"/a/b.jpg"_s, {}, {}}));
    QCOMPARE(MakeDirectoryEntry(u"/photos"_s, {u"*.jpg"_s, u"*.png"_s}, true),
             (JobEntry{u"Directory"_s, u"/photos/"_s, u"*.jpg;*.png;"_s, u"[RECURSIVE]"_s}));
    QCOMPARE(MakeDirectoryEntry(QString(), {}, false), (JobEntry{u"Directory"_s, {}, {}, {}}));

    Job job;
    QCOMPARE(job.StartCount, 1);
    QVERIFY(job.Overwrite);
    QVERIFY(!job.OutputEnabled);
    QVERIFY(!job.Modified);
    QVERIFY(!job.StopRequested);
}

void TestTextsAndEntries::stopFlagCopiesValue()
{
    Job job;
    job.StopRequested = true;
    Job copy = job;
    QVERIFY(copy.StopRequested);
    job.StopRequested = false;
    QVERIFY(copy.StopRequested);
}

void TestTextsAndEntries::dateTimeText()
{
    SetClockForTesting([] { return QDateTime(QDate(2024, 12, 14), QTime(16, 32, 5)); });
    const QDateTime now = CurrentDateTime();
    SetClockForTesting({});
    QCOMPARE(now, QDateTime(QDate(2024, 12, 14), QTime(16, 32, 5)));

    const QString text = LocalDateTimeText(now);
    QVERIFY2(text.contains(u"16:32:05"_s), qPrintable(text));
    QVERIFY2(!text.contains(u"UTC"_s), qPrintable(text));
    const QString stamp = StampText(now);
    QVERIFY2(stamp.endsWith(u" 16-32-05"_s), qPrintable(stamp));
    QVERIFY(!stamp.contains(u'/') && !stamp.contains(u':'));

    const QDateTime midnight(QDate(2024, 12, 14), QTime(0, 0));
    QCOMPARE(LocalDateTimeText(midnight), QLocale::system().toString(midnight.date(), QLocale::ShortFormat));
    QVERIFY(LocalDateTimeText(midnight.addMSecs(1)).contains(u' '));
}

void TestTextsAndEntries::currentDateTimeText()
{
    // The text made once per second must be the one of the time around the call.
    const QString before = LocalDateTimeText(QDateTime::currentDateTime());
    const QString first = CurrentDateTimeText();
    const QString second = CurrentDateTimeText();
    const QString after = LocalDateTimeText(QDateTime::currentDateTime());
    QVERIFY2(first == before || first == after, qPrintable(first));
    QVERIFY2(second == first || second == after, qPrintable(second));

    const QDateTime fixed(QDate(2024, 12, 14), QTime(16, 32, 5));
    SetClockForTesting([fixed] { return fixed; });
    const QString testText = CurrentDateTimeText();
    SetClockForTesting({});
    QCOMPARE(testText, LocalDateTimeText(fixed));
}

QTEST_GUILESS_MAIN(TestTextsAndEntries)
#include "tst_textsandentries.moc"
