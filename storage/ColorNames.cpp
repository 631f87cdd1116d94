// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorNames.h"

#include "IniInteger.h"

#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns colours into text and back through one table, so a name that ColorToString writes is read
// by StringToColor as the same value. A colour outside the table is written as a "$" number, which
// ParseIniInteger takes as a 32-bit pattern.
struct NamedColor
{
    TColor color;
    QLatin1StringView name;
};

const NamedColor NamedColors[] = {
    {clBlack, "clBlack"_L1},   {clMaroon, "clMaroon"_L1}, {clGreen, "clGreen"_L1},
    {clOlive, "clOlive"_L1},   {clNavy, "clNavy"_L1},     {clPurple, "clPurple"_L1},
    {clTeal, "clTeal"_L1},     {clGray, "clGray"_L1},     {clSilver, "clSilver"_L1},
    {clRed, "clRed"_L1},       {clLime, "clLime"_L1},     {clYellow, "clYellow"_L1},
    {clBlue, "clBlue"_L1},     {clFuchsia, "clFuchsia"_L1}, {clAqua, "clAqua"_L1},
    {clWhite, "clWhite"_L1},
};

} // namespace

QString ColorToString(TColor color)
{
    for (const NamedColor& named : NamedColors) {
        if (named.color == color)
            return QString(named.name);
    }
    // The unsigned cast keeps a minus sign out of the digits: -1 gives "$FFFFFFFF", and 0x123456
    // is padded to "$00123456".
    return u'$' + QString::number(quint32(color), 16).toUpper().rightJustified(8, u'0');
}

std::optional<TColor> StringToColor(const QString& text)
{
    for (const NamedColor& named : NamedColors) {
        if (QString::compare(text, named.name, Qt::CaseInsensitive) == 0)
            return named.color;
    }
    return ParseIniInteger(text);
}
