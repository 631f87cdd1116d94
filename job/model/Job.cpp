// SPDX-License-Identifier: GPL-3.0-or-later
#include "Job.h"

#include "LocalText.h"
#include "PathText.h"

#include <QCoreApplication>

#include <array>

namespace {

// Builds and classifies the entries of a job, maps the rule enums to and from their names, checks
// conflict suffixes and compares the rules of two jobs. Each enum value is the index of its name
// in a table, so a table must keep the order and length of its enum. Writing indexes the table and
// reading searches the same one, so a written name reads back as the same value.
const LocalText SuffixWithoutNumber{"Job", QT_TRANSLATE_NOOP("Job", "the suffix \"%1\" has no %n for the number")};
const LocalText SuffixWithSlash{"Job", QT_TRANSLATE_NOOP("Job", "the suffix \"%1\" holds a \"/\" or a NUL")};

// Folds A to Z alone, so the result depends on no locale: "DIRECTORY" becomes "directory", while
// accented capitals stay as they are.
QString LowerAsciiLetters(QString text)
{
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

} // namespace

bool IsDirectoryEntry(const JobEntry& entry)
{
    return LowerAsciiLetters(entry.Kind) == QStringLiteral("directory");
}

bool IsRecursiveEntry(const JobEntry& entry)
{
    return entry.Options.contains(QStringLiteral("[RECURSIVE]"), Qt::CaseSensitive);
}

JobEntry MakeFileEntry(const QString& path)
{
    return JobEntry{QStringLiteral("File"), path, {}, {}};
}

// The last filter gets its ";" too: "*.jpg" and "*.png" give "*.jpg;*.png;", and an empty list
// gives an empty text.
JobEntry MakeDirectoryEntry(const QString& directory, const QStringList& filters, bool recursive)
{
    QString joined;
    for (const QString& filter : filters)
        joined += filter + u';';
    return JobEntry{QStringLiteral("Directory"), AddTrailingBackslash(directory), joined,
                    recursive ? QStringLiteral("[RECURSIVE]") : QString()};
}

namespace {

// The position of the match becomes the enum value: "UPPER" matches index 2 of LetterCaseNames and
// gives LetterCase::Upper.
template <typename Enum, size_t N>
std::optional<Enum> FromName(const QString& name, const std::array<const char16_t*, N>& names)
{
    for (size_t i = 0; i < N; ++i) {
        if (name.compare(QStringView(names[i]), Qt::CaseInsensitive) == 0)
            return Enum(i);
    }
    return std::nullopt;
}

constexpr std::array<const char16_t*, 5> LetterCaseNames{u"unchanged", u"lower", u"upper", u"title", u"sentence"};
constexpr std::array<const char16_t*, 5> CounterOrderNames{u"list", u"name", u"taken", u"modified", u"size"};
constexpr std::array<const char16_t*, 2> ConflictPolicyNames{u"fail", u"number"};

} // namespace

QString LetterCaseName(LetterCase value)
{
    return QString::fromUtf16(LetterCaseNames[size_t(value)]);
}

std::optional<LetterCase> LetterCaseFromName(const QString& name)
{
    return FromName<LetterCase>(name, LetterCaseNames);
}

QString CounterOrderName(CounterOrder value)
{
    return QString::fromUtf16(CounterOrderNames[size_t(value)]);
}

std::optional<CounterOrder> CounterOrderFromName(const QString& name)
{
    return FromName<CounterOrder>(name, CounterOrderNames);
}

QString ConflictPolicyName(ConflictPolicy value)
{
    return QString::fromUtf16(ConflictPolicyNames[size_t(value)]);
}

std::optional<ConflictPolicy> ConflictPolicyFromName(const QString& name)
{
    return FromName<ConflictPolicy>(name, ConflictPolicyNames);
}

QString ConflictSuffixProblem(const QString& suffix)
{
    if (!suffix.contains(QStringLiteral("%n")))
        return SuffixWithoutNumber().arg(suffix);
    // The suffix becomes part of a file name, where "/" would start another directory level and a
    // NUL would end the path.
    if (suffix.contains(u'/') || suffix.contains(QChar(0)))
        return SuffixWithSlash().arg(suffix);
    return {};
}

// Mask, StartCount, the output settings and Entries are left out on purpose of the name. A new
// rule field has to be added here, or jobs that differ only in it count as the same.
bool SameRulesAfterMask(const Job& a, const Job& b)
{
    return a.ReplaceRules == b.ReplaceRules && a.NameCase == b.NameCase && a.ExtensionCase == b.ExtensionCase
        && a.CounterWidth == b.CounterWidth && a.CounterStep == b.CounterStep
        && a.NumberingOrder == b.NumberingOrder && a.NumberingReverse == b.NumberingReverse
        && a.CounterPerDirectory == b.CounterPerDirectory && a.OnConflict == b.OnConflict
        && a.ConflictSuffix == b.ConflictSuffix;
}
