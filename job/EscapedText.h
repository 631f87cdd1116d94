// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Copies text, letting escape replace single UTF-16 units: escape(unit, out) appends
// what stands for the unit and returns true, or returns false to keep it. A well-formed
// surrogate pair is always kept; a lone surrogate (a byte of a name that was no UTF-8)
// is offered like any unit.
template <typename Escape>
QString EscapeUnits(const QString& text, Escape escape)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QChar(c);
            out += text.at(++i);
        } else if (!escape(c, out)) {
            out += QChar(c);
        }
    }
    return out;
}

// The backslash escapes the terminal, JSON and journal texts share: \\, \n, \t and, where
// asked, \r. Appends the escape and returns true for those units.
inline bool EscapeBackslashed(char16_t c, QString& out, bool carriageReturn = true)
{
    const char16_t* escape = c == u'\\' ? u"\\\\"
                             : c == u'\n' ? u"\\n"
                             : c == u'\t' ? u"\\t"
                             : c == u'\r' && carriageReturn ? u"\\r"
                                                            : nullptr;
    if (escape)
        out += QStringView(escape);
    return escape != nullptr;
}
