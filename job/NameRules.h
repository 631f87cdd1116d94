// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"

#include <QRegularExpression>
#include <QString>

#include <vector>

// Why a replace rule cannot be used: its regular expression does not compile ("missing
// closing parenthesis at offset 1") or its replacement names a group the expression
// lacks. Empty for a usable rule, and always for a plain one.
QString ReplaceRuleProblem(const ReplaceRule& rule);

// The text in the given case; Qt's full Unicode mapping ("ß" upper is "SS"). Title
// puts each word's first letter up and the rest down, Sentence the first letter of
// the text; a word is a run of letters and digits.
QString ApplyLetterCase(const QString& text, LetterCase letterCase);

// The rules after the mask of one job, made ready once for a whole run: the replace
// rules in order, then the case of the name and of the extension. Applying them is
// safe from several threads at once.
class NameRules
{
public:
    explicit NameRules(const Job& job);

    // Nothing to do: every name stays as the mask made it.
    bool empty() const { return m_empty; }
    // "Replace rule 2, \"(\": missing closing parenthesis at offset 1" for the first
    // rule that cannot be used; empty when all can.
    const QString& problem() const { return m_problem; }

    // Applies the rules to a file name (no directory part). Returns why the name
    // cannot be made (a pattern that hit PCRE2's match limit, a result that holds "/"
    // or a NUL), and then leaves name as it was; empty on success.
    QString apply(QString& name) const;

private:
    struct Piece
    {
        QString text;     // literal text, when group is -1 and groupName is empty
        int group = -1;   // \0 .. \9
        QString groupName; // ${name}
    };
    struct Compiled
    {
        ReplaceRule rule;
        QRegularExpression regex;
        std::vector<Piece> replacement;
        int number = 0; // in the job's list, from 1
    };

    bool replace(const Compiled& rule, QString& name) const;

    std::vector<Compiled> m_rules;
    LetterCase m_nameCase = LetterCase::Unchanged;
    LetterCase m_extensionCase = LetterCase::Unchanged;
    bool m_empty = true;
    QString m_problem;
};

// Why the job's rules after the mask cannot be used: the first replace rule that
// cannot (as NameRules::problem says it), or a conflict suffix without "%n" when
// names are to be numbered. Empty when they can.
QString RulesAfterMaskProblem(const Job& job);
