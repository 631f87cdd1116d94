// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <sys/types.h>

#include <map>

// A place in a freedesktop.org trash, kept for one file: the entry under files/ that it
// goes to and its .trashinfo under info/, which is written first and so reserves the
// name.
struct TrashSlot
{
    QByteArray file;
    QByteArray info;
    bool isValid() const { return !file.isEmpty(); }
};

// The trash directories of a run, found or made once for each file system: the user's
// home trash ($XDG_DATA_HOME/Trash) for files on its own file system, otherwise
// $topdir/.Trash/$uid (only where $topdir/.Trash is a sticky directory and no link) or
// $topdir/.Trash-$uid, at the top of the file's mount.
class TrashCan
{
public:
    // Reserves a slot for the file at path (a byte path whose directory exists) and
    // writes its info, naming the path as the file's original place. Gives an invalid
    // slot with errno set when no trash can be had on that file system.
    TrashSlot reserve(const QByteArray& path);

private:
    struct Found
    {
        QByteArray trash; // empty: none on that file system
        QByteArray topDirectory;
        bool home = false;
        int error = 0;
    };
    const Found& trashFor(const QByteArray& directory, dev_t device);

    std::map<dev_t, Found> m_found;
};

// Gives up a slot that no file went into, or that a file has left: removes its info.
void ReleaseTrashSlot(const TrashSlot& slot);

// Why a file at path (a byte path whose directory exists) could not be kept in a trash
// if it were replaced now; empty when a trash can be had for it. Looks, makes nothing.
QString TrashUnavailableReason(const QByteArray& path);

// Whether slot is a place in a trash of the user's: TRASH/files/NAME and
// TRASH/info/NAME.trashinfo, where TRASH, its files/ and its info/ are directories (no
// links) owned by the user, as TrashCan makes them. A slot read from anywhere but a
// run of this process is checked so before anything is done to it.
bool IsUsersTrashSlot(const TrashSlot& slot);

// The trash directories that a TrashCan keeps a file at path in (a byte path whose
// directory exists) and that are there now: the home trash where it is on the file's
// file system, else those at the top of the file's mount. Looks, makes nothing.
QList<QByteArray> TrashDirectoriesFor(const QByteArray& path);

// $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when that is not set.
QByteArray HomeTrashDirectory();
