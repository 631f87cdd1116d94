// SPDX-License-Identifier: GPL-3.0-or-later
#include "Trash.h"

#include "Clock.h"
#include "FileOps.h"
#include "FsName.h"
#include "LocalText.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Finds a freedesktop.org trash on a file's own file system and reserves places in it.
// TrashCan::reserve asks trashFor for the trash of the file's device, which is worked out once per
// device and remembered, then claims a name by creating its .trashinfo. Failures travel as an
// empty result with errno set, so clean-up calls must not disturb errno. TrashUnavailableReason
// and TrashDirectoriesFor go over similar candidate places without creating anything, while
// IsUsersTrashSlot and ReleaseTrashSlot work on a slot already handed out.
const LocalText NoTrashOnFileSystem{"Files", QT_TRANSLATE_NOOP("Files", "no trash can be had on its file system")};

// An empty result means failure, with errno as realpath left it; trashFor stores that value when
// no top directory is found.
QByteArray RealPath(const QByteArray& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved))
        return {};
    return QByteArray(resolved);
}

// A directory of ours: made when missing, and never a link or another user's.
bool OwnDirectory(const QByteArray& path)
{
    // EEXIST is no failure yet: the checks below decide whether what is already there will do.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    // lstat does not follow a link, so a link to a directory fails the S_ISDIR test.
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        // lstat succeeded, so errno says nothing about this refusal and is set by hand for the
        // caller.
        errno = EACCES;
        return false;
    }
    return true;
}

bool UsableTrash(const QByteArray& trash)
{
    // The trash must come first, since mkdir makes one level only; the chain stops at the first
    // failure and leaves its errno.
    return OwnDirectory(trash) && OwnDirectory(trash + "/files") && OwnDirectory(trash + "/info");
}

// The mount point of the file system holding directory: the highest directory above
// it on the same device.
QByteArray TopDirectory(const QByteArray& directory, dev_t device)
{
    QByteArray top = RealPath(directory);
    if (top.isEmpty())
        return {};
    // Climbs while the parent is on the same device: from /mnt/usb/docs with a file system mounted
    // at /mnt/usb, it stops there because /mnt has another device number.
    while (top != "/") {
        const QByteArray parent = DirectoryOf(top);
        struct stat st;
        if (::stat(parent.constData(), &st) != 0 || st.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// Path as a URL path: bytes outside the unreserved set are %XX.
QByteArray PercentEncoded(const QByteArray& path)
{
    // Slashes stay as separators, while a space becomes %20 and a line break %0A, so a name cannot
    // break the Path line.
    return path.toPercentEncoding("/");
}

} // namespace

QByteArray HomeTrashDirectory()
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and the HOME default used instead.
    if (dataHome.startsWith('/'))
        return dataHome + "/Trash";
    return qgetenv("HOME") + "/.local/share/Trash";
}

const TrashCan::Found& TrashCan::trashFor(const QByteArray& directory, dev_t device)
{
    // Failures are remembered as well, so a device without a trash is not tried again by this
    // TrashCan.
    const auto known = m_found.find(device);
    if (known != m_found.end())
        return known->second;
    Found found;
    const QByteArray home = HomeTrashDirectory();
    struct stat st;
    // The home trash and the directories above it are made as the freedesktop.org
    // trash rules ask; only a trash on the file's own file system can take it by a rename.
    const QByteArray dataHome = DirectoryOf(home);
    if (::stat(dataHome.constData(), &st) != 0) {
        QByteArray path;
        // For /home/u/.local/share the path grows as /home, /home/u and so on; the empty part
        // before the first slash adds nothing. Results of mkdir are ignored because the stat below
        // decides.
        for (const QByteArray& part : dataHome.split('/')) {
            path += part.isEmpty() ? QByteArray() : "/" + part;
            if (!path.isEmpty())
                ::mkdir(path.constData(), 0700);
        }
    }
    // The device is compared before UsableTrash, which would otherwise create a home trash that
    // this file cannot be renamed into.
    if (::stat(dataHome.constData(), &st) == 0 && st.st_dev == device && UsableTrash(home)) {
        found.trash = home;
        found.home = true;
    } else {
        const QByteArray top = TopDirectory(directory, device);
        const QByteArray uid = QByteArray::number(::geteuid());
        const QByteArray shared = top + (top.endsWith('/') ? "" : "/") + ".Trash";
        const QByteArray own = shared + "-" + uid;
        if (top.isEmpty()) {
            found.error = errno;
        } else if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)
                   && UsableTrash(shared + "/" + uid)) {
            found.trash = shared + "/" + uid;
        } else if (UsableTrash(own)) {
            found.trash = own;
        } else {
            found.error = errno;
        }
        // The chosen directory may itself lie on another device, for instance as a mount point. A
        // rename into it would fail with EXDEV, so that error is recorded here.
        if (!found.trash.isEmpty() && (::stat(found.trash.constData(), &st) != 0 || st.st_dev != device)) {
            found.trash.clear();
            found.error = EXDEV;
        }
        found.topDirectory = top;
    }
    // References into a std::map stay valid when other entries are added, so the caller may hold
    // the result.
    return m_found.emplace(device, found).first->second;
}

TrashSlot TrashCan::reserve(const QByteArray& path)
{
    const QByteArray directory = DirectoryOf(path);
    struct stat st;
    if (::stat(directory.constData(), &st) != 0)
        return {};
    const Found& found = trashFor(directory, st.st_dev);
    if (found.trash.isEmpty()) {
        errno = found.error != 0 ? found.error : ENOENT;
        return {};
    }
    // Only the directory is resolved; the name is appended as it is, so a file that is a link is
    // recorded under its own place and not its target's.
    QByteArray original = RealPath(directory);
    if (original.isEmpty())
        return {};
    original += (original.endsWith('/') ? "" : "/") + NameOf(path);
    // A trash on another file system names files relative to its top directory.
    if (!found.home && original.startsWith(QByteArray(found.topDirectory + "/")) && found.topDirectory != "/")
        original = original.mid(found.topDirectory.size() + 1);
    else if (!found.home && found.topDirectory == "/")
        original = original.mid(1);
    const QByteArray info = "[Trash Info]\nPath=" + PercentEncoded(original) + "\nDeletionDate="
                            + CurrentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
                            + "\n";

    // Room for ".trashinfo" and a number within the 255 bytes of a name.
    const QByteArray base = NameOf(path).left(200);
    // The first try is the plain name, then a.txt.2, a.txt.3 and so on. The longest result is 200
    // bytes, ".9999" and ".trashinfo", 215 in all.
    for (int n = 1; n < 10000; ++n) {
        const QByteArray name = n == 1 ? base : base + "." + QByteArray::number(n);
        TrashSlot slot{found.trash + "/files/" + name, found.trash + "/info/" + name + ".trashinfo"};
        // O_EXCL makes checking and claiming the name one step, so two processes cannot reserve
        // the same slot.
        const int fd = ::open(slot.info.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const bool written = WriteAll(fd, info.constData(), info.size());
        // Saved at once, because close and unlink may overwrite the error of the write.
        const int err = errno;
        // close stands first in the condition so that the descriptor is closed even after a failed
        // write.
        if (::close(fd) != 0 || !written) {
            ::unlink(slot.info.constData());
            errno = written ? EIO : err;
            return {};
        }
        // A file left in files/ without its info (by another program) keeps its name.
        if (::lstat(slot.file.constData(), &st) == 0) {
            ::unlink(slot.info.constData());
            continue;
        }
        return slot;
    }
    errno = EEXIST;
    return {};
}

namespace {

// A directory of the user's that is there, or one that could be made in its parent.
bool CouldBeOwnDirectory(const QByteArray& path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // errno still belongs to lstat here and must be tested before access can change it.
    return errno == ENOENT && ::access(DirectoryOf(path).constData(), W_OK | X_OK) == 0;
}

// The nearest directory at or above path that exists.
QByteArray ExistingAncestor(QByteArray path)
{
    struct stat st;
    while (::stat(path.constData(), &st) != 0 && path != "/" && path != ".")
        path = DirectoryOf(path);
    return path;
}

} // namespace

QString TrashUnavailableReason(const QByteArray& path)
{
    const QByteArray directory = DirectoryOf(path);
    struct stat st;
    if (::stat(directory.constData(), &st) != 0)
        return {};
    const dev_t device = st.st_dev;
    const QByteArray home = HomeTrashDirectory();
    // Missing directories would be created below this ancestor, so its device and permissions
    // stand in for theirs.
    const QByteArray reach = ExistingAncestor(DirectoryOf(home));
    if (::stat(reach.constData(), &st) == 0 && st.st_dev == device) {
        struct stat trash;
        // An existing home trash must be a directory of the user's; a missing one needs a writable
        // ancestor.
        if (::lstat(home.constData(), &trash) == 0 ? S_ISDIR(trash.st_mode) && trash.st_uid == ::geteuid()
                                                  : ::access(reach.constData(), W_OK | X_OK) == 0)
            return {};
    }
    const QByteArray top = TopDirectory(directory, device);
    if (!top.isEmpty()) {
        const QByteArray shared = top + (top.endsWith('/') ? "" : "/") + ".Trash";
        const QByteArray uid = QByteArray::number(::geteuid());
        if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)
            && CouldBeOwnDirectory(shared + "/" + uid))
            return {};
        if (CouldBeOwnDirectory(shared + "-" + uid))
            return {};
    }
    return NoTrashOnFileSystem();
}

QList<QByteArray> TrashDirectoriesFor(const QByteArray& path)
{
    const QByteArray directory = DirectoryOf(path);
    struct stat st;
    if (::stat(directory.constData(), &st) != 0)
        return {};
    const dev_t device = st.st_dev;
    QList<QByteArray> candidates;
    const QByteArray home = HomeTrashDirectory();
    if (::stat(DirectoryOf(home).constData(), &st) == 0 && st.st_dev == device) {
        candidates.append(home);
    } else if (const QByteArray top = TopDirectory(directory, device); !top.isEmpty()) {
        const QByteArray shared = top + (top.endsWith('/') ? "" : "/") + ".Trash";
        // Either form may hold earlier files, so both are candidates and the loop below keeps
        // those that exist.
        candidates.append(shared + "/" + QByteArray::number(::geteuid()));
        candidates.append(shared + "-" + QByteArray::number(::geteuid()));
    }
    QList<QByteArray> found;
    for (const QByteArray& trash : candidates) {
        if (::lstat(trash.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            found.append(trash);
    }
    return found;
}

bool IsUsersTrashSlot(const TrashSlot& slot)
{
    const QByteArray name = NameOf(slot.file);
    const QByteArray files = DirectoryOf(slot.file);
    const QByteArray trash = DirectoryOf(files);
    // The text is checked before the disk: /t/files/a must pair with /t/info/a.trashinfo. The
    // names "." and ".." are refused because they would lead to a directory instead of an entry.
    if (!slot.file.startsWith('/') || name.isEmpty() || name == "." || name == ".." || NameOf(files) != "files"
        || slot.info != trash + (trash.endsWith('/') ? "" : "/") + "info/" + name + ".trashinfo")
        return false;
    for (const QByteArray& directory : {trash, files, DirectoryOf(slot.info)}) {
        struct stat st;
        if (::lstat(directory.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            return false;
    }
    return true;
}

void ReleaseTrashSlot(const TrashSlot& slot)
{
    // An invalid slot has an empty info and is passed over, so a failed reservation can be
    // released too.
    if (!slot.info.isEmpty())
        ::unlink(slot.info.constData());
}
