// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniInteger.h"

namespace {

// Reads a number from left to right: blanks, sign, base prefix, then digits gathered in 64 bits,
// with the final range chosen by sign and base. DigitValue gives -1 for a character that is no
// digit of the base, which ends the parse without a value.
int DigitValue(char16_t c, int base)
{
    int value;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    else
        return -1;
    return value < base ? value : -1;
}

} // namespace

std::optional<qint32> ParseIniInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Nothing is left after an empty text, a lone sign or a bare "$" or "0x".
    if (i == n)
        return std::nullopt;

    quint64 value = 0;
    for (; i < n; ++i) {
        const int digit = DigitValue(text[i].unicode(), base);
        if (digit < 0)
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        // Tested after each digit, so the 64-bit value cannot wrap however long the text is.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }

    if (negative) {
        // One more than the positive limit, so "-2147483648" still fits.
        if (value > 0x80000000u)
            return std::nullopt;
        return qint32(-qint64(value));
    }
    if (base == 16)
        return qint32(quint32(value));
    if (value > 0x7FFFFFFFu)
        return std::nullopt;
    return qint32(value);
}
