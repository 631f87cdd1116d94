// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameValue.h"

namespace {

int Utf8Length(char32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

bool Unwanted(char32_t cp)
{
    // C0, DEL and C1: a newline or an escape in a name is a trap for every shell.
    return cp == u'/' || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

} // namespace

QString NameSafeValue(const QString& value)
{
    const QString trimmed = value.trimmed();
    QString result;
    result.reserve(trimmed.size());
    int bytes = 0;
    const qsizetype n = trimmed.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = trimmed.at(i);
        char32_t cp = c.unicode();
        qsizetype units = 1;
        if (c.isHighSurrogate() && i + 1 < n && trimmed.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, trimmed.at(i + 1));
            units = 2;
        } else if (c.isSurrogate()) {
            // A lone surrogate would turn into a raw byte on the way to the file system.
            cp = u'-';
        }
        if (Unwanted(cp))
            cp = u'-';
        bytes += Utf8Length(cp);
        if (bytes > MaxNameValueBytes)
            break;
        if (units == 2)
            result.append(QStringView(trimmed).mid(i, 2));
        else
            result.append(QChar(char16_t(cp)));
        i += units;
    }
    // The cut may have left a space at the end.
    return result.trimmed();
}
