// SPDX-License-Identifier: GPL-3.0-or-later
#include "FsName.h"

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// Length of the well-formed UTF-8 sequence at s[0..n), or 0 when it is not one; its
// code point goes to *codePoint.
int Utf8SequenceLength(const unsigned char* s, qsizetype n, char32_t* codePoint)
{
    const unsigned char c = s[0];
    if (c < 0x80) {
        *codePoint = c;
        return 1;
    }
    int len;
    char32_t min;
    if ((c & 0xE0) == 0xC0) { len = 2; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; min = 0x10000; }
    else return 0;
    if (n < len)
        return 0;
    char32_t cp = c & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    *codePoint = cp;
    return len;
}

} // namespace

QString FsDecode(const char* bytes, qsizetype length)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    // Fast path: plain ASCII, the common case for names.
    qsizetype i = 0;
    while (i < length && s[i] < 0x80)
        ++i;
    if (i == length)
        return QString::fromLatin1(bytes, length);

    QString out;
    out.reserve(length);
    out.append(QLatin1StringView(bytes, i));
    while (i < length) {
        char32_t cp = 0;
        const int len = Utf8SequenceLength(s + i, length - i, &cp);
        if (len == 0) {
            out.append(QChar(char16_t(EscapeBase + s[i])));
            ++i;
        } else {
            // Appended as a code point: QString::fromUtf8 would drop a U+FEFF (a byte-order
            // mark) at the start of what it is given, and with it three bytes of the name.
            if (QChar::requiresSurrogates(cp)) {
                out.append(QChar(QChar::highSurrogate(cp)));
                out.append(QChar(QChar::lowSurrogate(cp)));
            } else {
                out.append(QChar(char16_t(cp)));
            }
            i += len;
        }
    }
    return out;
}

QString FsDecode(const QByteArray& bytes)
{
    return FsDecode(bytes.constData(), bytes.size());
}

QByteArray FsEncode(const QString& name)
{
    const auto* s = reinterpret_cast<const char16_t*>(name.utf16());
    const qsizetype n = name.size();
    // Fast path: plain ASCII is its own encoding, one byte a character.
    char16_t any = 0;
    for (qsizetype i = 0; i < n; ++i)
        any |= s[i];
    if (any < 0x80) {
        QByteArray ascii(n, Qt::Uninitialized);
        char* out = ascii.data();
        for (qsizetype i = 0; i < n; ++i)
            out[i] = char(s[i]);
        return ascii;
    }

    QByteArray out;
    out.reserve(n * 3);
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            out.append(QStringView(s + runStart, end - runStart).toUtf8());
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        const bool lowSurrogate = c >= 0xDC00 && c <= 0xDFFF;
        const bool paired = lowSurrogate && i > 0 && s[i - 1] >= 0xD800 && s[i - 1] <= 0xDBFF;
        if (lowSurrogate && !paired && c >= 0xDC80 && c <= 0xDCFF) {
            flushRun(i);
            out.append(char(c - EscapeBase));
            runStart = i + 1;
        }
    }
    flushRun(n);
    return out;
}

QByteArray DirectoryOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray NameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}
