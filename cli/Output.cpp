// SPDX-License-Identifier: GPL-3.0-or-later
#include "Output.h"

#include "EscapedText.h"
#include "FsName.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns names and planned files into text that stays on one line. The text functions give
// EscapeUnits a callback that appends an escape and returns true, or returns false to keep the
// unit. Terminal and log text share one callback and differ by a flag, while JSON has its own,
// which PlanJsonLine uses for paths and reasons.
QString StatusText(PlanVerdict verdict)
{
    switch (verdict) {
    case PlanVerdict::Ready:
        return u"ready"_s;
    case PlanVerdict::Unchanged:
        return u"unchanged"_s;
    case PlanVerdict::Replaces:
        return u"replaces"_s;
    case PlanVerdict::Conflict:
        break;
    }
    // Conflict lands here, and so would a value outside the enumerators.
    return u"conflict"_s;
}

QString Octal(int code)
{
    // Three digits keep a digit that follows in the name apart from the escape: 7 gives \007.
    return u'\\' + QString::number(code, 8).rightJustified(3, u'0');
}

// What could move the cursor or end a line, as an escape; with rawBytes also each byte
// that is not part of valid UTF-8. False for a unit that stays as it is.
bool EscapeForDisplay(char16_t c, QString& out, bool rawBytes)
{
    // Tested first, because the surrogate that stands for a raw byte would pass the range test
    // below as printable.
    if (const int raw = RawByteOf(c); raw >= 0) {
        if (rawBytes)
            out += Octal(raw);
        return rawBytes;
    }
    if (EscapeBackslashed(c, out))
        return true;
    // Delete and the C1 controls count too: U+009B becomes \233.
    if (c >= 0x20 && !(c >= 0x7F && c <= 0x9F))
        return false;
    out += Octal(c);
    return true;
}

} // namespace

QString TerminalText(const QString& text)
{
    return EscapeUnits(text, [](char16_t c, QString& out) { return EscapeForDisplay(c, out, true); });
}

QString LogText(const QString& text)
{
    return EscapeUnits(text, [](char16_t c, QString& out) { return EscapeForDisplay(c, out, false); });
}

QString JsonString(const QString& text)
{
    return u'"'
           + EscapeUnits(text,
                         [](char16_t c, QString& out) {
                             if (c == u'"')
                                 out += u"\\\""_s;
                             else if (EscapeBackslashed(c, out))
                                 return true;
                             else if (c < 0x20 || QChar::isSurrogate(c))
                                 out += u"\\u"_s + QString::number(c, 16).rightJustified(4, u'0');
                             else
                                 return false;
                             return true;
                         })
           + u'"';
}

QString PlanJsonLine(const PlannedFile& file)
{
    // Status and reason kind go in unescaped, so their words must hold no quote or backslash.
    return u"{\"source\":"_s + JsonString(file.source) + u",\"destination\":"_s + JsonString(file.destination)
           + u",\"counter\":"_s + QString::number(file.counter) + u",\"status\":\""_s + StatusText(file.verdict)
           + u"\",\"reason\":"_s + JsonString(file.reason) + u",\"reason_kind\":\""_s
           + ReasonKindName(file.reasonKind) + u"\"}"_s;
}
