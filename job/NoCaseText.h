// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Replaces every occurrence of search in text, left to right and never overlapping,
// comparing characters by their upper-case forms. The replacement is inserted as it
// is and never searched again; an empty search leaves the text unchanged.
QString ReplaceAllNoCase(const QString& text, const QString& search, const QString& replacement);

// True when search occurs in text under the comparison of ReplaceAllNoCase.
bool ContainsNoCase(const QString& text, const QString& search);
