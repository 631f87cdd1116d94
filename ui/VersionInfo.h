// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The value of one node of a version block (layout in VersionBlock.h).
struct VersionValue
{
    QByteArrayView data; // for a text node: UTF-16LE, as long as its value length says
    bool text = false;
};

// Looks up a node by a path of keys such as "\StringFileInfo\040904E4\Comments" and
// gives its value; "\" is the root, whose value is the fixed part. Keys compare
// without regard to letter case. Every length in the block is checked against the
// block's bounds, so a damaged block gives nothing instead of reading past it.
std::optional<VersionValue> QueryVersionValue(QByteArrayView block, QStringView path);

// The version block of a program file: the content of its version section, cut to
// the length that the block's root states. Nothing for a file that cannot be read,
// is no ELF file of this machine's byte order, or has no valid block.
std::optional<QByteArray> ReadVersionBlock(const QString& fileName);

// Reads the version block of a program file once, at creation, and answers from
// its copy.
class TVersionInfo
{
public:
    explicit TVersionInfo(const QString& fileName);

    bool Loaded() const { return m_loaded; }
    bool HasFixedPart() const { return m_fixedOffset >= 0; }
    int TranslationCount() const { return m_translationCount; }

    // The file version as "%d.%d.%d.%d"; 0.0.0.0 without a block or a fixed part.
    QString FileVersionText() const;

    // The text stored under key for the first translation; empty when there is no
    // block, no translation or no such key.
    QString Value(const QString& key) const;

private:
    std::uint16_t Word16(qsizetype offset) const;
    std::uint32_t Word32(qsizetype offset) const;

    QByteArray m_block;
    bool m_loaded = false;
    qsizetype m_fixedOffset = -1;       // where the fixed part starts in m_block
    qsizetype m_translationOffset = -1; // where the translation table starts
    int m_translationCount = 0;
};
