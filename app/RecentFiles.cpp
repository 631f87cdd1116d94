// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecentFiles.h"

#include "FsName.h"

#include <QSettings>
#include <QVariantList>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Key = u"recentTaskFiles"_s;

} // namespace

// Kept as the names' bytes: a settings file would not keep a name that is not UTF-8.
QStringList RecentTaskFiles(const QSettings& settings)
{
    QStringList files;
    const QVariantList stored = settings.value(Key).toList();
    for (const QVariant& value : stored) {
        if (files.size() == MaxRecentFiles)
            break;
        const QString path = FsDecode(value.toByteArray());
        if (!path.isEmpty() && !files.contains(path))
            files.append(path);
    }
    return files;
}

void RememberTaskFile(QSettings& settings, const QString& path)
{
    if (path.isEmpty())
        return;
    QStringList files = RecentTaskFiles(settings);
    files.removeAll(path);
    files.prepend(path);
    QVariantList stored;
    for (const QString& file : files.mid(0, MaxRecentFiles))
        stored.append(FsEncode(file));
    settings.setValue(Key, stored);
}
