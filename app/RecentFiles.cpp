// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecentFiles.h"

#include "FsName.h"
#include "LocalFiles.h"

#include <QSettings>
#include <QVariantList>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps a short list of task file paths under this one settings key. Remembering or forgetting a
// file reads the whole list, changes it and writes it back, so the stored order is the order
// shown.
const QString Key = u"recentTaskFiles"_s;

} // namespace

// Kept as the names' bytes: a settings file would not keep a name that is not UTF-8.
QStringList RecentTaskFiles(const QSettings& settings)
{
    QStringList files;
    const QVariantList stored = settings.value(Key).toList();
    for (const QVariant& value : stored) {
        // The limit counts accepted paths, so blank or repeated entries do not use up places.
        if (files.size() == MaxRecentFiles)
            break;
        const QString path = FsDecode(value.toByteArray());
        if (!path.isEmpty() && !files.contains(path))
            files.append(path);
    }
    return files;
}

namespace {

void Store(QSettings& settings, const QStringList& files)
{
    QVariantList stored;
    for (const QString& file : files.mid(0, MaxRecentFiles))
        stored.append(FsEncode(file));
    settings.setValue(Key, stored);
}

} // namespace

void RememberTaskFile(QSettings& settings, const QString& path)
{
    const QString absolute = AbsolutePath(path);
    if (absolute.isEmpty())
        return;
    QStringList files = RecentTaskFiles(settings);
    // Removing first turns a repeat into a move to the front: with A, B, C stored, remembering C
    // gives C, A, B.
    files.removeAll(absolute);
    files.prepend(absolute);
    Store(settings, files);
}

void ForgetTaskFile(QSettings& settings, const QString& path)
{
    // The path is compared as given, without AbsolutePath, so it must be spelled as
    // RecentTaskFiles returns it.
    QStringList files = RecentTaskFiles(settings);
    if (files.removeAll(path) > 0)
        Store(settings, files);
}
