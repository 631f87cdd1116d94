// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathText.h"

// Cuts paths and names apart by plain string search, never asking the file system.
QString AddTrailingBackslash(const QString& path)
{
    if (path.isEmpty() || path.endsWith(PathSeparator))
        return path;
    return path + PathSeparator;
}

QString NamePart(const QString& path)
{
    // Without a separator lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(PathSeparator) + 1);
}

QString DirectoryPart(const QString& path)
{
    return path.left(path.lastIndexOf(PathSeparator) + 1);
}

QString ExtensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // Covers no dot (-1) and a leading one (0); "a.tar.gz" gives ".gz".
    if (dot <= 0)
        return {};
    return name.mid(dot);
}

QString BodyOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return name;
    return name.left(dot);
}

QString TrimControl(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Text made only of such characters ends with begin == end and gives an empty string.
    while (begin < end && text.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() < 33)
        --end;
    return text.mid(begin, end - begin);
}
