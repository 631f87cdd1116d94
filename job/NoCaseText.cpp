// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoCaseText.h"

#include <algorithm>
#include <vector>

namespace {

// Upper-cased code points; simple case mapping keeps one code point per code point,
// so positions map back to the original text.
struct Folded
{
    std::vector<char32_t> cps;
    std::vector<qsizetype> offsets; // UTF-16 offset of each code point, plus the end
};

Folded Fold(const QString& s)
{
    Folded f;
    f.cps.reserve(s.size());
    f.offsets.reserve(s.size() + 1);
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        f.offsets.push_back(i);
        char32_t cp = s.at(i).unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            i += 2;
        } else {
            ++i;
        }
        f.cps.push_back(QChar::toUpper(cp));
    }
    f.offsets.push_back(n);
    return f;
}

// Index (in code points) of the next match at or after from, or -1.
qsizetype FindFrom(const Folded& text, const Folded& search, qsizetype from)
{
    const auto n = qsizetype(text.cps.size());
    const auto m = qsizetype(search.cps.size());
    for (qsizetype i = from; i + m <= n; ++i) {
        qsizetype k = 0;
        while (k < m && text.cps[i + k] == search.cps[k])
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

// Plain ASCII on both sides, the usual case of masks and names, is compared in place:
// no character outside ASCII can then upper-case into one inside it (as "ı" does into
// "I"), so the result is the same as the folded comparison.
bool IsAscii(const QString& s)
{
    char16_t any = 0;
    for (const QChar c : s)
        any |= c.unicode();
    return any < 0x80;
}

char16_t UpperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

qsizetype FindAsciiFrom(const QString& text, const QString& search, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = search.size();
    const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* s = reinterpret_cast<const char16_t*>(search.constData());
    const char16_t first = UpperAscii(s[0]);
    // A variable begins with "%", which has no other case: the places to compare are
    // found by the library's fast search, as most text holds few of them.
    const bool caseless = !(first >= u'A' && first <= u'Z');
    for (qsizetype i = from; i + m <= n; ++i) {
        if (caseless) {
            i = QStringView(text).indexOf(QChar(first), i);
            if (i < 0 || i + m > n)
                return -1;
        } else if (UpperAscii(t[i]) != first) {
            continue;
        }
        qsizetype k = 1;
        while (k < m && UpperAscii(t[i + k]) == UpperAscii(s[k]))
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

QString ReplaceAllAscii(const QString& text, const QString& search, const QString& replacement)
{
    qsizetype at = FindAsciiFrom(text, search, 0);
    if (at < 0)
        return text;
    QString result;
    result.reserve(text.size() + replacement.size());
    qsizetype rest = 0;
    while (at >= 0) {
        result.append(QStringView(text).mid(rest, at - rest));
        result.append(replacement);
        rest = at + search.size();
        at = FindAsciiFrom(text, search, rest);
    }
    result.append(QStringView(text).mid(rest));
    return result;
}

} // namespace

QString ReplaceAllNoCase(const QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty())
        return text;
    if (IsAscii(text) && IsAscii(search))
        return ReplaceAllAscii(text, search, replacement);
    const Folded t = Fold(text);
    const Folded s = Fold(search);
    qsizetype at = FindFrom(t, s, 0);
    if (at < 0)
        return text;
    QString result;
    result.reserve(text.size() + replacement.size());
    qsizetype rest = 0; // code point index where the unconsumed rest begins
    const auto m = qsizetype(s.cps.size());
    while (at >= 0) {
        result.append(QStringView(text).mid(t.offsets[rest], t.offsets[at] - t.offsets[rest]));
        result.append(replacement);
        rest = at + m;
        at = FindFrom(t, s, rest);
    }
    result.append(QStringView(text).mid(t.offsets[rest]));
    return result;
}

bool ContainsNoCase(const QString& text, const QString& search)
{
    if (search.isEmpty())
        return true;
    if (IsAscii(text) && IsAscii(search))
        return FindAsciiFrom(text, search, 0) >= 0;
    return FindFrom(Fold(text), Fold(search), 0) >= 0;
}

NoCaseSearches::NoCaseSearches(std::span<const QString* const> searches)
{
    bool variables = true;
    for (const QString* search : searches) {
        m_searches.push_back(*search);
        variables = variables && search->startsWith(u'%') && IsAscii(*search);
    }
    if (variables) {
        for (const QString& search : m_searches) {
            m_variables.push_back(search.toUpper());
            if (search.size() == 1)
                m_seconds.set(); // "%" alone: every "%" is a match
            else
                m_seconds.set(m_variables.back().at(1).unicode());
        }
    }
}

bool NoCaseSearches::anyIn(const QString& text) const
{
    const qsizetype first = QStringView(text).indexOf(u'%');
    // No other character upper-cases into "%": a text without one holds no variable.
    if (!m_variables.empty() && first < 0)
        return false;
    if (m_variables.empty() || !IsAscii(text)) {
        return std::any_of(m_searches.begin(), m_searches.end(),
                           [&](const QString& search) { return ContainsNoCase(text, search); });
    }
    const qsizetype n = text.size();
    const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = first; i >= 0; i = QStringView(text).indexOf(u'%', i + 1)) {
        // Most places are passed over on the character after the "%".
        const char16_t next = i + 1 < n ? UpperAscii(t[i + 1]) : 0;
        if (next >= 128 || !m_seconds.test(next))
            continue;
        for (const QString& search : m_variables) {
            const qsizetype m = search.size();
            if (i + m > n)
                continue;
            const char16_t* s = reinterpret_cast<const char16_t*>(search.constData());
            qsizetype k = 1;
            while (k < m && UpperAscii(t[i + k]) == s[k])
                ++k;
            if (k == m)
                return true;
        }
    }
    return false;
}
