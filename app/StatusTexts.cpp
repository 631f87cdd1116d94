// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusTexts.h"

#include "PathText.h"
#include "RunPlan.h"
#include "RunReport.h"

#include <QCoreApplication>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the sentences the window shows about a run, an undo, a plan and the task file. Numbers
// pass through here to get the digit grouping of the system's locale, and texts through Tr to be
// translated. The longer sentences are put together from parts, each bringing its own leading
// comma, so a part that does not apply is simply left out.
QString Count(qsizetype n)
{
    return QLocale::system().toString(qlonglong(n));
}

// Free functions have no tr() of their own, so the context is named by hand. It must equal the one
// in each QT_TRANSLATE_NOOP, which only marks a text for extraction; with another name the lookup
// would find nothing and the English text would show.
QString Tr(const char* text)
{
    return QCoreApplication::translate("StatusTexts", text);
}

QString StoppedText(const RunSummary& summary)
{
    // Empty for any other outcome, so callers can append the result without asking.
    if (summary.outcome != RunOutcome::Stopped)
        return {};
    // Failed files were handled too: 7 done and 1 failed of 20 give ", stopped after 8 of 20".
    return Tr(QT_TRANSLATE_NOOP("StatusTexts", ", stopped after %1 of %2"))
        .arg(Count(summary.done + summary.failed), Count(summary.total));
}

} // namespace

QString RunProgressText(int position, int maximum, const QString& lastMessage)
{
    // Position and maximum count from 0, so 0 and 9 read as "1 of 10".
    const QString done = Count(qsizetype(position) + 1);
    const QString total = Count(qsizetype(maximum) + 1);
    // Matched by its exact wording; if the sender's message changes, the progress falls through to
    // the general form below.
    if (lastMessage == u"Built file list!"_s)
        return Tr(QT_TRANSLATE_NOOP("StatusTexts", "Making new names: %1 of %2 files")).arg(done, total);
    // All three values go in with one arg call, so a "%1" inside a file name in the message stays
    // as it is and is not filled in.
    return Tr(QT_TRANSLATE_NOOP("StatusTexts", "%1 of %2 files: %3")).arg(done, total, lastMessage);
}

QString RunSummaryText(const RunSummary& summary, bool copy)
{
    QString text = (copy ? Tr(QT_TRANSLATE_NOOP("StatusTexts", "%1 copied"))
                         : Tr(QT_TRANSLATE_NOOP("StatusTexts", "%1 renamed")))
                       .arg(Count(summary.done));
    if (summary.failed > 0)
        text += Tr(QT_TRANSLATE_NOOP("StatusTexts", ", %1 failed")).arg(Count(summary.failed));
    return text + StoppedText(summary);
}

QString UndoSummaryText(const RunSummary& summary, bool copy)
{
    const bool one = summary.done == 1;
    // One and many are separate source texts, chosen by the files done alone; 0 takes the plural.
    // Unlike the run's summary, this one names the failures even when there are none.
    const char* text = copy ? (one ? QT_TRANSLATE_NOOP("StatusTexts", "%1 copy removed, %2 failed")
                                   : QT_TRANSLATE_NOOP("StatusTexts", "%1 copies removed, %2 failed"))
                            : (one ? QT_TRANSLATE_NOOP("StatusTexts", "%1 rename undone, %2 failed")
                                   : QT_TRANSLATE_NOOP("StatusTexts", "%1 renames undone, %2 failed"));
    return Tr(text).arg(Count(summary.done), Count(summary.failed)) + StoppedText(summary);
}

QString WindowTitleText(const QString& taskFileName)
{
    const QString program = u"Tessellon"_s;
    // Without a task file the title has no "[*]", hence no place for the unsaved-changes mark.
    if (taskFileName.isEmpty())
        return program;
    //: The window's title: the task file's name, the unsaved-changes mark that Qt
    //: shows as "*" (keep "[*]" right after the name), and the program's name.
    return Tr(QT_TRANSLATE_NOOP("StatusTexts", "%1[*] — %2")).arg(NamePart(taskFileName), program);
}

QString TaskFileNotFoundText(const QString& path)
{
    return Tr(QT_TRANSLATE_NOOP("StatusTexts", "Task file not found: %1")).arg(path);
}

QString PlanCountsText(const RunPlan& plan)
{
    qsizetype ready = 0;
    qsizetype unchanged = 0;
    qsizetype replaces = 0;
    qsizetype conflicts = 0;
    // A file adds to one count at most, by its verdict, so those that replace another are not
    // among the ones "to rename".
    for (const PlannedFile& file : plan.files) {
        switch (file.verdict) {
        case PlanVerdict::Ready: ++ready; break;
        case PlanVerdict::Unchanged: ++unchanged; break;
        case PlanVerdict::Replaces: ++replaces; break;
        case PlanVerdict::Conflict: ++conflicts; break;
        }
    }
    const qsizetype total = qsizetype(plan.files.size());
    // The total and the ready count are given even when 0, the other counts only above 0: one
    // ready file and two conflicts read "3 files: 1 to rename, 2 conflicts".
    QString text = (total == 1 ? Tr(QT_TRANSLATE_NOOP("StatusTexts", "%1 file: ")) : Tr(QT_TRANSLATE_NOOP("StatusTexts", "%1 files: ")))
                       .arg(Count(total))
                   + (plan.mode.copy ? Tr(QT_TRANSLATE_NOOP("StatusTexts", "%1 to copy"))
                                     : Tr(QT_TRANSLATE_NOOP("StatusTexts", "%1 to rename")))
                         .arg(Count(ready));
    if (unchanged > 0)
        text += Tr(QT_TRANSLATE_NOOP("StatusTexts", ", %1 unchanged")).arg(Count(unchanged));
    if (replaces > 0)
        text += (replaces == 1 ? Tr(QT_TRANSLATE_NOOP("StatusTexts", ", %1 replaces an existing file"))
                               : Tr(QT_TRANSLATE_NOOP("StatusTexts", ", %1 replace existing files")))
                    .arg(Count(replaces));
    if (conflicts > 0)
        text += (conflicts == 1 ? Tr(QT_TRANSLATE_NOOP("StatusTexts", ", %1 conflict"))
                                : Tr(QT_TRANSLATE_NOOP("StatusTexts", ", %1 conflicts")))
                    .arg(Count(conflicts));
    return text;
}
