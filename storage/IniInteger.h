// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <optional>

// Reads a signed 32-bit integer as INI values hold them: decimal with an optional
// sign, or hexadecimal after "$", "0x" or "0X". Leading blanks and tabs are skipped
// and "+" is accepted, since hand-edited files have them. Hexadecimal up to eight
// digits is a 32-bit pattern, so "$FFFFFFFF" is -1 and every colour written as "$"
// and eight digits reads back. Anything else, a trailing blank, or a number that does
// not fit (never cut to its low bits) gives no value.
std::optional<qint32> ParseIniInteger(QStringView text);
