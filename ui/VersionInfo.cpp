// SPDX-License-Identifier: GPL-3.0-or-later
#include "VersionInfo.h"

#include "LocalFiles.h"
#include "VersionBlock.h"

#include <QStringList>

#include <bit>
#include <cstring>
#include <elf.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Finds the version block in a section of an ELF file and looks up values in it by key path.
// ReadVersionBlock checks the ELF identification and picks the 32-bit or 64-bit section reader,
// which copies the block out. QueryVersionValue walks such a copy node by node through ParseNode,
// where the bounds are checked. TVersionInfo does both in its constructor and keeps offsets into
// its own m_block, so its getters read no file. Le16 checks no bounds itself: a caller must first
// know that both bytes are there.
std::uint16_t Le16(QByteArrayView bytes, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at])
                                      | (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// A node begins with three 16-bit words, then its key in UTF-16 with a terminating zero.
constexpr qsizetype NodeLengthAt = 0;
constexpr qsizetype ValueLengthAt = 2;
constexpr qsizetype TypeAt = 4;
constexpr qsizetype NodeHeaderSize = 6;
// The file version's high and low 32-bit words within the fixed part.
constexpr qsizetype FileVersionHighAt = 8;
constexpr qsizetype FileVersionLowAt = 12;
// A translation: a 16-bit language followed by a 16-bit code page.
constexpr qsizetype TranslationSize = 4;
constexpr qsizetype CodePageAt = 2;

// Rounds up to a multiple of 4 and leaves a multiple as it is: 10 gives 12, 12 gives 12. Offsets
// count from the block's start, so a view passed to the parser must begin at the root.
constexpr qsizetype Align4(qsizetype offset)
{
    return (offset + 3) & ~qsizetype(3);
}

// One node of a block, its extent checked against the enclosing range.
struct Node
{
    qsizetype start = 0;
    qsizetype end = 0; // start + its stated length
    QString key;
    qsizetype valueStart = 0;
    qsizetype valueBytes = 0;
    bool text = false;
    qsizetype childrenStart = 0;
};

// Parses the node at start, which must end by limit, the end of its parent or of the block. A
// header, stated length or key that does not fit gives nothing, while a value length that is too
// large is only cut.
std::optional<Node> ParseNode(QByteArrayView block, qsizetype start, qsizetype limit)
{
    if (start + NodeHeaderSize > limit)
        return std::nullopt;
    const qsizetype length = Le16(block, start + NodeLengthAt);
    const std::uint16_t valueLength = Le16(block, start + ValueLengthAt);
    const std::uint16_t type = Le16(block, start + TypeAt);
    // The lower bound also keeps the sibling walk in QueryVersionValue moving: a node of length 0
    // would end where it starts and be parsed again without end.
    if (length < NodeHeaderSize || start + length > limit)
        return std::nullopt;

    Node node;
    node.start = start;
    node.end = start + length;
    node.text = type == VersionBlock::TypeText;
    qsizetype at = start + NodeHeaderSize;
    for (;;) {
        if (at + 2 > node.end)
            return std::nullopt; // key without its terminating zero
        const char16_t c = Le16(block, at);
        at += 2;
        if (c == 0)
            break;
        node.key.append(QChar(c));
    }
    // For a node at 0 with the one-letter key "A", the key ends at 6 + 2 + 2 = 10 and the value
    // starts at 12. Held to the node's end, because the stated length need not include the
    // padding.
    node.valueStart = std::min(Align4(at), node.end);
    // A text's length counts UTF-16 units, so a stated 4 means 8 bytes; a binary length is in
    // bytes already.
    node.valueBytes = node.text ? qsizetype(valueLength) * 2 : qsizetype(valueLength);
    // Some writers count a text's value in bytes; never let a value run past its node.
    node.valueBytes = std::max<qsizetype>(0, std::min(node.valueBytes, node.end - node.valueStart));
    // Equals the node's end when nothing follows the value, and the search for children then stops
    // at once.
    node.childrenStart = std::min(Align4(node.valueStart + node.valueBytes), node.end);
    return node;
}

// The two ELF classes name their header fields alike but differ in widths, so one template serves
// both. The first section with the wanted name decides: if its content is unusable, no later
// section is tried.
template <typename Ehdr, typename Shdr>
std::optional<QByteArray> ReadBlockFromSections(const ReadOnlyFile& file)
{
    Ehdr header{};
    if (!file.Read(0, &header, sizeof header))
        return std::nullopt;
    // An offset of 0 means that the file has no section table. Entries larger than Shdr are
    // accepted, since sectionHeader steps by the stated entry size.
    if (header.e_shoff == 0 || header.e_shentsize < sizeof(Shdr))
        return std::nullopt;

    auto sectionHeader = [&](std::uint64_t index, Shdr& out) {
        return file.Read(header.e_shoff + index * header.e_shentsize, &out, sizeof out);
    };

    // Files with very many sections keep the real count and name-table index in
    // section 0.
    std::uint64_t count = header.e_shnum;
    std::uint64_t namesIndex = header.e_shstrndx;
    if (count == 0 || namesIndex == SHN_XINDEX) {
        Shdr first{};
        if (!sectionHeader(0, first))
            return std::nullopt;
        if (count == 0)
            count = first.sh_size;
        if (namesIndex == SHN_XINDEX)
            namesIndex = first.sh_link;
    }
    // The whole table must lie in the file: a damaged file is no program file.
    if (namesIndex >= count || count > (std::uint64_t(1) << 24)
        || header.e_shoff > file.Size() || count * header.e_shentsize > file.Size() - header.e_shoff)
        return std::nullopt;

    Shdr names{};
    // A NOBITS section takes up no bytes in the file, so there would be no names to read at its
    // offset.
    if (!sectionHeader(namesIndex, names) || names.sh_type == SHT_NOBITS)
        return std::nullopt;

    constexpr std::uint64_t wantedLength = sizeof(VersionBlock::SectionName); // with its zero
    for (std::uint64_t i = 0; i < count; ++i) {
        Shdr section{};
        if (!sectionHeader(i, section))
            return std::nullopt;
        // Subtracting after the first test avoids an overflow in sh_name + wantedLength. A name
        // too close to the table's end to be the wanted one is passed over, not treated as damage.
        if (section.sh_name >= names.sh_size || names.sh_size - section.sh_name < wantedLength)
            continue;
        char name[wantedLength];
        // The terminating zero is compared too, so a longer name that begins with the wanted one
        // does not match.
        if (!file.Read(names.sh_offset + section.sh_name, name, wantedLength)
            || std::memcmp(name, VersionBlock::SectionName, wantedLength) != 0)
            continue;

        if (section.sh_type == SHT_NOBITS || section.sh_size < std::uint64_t(NodeHeaderSize))
            return std::nullopt;
        // The block's own length is the size the system reports; it must fit its section.
        unsigned char lengthBytes[2];
        if (!file.Read(section.sh_offset + NodeLengthAt, lengthBytes, 2))
            return std::nullopt;
        const std::uint64_t length = lengthBytes[0] | (lengthBytes[1] << 8);
        if (length < std::uint64_t(NodeHeaderSize) || length > section.sh_size)
            return std::nullopt;
        // Left unfilled because the read below either fills the whole block or the block is
        // dropped.
        QByteArray block(qsizetype(length), Qt::Uninitialized);
        if (!file.Read(section.sh_offset, block.data(), length))
            return std::nullopt;
        return block;
    }
    return std::nullopt;
}

} // namespace

// The result points into block and copies nothing, so block must outlive it.
std::optional<VersionValue> QueryVersionValue(QByteArrayView block, QStringView path)
{
    std::optional<Node> node = ParseNode(block, 0, block.size());
    if (!node)
        return std::nullopt;
    // Empty parts are dropped, so "\" gives no keys and the root itself is the answer.
    const QStringList keys = path.toString().split(u'\\', Qt::SkipEmptyParts);
    for (const QString& key : keys) {
        std::optional<Node> found;
        for (qsizetype at = node->childrenStart; at < node->end;) {
            std::optional<Node> child = ParseNode(block, at, node->end);
            // A damaged child ends the search at this level, as its length cannot lead to the next
            // one; children before it are still found.
            if (!child)
                break;
            if (child->key.compare(key, Qt::CaseInsensitive) == 0) {
                found = child;
                break;
            }
            // Siblings start on 4-byte boundaries: after a child that ends at 50 the next is read
            // at 52.
            at = Align4(child->end);
        }
        if (!found)
            return std::nullopt;
        node = found;
    }
    return VersionValue{block.sliced(node->valueStart, node->valueBytes), node->text};
}

std::optional<QByteArray> ReadVersionBlock(const QString& fileName)
{
    const ReadOnlyFile file(fileName);
    unsigned char ident[EI_NIDENT];
    if (!file.Read(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    const unsigned char nativeOrder =
        std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    // The ELF headers are read straight into structs without swapping bytes, so the file's order
    // must be the machine's.
    if (ident[EI_DATA] != nativeOrder)
        return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64)
        return ReadBlockFromSections<Elf64_Ehdr, Elf64_Shdr>(file);
    if (ident[EI_CLASS] == ELFCLASS32)
        return ReadBlockFromSections<Elf32_Ehdr, Elf32_Shdr>(file);
    return std::nullopt;
}

TVersionInfo::TVersionInfo(const QString& fileName)
{
    std::optional<QByteArray> block = ReadVersionBlock(fileName);
    if (!block)
        return;
    // Moved before the lookups, because the offsets below are measured from the start of m_block.
    m_block = std::move(*block);
    m_loaded = true;

    if (const auto fixed = QueryVersionValue(m_block, u"\\")) {
        const qsizetype offset = fixed->data.data() - m_block.constData();
        // The size is tested first, so that Word32 reads inside the value.
        if (fixed->data.size() >= qsizetype(VersionBlock::FixedPartSize)
            && Word32(offset) == VersionBlock::FixedSignature)
            m_fixedOffset = offset;
    }
    if (const auto table = QueryVersionValue(m_block, u"\\VarFileInfo\\Translation")) {
        m_translationOffset = table->data.data() - m_block.constData();
        // Four bytes for each language and code page pair; a remainder is dropped, so 10 bytes
        // count as 2.
        m_translationCount = int(table->data.size() / TranslationSize);
    }
}

std::uint16_t TVersionInfo::Word16(qsizetype offset) const
{
    return Le16(m_block, offset);
}

// The low word comes first: words 0x0002 and 0x0001 give 0x00010002.
std::uint32_t TVersionInfo::Word32(qsizetype offset) const
{
    return std::uint32_t(Word16(offset)) | (std::uint32_t(Word16(offset + 2)) << 16);
}

QString TVersionInfo::FileVersionText() const
{
    std::uint32_t ms = 0;
    std::uint32_t ls = 0;
    if (m_loaded && m_fixedOffset >= 0) {
        ms = Word32(m_fixedOffset + FileVersionHighAt);
        ls = Word32(m_fixedOffset + FileVersionLowAt);
    }
    return QString::asprintf("%d.%d.%d.%d", int(ms >> 16), int(ms & 0xFFFF), int(ls >> 16),
                             int(ls & 0xFFFF));
}

QString TVersionInfo::Value(const QString& key) const
{
    if (!m_loaded || m_translationCount == 0)
        return {};
    // The string table's key is the first translation in eight hex digits, padded with zeros:
    // 0x0409 and 0x04E4 give "040904E4".
    const QString translation = QString::asprintf("%.4X%.4X", unsigned(Word16(m_translationOffset)),
                                                  unsigned(Word16(m_translationOffset + CodePageAt)));
    const QString path = u"\\StringFileInfo\\"_s + translation + u'\\' + key;
    const auto value = QueryVersionValue(m_block, path);
    if (!value)
        return {};
    QString text;
    // Ends at the first zero or at the value's end; an odd last byte is ignored.
    for (qsizetype at = 0; at + 1 < value->data.size(); at += 2) {
        const char16_t c = Le16(value->data, at);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}
