// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <initializer_list>
#include <span>

// Replaces every occurrence of search in text, left to right and never overlapping,
// comparing characters by their upper-case forms. The replacement is inserted as it
// is and never searched again; an empty search leaves the text unchanged.
QString ReplaceAllNoCase(const QString& text, const QString& search, const QString& replacement);

// True when search occurs in text under the comparison of ReplaceAllNoCase.
bool ContainsNoCase(const QString& text, const QString& search);

// True when any of searches occurs in text, as ContainsNoCase tells. Each search begins
// with "%", as a variable does: plain ASCII text is then looked at once, only where it
// has a "%", however many variables are asked about.
bool ContainsAnyNoCase(const QString& text, std::span<const QString* const> searches);
inline bool ContainsAnyNoCase(const QString& text, std::initializer_list<const QString*> searches)
{
    return ContainsAnyNoCase(text, std::span<const QString* const>(searches.begin(), searches.size()));
}
