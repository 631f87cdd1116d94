// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

// Text in pieces, some of them values that no later replacement may search: neither
// inside nor across their ends. Matching is ReplaceAllNoCase's.
class SealedText
{
public:
    explicit SealedText(const QString& text);

    bool contains(const QString& var) const;
    // Every occurrence of var in the open pieces becomes a sealed piece holding value.
    void replace(const QString& var, const QString& value);
    QString text() const;

private:
    struct Piece
    {
        QString text;
        bool sealed;
    };
    std::vector<Piece> m_pieces;
};
