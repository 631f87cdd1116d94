// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorConversionError.h"
#include "ColorNames.h"
#include "FsName.h"
#include "IniInteger.h"
#include "RawFs.h"
#include "uBigIni.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <stdexcept>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two snapshots of a path tell whether its file was touched: a file put in its place changes the
// inode, and a rewrite in place changes the modification time.
struct FileId
{
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    // SameFile leaves the mode out; replaceKeepsModeAndLink reads it on its own.
    mode_t mode = 0;
};

// Follows symbolic links, because ::stat does. When the call fails, the result is the all-zero
// FileId.
FileId IdOf(const QString& path)
{
    struct stat st {};
    if (::stat(FsEncode(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, st.st_mtim, st.st_mode};
}

// Nanoseconds count too, since a test can load and rewrite a file within one second.
bool SameFile(const FileId& a, const FileId& b)
{
    return a.dev == b.dev && a.ino == b.ino && a.mtime.tv_sec == b.mtime.tv_sec
        && a.mtime.tv_nsec == b.mtime.tv_nsec;
}

// ReadSectionLines appends to the list it is given, so a fresh list is needed to get the section
// alone. An absent section yields an empty list.
QStringList LinesOf(TBigIniFile& ini, const QString& section)
{
    QStringList lines;
    ini.ReadSectionLines(section, lines);
    return lines;
}

// Collects the items that ForEachCountedItem visits, in visiting order. A QStringView does not own
// its characters, hence the copy into a QString; the number passed along with each item is
// ignored.
QStringList PresentItems(TBigIniFile& ini, const QString& section)
{
    QStringList items;
    ini.ForEachCountedItem(section, [&](qint32, QStringView item) { items.append(item.toString()); });
    return items;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the test of the same name, which then runs once per row. The class has no fields: tests build
// their own stores and temporary directories, so none depends on what another left behind.
class TestIniStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadThenWrite_data();
    void loadThenWrite();
    void unchangedStoreLeavesFile_data();
    void unchangedStoreLeavesFile();
    void readString_data();
    void readString();
    void integers_data();
    void integers();
    void booleans_data();
    void booleans();
    void writtenNumbers();
    void loadOptions_data();
    void loadOptions();
    void sectionClashHandler();
    void keyNamesSectionNamesAndLines();
    void getAllLinesMatchesFile();
    void deleteKey();
    void writeStringWithEmptyKey();
    void eraseSectionResetsCursors();
    void sectionListIndexOfWraps();
    void findKeyCursorWraps();
    void countedLists();
    void countedListUnchangedAndShorter();
    void countedListDamagedCount();
    void countedListsAgreeWithStepByStep();
    void colours_data();
    void colours();
    void readColorRejectsText();
    void indexAgreesWithPlainSearch();
    void lineListReplaceWithOtherKey();
    void lineListAgreesWithPlainSearch_data();
    void lineListAgreesWithPlainSearch();
    void bufferSizes_data();
    void bufferSizes();
    void flushWithoutFileName();
    void setFileNameFlushesOldFile();
    void destructionFlushesUnlessUnwinding();
    void replaceKeepsModeAndLink();
    void failedLoadKeepsContent();
    void directoryAsFileRaises();
};

// Load the bytes, optionally write one key, destroy the store: the file must hold
// exactly the expected bytes.
void TestIniStore::loadThenWrite_data()
{
    // The column names must match the QFETCH names in loadThenWrite, and each row must stream its
    // values in this order and with these types.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");

    // Shows the written form: every line ends in CR LF and a section is followed by one blank
    // line, even where the input had none.
    QTest::newRow("CR LF, appended key")
        << QByteArray("[Job]\r\nA=1\r\n") << u"Job"_s << u"B"_s << u"2"_s
        << QByteArray("[Job]\r\nA=1\r\nB=2\r\n\r\n");
    QTest::newRow("LF alone")
        << QByteArray("[Job]\nA=1\n[Other]\nX=y\n") << u"Job"_s << u"A"_s << u"9"_s
        << QByteArray("[Job]\r\nA=9\r\n\r\n[Other]\r\nX=y\r\n\r\n");
    QTest::newRow("CR alone, no end at last line")
        << QByteArray("[Job]\rA=1\rB=2") << u"Job"_s << u"C"_s << u"3"_s
        << QByteArray("[Job]\r\nA=1\r\nB=2\r\nC=3\r\n\r\n");
    // CR, LF and CR LF each end a line, and the empty lines this produces are not stored. Here
    // "[a]\r" ends the header, the following "\r\n" is an empty line, and "x=1\n" is followed by
    // another empty one ended by "\r".
    QTest::newRow("mixed ends and blank lines")
        << QByteArray("\r\n[a]\r\r\nx=1\n\ry=2\r\n\n\n[b]\n\nz=3\r") << u"a"_s << u"w"_s << u"0"_s
        << QByteArray("[a]\r\nx=1\r\ny=2\r\nw=0\r\n\r\n[b]\r\nz=3\r\n\r\n");
    // Reading stops at the 0x1A byte, but the text before it on the same line counts: B=2 stays,
    // while C=3 and the section Late are gone once the file is rewritten.
    QTest::newRow("0x1A ends the file")
        << QByteArray("[Job]\r\nA=1\r\nB=2\x1A\r\nC=3\r\n[Late]\r\nD=4\r\n") << u"Job"_s << u"E"_s << u"5"_s
        << QByteArray("[Job]\r\nA=1\r\nB=2\r\nE=5\r\n\r\n");
    // The literal is split because B is a hex digit: "\x1AB" would be read as one longer escape.
    QTest::newRow("0x1A at a line start")
        << QByteArray("[Job]\r\nA=1\r\n\x1A" "B=2\r\n") << u"Job"_s << u"A"_s << u"2"_s
        << QByteArray("[Job]\r\nA=2\r\n\r\n");
    // With the three mark bytes in front, the first line does not start with "[", so it is no
    // header. It and A=1 then count as lines before the first header and are dropped.
    QTest::newRow("byte-order mark hides the first header")
        << QByteArray("\xEF\xBB\xBF[Job]\r\nA=1\r\n[Other]\r\nB=1\r\n") << u"Other"_s << u"C"_s << u"1"_s
        << QByteArray("[Other]\r\nB=1\r\nC=1\r\n\r\n");
    // Same input as above, but the write asks for Job. No such section was loaded, so a new one is
    // appended after Other.
    QTest::newRow("byte-order mark, then the section is new")
        << QByteArray("\xEF\xBB\xBF[Job]\r\nA=1\r\n[Other]\r\nB=1\r\n") << u"Job"_s << u"A"_s << u"1"_s
        << QByteArray("[Other]\r\nB=1\r\n\r\n[Job]\r\nA=1\r\n\r\n");
    QTest::newRow("byte-order mark kept inside a line")
        << QByteArray("[S]\r\n\xEF\xBB\xBFk=v\r\n") << u"S"_s << u"n"_s << u"1"_s
        << QByteArray("[S]\r\n\xEF\xBB\xBFk=v\r\nn=1\r\n\r\n");
    // [JOB] equals [Job] without regard to case, so its B=2 is dropped; Files has no lines, so its
    // header is not written either.
    QTest::newRow("duplicate sections: the first wins, empty ones are not written")
        << QByteArray("[Job]\r\nA=1\r\n[Files]\r\n[JOB]\r\nB=2\r\n") << u"Job"_s << u"W"_s << u"1"_s
        << QByteArray("[Job]\r\nA=1\r\nW=1\r\n\r\n");
    QTest::newRow("lower-case header keeps its case")
        << QByteArray("[job]\r\nmask=a\r\n") << u"Job"_s << u"Mask"_s << u"b"_s
        << QByteArray("[job]\r\nMask=b\r\n\r\n");
    // The value is equal, yet the stored line would differ, so this counts as a change. Compare
    // the row "value already stored" in unchangedStoreLeavesFile_data, where the key case matches
    // too.
    QTest::newRow("same value, other key case: the write's case wins")
        << QByteArray("[Job]\r\nmask=a\r\n") << u"Job"_s << u"Mask"_s << u"a"_s
        << QByteArray("[Job]\r\nMask=a\r\n\r\n");
    // The stored key is "Mask " with its blank, so a lookup of "Mask" misses it and the write
    // appends a second line.
    QTest::newRow("blanks around = make another key")
        << QByteArray("[Job]\r\nMask = x\r\n") << u"Job"_s << u"Mask"_s << u"y"_s
        << QByteArray("[Job]\r\nMask = x\r\nMask=y\r\n\r\n");
    QTest::newRow("lines before the first header are dropped")
        << QByteArray("; comment\r\nloose=1\r\n[S]\r\nk=v\r\n") << u"S"_s << u"k"_s << u"w"_s
        << QByteArray("[S]\r\nk=w\r\n\r\n");
    QTest::newRow("empty section name")
        << QByteArray("[]\r\nk=v\r\n") << QString() << u"k2"_s << u"v2"_s
        << QByteArray("[]\r\nk=v\r\nk2=v2\r\n\r\n");
    // A header must end in "]". "[T] " ends in a blank, so it is stored as an ordinary line of S,
    // and b=2 belongs to S as well.
    QTest::newRow("blank after ] is no header")
        << QByteArray("[S]\r\na=1\r\n[T] \r\nb=2\r\n") << u"S"_s << u"c"_s << u"3"_s
        << QByteArray("[S]\r\na=1\r\n[T] \r\nb=2\r\nc=3\r\n\r\n");
    // Bytes that are not valid UTF-8 must come back unchanged after decoding and encoding, in
    // lines with and without a key.
    QTest::newRow("lines without = and odd bytes are kept")
        << QByteArray("[S]\r\njust text \xC3\r\nname=\xFF\xFE\x80\r\n\xE2\x82\xAC=euro\r\n") << u"S"_s
        << u"n"_s << u"1"_s
        << QByteArray("[S]\r\njust text \xC3\r\nname=\xFF\xFE\x80\r\n\xE2\x82\xAC=euro\r\nn=1\r\n\r\n");
    // These bytes are not valid UTF-8. FsDecode supplies the name under which the loaded section
    // has to be found, and writing must turn it back into the same two bytes.
    QTest::newRow("section name with odd bytes")
        << QByteArray("[\xFF\xFE]\r\nk=v\r\n") << FsDecode(QByteArray("\xFF\xFE")) << u"k"_s << u"w"_s
        << QByteArray("[\xFF\xFE]\r\nk=w\r\n\r\n");
    QTest::newRow("missing section is appended")
        << QByteArray("[A]\r\nx=1\r\n") << u"B"_s << u"y"_s << u"2"_s
        << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n");
    // Section and key are matched without regard to case, and the search stops at the first hit:
    // k=1 becomes k=3 while K=2 stays.
    QTest::newRow("first of two equal keys is replaced")
        << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << u"a"_s << u"k"_s << u"3"_s
        << QByteArray("[A]\r\nk=3\r\nK=2\r\n\r\n");
}

void TestIniStore::loadThenWrite()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, input));
    {
        // The store lives in its own block because its destructor does the writing; the file may
        // only be compared after the closing brace.
        TBigIniFile ini(path);
        // Holds for rows with dropped lines, duplicates or odd line ends too: cleaning up while
        // loading does not count as a change. Only the write below makes the file be rewritten.
        QVERIFY(!ini.Changed());
        ini.WriteString(section, key, value);
        QVERIFY(ini.Changed());
    }
    QCOMPARE(RawFs::ReadAll(path), expected);
    // The directory must hold the ini file alone, so a helper file used while writing may not
    // remain.
    QCOMPARE(RawFs::Entries(dir.path()), QStringList{u"t.ini"_s});
}

// Loading, reading, writing stored values and merging duplicates change nothing to
// write: the file keeps its bytes and its identity.
void TestIniStore::unchangedStoreLeavesFile_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // Rewriting this input would drop "junk" and turn LF into CR LF, so unchanged bytes prove that
    // nothing was written.
    QTest::newRow("only reads") << QByteArray("junk\n[A]\nk=v\n\n") << QString() << QString() << QString();
    QTest::newRow("value already stored") << QByteArray("[A]\nk=v\n") << u"a"_s << u"k"_s << u"v"_s;
    QTest::newRow("duplicates removed while loading")
        << QByteArray("[A]\r\nk=v\r\n[a]\r\nk=w\r\n") << u"A"_s << u"k"_s << u"v"_s;
}

void TestIniStore::unchangedStoreLeavesFile()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, input));
    // Taken after the file is created and before the store opens it, so that a write by the store
    // would show as a difference.
    const FileId before = IdOf(path);
    {
        TBigIniFile ini(path);
        QCOMPARE(ini.ReadString(u"A"_s, u"k"_s, u"none"_s), u"v"_s);
        // Rows without a key only read. WriteString gives an empty key a meaning of its own, as
        // writeStringWithEmptyKey shows, so it must not be called for them.
        if (!key.isEmpty())
            ini.WriteString(section, key, value);
        QVERIFY(!ini.Changed());
        // Neither this explicit flush nor the one at destruction may touch the file while
        // Changed() is false.
        ini.Flush();
    }
    QVERIFY(SameFile(before, IdOf(path)));
    QCOMPARE(RawFs::ReadAll(path), input);
}

void TestIniStore::readString_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // The last literal is split after \x9F because the following "e" is a hex digit and would join
    // the escape. Most rows share this text and differ only in what they look up.
    const QByteArray file = "[Job]\r\nMask=a=b\r\nSpaced = x\r\n Lead=1\r\nEmpty=\r\nk=first\r\nK=second\r\n"
                            "noequals\r\n[\xC3\x84rger]\r\nStra\xC3\x9F" "e=1\r\n";
    QTest::newRow("value after the first =") << file << u"job"_s << u"MASK"_s << u"a=b"_s;
    QTest::newRow("blank before = belongs to the key") << file << u"Job"_s << u"Spaced"_s << u"default"_s;
    QTest::newRow("key with its blank") << file << u"Job"_s << u"Spaced "_s << u" x"_s;
    QTest::newRow("leading blank belongs to the key") << file << u"Job"_s << u"Lead"_s << u"default"_s;
    QTest::newRow("empty value is a value") << file << u"Job"_s << u"Empty"_s << u""_s;
    QTest::newRow("first matching line wins") << file << u"Job"_s << u"K"_s << u"first"_s;
    QTest::newRow("a line without = has no key") << file << u"Job"_s << u"noequals"_s << u"default"_s;
    QTest::newRow("missing key") << file << u"Job"_s << u"Nope"_s << u"default"_s;
    QTest::newRow("missing section") << file << u"Nope"_s << u"Mask"_s << u"default"_s;
    // The header is stored as "Ärger" and the key as "Straße". Asking for "ärger" and "STRAßE"
    // finds them only if case folding goes beyond ASCII.
    QTest::newRow("letters beyond A to Z fold") << file << u"\u00C4RGER"_s.toLower() << u"STRA\u00DFE"_s
                                                 << u"1"_s;
    // "free text" has no "=", hence no key at all, which is not the same as an empty key. The
    // search must pass it and take "=empty key".
    QTest::newRow("a line without = does not match the empty key")
        << QByteArray("[S]\r\nfree text\r\n=empty key\r\n") << u"S"_s << QString() << u"empty key"_s;
    // U+10400 and U+10428 are an upper and lower case pair that UTF-16 stores as surrogate pairs,
    // so folding has to work on whole code points; folding single 16-bit units would miss the
    // match.
    QTest::newRow("letters beyond the first plane fold")
        << QByteArray("[S]\r\n\xF0\x90\x90\x80x=deseret\r\n") << u"s"_s << u"\U00010428X"_s << u"deseret"_s;
}

void TestIniStore::readString()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, input));
    TBigIniFile ini(path);
    const QString value = ini.ReadString(section, key, u"default"_s);
    QCOMPARE(value, expected);
    // QCOMPARE takes a null and an empty QString as equal, so the difference has to be checked
    // separately.
    QCOMPARE(value.isNull(), expected.isNull());
    QVERIFY(!ini.Changed());
}

void TestIniStore::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("expected");

    // No row has 77 as its proper result, so getting 77 means that the text was refused.
    const qint32 d = 77; // the default
    QTest::newRow("decimal") << u"31"_s << 31;
    QTest::newRow("0x") << u"0x1F"_s << 31;
    QTest::newRow("0X mixed digits") << u"0X1f"_s << 31;
    QTest::newRow("$") << u"$1F"_s << 31;
    QTest::newRow("negative") << u"-5"_s << -5;
    QTest::newRow("leading zeros") << u"0010"_s << 10;
    QTest::newRow("empty") << u""_s << d;
    QTest::newRow("trailing letters") << u"12abc"_s << d;
    QTest::newRow("0x alone") << u"0x"_s << d;
    QTest::newRow("$ alone") << u"$"_s << d;
    QTest::newRow("sign alone") << u"-"_s << d;
    // Blanks and tabs before the number are skipped; a blank after it or between sign and digits
    // makes the text invalid, as the rows below show.
    QTest::newRow("leading blank") << u" 5"_s << 5;
    QTest::newRow("leading tab") << u"\t5"_s << 5;
    QTest::newRow("plus") << u"+5"_s << 5;
    QTest::newRow("trailing blank") << u"5 "_s << d;
    QTest::newRow("blank inside") << u"- 5"_s << d;
    QTest::newRow("largest") << u"2147483647"_s << INT_MAX;
    QTest::newRow("smallest") << u"-2147483648"_s << INT_MIN;
    QTest::newRow("too large, not cut") << u"2147483648"_s << d;
    // Cut to 32 bits, 4294967297 would give 1. The default shows that decimal values out of range
    // are refused, not wrapped.
    QTest::newRow("2^32 + 1, not cut") << u"4294967297"_s << d;
    QTest::newRow("too small") << u"-2147483649"_s << d;
    // Hex text may fill all 32 bits and is taken as a two's complement pattern, so $FFFFFFFF is
    // -1. The decimal number 4294967295 would be out of range.
    QTest::newRow("eight hex digits are a pattern") << u"$FFFFFFFF"_s << -1;
    QTest::newRow("high bit") << u"$80000000"_s << INT_MIN;
    QTest::newRow("nine hex digits") << u"$100000000"_s << d;
    // Sixteen digits are accepted here while nine are refused above: the limit applies to the
    // value, not to the length of the text.
    QTest::newRow("many leading zeros") << u"$0000000000000001"_s << 1;
    QTest::newRow("negative hex") << u"-0x10"_s << -16;
    QTest::newRow("x prefix") << u"x1F"_s << d;
    QTest::newRow("binary prefix") << u"%101"_s << d;
    QTest::newRow("octal prefix") << u"&17"_s << d;
    QTest::newRow("exponent") << u"1e3"_s << d;
    // U+0663 and U+FF11 are digits to Unicode, but only ASCII digits may count in a number.
    QTest::newRow("other digits") << u"\u0663"_s << d;
    QTest::newRow("fullwidth digits") << u"\uFF11"_s << d;
    QTest::newRow("hex letter beyond f") << u"$1G"_s << d;
}

void TestIniStore::integers()
{
    QFETCH(QString, text);
    QFETCH(qint32, expected);

    // An empty file name gives a store that lives in memory only, so these tests need no
    // directory.
    TBigIniFile ini{QString()};
    ini.WriteString(u"S"_s, u"N"_s, text);
    // Written as S and N but read as s and n, so each row also checks that names are matched
    // without regard to case.
    QCOMPARE(ini.ReadInteger(u"s"_s, u"n"_s, 77), expected);
    // The parser on its own must refuse the same texts: value_or turns its empty result into the
    // default that ReadInteger returns.
    QCOMPARE(ParseIniInteger(text).value_or(77), expected);
    QCOMPARE(ini.ReadInteger(u"S"_s, u"missing"_s, 77), 77);
}

void TestIniStore::booleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whenDefaultFalse");
    QTest::addColumn<bool>("whenDefaultTrue");

    // A value is read as an integer: non-zero is true, zero is false, and text that is no integer
    // gives the default.
    QTest::newRow("1") << u"1"_s << true << true;
    QTest::newRow("2") << u"2"_s << true << true;
    QTest::newRow("-1") << u"-1"_s << true << true;
    QTest::newRow("0") << u"0"_s << false << false;
    QTest::newRow("$0") << u"$0"_s << false << false;
    // Words are not understood. "true" yields the default, so it reads as false when the default
    // is false; likewise "false" reads as true when the default is true.
    QTest::newRow("true") << u"true"_s << false << true;
    QTest::newRow("yes") << u"yes"_s << false << true;
    QTest::newRow("false") << u"false"_s << false << true;
    QTest::newRow("empty") << u""_s << false << true;
}

void TestIniStore::booleans()
{
    QFETCH(QString, text);
    QFETCH(bool, whenDefaultFalse);
    QFETCH(bool, whenDefaultTrue);

    TBigIniFile ini{QString()};
    ini.WriteString(u"S"_s, u"B"_s, text);
    QCOMPARE(ini.ReadBool(u"S"_s, u"B"_s, false), whenDefaultFalse);
    QCOMPARE(ini.ReadBool(u"S"_s, u"B"_s, true), whenDefaultTrue);
}

void TestIniStore::writtenNumbers()
{
    TBigIniFile ini{QString()};
    ini.WriteInteger(u"S"_s, u"a"_s, -5);
    ini.WriteInteger(u"S"_s, u"b"_s, 0);
    ini.WriteInteger(u"S"_s, u"c"_s, INT_MIN);
    ini.WriteInteger(u"S"_s, u"d"_s, 1234);
    ini.WriteBool(u"S"_s, u"e"_s, true);
    ini.WriteBool(u"S"_s, u"f"_s, false);
    // Booleans are stored as 1 and 0, the form ReadBool understands, and new keys are appended in
    // the order of writing.
    QCOMPARE(LinesOf(ini, u"S"_s),
             (QStringList{u"a=-5"_s, u"b=0"_s, u"c=-2147483648"_s, u"d=1234"_s, u"e=1"_s, u"f=0"_s}));
    // The smallest value has no positive counterpart in 32 bits, so it checks that the sign is
    // handled without overflow in both directions.
    QCOMPARE(ini.ReadInteger(u"S"_s, u"c"_s, 0), INT_MIN);
}

void TestIniStore::loadOptions_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("stored");

    // One body serves all options. Each of its nine lines is a case that some option changes or
    // must leave alone, and the expected lists below are derived from asRead by index.
    const QByteArray body = "; note\r\n a = 1 \t\r\nb\t=\t\"q\"\r\nc='x'\r\nd=\"x'\r\ne=\"\r\n=\"z\"\r\nplain\r\n"
                            "   \t\r\n";
    const QStringList asRead{u"; note"_s, u" a = 1 \t"_s, u"b\t=\t\"q\""_s, u"c='x'"_s, u"d=\"x'"_s,
                             u"e=\""_s, u"=\"z\""_s, u"plain"_s, u"   \t"_s};
    QTest::newRow("none") << QString() << body << asRead;
    QStringList skip = asRead;
    skip.removeFirst();
    QTest::newRow("SkipSemicolonLines") << u"SkipSemicolonLines"_s << body << skip;
    QStringList trimmed = asRead;
    // Only the blanks next to the "=" go. The leading blank and the trailing blank and tab stay: "
    // a = 1 \t" becomes " a=1 \t".
    trimmed[1] = u" a=1 \t"_s;
    trimmed[2] = u"b=\"q\""_s;
    QTest::newRow("TrimAroundEquals") << u"TrimAroundEquals"_s << body << trimmed;
    // With nothing but blanks before the "=", those blanks go but the one after the "=" stays.
    QTest::newRow("TrimAroundEquals, blanks then = first")
        << u"TrimAroundEquals"_s << QByteArray("  = v\r\n") << QStringList{u"= v"_s};
    QStringList unquoted = asRead;
    // Only c loses its quotes. In b a tab stands before the opening quote, d has two different
    // quotes, e has a single quote character that cannot be both ends, and the line starting with
    // "=" has no key.
    unquoted[3] = u"c=x"_s;
    QTest::newRow("UnquoteValues") << u"UnquoteValues"_s << body << unquoted;
    QTest::newRow("UnquoteValues, two quotes") << u"UnquoteValues"_s << QByteArray("k=\"\"\r\n")
                                               << QStringList{u"k="_s};
    QStringList ends = asRead;
    // Only the end of a line is trimmed; the leading blank and the blanks around "=" stay.
    ends[1] = u" a = 1"_s;
    ends.removeLast(); // nothing is left of it, and stored lines are never empty
    QTest::newRow("TrimLineEnds") << u"TrimLineEnds"_s << body << ends;
    // The three lines without "=" are left out: the comment, "plain" and the line of blanks.
    QTest::newRow("RequireEquals") << u"RequireEquals"_s << body
                                   << QStringList{u" a = 1 \t"_s, u"b\t=\t\"q\""_s, u"c='x'"_s, u"d=\"x'"_s,
                                                  u"e=\""_s, u"=\"z\""_s};
}

void TestIniStore::loadOptions()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, stored);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, "[S]\r\n" + body));
    // Loading applies the options, so they have to be set first. A constructor given the path
    // would load before the flags could be changed; hence the empty name here and LoadFile later.
    TBigIniFile ini{QString()};
    QVERIFY(!ini.SkipSemicolonLines && !ini.TrimAroundEquals && !ini.UnquoteValues && !ini.TrimLineEnds
            && !ini.RequireEquals);
    // The two arrays run in parallel: names[i] is the text that switches on flags[i]. The row
    // "none" has an empty option, which equals no name, so all flags stay false.
    bool* flags[] = {&ini.SkipSemicolonLines, &ini.TrimAroundEquals, &ini.UnquoteValues, &ini.TrimLineEnds,
                     &ini.RequireEquals};
    const QString names[] = {u"SkipSemicolonLines"_s, u"TrimAroundEquals"_s, u"UnquoteValues"_s,
                             u"TrimLineEnds"_s, u"RequireEquals"_s};
    for (int i = 0; i < 5; ++i)
        *flags[i] = names[i] == option;
    ini.LoadFile(path);
    QCOMPARE(LinesOf(ini, u"S"_s), stored);
}

void TestIniStore::sectionClashHandler()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, "[S]\r\na=1\r\n[T]\r\nt=1\r\n[s]\r\nb=2\r\n[S]\r\nc=3\r\n"));

    struct Call
    {
        QString name;
        QStringList earlier, later;
    };
    QList<Call> calls;
    TBigIniFile ini{QString()};
    // Called during LoadFile, once for each section whose name is already present. Returning false
    // drops the earlier lines, so the second call compares c=3 with b=2, the survivor of the first
    // call.
    ini.OnSectionClash = [&](const QString& name, const QStringList& earlier, const QStringList& later) {
        calls.append({name, earlier, later});
        return false; // the later one survives
    };
    ini.LoadFile(path);
    // Replacing a section at the handler's word counts as a change, unlike the silent dropping of
    // duplicates without a handler, checked at the end of this test.
    QVERIFY(ini.Changed());
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].earlier, QStringList{u"a=1"_s});
    QCOMPARE(calls[0].later, QStringList{u"b=2"_s});
    QCOMPARE(calls[1].earlier, QStringList{u"b=2"_s});
    QCOMPARE(calls[1].later, QStringList{u"c=3"_s});
    // The test leaves open which spelling, S or s, is passed to the handler.
    QCOMPARE(QString::compare(calls[0].name, u"S"_s, Qt::CaseInsensitive), 0);

    QStringList names;
    ini.ReadSectionNames(names);
    // The surviving S is the last one in the file, so it now comes after T.
    QCOMPARE(names, (QStringList{u"T"_s, u"S"_s}));
    QCOMPARE(LinesOf(ini, u"S"_s), QStringList{u"c=3"_s});

    // Without a handler the first section keeps its lines and nothing is merged.
    TBigIniFile plain(path);
    // The list still holds the names from above: ReadSectionNames replaces the contents instead of
    // appending.
    plain.ReadSectionNames(names);
    QCOMPARE(names, (QStringList{u"S"_s, u"T"_s}));
    QCOMPARE(LinesOf(plain, u"S"_s), QStringList{u"a=1"_s});
    QVERIFY(!plain.Changed());
}

void TestIniStore::keyNamesSectionNamesAndLines()
{
    TBigIniFile ini{QString()};
    ini.WriteString(u"A"_s, u"x"_s, u"1"_s);
    ini.WriteString(u"B"_s, u"y"_s, u"2"_s);
    ini.WriteString(u"B"_s, u"z=q"_s, u"3"_s); // stored with its "=": the key is "z"

    // The entry "kept" shows that key names are appended to the list. The same holds for
    // ReadSectionLines below, while ReadSectionNames drops its "gone".
    QStringList keys{u"kept"_s};
    ini.ReadKeyNames(u"b"_s, keys);
    QCOMPARE(keys, (QStringList{u"kept"_s, u"y"_s, u"z"_s}));
    // A missing section adds nothing and leaves the list as it was.
    ini.ReadKeyNames(u"missing"_s, keys);
    QCOMPARE(keys.size(), 3);

    QStringList lines{u"kept"_s};
    ini.ReadSectionLines(u"B"_s, lines);
    QCOMPARE(lines, (QStringList{u"kept"_s, u"y=2"_s, u"z=q=3"_s}));

    QStringList names{u"gone"_s};
    ini.ReadSectionNames(names);
    QCOMPARE(names, (QStringList{u"A"_s, u"B"_s}));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, "[S]\r\nk=v\r\nfree text\r\n"));
    TBigIniFile loaded(path);
    keys.clear();
    loaded.ReadKeyNames(u"S"_s, keys);
    // The result has one entry per line, so a line without "=" contributes an empty name.
    QCOMPARE(keys, (QStringList{u"k"_s, QString()}));
}

void TestIniStore::getAllLinesMatchesFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, "[A]\nx=1\n[Empty]\n[B]\ny=2\n"));
    TBigIniFile ini(path);
    QStringList all{u"before"_s};
    ini.GetAllLines(all);
    // The lines are those a flush would write: an empty section is left out and an empty string
    // follows each section.
    QCOMPARE(all, (QStringList{u"before"_s, u"[A]"_s, u"x=1"_s, QString(), u"[B]"_s, u"y=2"_s, QString()}));
    // A real change is needed here, since without one Flush would leave the LF file as it is and
    // the comparison below would fail.
    ini.WriteString(u"A"_s, u"x"_s, u"9"_s);
    ini.Flush();
    all.clear();
    ini.GetAllLines(all);
    // join puts CR LF between entries only. The list ends in an empty string, which gives the last
    // line its end; the blank line after it needs the extra CR LF.
    QCOMPARE(RawFs::ReadAll(path), all.join(u"\r\n"_s).toUtf8() + "\r\n");
}

void TestIniStore::deleteKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, "[S]\r\nk=1\r\nother=2\r\nK=3\r\n"));
    {
        TBigIniFile ini(path);
        ini.DeleteKey(u"S"_s, u"missing"_s);
        QVERIFY(!ini.Changed());

        // A missing section is created, unchanged and never written.
        ini.DeleteKey(u"New"_s, u"k"_s);
        QVERIFY(!ini.Changed());
        QStringList names;
        ini.ReadSectionNames(names);
        QCOMPARE(names, (QStringList{u"S"_s, u"New"_s}));

        // One call removes one line, the first match. k=1 goes although K=3 has the exact spelling
        // asked for, and K=3 then becomes the line that reads find.
        ini.DeleteKey(u"s"_s, u"K"_s);
        QVERIFY(ini.Changed());
        QCOMPARE(ini.ReadString(u"S"_s, u"k"_s, QString()), u"3"_s);
    }
    // New has no lines, so it leaves no trace in the file although the store lists it.
    QCOMPARE(RawFs::ReadAll(path), QByteArray("[S]\r\nother=2\r\nK=3\r\n\r\n"));
}

void TestIniStore::writeStringWithEmptyKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"));
    TBigIniFile ini(path);
    // A section name with an empty key erases the whole section.
    ini.WriteString(u"a"_s, QString(), QString());
    QVERIFY(ini.Changed());
    QStringList names;
    ini.ReadSectionNames(names);
    QCOMPARE(names, QStringList{u"B"_s});

    // Empty section, key and value: a flush.
    ini.WriteString(QString(), QString(), QString());
    QVERIFY(!ini.Changed());
    QCOMPARE(RawFs::ReadAll(path), QByteArray("[B]\r\ny=2\r\n\r\n"));

    // A non-empty value with an empty section erases the section named "".
    ini.WriteString(QString(), u"k"_s, u"v"_s);
    // Puts a section named "" into the store and saves it, so that the next call has something to
    // erase. Only the value tells that call from the flush above.
    ini.Flush();
    ini.WriteString(QString(), QString(), u"v"_s);
    ini.ReadSectionNames(names);
    QCOMPARE(names, QStringList{u"B"_s});
}

void TestIniStore::eraseSectionResetsCursors()
{
    TBigIniFile ini{QString()};
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s})
        ini.WriteString(name, u"k"_s, u"v"_s);
    // With no file name this only clears Changed(), so that the checks below see the effect of
    // EraseSection alone.
    ini.Flush();
    QCOMPARE(ini.SectionCursor, 2);
    // A successful IndexOf stores its hit in LastFound, which sets up the state that erasing must
    // reset. SectionCursor is a separate position, moved by key lookups and writes.
    QCOMPARE(ini.Sections().IndexOf(u"C"_s), 2);
    QCOMPARE(ini.Sections().LastFound, 2);

    ini.EraseSection(u"missing"_s);
    QVERIFY(!ini.Changed());
    ini.EraseSection(u"c"_s);
    QVERIFY(ini.Changed());
    // Positions remembered before an erase may point at another section or past the end of the
    // list, so both go back to 0.
    QCOMPARE(ini.Sections().LastFound, 0);
    QCOMPARE(ini.SectionCursor, 0);

    ini.ReadString(u"B"_s, u"k"_s, QString());
    QCOMPARE(ini.SectionCursor, 1);
    ini.EraseSection(u"A"_s);
    QCOMPARE(ini.SectionCursor, 0); // 1 lies outside a list of one
    QCOMPARE(ini.ReadString(u"B"_s, u"k"_s, QString()), u"v"_s);
}

void TestIniStore::sectionListIndexOfWraps()
{
    TSectionList list;
    // Add does not reject duplicates: "A" and "a" are both in the list, at 0 and 3.
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s, u"a"_s})
        list.Add(name);
    QCOMPARE(list.LastFound, 0);
    QCOMPARE(list.IndexOf(u"A"_s), 0);
    list.LastFound = 2;
    QCOMPARE(list.IndexOf(u"A"_s), 3); // from LastFound on, the later duplicate comes first
    QCOMPARE(list.LastFound, 3);
    QCOMPARE(list.IndexOf(u"b"_s), 1); // wraps to the start
    QCOMPARE(list.LastFound, 1);
    // A failed search leaves LastFound where it was, unlike SectionCursor, which moves even when
    // nothing is found.
    QCOMPARE(list.IndexOf(u"none"_s), -1);
    QCOMPARE(list.LastFound, 1);
    list.LastFound = 10; // outside counts as 0
    QCOMPARE(list.IndexOf(u"a"_s), 0);
    list.LastFound = -3;
    QCOMPARE(list.IndexOf(u"C"_s), 2);
}

void TestIniStore::findKeyCursorWraps()
{
    TBigIniFile ini{QString()};
    for (const QString& name : {u"S0"_s, u"S1"_s, u"S2"_s, u"S3"_s})
        ini.WriteString(name, u"k"_s, name);
    // Each write to a new section leaves the cursor on it, so the last of the four is current.
    QCOMPARE(ini.SectionCursor, 3);

    QCOMPARE(ini.ReadString(u"s1"_s, u"k"_s, QString()), u"S1"_s);
    QCOMPARE(ini.SectionCursor, 1);
    // Not found: the cursor stays on the last section examined, the one before the start.
    QCOMPARE(ini.ReadString(u"none"_s, u"k"_s, u"d"_s), u"d"_s);
    // The search started at 1 and examined 1, 2, 3 and 0.
    QCOMPARE(ini.SectionCursor, 0);
    ini.SectionCursor = 3;
    QCOMPARE(ini.ReadString(u"none"_s, u"k"_s, u"d"_s), u"d"_s);
    // From 3 it examined 3, 0, 1 and 2.
    QCOMPARE(ini.SectionCursor, 2);
    // A cursor outside the list must not be used as an index; the lookup still has to find the
    // section and set a valid cursor.
    ini.SectionCursor = 99;
    QCOMPARE(ini.ReadString(u"S3"_s, u"k"_s, QString()), u"S3"_s);
    QCOMPARE(ini.SectionCursor, 3);
    // Creation puts the cursor on the new section.
    ini.WriteString(u"S4"_s, u"k"_s, u"v"_s);
    QCOMPARE(ini.SectionCursor, 4);
    QCOMPARE(ini.Sections().Count(), 5);
}

void TestIniStore::countedLists()
{
    TBigIniFile ini{QString()};
    // Items are numbered from 1, and Count stands before them.
    ini.WriteCountedList(u"L"_s, {u"a"_s, u"b"_s, u"c"_s});
    QVERIFY(ini.Changed());
    QCOMPARE(LinesOf(ini, u"L"_s), (QStringList{u"Count=3"_s, u"1=a"_s, u"2=b"_s, u"3=c"_s}));

    // The list is appended to; a missing item gives the default.
    ini.DeleteKey(u"L"_s, u"2"_s);
    QStringList read{u"kept"_s};
    ini.ReadCountedList(u"L"_s, read, u"dflt"_s);
    QCOMPARE(read, (QStringList{u"kept"_s, u"a"_s, u"dflt"_s, u"c"_s}));
    // ReadCountedList fills the gap at 2 with the default, while ForEachCountedItem skips it.
    QCOMPARE(PresentItems(ini, u"L"_s), (QStringList{u"a"_s, u"c"_s}));

    // Zero, a negative count and text that is no number all mean an empty list, even though
    // numbered keys are still there.
    for (const QString& count : {u"0"_s, u"-3"_s, u"junk"_s}) {
        ini.WriteString(u"L"_s, u"Count"_s, count);
        read.clear();
        ini.ReadCountedList(u"L"_s, read, u"dflt"_s);
        QVERIFY2(read.isEmpty(), qPrintable(count));
    }

    // Other lines stay where they are; the numbered ones follow them.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, "[L]\r\nX=1\r\nCount=2\r\n1=a\r\nY=2\r\n2=b\r\n"));
    TBigIniFile mixed(path);
    mixed.WriteCountedList(u"L"_s, {u"a"_s, u"b"_s});
    // The values are equal but the layout is not: Count is updated in place, while 1=a and 2=b are
    // removed and appended after Y=2. The moved lines count as a change.
    QVERIFY(mixed.Changed());
    QCOMPARE(LinesOf(mixed, u"L"_s), (QStringList{u"X=1"_s, u"Count=2"_s, u"Y=2"_s, u"1=a"_s, u"2=b"_s}));
}

void TestIniStore::countedListUnchangedAndShorter()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    // This is already the form the store writes, including the final blank line.
    const QByteArray original = "[L]\r\nCount=3\r\n1=a\r\n2=b\r\n3=c\r\n\r\n";
    QVERIFY(RawFs::WriteFile(path, original));
    const FileId before = IdOf(path);
    {
        TBigIniFile ini(path);
        ini.WriteCountedList(u"L"_s, {u"a"_s, u"b"_s, u"c"_s});
        // Deleting and writing again would restore the same lines, so the call must notice that
        // nothing differs; otherwise the file would be rewritten for nothing.
        QVERIFY(!ini.Changed());
    }
    QVERIFY(SameFile(before, IdOf(path)));

    {
        TBigIniFile ini(path);
        // Values are compared exactly although names are not: "l" finds [L], whose header keeps
        // its case, but C for c is a change.
        ini.WriteCountedList(u"l"_s, {u"a"_s, u"b"_s, u"C"_s}); // only the case of a value differs
        QVERIFY(ini.Changed());
    }
    QCOMPARE(RawFs::ReadAll(path), QByteArray("[L]\r\nCount=3\r\n1=a\r\n2=b\r\n3=C\r\n\r\n"));

    {
        TBigIniFile ini(path);
        ini.WriteCountedList(u"L"_s, {u"a"_s, u"b"_s});
        QVERIFY(ini.Changed());
        // The shorter list must also remove the key beyond its end; only lowering Count would
        // leave 3=c behind.
        QCOMPARE(ini.ReadString(u"L"_s, u"3"_s, u"gone"_s), u"gone"_s);
    }
    QCOMPARE(RawFs::ReadAll(path), QByteArray("[L]\r\nCount=2\r\n1=a\r\n2=b\r\n\r\n"));
}

// A damaged "Count" far beyond the section's lines: writing and reading the list
// still touch only the keys that are there.
void TestIniStore::countedListDamagedCount()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    // Walking from 1 to Count would take over two billion steps. The keys are out of order, 3
    // occurs twice, and 01 is not the key "1".
    QVERIFY(RawFs::WriteFile(path, "[L]\r\nCount=2147483647\r\n3=c\r\n01=zero-led\r\n1=a\r\n3=second c\r\nx=1\r\n"
                                   "2147483647=last\r\n"));
    TBigIniFile ini(path);
    // Items come in order of their numbers, not of their lines, and a repeated number gives only
    // its first line.
    QCOMPARE(PresentItems(ini, u"L"_s), (QStringList{u"a"_s, u"c"_s, u"last"_s}));
    ini.WriteCountedList(u"L"_s, {u"z"_s});
    // Each numbered key loses its first line, as deleting key by key would do.
    QCOMPARE(LinesOf(ini, u"L"_s),
             (QStringList{u"Count=1"_s, u"01=zero-led"_s, u"3=second c"_s, u"x=1"_s, u"1=z"_s}));
}

// The counted-list operations against their definition built from the single-key
// operations, over random sections: canonical layouts (read and rewritten in one
// pass) as often as damaged ones (key by key).
void TestIniStore::countedListsAgreeWithStepByStep()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    // A fixed seed makes every run take the same rounds, so a failure can be repeated.
    QRandomGenerator random(99);
    // With only three values, old and new lists are often equal, which exercises the path where
    // nothing changes.
    auto value = [&] { return QStringList{u"a"_s, u"b"_s, u"c"_s}[random.bounded(3)]; };
    for (int round = 0; round < 3000; ++round) {
        QStringList lines;
        const int others = random.bounded(3);
        for (int i = 0; i < others; ++i)
            lines.append(QStringList{u"x=1"_s, u"text"_s, u"01=z"_s, u"=e"_s}[random.bounded(4)]);
        const int oldCount = random.bounded(5);
        // About one round in six has no Count line, so numbered keys stand without a count and the
        // list reads as empty.
        if (random.bounded(6) != 0)
            lines.append(u"Count="_s + QString::number(oldCount));
        for (int i = 1; i <= oldCount; ++i)
            lines.append(QString::number(i) + u'=' + value());
        // Damage: a numbered key elsewhere, a missing or repeated one, a line after.
        switch (random.bounded(8)) {
        // The number is 1 to 6 while Count is at most 4, so the extra line may repeat an item,
        // come before it or lie beyond the count.
        case 0:
            lines.insert(random.bounded(int(lines.size()) + 1), QString::number(random.bounded(1, 7)) + u"=d"_s);
            break;
        case 1: if (oldCount > 0) lines.removeLast(); break;
        case 2: lines.append(u"y=2"_s); break;
        case 3: if (oldCount > 1) lines.swapItemsAt(lines.size() - 1, lines.size() - 2); break;
        // Four of the eight draws end here and add no damage.
        default: break;
        }
        QStringList items;
        for (int i = random.bounded(6); i > 0; --i)
            items.append(value());

        ::unlink(FsEncode(path).constData()); // a truncated file would be flushed to disk on close
        QVERIFY(RawFs::WriteFile(path, "[L]\r\n" + lines.join(u"\r\n"_s).toUtf8() + "\r\n"));
        TBigIniFile ini{QString()};
        TBigIniFile reference{QString()};
        ini.LoadFile(path);
        reference.LoadFile(path);
        // Checks that both sides start from the generated lines before any list operation is
        // judged.
        QCOMPARE(LinesOf(ini, u"L"_s), lines);

        QStringList read{u"kept"_s};
        ini.ReadCountedList(u"L"_s, read, u"dflt"_s);
        QStringList expectedRead{u"kept"_s};
        // The definition of reading: look up Count, then each number from 1 on, with the default
        // for a missing one.
        const qint32 count = reference.ReadInteger(u"L"_s, u"Count"_s, 0);
        for (qint32 i = 1; i <= count; ++i)
            expectedRead.append(reference.ReadString(u"L"_s, QString::number(i), u"dflt"_s));
        QCOMPARE(read, expectedRead);

        ini.WriteCountedList(u"L"_s, items);
        const QStringList before = LinesOf(reference, u"L"_s);
        // The old count must be read before the next line overwrites it, since it decides which
        // numbered keys are deleted.
        const qint32 old = reference.ReadInteger(u"L"_s, u"Count"_s, 0);
        reference.WriteInteger(u"L"_s, u"Count"_s, qint32(items.size()));
        // Captured right after Count is written, because the deletes and writes that follow mark
        // the reference as changed even when they end up with the same lines.
        const bool changedAtStep4 = reference.Changed();
        for (qint32 i = 1; i <= old; ++i)
            reference.DeleteKey(u"L"_s, QString::number(i));
        for (qsizetype i = 0; i < items.size(); ++i)
            reference.WriteString(u"L"_s, QString::number(i + 1), items.at(i));
        const QStringList after = LinesOf(reference, u"L"_s);
        QVERIFY2(LinesOf(ini, u"L"_s) == after, qPrintable(lines.join(u" / "_s) + u" <- "_s + items.join(u',')));
        // For Count=1, 1=a rewritten with {a}, the reference is marked changed by its delete and
        // write, but its lines are the same, so the one-pass store has to report no change.
        QCOMPARE(ini.Changed(), changedAtStep4 || before != after);
    }
}

void TestIniStore::colours_data()
{
    QTest::addColumn<TColor>("colour");
    QTest::addColumn<QString>("text");

    QTest::newRow("named red") << clRed << u"clRed"_s;
    QTest::newRow("named black") << clBlack << u"clBlack"_s;
    QTest::newRow("named white") << clWhite << u"clWhite"_s;
    QTest::newRow("named navy") << clNavy << u"clNavy"_s;
    // A colour without a name is written as "$" and eight upper-case hex digits, padded with
    // zeros, so all 32 bits survive, as the high-bit rows show.
    QTest::newRow("unnamed") << TColor(0x123456) << u"$00123456"_s;
    QTest::newRow("high bit") << TColor(0x80000005) << u"$80000005"_s;
    QTest::newRow("all bits") << TColor(-1) << u"$FFFFFFFF"_s;
    QTest::newRow("hex letters upper") << TColor(0xABCDEF) << u"$00ABCDEF"_s;
}

void TestIniStore::colours()
{
    QFETCH(TColor, colour);
    QFETCH(QString, text);

    TBigIniFile ini{QString()};
    ini.WriteColor(u"C"_s, u"c"_s, colour);
    QCOMPARE(ini.ReadString(u"C"_s, u"c"_s, QString()), text);
    // No row uses clGray, so falling back to the default would be noticed.
    QCOMPARE(ini.ReadColor(u"C"_s, u"c"_s, clGray), colour);
    // The default travels as text and comes back unchanged.
    QCOMPARE(ini.ReadColor(u"C"_s, u"missing"_s, colour), colour);
}

void TestIniStore::readColorRejectsText()
{
    TBigIniFile ini{QString()};
    ini.WriteString(u"C"_s, u"lower"_s, u"CLRED"_s);
    ini.WriteString(u"C"_s, u"number"_s, u"255"_s);
    ini.WriteString(u"C"_s, u"hex"_s, u"0xFF00"_s);
    ini.WriteString(u"C"_s, u"bad"_s, u"reddish"_s);
    ini.WriteString(u"C"_s, u"empty"_s, QString());
    QCOMPARE(ini.ReadColor(u"C"_s, u"lower"_s, clBlack), clRed);
    // The red part is the low byte, so 255 is pure red and 0xFF00 is pure green, which is clLime.
    QCOMPARE(ini.ReadColor(u"C"_s, u"number"_s, clBlack), clRed);
    QCOMPARE(ini.ReadColor(u"C"_s, u"hex"_s, clBlack), clLime);
    // The default serves only for a missing key. A stored text that is no colour raises an
    // exception, and so does an empty one.
    QVERIFY_THROWS_EXCEPTION(ColorConversionError, ini.ReadColor(u"C"_s, u"bad"_s, clBlack));
    QVERIFY_THROWS_EXCEPTION(ColorConversionError, ini.ReadColor(u"C"_s, u"empty"_s, clBlack));
}

// The key index against a plain first-match search over the lines, through many
// random writes and deletes of a few keys in changing letter case, across holes and
// compaction.
void TestIniStore::indexAgreesWithPlainSearch()
{
    QRandomGenerator random(20240611);
    TBigIniFile ini{QString()};
    // The model holds the section's lines in order and applies each operation in the plainest way,
    // so the store must match it line by line.
    QStringList model;
    const QStringList keys{u"a"_s, u"B"_s, u"c"_s, u"key"_s, u"\u00C4"_s, u"9"_s};
    auto caseVariant = [&](const QString& key) {
        // toUpper and toLower also vary U+00C4, so the index has to hash keys that differ only in
        // case to the same entry, beyond ASCII as well.
        return random.bounded(2) ? key.toUpper() : key.toLower();
    };
    auto modelFind = [&](const QString& key) -> qsizetype {
        for (qsizetype i = 0; i < model.size(); ++i) {
            const qsizetype eq = model[i].indexOf(u'=');
            if (eq >= 0 && QString::compare(model[i].left(eq), key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };

    for (int step = 0; step < 20000; ++step) {
        const QString key = caseVariant(keys[random.bounded(int(keys.size()))]);
        const int action = random.bounded(10);
        if (action < 4) {
            // Three possible values make repeated writes of a stored line common.
            const QString value = QString::number(random.bounded(3));
            ini.WriteString(u"S"_s, key, value);
            const qsizetype at = modelFind(key);
            if (at < 0)
                model.append(key + u'=' + value);
            else
                model[at] = key + u'=' + value;
        } else if (action < 6) {
            // Raw appends make duplicate keys, as a hand-edited file has them.
            ini.WriteString(u"S"_s, key + u"=x"_s, u"dup"_s);
            model.append(key + u"=x=dup"_s);
        } else if (action < 9) {
            ini.DeleteKey(u"S"_s, key);
            const qsizetype at = modelFind(key);
            if (at >= 0)
                model.removeAt(at);
        } else {
            const qsizetype at = modelFind(key);
            // The value is all that follows the first "=", so "a=x=dup" reads as "x=dup".
            const QString expected = at < 0 ? u"<none>"_s : model[at].mid(model[at].indexOf(u'=') + 1);
            QCOMPARE(ini.ReadString(u"S"_s, key, u"<none>"_s), expected);
        }
    }
    // Compares the order of the lines too, which the single reads above cannot see.
    QCOMPARE(LinesOf(ini, u"S"_s), model);
}

void TestIniStore::lineListReplaceWithOtherKey()
{
    TLineList lines;
    lines.append(u"b=1"_s);
    lines.append(u"A=2"_s);
    lines.append(u"text"_s);
    lines.replace(0, u"a=0"_s); // now the first line with key a
    QCOMPARE(lines.findKey(u"A"_s), 0);
    QCOMPARE(lines.findKey(u"b"_s), -1);
    lines.replace(0, u"c=0"_s);
    // Slot 0 has lost the key a, so the index must now lead to A=2, the next line with that key.
    QCOMPARE(lines.findKey(u"a"_s), 1);
    lines.replace(2, u"a=3"_s); // a line without key gets one
    lines.remove(1);
    // Removing slot 1 leaves a hole instead of moving the later lines: a=3 is still at slot 2,
    // while lines() leaves the hole out.
    QCOMPARE(lines.findKey(u"a"_s), 2);
    QCOMPARE(lines.at(2), u"a=3"_s);
    QCOMPARE(lines.lines(), (QStringList{u"c=0"_s, u"a=3"_s}));
}

// Columns of a Qt Test table hold metatypes, so the hash function type is declared as one.
Q_DECLARE_METATYPE(TKeyHash)

// The index under replaced keys, lines without keys and hash collisions (forced by
// degenerate hash functions), against a plain first-match search.
void TestIniStore::lineListAgreesWithPlainSearch_data()
{
    QTest::addColumn<TKeyHash>("hash");
    QTest::newRow("folded hash") << TKeyHash(FoldedKeyHash);
    // bb, Cc and dd collide here although they are different keys, so a hit on the hash must be
    // confirmed by comparing the keys.
    QTest::newRow("hash by length") << TKeyHash([](QStringView key) { return quint64(key.size()); });
    QTest::newRow("one hash for all") << TKeyHash([](QStringView) { return quint64(7); });
}

void TestIniStore::lineListAgreesWithPlainSearch()
{
    QFETCH(TKeyHash, hash);

    QRandomGenerator random(7);
    TLineList lines(hash);
    QStringList model;
    // Includes a character that takes two UTF-16 units and the empty key, which must stay distinct
    // from a line without a key.
    const QStringList keys{u"a"_s, u"bb"_s, u"Cc"_s, u"dd"_s, u"\u00C4"_s, u"\U0001D400"_s, QString()};
    auto randomKey = [&] {
        const QString key = keys[random.bounded(int(keys.size()))];
        return random.bounded(2) ? key.toUpper() : key.toLower();
    };
    auto randomLine = [&] {
        const QString value = QString::number(random.bounded(100));
        // About one line in eight has no "=" and therefore no key; it must never be found.
        return random.bounded(8) == 0 ? QString(u"free text "_s + value) : QString(randomKey() + u'=' + value);
    };
    auto modelFind = [&](const QString& key) -> qsizetype {
        for (qsizetype i = 0; i < model.size(); ++i) {
            const qsizetype eq = model[i].indexOf(u'=');
            if (eq >= 0 && QString::compare(model[i].left(eq), key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };

    for (int step = 0; step < 20000; ++step) {
        const QString key = randomKey();
        const qsizetype at = modelFind(key);
        const qsizetype slot = lines.findKey(key);
        // slot and at may differ as numbers, because lines removed from TLineList can leave holes
        // while the model closes up. Only hit or miss and the text of the line can be compared.
        QCOMPARE(slot < 0, at < 0);
        if (at >= 0)
            QCOMPARE(lines.at(slot), model[at]);
        switch (random.bounded(3)) {
        case 0: {
            const QString line = randomLine();
            lines.append(line);
            model.append(line);
            break;
        }
        case 1:
            if (at >= 0) {
                const QString line = randomLine();
                // The new line may have another key or none, so the index must drop the old entry,
                // add the new one and keep first-match order in both.
                lines.replace(slot, line);
                model[at] = line;
            }
            break;
        default:
            if (at >= 0) {
                lines.remove(slot);
                model.removeAt(at);
            }
        }
        QCOMPARE(lines.count(), model.size());
    }
    QCOMPARE(lines.lines(), model);
}

// Reading and writing through tiny buffers cuts lines and CR LF pairs at every place.
void TestIniStore::bufferSizes_data()
{
    QTest::addColumn<qint32>("bufferSize");
    // Sizes of zero and below must give the same result as the others, and 524287 is the default
    // that flushWithoutFileName checks.
    for (qint32 size : {-1, 0, 1, 2, 3, 5, 7, 64, 524287})
        QTest::addRow("%d", size) << size;
}

void TestIniStore::bufferSizes()
{
    QFETCH(qint32, bufferSize);

    // The line of over a hundred characters spans many small buffers, and the runs of CR and LF
    // can be cut between the two characters. The split before "after" keeps its "a" out of the hex
    // escape.
    const QByteArray input = "lead\r\n[A]\r\nk=v\r\n\r\nlong=" + QByteArray(100, 'x')
        + "\r\r\n\n\r[B]\nm=\xC3\xA4\xFF\rn=1\r\n[C]\r\nz=1\x1A" "after\r\n";
    const QByteArray expected = "[A]\r\nk=v\r\nlong=" + QByteArray(100, 'x')
        + "\r\nnew=1\r\n\r\n[B]\r\nm=\xC3\xA4\xFF\r\nn=1\r\n\r\n[C]\r\nz=1\r\n\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, input));
    TBigIniFile ini{QString()};
    // Must be set before SetFileName, which already loads the file through a buffer of this size.
    ini.TextBufferSize = bufferSize;
    ini.SetFileName(path);
    ini.WriteString(u"A"_s, u"new"_s, u"1"_s);
    ini.Flush();
    QCOMPARE(RawFs::ReadAll(path), expected);
}

void TestIniStore::flushWithoutFileName()
{
    TBigIniFile ini{QString()};
    QVERIFY(ini.FileName().isEmpty());
    QCOMPARE(ini.TextBufferSize, 524287);
    ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
    QVERIFY(ini.Changed());
    ini.Flush();
    // With nowhere to write, a flush still clears the mark and keeps the content in memory.
    QVERIFY(!ini.Changed());
    QCOMPARE(ini.ReadString(u"S"_s, u"k"_s, QString()), u"v"_s);
}

void TestIniStore::setFileNameFlushesOldFile()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(u"first.ini"_s);
    const QString second = dir.filePath(u"second.ini"_s);
    QVERIFY(RawFs::WriteFile(second, "[Other]\r\nk=2\r\n[other]\r\nk=3\r\n"));

    // first.ini does not exist yet. Opening a missing file gives an empty store and is no error.
    TBigIniFile ini(first);
    ini.WriteString(u"S"_s, u"k"_s, u"1"_s);
    // Pending changes must go to the old file before its content is dropped and the new file is
    // loaded, or the write to S would be lost or land in second.ini.
    ini.SetFileName(second);
    QCOMPARE(RawFs::ReadAll(first), QByteArray("[S]\r\nk=1\r\n\r\n"));
    QCOMPARE(ini.FileName(), second);
    QCOMPARE(ini.ReadString(u"S"_s, u"k"_s, u"none"_s), u"none"_s);
    QCOMPARE(ini.ReadString(u"other"_s, u"k"_s, u"none"_s), u"2"_s);
    QVERIFY(!ini.Changed()); // duplicates dropped while loading do not count

    // LoadFile adds to what is there.
    ini.LoadFile(first);
    QStringList names;
    ini.ReadSectionNames(names);
    QCOMPARE(names, (QStringList{u"Other"_s, u"S"_s}));
}

void TestIniStore::destructionFlushesUnlessUnwinding()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.ini"_s);
    QVERIFY(RawFs::WriteFile(path, "[S]\r\nk=1\r\n"));
    try {
        TBigIniFile ini(path);
        ini.WriteString(u"S"_s, u"k"_s, u"half-done"_s);
        // The store is destroyed while this exception unwinds the stack. It must not save then,
        // because the caller's changes may be only partly made.
        throw std::runtime_error("the operation failed");
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(RawFs::ReadAll(path), QByteArray("[S]\r\nk=1\r\n"));

    {
        // The same store leaving its block normally does save.
        TBigIniFile ini(path);
        ini.WriteString(u"S"_s, u"k"_s, u"2"_s);
    }
    QCOMPARE(RawFs::ReadAll(path), QByteArray("[S]\r\nk=2\r\n\r\n"));
}

void TestIniStore::replaceKeepsModeAndLink()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"real.ini"_s);
    const QString link = dir.filePath(u"link.ini"_s);
    QVERIFY(RawFs::WriteFile(path, "[S]\r\nk=1\r\n"));
    QCOMPARE(::chmod(FsEncode(path).constData(), 0640), 0);
    // The link target is relative, so it is resolved from the directory that holds the link.
    QCOMPARE(::symlink("real.ini", FsEncode(link).constData()), 0);
    {
        TBigIniFile ini(link);
        ini.WriteString(u"S"_s, u"k"_s, u"2"_s);
    }
    struct stat st {};
    // lstat examines the link itself; stat would follow it and report the file behind it. The
    // store has to write the target and not replace the link by a plain file.
    QCOMPARE(::lstat(FsEncode(link).constData(), &st), 0);
    QVERIFY(S_ISLNK(st.st_mode));
    QCOMPARE(RawFs::ReadAll(path), QByteArray("[S]\r\nk=2\r\n\r\n"));
    // The mask keeps the permission bits and strips the file type bits that st_mode also holds.
    QCOMPARE(IdOf(path).mode & 07777, mode_t(0640));
    QCOMPARE(RawFs::Entries(dir.path()), (QStringList{u"link.ini"_s, u"real.ini"_s}));
}

void TestIniStore::failedLoadKeepsContent()
{
    QTemporaryDir dir;
    TBigIniFile ini{QString()};
    ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
    // Loading a directory raises an IoError, after which the sections already in memory must be
    // complete and unaltered.
    QVERIFY_THROWS_EXCEPTION(IoError, ini.LoadFile(dir.path()));
    QStringList all;
    ini.GetAllLines(all);
    QCOMPARE(all, (QStringList{u"[S]"_s, u"k=v"_s, QString()}));
}

void TestIniStore::directoryAsFileRaises()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"sub.ini"_s));
    const QString path = dir.filePath(u"sub.ini"_s);
    try {
        TBigIniFile ini(path);
        QFAIL("loading a directory did not raise");
    } catch (const IoError& e) {
        // The message has to begin with the path, so that a user can tell which file failed.
        QVERIFY2(e.message().startsWith(path + u": "_s), qPrintable(e.message()));
    }

    // A directory that took the file's place: the flush raises, the change stays
    // pending and nothing is left behind.
    const QString later = dir.filePath(u"later.ini"_s);
    TBigIniFile ini(later);
    ini.WriteString(u"S"_s, u"k"_s, u"v"_s);
    // The store was opened while this path did not exist, so the obstacle is met only when it
    // flushes.
    QVERIFY(QDir(dir.path()).mkdir(u"later.ini"_s));
    try {
        ini.Flush();
        QFAIL("writing onto a directory did not raise");
    } catch (const IoError& e) {
        QVERIFY2(e.message().startsWith(later + u": "_s), qPrintable(e.message()));
    }
    // If the mark were cleared despite the failure, the flush at the end of this test would write
    // nothing and the change would be lost.
    QVERIFY(ini.Changed());
    QCOMPARE(RawFs::Entries(dir.path()), (QStringList{u"later.ini"_s, u"sub.ini"_s}));
    QVERIFY(RawFs::Entries(later).isEmpty());
    // With the obstacle gone, the same pending change is written by a second flush.
    QVERIFY(QDir(dir.path()).rmdir(u"later.ini"_s));
    ini.Flush();
    QCOMPARE(RawFs::ReadAll(later), QByteArray("[S]\r\nk=v\r\n\r\n"));
}

// Supplies main() with a QCoreApplication, so the tests run without a display. The .moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestIniStore)
#include "tst_inistore.moc"
