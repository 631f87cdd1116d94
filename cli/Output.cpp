// SPDX-License-Identifier: GPL-3.0-or-later
#include "Output.h"

using namespace Qt::Literals::StringLiterals;

namespace {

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
    return u"conflict"_s;
}

} // namespace

QString TerminalText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QChar(c);
            out += text.at(++i);
            continue;
        }
        const bool rawByte = c >= 0xDC80 && c <= 0xDCFF;
        if (c == u'\\') {
            out += u"\\\\"_s;
        } else if (c == u'\n') {
            out += u"\\n"_s;
        } else if (c == u'\t') {
            out += u"\\t"_s;
        } else if (c == u'\r') {
            out += u"\\r"_s;
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || rawByte) {
            const int value = rawByte ? c - 0xDC00 : c;
            out += u'\\' + QString::number(value, 8).rightJustified(3, u'0');
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString JsonString(const QString& text)
{
    QString out = u"\""_s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += u"\\n"_s;
        } else if (c == u'\t') {
            out += u"\\t"_s;
        } else if (c == u'\r') {
            out += u"\\r"_s;
        } else if (c.unicode() < 0x20) {
            out += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate()) {
            out += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        } else {
            out += c;
        }
    }
    return out + u'"';
}

QString PlanJsonLine(const PlannedFile& file)
{
    return u"{\"source\":"_s + JsonString(file.source) + u",\"destination\":"_s + JsonString(file.destination)
           + u",\"counter\":"_s + QString::number(file.counter) + u",\"status\":\""_s + StatusText(file.verdict)
           + u"\",\"reason\":"_s + JsonString(file.reason) + u'}';
}
