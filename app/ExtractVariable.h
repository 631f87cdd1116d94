// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The variable that an item of the Variables list names: the text before the blank
// in front of its first "-", without control characters and blanks at either end.
// Empty when there is no hyphen or it is the first or second character.
QString ExtractVariable(const QString& itemText);
