// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusTexts.h"

#include "PathText.h"
#include "RunPlan.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

QString Count(qsizetype n)
{
    return QLocale::system().toString(qlonglong(n));
}

} // namespace

QString RunProgressText(int position, int maximum, const QString& lastMessage)
{
    const QString counts = Count(qsizetype(position) + 1) + u" of "_s
                           + Count(qsizetype(maximum) + 1) + u" files"_s;
    if (lastMessage == u"Built file list!"_s)
        return u"Making new names: "_s + counts;
    return counts + u": "_s + lastMessage;
}

QString RunSummaryText(const RunSummary& summary, bool copy)
{
    QString text = Count(summary.done) + (copy ? u" copied"_s : u" renamed"_s);
    if (summary.failed > 0)
        text += u", "_s + Count(summary.failed) + u" failed"_s;
    if (summary.outcome == RunOutcome::Stopped)
        text += u", stopped after "_s + Count(summary.done + summary.failed) + u" of "_s
                + Count(summary.total);
    return text;
}

namespace {

QString StoppedText(const RunSummary& summary)
{
    if (summary.outcome != RunOutcome::Stopped)
        return {};
    return u", stopped after "_s + Count(summary.done + summary.failed) + u" of "_s
           + Count(summary.total);
}

} // namespace

QString UndoSummaryText(const RunSummary& summary, bool copy)
{
    const bool one = summary.done == 1;
    const QString what = copy ? (one ? u" copy removed"_s : u" copies removed"_s)
                              : (one ? u" rename undone"_s : u" renames undone"_s);
    return Count(summary.done) + what + u", "_s + Count(summary.failed) + u" failed"_s
           + StoppedText(summary);
}

QString WindowTitleText(const QString& taskFileName)
{
    const QString program = u"Tessellon"_s;
    if (taskFileName.isEmpty())
        return program;
    return NamePart(taskFileName) + u"[*] \u2014 "_s + program;
}

QString TaskFileNotFoundText(const QString& path)
{
    return u"Task file not found: "_s + path;
}

QString PlanCountsText(const RunPlan& plan)
{
    qsizetype ready = 0;
    qsizetype unchanged = 0;
    qsizetype replaces = 0;
    qsizetype conflicts = 0;
    for (const PlannedFile& file : plan.files) {
        switch (file.verdict) {
        case PlanVerdict::Ready: ++ready; break;
        case PlanVerdict::Unchanged: ++unchanged; break;
        case PlanVerdict::Replaces: ++replaces; break;
        case PlanVerdict::Conflict: ++conflicts; break;
        }
    }
    const qsizetype total = qsizetype(plan.files.size());
    QString text = Count(total) + (total == 1 ? u" file: "_s : u" files: "_s)
                   + Count(ready) + (plan.mode.copy ? u" to copy"_s : u" to rename"_s);
    if (unchanged > 0)
        text += u", "_s + Count(unchanged) + u" unchanged"_s;
    if (replaces > 0)
        text += u", "_s + Count(replaces)
                + (replaces == 1 ? u" replaces an existing file"_s : u" replace existing files"_s);
    if (conflicts > 0)
        text += u", "_s + Count(conflicts) + (conflicts == 1 ? u" conflict"_s : u" conflicts"_s);
    return text;
}
