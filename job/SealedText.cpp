// SPDX-License-Identifier: GPL-3.0-or-later
#include "SealedText.h"

#include "NoCaseText.h"

#include <QStringList>

// Replaces variables without searching the values already put in. The text starts as one open
// piece; each replace splits open pieces around the matches and puts sealed values between them,
// and text() joins all pieces in order.
SealedText::SealedText(const QString& text) : m_pieces{{text, false}} {}

bool SealedText::contains(const QString& var) const
{
    for (const Piece& piece : m_pieces) {
        if (!piece.sealed && ContainsNoCase(piece.text, var))
            return true;
    }
    return false;
}

void SealedText::replace(const QString& var, const QString& value)
{
    std::vector<Piece> pieces;
    for (Piece& piece : m_pieces) {
        if (piece.sealed || !ContainsNoCase(piece.text, var)) {
            pieces.push_back(std::move(piece));
            continue;
        }
        // ReplaceAllNoCase finds the matches; a character the piece lacks marks them.
        char16_t mark = 0xE000;
        // A mark already in the piece would make split cut there too and insert a value without a
        // match. A piece holding U+E000 but not U+E001 is marked with U+E001.
        while (piece.text.contains(QChar(mark)))
            ++mark;
        const QStringList parts = ReplaceAllNoCase(piece.text, var, QString(QChar(mark))).split(QChar(mark));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                pieces.push_back({value, true});
            pieces.push_back({parts[i], false});
        }
    }
    m_pieces = std::move(pieces);
}

QString SealedText::text() const
{
    QString joined;
    for (const Piece& piece : m_pieces)
        joined.append(piece.text);
    return joined;
}
