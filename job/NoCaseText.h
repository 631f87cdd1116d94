// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <bitset>
#include <initializer_list>
#include <span>
#include <vector>

// Replaces every occurrence of search in text, left to right and never overlapping,
// comparing characters by their upper-case forms. The replacement is inserted as it
// is and never searched again; an empty search leaves the text unchanged.
QString ReplaceAllNoCase(const QString& text, const QString& search, const QString& replacement);

// True when search occurs in text under the comparison of ReplaceAllNoCase.
bool ContainsNoCase(const QString& text, const QString& search);

// Searches asked about together, many times: whether any occurs in a text, as
// ContainsNoCase tells. Where each search is a variable ("%" and plain ASCII), plain
// ASCII text is looked at once, only where it has a "%", however many are asked about;
// the searches are looked at once, when the set is made.
class NoCaseSearches
{
public:
    NoCaseSearches(std::initializer_list<const QString*> searches)
        : NoCaseSearches(std::span<const QString* const>(searches.begin(), searches.size()))
    {
    }
    explicit NoCaseSearches(std::span<const QString* const> searches);

    bool anyIn(const QString& text) const;

private:
    std::vector<QString> m_searches;
    // Upper-cased, when every search is a variable; with the characters that follow
    // their "%".
    std::vector<QString> m_variables;
    std::bitset<128> m_seconds;
};
