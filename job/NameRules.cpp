// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameRules.h"

#include "LocalText.h"
#include "PathText.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// Applies what follows the mask: replace rules, then the letter case of name and extension. The
// constructor checks and compiles the rules once, keeping the first problem found; apply() then
// runs them in list order on a copy, each on the result of the one before. A regular expression's
// replacement text is split into pieces, literal or group, which replace() joins anew for each
// match. The finished name is tested for characters a file name cannot hold, and the caller's
// string is changed only after that.
const LocalText NoSuchGroup{"Job", QT_TRANSLATE_NOOP("Job", "the replacement refers to group %1, which the expression does not have")};
const LocalText AtOffset{"Job", QT_TRANSLATE_NOOP("Job", "%1 at offset %2")};
const LocalText RuleProblem{"Job", QT_TRANSLATE_NOOP("Job", "Replace rule %1, \"%2\": %3")};
const LocalText GaveUp{"Job", QT_TRANSLATE_NOOP("Job", "replace rule %1 gave up on this name (the pattern takes too long)")};
const LocalText HoldsSlash{"Job", QT_TRANSLATE_NOOP("Job", "the new name \"%1\" holds a \"/\"")};
const LocalText HoldsNul{"Job", QT_TRANSLATE_NOOP("Job", "the new name holds a NUL character")};

// Both the check in ReplaceRuleProblem and the compiling in the constructor take their options
// from here, so the expression that was checked is the one that runs.
QRegularExpression::PatternOptions OptionsOf(const ReplaceRule& rule)
{
    // \w and friends know letters beyond ASCII, as names have them.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!rule.MatchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return options;
}

// Whether the character at i starts a code point (not the low half of a pair).
qsizetype CodePointLength(const QString& text, qsizetype i)
{
    // An unpaired surrogate counts as 1, so a loop that steps by this length moves on through
    // malformed text too and does not run past its end.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// Non-spacing marks belong to the word: with "e" followed by a combining accent and "t", the "t"
// must not look like the start of a new word.
bool IsWordCharacter(const QString& text, qsizetype i)
{
    const qsizetype length = CodePointLength(text, i);
    const char32_t code = length == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
    return QChar::isLetterOrNumber(code) || QChar::category(code) == QChar::Mark_NonSpacing;
}

bool IsLetter(const QString& text, qsizetype i)
{
    const qsizetype length = CodePointLength(text, i);
    const char32_t code = length == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
    return QChar::isLetter(code);
}

// Title: up at the start of every word; Sentence: up at the first letter only.
QString CapitalizeFirsts(const QString& text, bool everyWord)
{
    QString result;
    result.reserve(text.size());
    bool atWordStart = true;
    bool capitalized = false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CodePointLength(text, i);
        const QString piece = text.mid(i, length);
        const bool word = IsWordCharacter(text, i);
        // Title counts a digit as the word's first character, so "2ND part" becomes "2nd Part".
        // Sentence waits for a real letter, so "01 my SONG" becomes "01 My song".
        const bool up = everyWord ? (word && atWordStart) : (!capitalized && IsLetter(text, i));
        // Changing the case of one piece can give more characters than it had, so the result is
        // appended to rather than written over the text in place.
        result += up ? piece.toUpper() : piece.toLower();
        if (up)
            capitalized = true;
        atWordStart = !word;
        i += length;
    }
    return result;
}

} // namespace

QString ApplyLetterCase(const QString& text, LetterCase letterCase)
{
    switch (letterCase) {
    case LetterCase::Unchanged: return text;
    case LetterCase::Lower: return text.toLower();
    case LetterCase::Upper: return text.toUpper();
    case LetterCase::Title: return CapitalizeFirsts(text, true);
    case LetterCase::Sentence: return CapitalizeFirsts(text, false);
    }
    return text;
}

namespace {

// The replacement text in order, as literals and group references. A piece is a numbered group
// when group is 0 or more, else a named one when groupName is set, else literal text.
struct ParsedReplacement
{
    struct Piece
    {
        QString text;
        int group = -1;
        QString groupName;
    };
    std::vector<Piece> pieces;
};

// \0 .. \9 and ${name} name groups, \\ is one backslash; anything else is itself.
ParsedReplacement ParseReplacement(const QString& replacement)
{
    ParsedReplacement parsed;
    QString literal;
    // Ends the literal run collected so far. It has to run before a group piece is added, or the
    // text before the group would land after it; an empty run adds no piece.
    auto flush = [&] {
        if (!literal.isEmpty())
            parsed.pieces.push_back({literal, -1, {}});
        literal.clear();
    };
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        // At the end of the text this is a null character, which fits none of the special cases,
        // so a trailing backslash or "$" stays literal.
        const QChar next = i + 1 < replacement.size() ? replacement.at(i + 1) : QChar();
        // One digit at most is taken: "a\12" gives the literal "a", group 1 and the literal "2".
        if (c == u'\\' && next >= u'0' && next <= u'9') {
            flush();
            parsed.pieces.push_back({{}, next.unicode() - u'0', {}});
            ++i;
        } else if (c == u'\\' && next == u'\\') {
            literal += u'\\';
            ++i;
        } else if (c == u'$' && next == u'{' && replacement.indexOf(u'}', i + 2) > i + 2) {
            // The condition wants at least one character between the braces, so "${}" and an
            // unclosed "${x" are kept as plain text.
            const qsizetype close = replacement.indexOf(u'}', i + 2);
            flush();
            parsed.pieces.push_back({{}, -1, replacement.mid(i + 2, close - i - 2)});
            i = close;
        } else {
            literal += c;
        }
    }
    flush();
    return parsed;
}

// Expects a valid expression, as the capture count means nothing otherwise. "\0", the whole match,
// passes even when the expression has no groups.
QString GroupProblem(const QRegularExpression& regex, const ParsedReplacement& parsed)
{
    const QStringList names = regex.namedCaptureGroups();
    for (const ParsedReplacement::Piece& piece : parsed.pieces) {
        if (piece.group > regex.captureCount())
            return NoSuchGroup().arg(u'\\' + QString::number(piece.group));
        if (!piece.groupName.isEmpty() && !names.contains(piece.groupName))
            return NoSuchGroup().arg(u"${"_s + piece.groupName + u'}');
    }
    return {};
}

} // namespace

QString ReplaceRuleProblem(const ReplaceRule& rule)
{
    // A plain rule inserts its replacement literally, so "\1" there is just two characters and
    // there is nothing to check.
    if (!rule.Regex)
        return {};
    const QRegularExpression regex(rule.Find, OptionsOf(rule));
    if (!regex.isValid())
        return AtOffset().arg(regex.errorString(), QString::number(regex.patternErrorOffset()));
    return GroupProblem(regex, ParseReplacement(rule.Replace));
}

NameRules::NameRules(const Job& job)
    : m_nameCase(job.NameCase)
    , m_extensionCase(job.ExtensionCase)
{
    for (qsizetype i = 0; i < job.ReplaceRules.size(); ++i) {
        const ReplaceRule& rule = job.ReplaceRules.at(i);
        // A row still being filled in: nothing to find yet.
        if (rule.Find.isEmpty())
            continue;
        const QString problem = ReplaceRuleProblem(rule);
        // The unusable rule still joins the list below. With an invalid expression apply() would
        // then report the rule as having given up, so problem() is to be asked before any name is
        // made.
        if (!problem.isEmpty() && m_problem.isEmpty())
            m_problem = RuleProblem().arg(QString::number(i + 1), rule.Find, problem);
        // The number counts the skipped rows too, so messages name the row as it stands in the
        // job's list.
        Compiled compiled{rule, {}, {}, int(i + 1)};
        if (rule.Regex) {
            compiled.regex = QRegularExpression(rule.Find, OptionsOf(rule));
            // Compiled now, once, rather than by the first of several threads.
            compiled.regex.optimize();
            for (const ParsedReplacement::Piece& piece : ParseReplacement(rule.Replace).pieces)
                compiled.replacement.push_back({piece.text, piece.group, piece.groupName});
        }
        m_rules.push_back(std::move(compiled));
    }
    m_empty = m_rules.empty() && m_nameCase == LetterCase::Unchanged && m_extensionCase == LetterCase::Unchanged;
}

// Returns false only when the expression gives up, with name untouched; a rule that finds nothing
// is a success.
bool NameRules::replace(const Compiled& compiled, QString& name) const
{
    const ReplaceRule& rule = compiled.rule;
    if (!rule.Regex) {
        const Qt::CaseSensitivity cs = rule.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        QString result;
        qsizetype from = 0;
        for (qsizetype at; (at = name.indexOf(rule.Find, from, cs)) >= 0;) {
            result += QStringView(name).mid(from, at - from);
            result += rule.Replace;
            // The constructor leaves out rules with an empty Find, so this moves on at every match
            // and the loop ends. The search goes on in the old name, not in the result: "a"
            // replaced by "aa" turns "aba" into "aabaa".
            from = at + rule.Find.size();
            if (rule.FirstOnly)
                break;
        }
        if (from == 0)
            return true;
        result += QStringView(name).mid(from);
        name = result;
        return true;
    }

    QString result;
    qsizetype from = 0;
    qsizetype searchAt = 0;
    // The end of the name is a valid place to search, as "$" matches there. With "x*" replaced by
    // "-", "ab" matches empty at 0, 1 and 2 and becomes "-a-b-".
    while (searchAt <= name.size()) {
        // Matching the whole name from an offset, rather than a cut-off rest, lets lookbehind and
        // "^" still see what comes before.
        const QRegularExpressionMatch match = compiled.regex.match(name, searchAt);
        // An invalid match is PCRE2 giving up (its match limit): the name is not made.
        if (!match.isValid())
            return false;
        if (!match.hasMatch())
            break;
        result += QStringView(name).mid(from, match.capturedStart() - from);
        for (const Piece& piece : compiled.replacement) {
            if (piece.group >= 0)
                result += match.capturedView(piece.group);
            else if (!piece.groupName.isEmpty())
                result += match.capturedView(piece.groupName);
            else
                result += piece.text;
        }
        from = match.capturedEnd();
        if (rule.FirstOnly)
            break;
        // After an empty match the next search starts one character on, so the loop ends.
        if (match.capturedLength() == 0) {
            if (from >= name.size())
                break;
            result += name.at(from);
            ++from;
        }
        searchAt = from;
    }
    // Without a match from is still 0, so this copies the whole name unchanged.
    result += QStringView(name).mid(std::min(from, name.size()));
    name = result;
    return true;
}

QString NameRules::apply(QString& name) const
{
    if (m_empty)
        return {};
    // The rules work on a copy, so that a failure halfway leaves the caller's name as it was.
    QString made = name;
    for (size_t i = 0; i < m_rules.size(); ++i) {
        if (!replace(m_rules[i], made))
            return GaveUp().arg(QString::number(m_rules[i].number));
    }
    if (m_nameCase != LetterCase::Unchanged || m_extensionCase != LetterCase::Unchanged) {
        // The extension is looked up after the replace rules, so one that a rule has changed or
        // added gets the extension's case.
        const QString extension = ExtensionOf(made);
        made = ApplyLetterCase(made.chopped(extension.size()), m_nameCase) + ApplyLetterCase(extension, m_extensionCase);
    }
    // Only the finished name counts: a "/" that one rule brings in and a later one removes does no
    // harm.
    if (made.contains(u'/'))
        return HoldsSlash().arg(made);
    if (made.contains(QChar(0)))
        return HoldsNul();
    name = made;
    return {};
}

QString RulesAfterMaskProblem(const Job& job)
{
    // The text is copied here because problem() returns a reference into a NameRules that is gone
    // after this statement.
    QString problem = NameRules(job).problem();
    if (problem.isEmpty() && job.OnConflict == ConflictPolicy::Number)
        problem = ConflictSuffixProblem(job.ConflictSuffix);
    return problem;
}
