// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's version block, in the layout of the Windows version-information
// resource: nodes of (length, value length, type, UTF-16 key, value, children), each
// aligned to 4 bytes from the block's start, little-endian. The build places one
// such block in its own ELF section of the program file; TVersionInfo reads it back.
//
// The builder is constexpr so that the block is made by the compiler from the
// project's version and texts, with nothing to run at build time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

// Section of the program file that holds the block.
#define TESSELLON_VERSION_SECTION ".tessellon_version"

namespace VersionBlock {

inline constexpr char SectionName[] = TESSELLON_VERSION_SECTION;
inline constexpr std::uint32_t FixedSignature = 0xFEEF04BDu;
inline constexpr std::size_t FixedPartSize = 52; // thirteen 32-bit words
inline constexpr std::uint16_t TypeBinary = 0;
inline constexpr std::uint16_t TypeText = 1;

// US English in the Windows Latin-1 code page: the translation "040904E4".
inline constexpr std::uint16_t DefaultLanguage = 0x0409;
inline constexpr std::uint16_t DefaultCodePage = 0x04E4;

struct Text
{
    std::u16string_view key;
    std::u16string_view value;
};

struct Description
{
    std::array<std::uint16_t, 4> version{}; // major, minor, release, build
    std::uint16_t language = DefaultLanguage;
    std::uint16_t codePage = DefaultCodePage;
    std::span<const Text> texts;
};

namespace detail {

// Counts bytes when out is null, writes them otherwise; one routine serves both passes.
class Writer
{
public:
    constexpr explicit Writer(unsigned char* out) : m_out(out) {}

    constexpr std::size_t pos() const { return m_pos; }

    constexpr void u8(unsigned value)
    {
        if (m_out)
            m_out[m_pos] = static_cast<unsigned char>(value & 0xFFu);
        ++m_pos;
    }
    constexpr void u16(std::uint16_t value)
    {
        u8(value);
        u8(value >> 8);
    }
    constexpr void u32(std::uint32_t value)
    {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    constexpr void pad4()
    {
        while (m_pos % 4 != 0)
            u8(0);
    }
    constexpr void patch16(std::size_t at, std::uint16_t value)
    {
        if (m_out) {
            m_out[at] = static_cast<unsigned char>(value & 0xFFu);
            m_out[at + 1] = static_cast<unsigned char>(value >> 8);
        }
    }

private:
    unsigned char* m_out;
    std::size_t m_pos = 0;
};

constexpr std::size_t BeginNode(Writer& w, std::u16string_view key, std::uint16_t valueLength,
                                std::uint16_t type)
{
    w.pad4();
    const std::size_t start = w.pos();
    w.u16(0); // total length, patched by EndNode
    w.u16(valueLength);
    w.u16(type);
    for (char16_t c : key)
        w.u16(c);
    w.u16(0);
    w.pad4();
    return start;
}

constexpr void EndNode(Writer& w, std::size_t start)
{
    const std::size_t length = w.pos() - start;
    if (length > 0xFFFFu)
        throw std::length_error("version block node longer than 65535 bytes");
    w.patch16(start, static_cast<std::uint16_t>(length));
}

constexpr char16_t HexDigit(unsigned value)
{
    return static_cast<char16_t>(value < 10 ? u'0' + value : u'A' + (value - 10));
}

constexpr void Emit(Writer& w, const Description& d)
{
    const std::uint32_t ms = (std::uint32_t(d.version[0]) << 16) | d.version[1];
    const std::uint32_t ls = (std::uint32_t(d.version[2]) << 16) | d.version[3];

    const std::size_t root = BeginNode(w, u"VS_VERSION_INFO", FixedPartSize, TypeBinary);
    w.u32(FixedSignature);
    w.u32(0x00010000u); // structure version 1.0
    w.u32(ms);          // file version
    w.u32(ls);
    w.u32(ms);          // product version
    w.u32(ls);
    w.u32(0x3Fu);       // flags mask
    w.u32(0);           // flags
    w.u32(0);           // operating system: unknown
    w.u32(1);           // file type: application
    w.u32(0);           // subtype
    w.u32(0);           // date, high and low
    w.u32(0);

    const std::size_t strings = BeginNode(w, u"StringFileInfo", 0, TypeText);
    char16_t tableKey[8] = {};
    for (int i = 0; i < 4; ++i) {
        tableKey[i] = HexDigit((d.language >> (12 - 4 * i)) & 0xFu);
        tableKey[4 + i] = HexDigit((d.codePage >> (12 - 4 * i)) & 0xFu);
    }
    const std::size_t table = BeginNode(w, std::u16string_view(tableKey, 8), 0, TypeText);
    for (const Text& text : d.texts) {
        if (text.value.size() + 1 > 0xFFFFu)
            throw std::length_error("version text too long");
        // A text's value length counts UTF-16 units, its terminating zero included.
        const std::size_t node =
            BeginNode(w, text.key, static_cast<std::uint16_t>(text.value.size() + 1), TypeText);
        for (char16_t c : text.value)
            w.u16(c);
        w.u16(0);
        EndNode(w, node);
    }
    EndNode(w, table);
    EndNode(w, strings);

    const std::size_t vars = BeginNode(w, u"VarFileInfo", 0, TypeText);
    const std::size_t translation = BeginNode(w, u"Translation", 4, TypeBinary);
    w.u16(d.language);
    w.u16(d.codePage);
    EndNode(w, translation);
    EndNode(w, vars);

    EndNode(w, root);
}

} // namespace detail

constexpr std::size_t SizeOf(const Description& d)
{
    detail::Writer counter(nullptr);
    detail::Emit(counter, d);
    return counter.pos();
}

// out must hold SizeOf(d) bytes.
constexpr void Write(const Description& d, unsigned char* out)
{
    detail::Writer writer(out);
    detail::Emit(writer, d);
}

template <std::size_t Size>
constexpr std::array<unsigned char, Size> Make(const Description& d)
{
    std::array<unsigned char, Size> block{};
    Write(d, block.data());
    return block;
}

} // namespace VersionBlock
