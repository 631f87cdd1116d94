// SPDX-License-Identifier: GPL-3.0-or-later
#include "Links.h"
#include "RunJournal.h"
#include "ModalDriver.h"
#include "SystemNames.h"
#include "VersionBlock.h"
#include "VersionInfo.h"
#include "uAbout.h"
#include "uDLGAbout.h"

#include <QDesktopServices>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>

#include <cstring>
#include <elf.h>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sizes the buffer with SizeOf before Write fills it, because Write gets a bare pointer and no
// length. The bytes start as zeros.
QByteArray Block(const VersionBlock::Description& description)
{
    QByteArray block(qsizetype(VersionBlock::SizeOf(description)), '\0');
    VersionBlock::Write(description, reinterpret_cast<unsigned char*>(block.data()));
    return block;
}

// The texts that versionFromFiles compares literally, so a change here must be made there too. Two
// of them hold characters outside ASCII, which a reader that narrowed UTF-16 would lose.
constexpr VersionBlock::Text SampleTexts[] = {
    {u"ProductVersion", u"2.5 beta"},
    {u"FileDescription", u"Batch renamer"},
    {u"Comments", u"Ümlauts and € survive"},
    {u"LegalCopyright", u"© the makers"},
};

// The defaults read back as version "2.5.0.1234", while the ProductVersion text says "2.5 beta",
// so a reader that took one for the other would fail.
VersionBlock::Description Sample(std::array<std::uint16_t, 4> version = {2, 5, 0, 1234},
                                 std::uint16_t language = VersionBlock::DefaultLanguage,
                                 std::uint16_t codePage = VersionBlock::DefaultCodePage)
{
    return VersionBlock::Description{version, language, codePage, SampleTexts};
}

// One input section for MakeElf, which works out offset, size and name position itself.
// SHT_PROGBITS marks a section whose bytes are stored in the file.
struct ElfSection
{
    QByteArray name;
    QByteArray data;
    std::uint32_t type = SHT_PROGBITS;
};

// A minimal ELF file: header, section contents, section-name table, section headers.
template <typename Ehdr, typename Shdr>
QByteArray MakeElf(const QList<ElfSection>& sections, std::function<void(Ehdr&)> tweakHeader = {},
                   std::function<void(Shdr&, qsizetype)> tweakSections = {})
{
    // The table starts with a zero byte, so that offset 0 is the empty name that the null section
    // uses. With Elf64's sections, ".text" then lies at 1 and the next name at 7, after five
    // letters and a terminator.
    QByteArray names(1, '\0');
    QList<std::uint32_t> nameOffsets;
    for (const ElfSection& section : sections) {
        nameOffsets.append(std::uint32_t(names.size()));
        names += section.name + '\0';
    }
    const std::uint32_t namesName = std::uint32_t(names.size());
    names += QByteArray(".shstrtab") + '\0';

    // Only reserves the header's room. Its values depend on offsets that are known once everything
    // else is laid out, so it is copied in at the end.
    QByteArray file(sizeof(Ehdr), '\0');
    auto align = [&file] {
        // Pads to the next multiple of 8: a 52-byte ELF32 header is followed by 4 zeros, and the
        // first section starts at 56.
        while (file.size() % 8)
            file += '\0';
    };
    QList<std::uint64_t> offsets;
    for (const ElfSection& section : sections) {
        // Padding has to come before the offset is recorded, or the offset would point at the
        // padding instead of the data.
        align();
        offsets.append(std::uint64_t(file.size()));
        file += section.data;
    }
    const std::uint64_t namesOffset = std::uint64_t(file.size());
    file += names;
    align();
    const std::uint64_t headersOffset = std::uint64_t(file.size());

    // ELF reserves section header 0 as an all-zero entry. Section i of the list therefore gets
    // header i + 1.
    QList<Shdr> headers(1, Shdr{});
    for (qsizetype i = 0; i < sections.size(); ++i) {
        Shdr header{};
        header.sh_name = nameOffsets[i];
        header.sh_type = sections[i].type;
        header.sh_offset = offsets[i];
        header.sh_size = sections[i].data.size();
        // Runs after the real values are in, so a tweak can shift them with += or -=. It receives
        // the index in the list, not the header index, and the name table's own header is not
        // passed to it.
        if (tweakSections)
            tweakSections(header, i);
        headers.append(header);
    }
    Shdr namesHeader{};
    namesHeader.sh_name = namesName;
    namesHeader.sh_type = SHT_STRTAB;
    namesHeader.sh_offset = namesOffset;
    namesHeader.sh_size = names.size();
    // The name table's header goes last, which is what e_shstrndx relies on below. Three sections
    // give five headers, with the name table at index 4.
    headers.append(namesHeader);
    for (const Shdr& header : headers)
        file.append(reinterpret_cast<const char*>(&header), sizeof header);

    Ehdr elf{};
    std::memcpy(elf.e_ident, ELFMAG, SELFMAG);
    // The two header structs differ in size, 64 against 52 bytes, so the size tells which class
    // the template was instantiated for.
    elf.e_ident[EI_CLASS] = sizeof(Ehdr) == sizeof(Elf64_Ehdr) ? ELFCLASS64 : ELFCLASS32;
    elf.e_ident[EI_DATA] = ELFDATA2LSB;
    elf.e_ident[EI_VERSION] = EV_CURRENT;
    elf.e_type = ET_EXEC;
    elf.e_version = EV_CURRENT;
    elf.e_ehsize = sizeof(Ehdr);
    elf.e_shoff = headersOffset;
    elf.e_shentsize = sizeof(Shdr);
    elf.e_shnum = std::uint16_t(headers.size());
    elf.e_shstrndx = std::uint16_t(headers.size() - 1);
    // The last change before the header is copied, so a test can override any field, the
    // identification bytes included.
    if (tweakHeader)
        tweakHeader(elf);
    // Overwrites the zeros reserved at the start. The file keeps its length, so the offsets
    // recorded above stay valid.
    std::memcpy(file.data(), &elf, sizeof elf);
    return file;
}

// Puts the block between two other sections, so the reader has to find it by name rather than by
// position. VersionSection counts on the block staying second in this list.
QByteArray Elf64(const QByteArray& block, std::function<void(Elf64_Ehdr&)> tweakHeader = {},
                 std::function<void(Elf64_Shdr&, qsizetype)> tweakSections = {})
{
    return MakeElf<Elf64_Ehdr, Elf64_Shdr>(
        {{".text", QByteArray(64, '\x90')}, {VersionBlock::SectionName, block}, {".data", "data"}},
        tweakHeader, tweakSections);
}

// Tweaks only the version section's header, the second of Elf64's sections.
std::function<void(Elf64_Shdr&, qsizetype)> VersionSection(std::function<void(Elf64_Shdr&)> tweak)
{
    // The tweak is captured by value because the returned function is called after this one has
    // ended.
    return [tweak](Elf64_Shdr& header, qsizetype index) {
        if (index == 1)
            tweak(header);
    };
}

// Takes the place of the browser for https addresses while it exists.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // The handler is registered for the whole program and finds the slot by its name, so "open"
    // must match the slot below. The destructor unregisters it, since no call may reach a
    // destroyed recorder.
    UrlRecorder() { QDesktopServices::setUrlHandler(u"https"_s, this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(u"https"_s); }

    // In the order they were opened, repeats included, so a test can compare both count and
    // sequence.
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

// Qt Test runs the private slots one after another. A slot whose name ends in _data fills the
// table for the test of the same name, which then runs once per row, and cleanup runs after each
// test or row.
class TestAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void versionOfThisProgram();
    void versionFromFiles_data();
    void versionFromFiles();
    void damagedBlocksStayInBounds();
    void queryPaths();
    void fitName_data();
    void fitName();

    void suiteWindowWithKnownVersion();
    void suiteWindowWithoutBlock();
    void treeClickChangesPageKeysDoNot();
    void aboutTextSaysWhatIsKept();
    void linkHoverStyles();
    void linkClicksOpenTheirHints();
    void productWindow();
    void translatedWindows_data();
    void translatedWindows();
};

// A window left open fails the test that opened it, instead of disturbing the modal or focus
// handling of a later one.
void TestAbout::cleanup()
{
    // Retries while events are processed until the list is empty or the timeout ends, so windows
    // awaiting deferred deletion still have time to go.
    QTRY_VERIFY(LeftoverWindows().isEmpty());
}

void TestAbout::versionOfThisProgram()
{
    // The build gave this test program version 1.0.0.12 and empty texts.
    const TVersionInfo info(QCoreApplication::applicationFilePath());
    QVERIFY(info.Loaded());
    // Checked apart from Loaded, because a block can load without a valid fixed part, and the
    // version then reads 0.0.0.0.
    QVERIFY(info.HasFixedPart());
    QCOMPARE(info.TranslationCount(), 1);
    QCOMPARE(info.FileVersionText(), u"1.0.0.12"_s);
    for (const QString& key : {u"ProductVersion"_s, u"FileDescription"_s, u"Comments"_s, u"LegalCopyright"_s}) {
        const QString path = u"\\StringFileInfo\\040904E4\\"_s + key;
        // Value gives an empty string for an unknown key as well as for an empty text, so this
        // query shows first that the key exists. The path names language 0409 and code page 04E4
        // in hexadecimal. The result is only tested for presence, within the expression that keeps
        // the temporary block alive.
        QVERIFY(QueryVersionValue(*ReadVersionBlock(QCoreApplication::applicationFilePath()), path));
        QCOMPARE(info.Value(key), QString());
    }
}

void TestAbout::versionFromFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("version");
    // An empty value also tells versionFromFiles to skip the other texts, as the row expects none.
    QTest::addColumn<QString>("comments");

    const QByteArray sample = Block(Sample());
    const QString comments = u"Ümlauts and € survive"_s;

    QTest::newRow("ELF64 with a block") << Elf64(sample) << true << u"2.5.0.1234"_s << comments;
    QTest::newRow("ELF32 with a block")
        << MakeElf<Elf32_Ehdr, Elf32_Shdr>({{VersionBlock::SectionName, sample}}) << true
        << u"2.5.0.1234"_s << comments;
    // 65535 is the most that a 16-bit part holds, so a signed or narrowed conversion would show
    // here.
    QTest::newRow("largest numbers") << Elf64(Block(Sample({65535, 65535, 65535, 65535}))) << true
                                     << u"65535.65535.65535.65535"_s << comments;
    // The texts lie under 040704B0 here, so they are found only if the lookup follows the
    // translation that the block itself names.
    QTest::newRow("another translation")
        << Elf64(Block(Sample({3, 1, 4, 1}, 0x0407, 0x04B0))) << true << u"3.1.4.1"_s << comments;

    // The language is stored low byte first, so this turns 0409 into 0407 while the string table
    // is still named 040904E4. The version comes from the fixed part and still reads, but the
    // texts are no longer found.
    QByteArray otherTable = sample;
    otherTable[otherTable.size() - 4] = '\x07'; // the translation, the block's last four bytes
    QTest::newRow("translation without its texts") << Elf64(otherTable) << true << u"2.5.0.1234"_s
                                                   << QString();
    QByteArray badSignature = sample;
    // The signature 0xFEEF04BD as it lies in memory, low byte first. It can't be at position 0,
    // where the block's own length is, and -1 would mean it was not found.
    const qsizetype fixed = sample.indexOf(QByteArray("\xBD\x04\xEF\xFE", 4));
    QVERIFY(fixed > 0);
    badSignature[fixed] = '\0';
    QTest::newRow("fixed part without its signature") << Elf64(badSignature) << true << u"0.0.0.0"_s
                                                      << comments;

    // The block is in the file but under a different section name, so the reader must go by the
    // name and not search for the block's bytes.
    QTest::newRow("ELF without the section")
        << MakeElf<Elf64_Ehdr, Elf64_Shdr>({{".text", "code"}, {".tessellon_versio", sample}}) << false
        << u"0.0.0.0"_s << QString();
    // Moves the offset on by 1048576 bytes, far beyond the end of this small file.
    QTest::newRow("section past the end of the file")
        << Elf64(sample, {}, VersionSection([](Elf64_Shdr& h) { h.sh_offset += 1u << 20; })) << false
        << u"0.0.0.0"_s << QString();
    // The section loses 8 bytes but the block inside still states its full length, so the two
    // disagree and the block must be refused.
    QTest::newRow("block longer than its section")
        << Elf64(sample, {}, VersionSection([](Elf64_Shdr& h) { h.sh_size -= 8; })) << false
        << u"0.0.0.0"_s << QString();
    // The bytes are still in the file, but SHT_NOBITS declares that the section has none there, so
    // they must not be read.
    QTest::newRow("section without contents")
        << Elf64(sample, {}, VersionSection([](Elf64_Shdr& h) { h.sh_type = SHT_NOBITS; })) << false
        << u"0.0.0.0"_s << QString();
    // The file has five section headers, so index 200 points outside them and no section name can
    // be looked up.
    QTest::newRow("name table index out of range")
        << Elf64(sample, [](Elf64_Ehdr& e) { e.e_shstrndx = 200; }) << false << u"0.0.0.0"_s << QString();
    // 60000 headers of 64 bytes would need 3840000 bytes, more than the file has.
    QTest::newRow("section headers past the end")
        << Elf64(sample, [](Elf64_Ehdr& e) { e.e_shnum = 60000; }) << false << u"0.0.0.0"_s << QString();
    // Only the mark changes and the data stays as it was, so the refusal has to come from the mark
    // itself.
    QTest::newRow("other byte order")
        << Elf64(sample, [](Elf64_Ehdr& e) { e.e_ident[EI_DATA] = ELFDATA2MSB; }) << false << u"0.0.0.0"_s
        << QString();
    QTest::newRow("not an ELF file") << QByteArray("#!/bin/sh\necho hello\n") << false << u"0.0.0.0"_s
                                     << QString();
    // Twenty bytes keep the 16 identification bytes intact, so the magic number matches and it
    // takes a length check to refuse the file.
    QTest::newRow("ELF header cut short") << Elf64(sample).left(20) << false << u"0.0.0.0"_s << QString();
    QTest::newRow("no such file") << QByteArray() << false << u"0.0.0.0"_s << QString();
}

void TestAbout::versionFromFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loaded);
    QFETCH(QString, version);
    QFETCH(QString, comments);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"program"_s);
    if (!content.isEmpty()) {
        // The inner scope closes the file, and so flushes it, before TVersionInfo opens the same
        // path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    const TVersionInfo info(path);
    QCOMPARE(info.Loaded(), loaded);
    QCOMPARE(info.FileVersionText(), version);
    QCOMPARE(info.Value(u"Comments"_s), comments);
    if (!comments.isEmpty()) {
        QCOMPARE(info.Value(u"ProductVersion"_s), u"2.5 beta"_s);
        QCOMPARE(info.Value(u"FileDescription"_s), u"Batch renamer"_s);
        QCOMPARE(info.Value(u"LegalCopyright"_s), u"© the makers"_s);
        QCOMPARE(info.Value(u"legalcopyright"_s), u"© the makers"_s); // keys ignore letter case
    }
    QCOMPARE(info.Value(u"NoSuchKey"_s), QString());
}

// Values returned by QueryVersionValue point into the block, so damaged lengths must not lead them
// outside it. Finding no value is an accepted answer for a damaged block.
void TestAbout::damagedBlocksStayInBounds()
{
    const QByteArray sample = Block(Sample());
    const QStringList paths = {u"\\"_s, u"\\VarFileInfo\\Translation"_s,
                               u"\\StringFileInfo\\040904E4\\LegalCopyright"_s,
                               u"\\StringFileInfo\\040904E4\\Comments"_s};
    // QVERIFY returns only from this lambda when it fails, so each caller has to ask
    // currentTestFailed afterwards.
    auto check = [&paths](const QByteArray& block) {
        for (const QString& path : paths) {
            if (const auto value = QueryVersionValue(block, path)) {
                QVERIFY(value->data.data() >= block.constData());
                // The end may equal the block's end, since it points one past the last byte.
                QVERIFY(value->data.data() + value->data.size() <= block.constData() + block.size());
            }
        }
    };
    // Cut at every length, with the root's length claiming only what is left.
    for (qsizetype length = 0; length <= sample.size(); ++length) {
        QByteArray cut = sample.left(length);
        // Writes the length low byte first: 300 becomes 0x2C, 0x01. With the root consistent, the
        // cut has to be noticed in the nested entries too. Below two bytes there is no room for
        // the field.
        if (length >= 2) {
            cut[0] = char(length & 0xFF);
            cut[1] = char(length >> 8);
        }
        check(cut);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(u"cut at %1"_s.arg(length)));
    }
    // Every byte set to its extremes.
    for (qsizetype at = 0; at < sample.size(); ++at) {
        for (char byte : {'\x00', '\xFF', '\x7F'}) {
            // A fresh copy each time, so exactly one byte differs from the sample and the failure
            // message names the culprit.
            QByteArray damaged = sample;
            damaged[at] = byte;
            check(damaged);
            // Through uchar, 0xFF prints as 255 rather than -1 where char is signed.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(u"byte %1 set to %2"_s.arg(at).arg(int(uchar(byte)))));
        }
    }
    // The intact block answers every path.
    for (const QString& path : paths)
        QVERIFY2(QueryVersionValue(sample, path), qPrintable(path));
}

void TestAbout::queryPaths()
{
    const QByteArray block = Block(Sample());
    // The path "\" alone answers with the fixed part, which is binary, so its text flag is off.
    const auto root = QueryVersionValue(block, u"\\");
    QVERIFY(root);
    QCOMPARE(root->data.size(), qsizetype(VersionBlock::FixedPartSize));
    QVERIFY(!root->text);

    const auto table = QueryVersionValue(block, u"\\VarFileInfo\\Translation");
    QVERIFY(table);
    // Language 0409 and code page 04E4, each stored low byte first.
    QCOMPARE(table->data.toByteArray(), QByteArray("\x09\x04\xE4\x04", 4));

    // The names are in lower case here, the table's hexadecimal digits too, because the lookup
    // ignores letter case along the whole path.
    const auto text = QueryVersionValue(block, u"\\stringfileinfo\\040904e4\\ProductVersion");
    QVERIFY(text);
    QVERIFY(text->text);
    // Counted in bytes with the terminator: "2.5 beta" has 8 characters, so (8 + 1) * 2 = 18.
    QCOMPARE(text->data.size(), qsizetype(u"2.5 beta"_s.size() + 1) * 2);

    // A translation that the block lacks gets no answer, rather than the texts of the one it has.
    // The next two paths go below a text, which has no children, and into an empty block.
    QVERIFY(!QueryVersionValue(block, u"\\StringFileInfo\\040704B0\\ProductVersion"));
    QVERIFY(!QueryVersionValue(block, u"\\StringFileInfo\\040904E4\\ProductVersion\\Deeper"));
    QVERIFY(!QueryVersionValue(QByteArray(), u"\\"));
}

void TestAbout::fitName_data()
{
    QTest::addColumn<QString>("name");
    // Qt Test wants values of exactly the column's type, so the room constants have to be
    // qsizetype as well.
    QTest::addColumn<qsizetype>("room");
    QTest::addColumn<QString>("expected");

    // One character but two UTF-16 units: 20 of them have a size() of 40 and must still fit, so
    // the room counts characters and not units.
    const QString emoji = u"\U0001F600"_s;
    QTest::newRow("empty") << QString() << UserNameRoom << QString();
    QTest::newRow("user name of 20") << QString(20, u'u') << UserNameRoom << QString(20, u'u');
    // One character too many gives an empty result, not a shortened name.
    QTest::newRow("user name of 21") << QString(21, u'u') << UserNameRoom << QString();
    QTest::newRow("computer name of 15") << u"workstation-015"_s << ComputerNameRoom << u"workstation-015"_s;
    QTest::newRow("computer name of 16") << u"workstation-0016"_s << ComputerNameRoom << QString();
    QTest::newRow("20 characters in surrogate pairs") << emoji.repeated(20) << UserNameRoom
                                                      << emoji.repeated(20);
    QTest::newRow("21 characters in surrogate pairs") << emoji.repeated(21) << UserNameRoom << QString();
    // Each letter takes two bytes in UTF-8, so counting bytes would give 40 and wrongly refuse the
    // name.
    QTest::newRow("accented, 20") << u"é"_s.repeated(20) << UserNameRoom << u"é"_s.repeated(20);
}

void TestAbout::fitName()
{
    QFETCH(QString, name);
    QFETCH(qsizetype, room);
    QFETCH(QString, expected);
    QCOMPARE(FitName(name, room), expected);
}

void TestAbout::suiteWindowWithKnownVersion()
{
    // Without a path the window shows the version of the running program, here this test. The
    // widgets are then found by object name, which makes those names part of what the window must
    // keep.
    TfrmDLGAbout about;
    QCOMPARE(about.windowTitle(), u"About Orvane 1.0.0.12"_s);
    QCOMPARE(about.size(), QSize(658, 414));
    QCOMPARE(about.findChild<QLabel*>(u"stTitle"_s)->text(), u"About Orvane"_s);

    auto* grid = about.findChild<QTableWidget*>(u"vlApp"_s);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), u"Property"_s);
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), u"Value"_s);
    // The order matters, as other tests address these rows by number. The four texts are empty
    // because this program's block has them empty, and the last two values are computed, so the
    // test does not depend on the machine.
    const QList<std::pair<QString, QString>> rows = {
        {u"Version"_s, u"1.0.0.12"_s},
        {u"Product Version"_s, QString()},
        {u"Description"_s, QString()},
        {u"Comments"_s, QString()},
        {u"Copyright"_s, QString()},
        {u"Current Username"_s, CurrentUserName()},
        {u"Computer Name"_s, ComputerName()},
    };
    // Comes before the loop so that item() is not asked for a row that does not exist.
    QCOMPARE(grid->rowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        QCOMPARE(grid->item(row, 0)->text(), rows[row].first);
        QCOMPARE(grid->item(row, 1)->text(), rows[row].second);
        QVERIFY(!(grid->item(row, 1)->flags() & Qt::ItemIsEditable));
    }
    QCOMPARE(grid->columnWidth(0), 128);
    QCOMPARE(grid->columnWidth(1), 345);
}

void TestAbout::suiteWindowWithoutBlock()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"plain"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(MakeElf<Elf64_Ehdr, Elf64_Shdr>({{".text", "code"}}));
    // The QFile lives until the function ends, so it is closed explicitly to get its bytes to disk
    // before the window reads the path.
    file.close();

    TfrmDLGAbout about(nullptr, path);
    QCOMPARE(about.windowTitle(), u"About Orvane 0.0.0.0"_s);
    auto* grid = about.findChild<QTableWidget*>(u"vlApp"_s);
    QCOMPARE(grid->item(0, 1)->text(), u"0.0.0.0"_s);
    // Rows 1 to 4 come from the version block. Rows 5 and 6 hold the user and computer names,
    // which do not depend on it.
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(grid->item(row, 1)->text(), QString());
}

void TestAbout::treeClickChangesPageKeysDoNot()
{
    TfrmDLGAbout about;
    about.show();
    // The click positions come from the tree's layout, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* tree = about.findChild<QTreeWidget*>(u"tvAbout"_s);
    auto* book = about.findChild<QStackedWidget*>(u"nbAbout"_s);
    auto page = [book] { return book->currentWidget()->objectName(); };
    auto click = [tree](int entry) {
        const QRect rect = tree->visualItemRect(tree->topLevelItem(entry));
        // An item view takes mouse input on its viewport, and visualItemRect uses the viewport's
        // coordinates too.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    };

    QCOMPARE(tree->topLevelItemCount(), 4);
    const QStringList entries = {u"About"_s, u"Application Details"_s, u"With Thanks"_s, u"Links"_s};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tree->topLevelItem(i)->text(0), entries[i]);
        QVERIFY(!tree->topLevelItem(i)->icon(0).isNull());
    }
    // It opens on the first entry and its page.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    QCOMPARE(page(), u"pgAbout"_s);

    // Leaves the selection on the last entry, the starting point for the two Up keys below: they
    // go from 3 to 2 and then to 1 while the Links page stays.
    click(3);
    QCOMPARE(page(), u"pgLinks"_s);
    // Searching from the current page proves that the label belongs to it, and isVisible that the
    // page is really shown.
    QVERIFY(book->currentWidget()->findChild<QLabel*>(u"lblHLGoogle1"_s)->isVisible());

    // The keys move the selection, never the page.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(tree->currentItem(), tree->topLevelItem(2));
    QVERIFY(tree->topLevelItem(2)->isSelected());
    QCOMPARE(page(), u"pgLinks"_s);
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(tree->currentItem(), tree->topLevelItem(1));
    QCOMPARE(page(), u"pgLinks"_s);

    click(2);
    QCOMPARE(page(), u"pgThanks"_s);
    click(1);
    QCOMPARE(page(), u"pgAppDetails"_s);
    click(0);
    QCOMPARE(page(), u"pgAbout"_s);
    QVERIFY(book->currentWidget()->findChild<QWidget*>(u"memAbout"_s)->isVisible());
}

void TestAbout::aboutTextSaysWhatIsKept()
{
    TfrmDLGAbout about;
    const QString text = about.findChild<QTextEdit*>(u"memAbout"_s)->toPlainText();
    QVERIFY(!text.contains(u"only in the files you save"_s));
    // The places the program writes to, as they are with no XDG variables set.
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    // Makes JournalDirectory fall back to its default place, the one the text names. The value is
    // put back before the first check that could leave the function.
    qunsetenv("XDG_STATE_HOME");
    const QString journals = JournalDirectory();
    qputenv("XDG_STATE_HOME", state);
    const QString home = QDir::homePath();
    QVERIFY(journals.startsWith(home));
    // Swaps the home directory for a tilde, so "/home/user/a/b" becomes "~/a/b". The startsWith
    // check above ensures that mid() cuts off the right part.
    QVERIFY2(text.contains(u'~' + journals.mid(home.size())), qPrintable(journals));
    for (const QString& place : {u"~/.config/tessellon/"_s, u"trash"_s})
        QVERIFY2(text.contains(place), qPrintable(place));
}

void TestAbout::linkHoverStyles()
{
    TfrmDLGAbout about;
    for (const char* name : {"lblHLGoogle", "lblHLSynapse1", "lblHLSynapse2", "lblHLSynapse", "lblHLGoogle1"}) {
        auto* label = about.findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label, name);
        const int size = label->font().pixelSize();
        // Repeats so that a style which fails to go back, or builds up with each visit, shows in
        // the checks at the start of the next round.
        for (int round = 0; round < 3; ++round) {
            QVERIFY(label->font().underline());
            QVERIFY(!label->font().bold());
            QVERIFY(!label->font().italic());

            // Sent directly, so the test needs neither a shown window nor the real pointer.
            // sendEvent returns after delivery and takes no ownership, which allows an event on
            // the stack.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(label, &enter);
            QVERIFY2(label->font().bold() && label->font().italic() && label->font().underline(), name);

            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(label, &leave);
        }
        // The last leave has no following round to check it, so it is checked here, together with
        // the size noted at the start.
        QVERIFY(label->font().underline());
        QVERIFY(!label->font().bold() && !label->font().italic());
        QCOMPARE(label->font().pixelSize(), size);
    }
}

void TestAbout::linkClicksOpenTheirHints()
{
    // Created before the window, so it is in place for every click and outlives the window.
    UrlRecorder recorder;

    TfrmDLGAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* tree = about.findChild<QTreeWidget*>(u"tvAbout"_s);
    auto show = [tree](int entry) {
        const QRect rect = tree->visualItemRect(tree->topLevelItem(entry));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    };

    // Each link is paired with the tree entry whose page holds it: 2 is With Thanks, 3 is Links.
    // The page has to be opened before its label is visible and can be clicked.
    const QList<std::pair<int, QString>> links = {
        {2, u"lblHLGoogle"_s}, {2, u"lblHLSynapse1"_s}, {2, u"lblHLSynapse2"_s}, {2, u"lblHLSynapse"_s},
        {3, u"lblHLGoogle1"_s}};
    QStringList hints;
    for (const auto& [entry, name] : links) {
        show(entry);
        auto* label = about.findChild<QLabel*>(name);
        QVERIFY(label->isVisible());
        // The recorder takes only https, so an address with another scheme would go to the system
        // instead.
        QVERIFY(label->toolTip().startsWith(u"https://"));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        hints.append(label->toolTip());
        QTest::mouseClick(label, Qt::LeftButton);
    }
    // The count comes first, which keeps the index in the loop within the recorded list.
    QCOMPARE(recorder.urls.size(), links.size());
    for (int i = 0; i < links.size(); ++i)
        QCOMPARE(recorder.urls[i], QUrl(hints[i]));
    QCOMPARE(hints.last(), QString::fromUtf16(Links::MakerSite));
}

void TestAbout::productWindow()
{
    UrlRecorder recorder;

    TfrmAbout about;
    QCOMPARE(about.size(), QSize(453, 387));
    // Equal limits mean that the user can't resize the window.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QVERIFY(!about.windowTitle().isEmpty());
    auto* picture = about.findChild<QLabel*>(u"Image1"_s);
    QVERIFY(!picture->pixmap().isNull()); // the resources reached the program
    auto* title = about.findChild<QLabel*>(u"StaticText1"_s);
    QCOMPARE(title->font().pixelSize(), 29);
    QVERIFY(title->width() >= title->sizeHint().width());

    ModalDriver answers;
    // Scheduled before exec(), which blocks until the window closes; the driver's timer runs the
    // handler inside that nested loop. The link is clicked first, as the button then ends the
    // dialog.
    answers.then<TfrmAbout>([](TfrmAbout* window) {
        auto* link = window->findChild<QLabel*>(u"Label2"_s);
        QTest::mouseClick(link, Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
    });
    QCOMPARE(about.exec(), int(QDialog::Accepted));
    // Shows that the handler was taken. The list compared next must hold exactly one address, so a
    // click that opened it twice would fail.
    QVERIFY(answers.done());
    QCOMPARE(recorder.urls, QList<QUrl>{QUrl(QString::fromUtf16(Links::MakerSite))});
}

void TestAbout::translatedWindows_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("suiteTitle");
    QTest::addColumn<QString>("detailsEntry");
    QTest::addColumn<QString>("computerRow");
    QTest::addColumn<QString>("productTitle");
    // The rows that the program's version block gives: description, comments, copyright.
    QTest::addColumn<QStringList>("blockRows");
    // The version number stays the same in each language, and the expected block rows translate
    // the English texts of the program's own block.
    QTest::newRow("de") << u"de"_s << u"Über Orvane 1.0.0.12"_s << u"Anwendungsdetails"_s << u"Computername"_s
                        << u"Über Tessellon"_s
                        << QStringList{u"Stapel-Umbenenner für Dateien und Bilder"_s,
                                       u"Ein Mitglied der Orvane-Familie von Desktop-Werkzeugen"_s,
                                       u"Copyright (C) die Entwickler von Tessellon; GPL-3.0-or-later"_s};
    QTest::newRow("fr") << u"fr"_s << u"À propos d'Orvane 1.0.0.12"_s << u"Détails de l'application"_s
                        << u"Ordinateur"_s << u"À propos de Tessellon"_s
                        << QStringList{u"Renommeur par lots pour fichiers et images"_s,
                                       u"Un membre de la famille Orvane d'outils de bureau"_s,
                                       u"Copyright (C) les développeurs de Tessellon ; GPL-3.0-or-later"_s};
}

// Both windows in the user's language; product names stay as they are.
void TestAbout::translatedWindows()
{
    QFETCH(QString, language);
    QFETCH(QString, suiteTitle);
    QFETCH(QString, detailsEntry);
    QFETCH(QString, computerRow);
    QFETCH(QString, productTitle);
    QFETCH(QStringList, blockRows);
    QTranslator translator;
    QVERIFY(translator.load(u"tessellon_"_s + language, QStringLiteral(TESSELLON_TRANSLATIONS)));
    // Installed before the windows are built, so that they pick up the translation as they set
    // their texts.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Also runs when a failed check returns early, so later tests do not meet translated texts. It
    // is declared after the translator and therefore runs before that is destroyed.
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });

    TfrmDLGAbout suite;
    QCOMPARE(suite.windowTitle(), suiteTitle);
    QCOMPARE(suite.findChild<QTreeWidget*>(u"tvAbout"_s)->topLevelItem(1)->text(0), detailsEntry);
    auto* grid = suite.findChild<QTableWidget*>(u"vlApp"_s);
    // Row 6 is the computer name, the last of the seven rows.
    QCOMPARE(grid->item(6, 0)->text(), computerRow);
    // The property column keeps its width: a longer translation would be cut off.
    const QFontMetrics metrics(grid->font());
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString property = grid->item(row, 0)->text();
        // Allows 8 pixels beyond the text itself: in a column of 128, a property name may take up
        // to 120.
        QVERIFY2(metrics.horizontalAdvance(property) + 8 <= grid->columnWidth(0), qPrintable(property));
    }
    QCOMPARE(suite.findChild<QLabel*>(u"lblHLGoogle"_s)->text(), u"Qt"_s);
    QCOMPARE(suite.findChild<QLabel*>(u"lblHLSynapse2"_s)->text(), u"libdeflate"_s);
    QVERIFY(suite.findChild<QTextEdit*>(u"memAbout"_s)->toPlainText().contains(u"GPL-3.0-or-later"_s));

    TfrmAbout product;
    QCOMPARE(product.windowTitle(), productTitle);
    QCOMPARE(product.findChild<QLabel*>(u"StaticText1"_s)->text(), u"Tessellon"_s);
    // The product window's labels have fixed places: each translation must fit its own.
    for (const QString& name : {u"Label1"_s, u"Label2"_s}) {
        const auto* label = product.findChild<QLabel*>(name);
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
    }
    QVERIFY(product.findChild<QTextEdit*>(u"Memo1"_s)->toPlainText().contains(u"tessellon-run"_s));

    // The block of the program itself holds the English that the build wrote; a text
    // changed there without its translation shows here as English.
    TfrmDLGAbout program(nullptr, QStringLiteral(TESSELLON_EXE));
    const auto* rows = program.findChild<QTableWidget*>(u"vlApp"_s);
    QCOMPARE((QStringList{rows->item(2, 1)->text(), rows->item(3, 1)->text(), rows->item(4, 1)->text()}), blockRows);
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// after it because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
