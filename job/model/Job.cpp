// SPDX-License-Identifier: GPL-3.0-or-later
#include "Job.h"

#include "PathText.h"

namespace {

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

JobEntry MakeDirectoryEntry(const QString& directory, const QStringList& filters, bool recursive)
{
    QString joined;
    for (const QString& filter : filters)
        joined += filter + u';';
    return JobEntry{QStringLiteral("Directory"), AddTrailingBackslash(directory), joined,
                    recursive ? QStringLiteral("[RECURSIVE]") : QString()};
}
