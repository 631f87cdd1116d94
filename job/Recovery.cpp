// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recovery.h"

#include "EntryLook.h"
#include "FileOps.h"
#include "FsName.h"
#include "IoError.h"
#include "LocalText.h"
#include "PathText.h"
#include "RunJournal.h"
#include "RunPlan.h"
#include "RunReport.h"
#include "TemporaryNames.h"
#include "Trash.h"
#include "UniqueFd.h"

#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const LocalText RecoveredMove{"Job", QT_TRANSLATE_NOOP("Job", "Recovered: %1 to: %2")};
const LocalText RecoveredRemove{"Job", QT_TRANSLATE_NOOP("Job", "Recovered: removed %1")};

class Recovery
{
public:
    Recovery(RunRecord& run, const RunHooks& hooks) : m_run(run), m_hooks(hooks) {}

    void run()
    {
        for (const JournalFile& file : m_run.files) {
            if (m_run.copy)
                recoverCopy(file);
            else
                recoverRename(file);
            removeOrphanInfo(file);
        }
        if (m_run.copy)
            RemoveStaleTemporaries(m_run.outputDirectory);
        AppendToJournal(m_run.path, m_records + RecoveredRecord());
    }

    // An undo cut short: a file under the undo's hidden name goes on to its source as
    // the next undo would take it, after the files of the run that wait there, or else
    // back to where the run left it; an info whose file the undo took out of the trash
    // goes. Marked put right once no hidden name is left.
    void runUndo()
    {
        bool left = false;
        for (const JournalFile& file : m_run.files) {
            if (!m_run.copy)
                left |= !recoverUndoHop(file);
            if (file.trash.isValid())
                removeInfoWithoutFile(file.trash);
        }
        if (!left)
            AppendToJournal(m_run.path, UndoRecoveredRecord());
    }

private:
    void log(const LocalText& text, const QString& path)
    {
        if (m_hooks.log)
            m_hooks.log(text().arg(path));
    }
    void log(const LocalText& text, const QString& from, const QString& to)
    {
        if (m_hooks.log)
            m_hooks.log(text().arg(from, to));
    }

    bool moveBack(const QByteArray& from, const QByteArray& to)
    {
        if (!RenameNoReplace(from, to))
            return false;
        log(RecoveredMove, FsDecode(from), FsDecode(to));
        return true;
    }

    // A move the run made: recorded as done.
    bool move(const QByteArray& from, const QByteArray& to, qsizetype index)
    {
        if (!moveBack(from, to))
            return false;
        m_records += DoneRecord(index);
        return true;
    }

    // Which way a file of the run that stands in the way moves on: as the run would have
    // moved it (from its source to its destination; a file that replaced another is not
    // moved that way), or as its undo would have (back to its source).
    enum class Way { AsRun, AsUndo };

    // Makes path free by moving on the file of the run that waits there; depth bounds a
    // chain to the files of the run.
    bool clear(const QByteArray& path, size_t depth, Way way)
    {
        const EntryFound there = LookAtEntry(path);
        if (!there.exists)
            return true;
        if (depth > m_run.files.size())
            return false;
        const bool asRun = way == Way::AsRun;
        for (const JournalFile& other : m_run.files) {
            if (other.sourceId != there.id || FsEncode(asRun ? other.source : other.destination) != path
                || (asRun && other.replacedId))
                continue;
            const QByteArray to = FsEncode(asRun ? other.destination : other.source);
            return clear(to, depth + 1, way) && (asRun ? move(path, to, other.index) : moveBack(path, to));
        }
        return false;
    }

    QByteArray hopOf(const JournalFile& file, const QString& beside) const
    {
        return AsideName(FsEncode(DirectoryPart(beside)), m_run.token, size_t(file.index));
    }

    // False when the file stays under an undo's hidden name.
    bool recoverUndoHop(const JournalFile& file)
    {
        // The undo steps a file aside in the directory it takes it from: its destination's,
        // or its source's where the run's own hidden name held it.
        QList<QByteArray> directories{FsEncode(DirectoryPart(file.destination))};
        if (const QByteArray other = FsEncode(DirectoryPart(file.source)); other != directories.front())
            directories.append(other);
        for (const QByteArray& directory : directories) {
            const QByteArray hop = AsideName(directory, m_run.token + "-undo", size_t(file.index));
            if (LookAtEntry(hop).id != file.sourceId)
                continue;
            const QByteArray source = FsEncode(file.source);
            const QByteArray destination = FsEncode(file.destination);
            return (clear(source, 0, Way::AsUndo) && moveBack(hop, source))
                   || (!LookAtEntry(destination).exists && moveBack(hop, destination));
        }
        return true;
    }


    // A file of a cycle under its hidden name: back home when nothing of its cycle
    // moved yet (its own name is free), else on to its place, after the files before it.
    void recoverRename(const JournalFile& file)
    {
        const QByteArray hop = hopOf(file, file.source);
        const QByteArray source = FsEncode(file.source);
        const QByteArray destination = FsEncode(file.destination);
        if (LookAtEntry(hop).id == file.sourceId) {
            if (!LookAtEntry(source).exists) {
                if (RenameNoReplace(hop, source)) {
                    log(RecoveredMove, FsDecode(hop), file.source);
                    m_records += FailedRecord(file.index);
                }
            } else if (clear(destination, 0, Way::AsRun)) {
                move(hop, destination, file.index);
            }
            return;
        }
        // Cut between exchanging the names and moving the old file into the trash.
        if (file.replacedId && file.replacedId != file.sourceId && LookAtEntry(destination).id == file.sourceId
            && LookAtEntry(source).id == file.replacedId)
            toTrash(file, source);
    }

    void recoverCopy(const JournalFile& file)
    {
        const QByteArray aside = hopOf(file, file.destination);
        const EntryFound parked = LookAtEntry(aside);
        if (!parked.exists)
            return;
        if (file.replacedId && parked.id == file.replacedId) {
            if (LookAtEntry(FsEncode(file.destination)).exists)
                toTrash(file, aside);
            return;
        }
        // A complete copy that never took its place: it replaced nothing.
        if (S_ISREG(parked.st.st_mode) && parked.st.st_uid == ::geteuid() && file.size == qint64(parked.st.st_size)
            && file.modifiedSeconds == qint64(parked.st.st_mtim.tv_sec)
            && file.modifiedNanoseconds == qint64(parked.st.st_mtim.tv_nsec) && ::unlink(aside.constData()) == 0)
            log(RecoveredRemove, FsDecode(aside));
    }

    void toTrash(const JournalFile& file, const QByteArray& parked)
    {
        if (file.trash.isValid() && IsUsersTrashSlot(file.trash) && LookAtEntry(file.trash.info).exists)
            move(parked, file.trash.file, file.index);
    }

    // A trash entry reserved for a file that never went into it.
    void removeOrphanInfo(const JournalFile& file)
    {
        if (!file.replacedId)
            return;
        if (file.trash.isValid()) {
            removeInfoWithoutFile(file.trash);
            return;
        }
        // Cut between reserving the entry and recording it: the entries that the trash
        // names after the destination and that hold no file are looked at, in each trash
        // that the run would keep it in or kept another file in.
        QList<QByteArray> trashes = TrashDirectoriesFor(FsEncode(file.destination));
        for (const QByteArray& more : QList<QByteArray>{HomeTrashDirectory()} + trashesRecorded()) {
            if (!trashes.contains(more))
                trashes.append(more);
        }
        const QByteArray name = NameOf(FsEncode(file.destination)).left(200);
        for (const QByteArray& base : trashes) {
            for (int n = 1; n < 10000; ++n) {
                const QByteArray entry = n == 1 ? name : name + '.' + QByteArray::number(n);
                const TrashSlot slot{base + "/files/" + entry, base + "/info/" + entry + ".trashinfo"};
                if (!LookAtEntry(slot.info).exists)
                    break;
                if (DescribesDestination(slot, file))
                    removeInfoWithoutFile(slot);
            }
        }
    }

    // The trash directories that the journal's records name, found once.
    const QList<QByteArray>& trashesRecorded()
    {
        if (!m_trashesRecorded) {
            m_trashesRecorded.emplace();
            for (const JournalFile& other : m_run.files) {
                const QByteArray trash = DirectoryOf(DirectoryOf(other.trash.file));
                if (other.trash.isValid() && !m_trashesRecorded->contains(trash))
                    m_trashesRecorded->append(trash);
            }
        }
        return *m_trashesRecorded;
    }

    // An info names the file's original place (relative to the top of its mount in a
    // trash there); one cut before it was written is empty.
    static bool DescribesDestination(const TrashSlot& slot, const JournalFile& file)
    {
        const UniqueFd fd(::open(slot.info.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        char text[8192];
        const qint64 n = fd.isOpen() ? ReadAt(fd.get(), 0, text, sizeof text) : -1;
        if (n == 0)
            return true;
        const QByteArray encoded = NameOf(FsEncode(file.destination)).toPercentEncoding("/") + '\n';
        const QByteArray info(text, qsizetype(std::max<qint64>(n, 0)));
        return n > 0 && (info.contains(QByteArray("/" + encoded)) || info.contains(QByteArray("\nPath=" + encoded)));
    }

    void removeInfoWithoutFile(const TrashSlot& slot)
    {
        if (!IsUsersTrashSlot(slot) || LookAtEntry(slot.file).exists)
            return;
        const EntryFound info = LookAtEntry(slot.info);
        if (info.exists && S_ISREG(info.st.st_mode) && ::unlink(slot.info.constData()) == 0)
            log(RecoveredRemove, FsDecode(slot.info));
    }

    RunRecord& m_run;
    const RunHooks& m_hooks;
    QByteArray m_records;
    std::optional<QList<QByteArray>> m_trashesRecorded;
};

// The process id in a journal's name: the field after the date and the time.
qint64 PidOfName(QByteArray name)
{
    name.chop(qsizetype(sizeof ".run" - 1));
    QList<QByteArray> parts = name.split('-');
    if (!parts.isEmpty() && parts.front().startsWith('s'))
        parts.removeFirst();
    return parts.size() >= 3 ? parts.at(2).toLongLong() : 0;
}

// A hidden journal was cut before its plan was complete: the run touched nothing.
void RemoveIfOrphan(int dirFd, const QByteArray& name)
{
    struct stat st;
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
        || st.st_uid != ::geteuid())
        return;
    const UniqueFd fd(::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    char head[1024];
    const qint64 n = fd.isOpen() ? ReadAt(fd.get(), 0, head, sizeof head) : -1;
    if (n < 0)
        return;
    bool gone = false;
    for (const QByteArray& line : QByteArray(head, n).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 4 && fields[0] == "process") {
            bool ok = false;
            const quint32 host = quint32(fields[3].toULong(&ok, 16));
            gone = ok && IsOwnerGone(TemporaryOwner{fields[1].toLongLong(), fields[2].toULongLong(), host});
            break;
        }
    }
    // Cut before it said who wrote it: judged by the process id in its name alone.
    if (!gone && n < qint64(sizeof head) && !QByteArray(head, n).contains("\nprocess\t")) {
        const qint64 pid = PidOfName(name.mid(1));
        gone = pid > 0 && pid <= INT_MAX && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    }
    if (gone)
        ::unlinkat(dirFd, name.constData(), 0);
}

void RecoverRun(const QString& path, const RunHooks& hooks)
{
    RunRecord run = ReadJournal(path);
    if (!run.hasProcess || !IsOwnerGone(TemporaryOwner{run.pid, run.processStart, run.host}))
        return;
    // Two runs started at once do not both put the same run right.
    const UniqueFd lock(::open(FsEncode(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!lock.isOpen() || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 || !JournalCutShort(path))
        return;
    Recovery(run, hooks).run();
}

void RecoverUndo(const QString& path, const RunHooks& hooks)
{
    const std::optional<TemporaryOwner> owner = UndoCutShort(path);
    if (!owner || !IsOwnerGone(*owner))
        return;
    const UniqueFd lock(::open(FsEncode(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!lock.isOpen() || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 || !UndoCutShort(path))
        return;
    RunRecord run = ReadJournal(path);
    Recovery(run, hooks).runUndo();
}

} // namespace

void RecoverCutShortRuns(const QString& directory, const RunHooks& hooks)
{
    if (!CheckRunsDirectory(directory, false))
        return;
    const UniqueFd dirFd(::open(FsEncode(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.isOpen())
        return;
    QList<QByteArray> hidden;
    if (DIR* dir = ::opendir(FsEncode(directory).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name.startsWith('.') && name.endsWith(".run"))
                hidden.append(name);
        }
        ::closedir(dir);
    }
    for (const QByteArray& name : hidden)
        RemoveIfOrphan(dirFd.get(), name);
    for (const QString& path : ListJournals(directory)) {
        try {
            if (JournalCutShort(path))
                RecoverRun(path, hooks);
            else
                RecoverUndo(path, hooks);
        } catch (const IoError& error) {
            // One journal that cannot be put right does not keep the others from it.
            if (hooks.warning)
                hooks.warning(error.message());
        }
    }
}
