// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExtractVariable.h"

#include "PathText.h"

QString ExtractVariable(const QString& itemText)
{
    const qsizetype hyphen = itemText.indexOf(u'-');
    // The character just before the hyphen is the blank that separates the token.
    if (hyphen < 2)
        return {};
    return TrimControl(itemText.left(hyphen - 1));
}
