// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FsName.h"
#include "RunPlan.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// What one lstat found at a path (the entry itself, a link not followed): undo and the
// recovery of a run cut short judge every step by it.
struct EntryFound
{
    bool exists = false;
    FileId id;
    struct stat st {};
};

inline EntryFound LookAtEntry(const QByteArray& path)
{
    EntryFound found;
    if (::lstat(path.constData(), &found.st) == 0) {
        found.exists = true;
        found.id = FileId{quint64(found.st.st_dev), quint64(found.st.st_ino)};
    }
    return found;
}

inline EntryFound LookAtEntry(const QString& path)
{
    return LookAtEntry(FsEncode(path));
}
