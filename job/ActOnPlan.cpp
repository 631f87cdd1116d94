// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActOnPlan.h"

#include "Failure.h"
#include "FileOps.h"
#include "FsName.h"
#include "JobTexts.h"
#include "LocalText.h"
#include "PathText.h"
#include "RunObserver.h"
#include "Trash.h"
#include "UniqueFd.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const LocalText Copied{"Job", QT_TRANSLATE_NOOP("Job", "Copied: %1 to: %2")};
const LocalText FailedToCopy{"Job", QT_TRANSLATE_NOOP("Job", "Failed to Copy: %1")};
const LocalText ChangedSince{"Job", QT_TRANSLATE_NOOP("Job", "changed since its new name was made")};
const LocalText LeftHidden{"Job", QT_TRANSLATE_NOOP("Job", "left under the hidden name %1 after %2")};
const LocalText NoTrash{"Job", QT_TRANSLATE_NOOP("Job", "no trash can be had: %1")};
const LocalText NoExchange{"Job", QT_TRANSLATE_NOOP("Job", "its file system cannot exchange two names")};
const LocalText ReplacedNotKept{"Job", QT_TRANSLATE_NOOP("Job", "replaced without keeping the old file, as %1")};
const LocalText CannotTrash{"Job", QT_TRANSLATE_NOOP("Job", "cannot move the old file to the trash: %1")};
const LocalText KeptAs{"Job", QT_TRANSLATE_NOOP("Job", "the file it replaced is kept as %1")};
const LocalText NotMovedInTurn{"Job", QT_TRANSLATE_NOOP("Job", "not renamed, as %1 could not be moved in its turn")};

// A file's directory, opened by the act, and its name there; path is what messages
// and the journal call it. held keeps the directory open while the entry is in use,
// so that a slot given to another directory meanwhile cannot close it under a step.
struct At
{
    std::shared_ptr<const UniqueFd> held;
    int directory = AT_FDCWD;
    QByteArray name;
    // A path of the plan, made into bytes only when asked (a move that goes well never
    // asks), or the bytes themselves.
    const PlanPath* planned = nullptr;
    QByteArray pathBytes;

    QByteArray path() const { return planned ? planned->bytes() : pathBytes; }

    // Another entry of the same directory, given by its path.
    At sibling(const QByteArray& siblingPath) const
    {
        At at = *this;
        at.planned = nullptr;
        at.pathBytes = siblingPath;
        at.name = directory == AT_FDCWD ? siblingPath : siblingPath.mid(siblingPath.lastIndexOf('/') + 1);
        return at;
    }
};

// The directories that the act renames in, each opened when first met and kept while
// files of it follow: a look and a rename then walk no path, and a directory swapped
// for a link meanwhile is not followed. A few stay open, as a run's files come
// directory by directory; where a directory cannot be opened, the path itself is
// used, so that the call fails as it would have and says why.
class OpenDirectories
{
public:
    At at(const QString& path)
    {
        const qsizetype cut = path.lastIndexOf(PathSeparator) + 1;
        const Slot* slot = slotFor(QStringView(path).left(cut), nullptr);
        if (!slot)
            return At{nullptr, AT_FDCWD, FsEncode(path), nullptr, FsEncode(path)};
        return At{slot->fd, slot->fd->get(), FsEncode(path.mid(cut)), nullptr, FsEncode(path)};
    }

    // The same for a path of the plan, whose bytes are there already; path must outlive
    // the entry.
    At at(const PlanPath& path)
    {
        const Slot* slot = slotFor(path.directoryText(), path.directory());
        if (!slot)
            return At{nullptr, AT_FDCWD, path.bytes(), &path, {}};
        return At{slot->fd, slot->fd->get(), path.nameBytes(), &path, {}};
    }

private:
    struct Slot
    {
        QString path;
        std::shared_ptr<const UniqueFd> fd;
        const PathDirectory* directory = nullptr; // of the plan's paths, when met by one
    };
    // The slot open on directory (held, where a plan's path names it), opened in the
    // next slot when none is; null when it cannot be opened.
    const Slot* slotFor(QStringView directory, const PathDirectory* held)
    {
        for (Slot& slot : m_slots) {
            if (slot.fd && ((held && slot.directory == held) || slot.path == directory)) {
                if (held)
                    slot.directory = held;
                return &slot;
            }
        }
        Slot& slot = m_slots[m_next];
        m_next = (m_next + 1) % std::size(m_slots);
        slot.path = directory.toString();
        slot.directory = held;
        slot.fd.reset();
        UniqueFd fd(::open(directory.isEmpty() ? "." : FsEncode(slot.path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!fd.isOpen())
            return nullptr;
        slot.fd = std::make_shared<const UniqueFd>(std::move(fd));
        return &slot;
    }

    Slot m_slots[4];
    size_t m_next = 0;
};

// Acts on a checked plan. Files are reported one by one, in the order acted: a log
// line, the reason of a failure, the progress, pending events, then the stop test.
class Actor
{
public:
    Actor(RunPlan& plan, StopFlag& stop, const RunHooks& hooks, RunObserver* observer)
        : m_plan(plan)
        , m_files(plan.files)
        , m_stop(stop)
        , m_hooks(hooks)
        , m_observer(observer)
        , m_state(plan.files.size(), State::Pending)
        , m_doneText(plan.mode.copy ? Copied() : RenamingText())
        , m_failedText(plan.mode.copy ? FailedToCopy() : FailedToRenameText())
    {
        m_summary.total = qsizetype(m_files.size());
    }

    RunSummary run()
    {
        if (m_observer)
            m_observer->starting(m_plan);
        // Opened once: a directory swapped for a link during the run receives nothing.
        if (m_plan.mode.copy)
            m_output.reset(::open(FsEncode(m_plan.mode.outputDirectory).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        for (size_t i = 0; i < m_files.size() && !m_stopped; ++i) {
            if (m_state[i] != State::Pending)
                continue;
            if (m_files[i].verdict == PlanVerdict::Conflict) {
                m_state[i] = State::Failed;
                report(i);
            } else if (m_plan.mode.copy) {
                copy(i);
            } else {
                renameChain(i);
            }
        }
        m_summary.outcome = m_stopped ? RunOutcome::Stopped : RunOutcome::Completed;
        if (m_observer)
            m_observer->finished(m_summary);
        return m_summary;
    }

private:
    enum class State : quint8 { Pending, Busy, Done, Failed };

    void report(size_t i)
    {
        const PlannedFile& file = m_files[i];
        const bool done = m_state[i] == State::Done;
        if (m_observer) {
            FileId made;
            struct stat st;
            const At output = outputEntry(file);
            if (done && m_plan.mode.copy
                && ::fstatat(output.directory, output.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                made = FileId{quint64(st.st_dev), quint64(st.st_ino)};
            m_observer->acted(i, done, made);
        }
        if (m_hooks.log)
            m_hooks.log(done ? m_doneText.arg(file.source, file.destination) : m_failedText.arg(file.source));
        if (!done && m_hooks.failureReason)
            m_hooks.failureReason(file.reason);
        ++(done ? m_summary.done : m_summary.failed);
        if (m_hooks.setProgressPosition)
            m_hooks.setProgressPosition(int(std::min<qsizetype>(m_position, INT_MAX)));
        ++m_position;
        if (m_hooks.processPendingEvents)
            m_hooks.processPendingEvents();
        if (m_stop)
            m_stopped = true;
    }

    void settle(size_t i, bool ok, const QString& reason = {})
    {
        m_state[i] = ok ? State::Done : State::Failed;
        if (!ok)
            m_files[i].reason = reason;
    }

    // A copy's destination as the directory opened when the run began and the name in
    // it; its path where that directory could not be opened (every copy into it fails).
    At outputEntry(const PlannedFile& file) const
    {
        if (m_output.isOpen())
            return At{nullptr, m_output.get(), file.destination.nameBytes(), &file.destination, {}};
        return At{nullptr, AT_FDCWD, file.destination.bytes(), &file.destination, {}};
    }

    // Whether the file at the source, as looked at now (st), is still the one whose name
    // was made and that the check looked at; reason says why not.
    bool isPlannedFile(size_t i, const struct stat& st, QString& reason) const
    {
        const PlannedFile& file = m_files[i];
        bool same = !file.sourceId || FileIdOf(st) == file.sourceId;
        if (same && !m_plan.namedFrom.empty() && m_plan.namedFrom[i].id) {
            // The name was made from what a link points to.
            const FileStamp now = S_ISLNK(st.st_mode) ? StampOf(file.source) : StampOfStat(st);
            same = now == m_plan.namedFrom[i];
        }
        if (!same)
            reason = ProblemText(file.source, ChangedSince());
        return same;
    }

    void copy(size_t i)
    {
        PlannedFile& file = m_files[i];
        struct stat st;
        QString changed;
        if (::stat(file.source.bytes().constData(), &st) != 0) {
            settle(i, false, SystemProblem(file.source, errno));
        } else if (!isPlannedFile(i, st, changed)) {
            settle(i, false, changed);
        } else if (!S_ISREG(st.st_mode)) {
            settle(i, false, S_ISDIR(st.st_mode) ? SystemProblem(file.source, EISDIR)
                                                 : ProblemText(file.source, NotRegularFile()));
        } else if (const UniqueFd in = openPlannedSource(i, st, changed); !in.isOpen()) {
            settle(i, false, changed);
        } else if (file.verdict == PlanVerdict::Replaces) {
            QString reason;
            settle(i, copyReplacing(i, in.get(), reason), reason);
        } else {
            const At output = outputEntry(file);
            Failure failure;
            const bool copied =
                CopyFileKeepingTime(in.get(), output.directory, output.name, file.destination, false, failure);
            settle(i, copied, copied ? QString() : failure.sentence());
        }
        report(i);
    }

    // The source of a copy opened for reading, once it is known to be the regular file
    // looked at (st): the copy reads what was checked, not whatever the path names by
    // then. Not open, with reason, where it cannot be opened or is another file now.
    UniqueFd openPlannedSource(size_t i, const struct stat& st, QString& reason) const
    {
        const PlannedFile& file = m_files[i];
        // Non-blocking, so that a named pipe swapped in cannot hold the run.
        UniqueFd in(::open(file.source.bytes().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened;
        if (!in.isOpen() || ::fstat(in.get(), &opened) != 0) {
            reason = SystemProblem(file.destination, errno);
            return {};
        }
        if (FileIdOf(opened) != FileIdOf(st)) {
            reason = ProblemText(file.source, ChangedSince());
            return {};
        }
        return in;
    }

    // Moves one file whose destination is free now (or may be replaced). A directory
    // that took the source's place meanwhile is not the file that was planned.
    bool move(size_t i, QString& reason)
    {
        const PlannedFile& file = m_files[i];
        const At source = m_directories.at(file.source);
        struct stat st;
        if (::fstatat(source.directory, source.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            reason = SystemProblem(file.source, errno);
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            reason = SystemProblem(file.source, EISDIR);
            return false;
        }
        if (!isPlannedFile(i, st, reason))
            return false;
        if (file.verdict == PlanVerdict::Unchanged)
            return true;
        const At destination = m_directories.at(file.destination);
        if (file.verdict == PlanVerdict::Ready && !file.ownEntry) {
            if (RenameNoReplaceAt(source.directory, source.name, destination.directory, destination.name))
                return true;
            reason = errno == EEXIST ? SystemProblem(file.destination, EEXIST) : SystemProblem(file.source, errno);
            return false;
        }
        if (file.ownEntry)
            return renameOwnEntry(i, st.st_dev, source, destination, reason);
        if (file.verdict == PlanVerdict::Replaces) {
            struct stat there;
            if (::fstatat(destination.directory, destination.name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
                && there.st_dev == st.st_dev && there.st_ino == st.st_ino) {
                // Another name of the same file: rename(2) would keep both names, so the
                // file ends under its new name only by losing the old one.
                if (::unlinkat(source.directory, source.name.constData(), 0) == 0)
                    return true;
                reason = SystemProblem(file.source, errno);
                return false;
            }
            return replace(i, source, destination, reason);
        }
        return false;
    }

    // Gives the file's own entry the new spelling of its name (a file system that ignores
    // case finds both): rename(2) has nothing to replace here. Where the file system
    // takes such a rename and changes nothing, the file goes through a hidden name in
    // its directory; whether it does is seen once for each file system.
    bool renameOwnEntry(size_t i, dev_t device, const At& from, const At& to, QString& reason)
    {
        const PlannedFile& file = m_files[i];
        if (::renameat(from.directory, from.name.constData(), to.directory, to.name.constData()) != 0) {
            reason = SystemProblem(file.source, errno);
            return false;
        }
        const auto known = m_spellingRenamed.find(device);
        const bool renamed = known != m_spellingRenamed.end() ? known->second : ListsName(to.path());
        m_spellingRenamed[device] = renamed;
        if (renamed)
            return true;
        const At hop = stepAside(i, from);
        if (hop.name.isEmpty()) {
            reason = SystemProblem(file.source, errno);
            return false;
        }
        if (RenameNoReplaceAt(hop.directory, hop.name, to.directory, to.name))
            return true;
        reason = SystemProblem(file.destination, errno);
        if (!RenameNoReplaceAt(hop.directory, hop.name, from.directory, from.name))
            reason = ProblemText(file.source, LeftHidden().arg(FsDecode(hop.path()), reason));
        return false;
    }

    // Whether the directory of path lists its name exactly as given.
    static bool ListsName(const QByteArray& path)
    {
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray directory = slash < 0 ? QByteArrayLiteral(".") : path.left(slash + 1);
        const QByteArray name = path.mid(slash + 1);
        bool listed = false;
        ForEachName(directory, [&](int, const char* entry) {
            listed = name == entry;
            return !listed;
        });
        return listed;
    }

    // Follows i to the file that has to move first, then moves the files back up the
    // chain; a chain that comes back to i is a cycle.
    void renameChain(size_t i)
    {
        std::vector<size_t> chain;
        size_t k = i;
        bool cycle = false;
        for (;;) {
            chain.push_back(k);
            m_state[k] = State::Busy;
            const qsizetype next = m_files[k].waitsFor;
            if (next < 0 || m_state[size_t(next)] == State::Done || m_state[size_t(next)] == State::Failed)
                break;
            if (m_state[size_t(next)] == State::Busy) {
                cycle = true;
                break;
            }
            k = size_t(next);
        }
        if (cycle) {
            renameCycle(chain);
            return;
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (m_stopped) {
                m_state[*it] = State::Pending;
                continue;
            }
            const qsizetype next = m_files[*it].waitsFor;
            QString reason;
            if (next >= 0 && m_state[size_t(next)] == State::Failed)
                settle(*it, false, ProblemText(m_files[*it].destination, FileOfRunText()));
            else
                settle(*it, move(*it, reason), reason);
            report(*it);
        }
    }

    void warn(const QString& message)
    {
        if (m_hooks.warning)
            m_hooks.warning(message);
    }

    // Puts the file at from in the place of the file at to in one step, and that file
    // into the trash. Where no trash can be had, or the names cannot be exchanged in
    // one step, the old file is replaced as by rename(2) and a warning says so.
    bool replace(size_t i, const At& from, const At& to, QString& reason)
    {
        const PlannedFile& file = m_files[i];
        const TrashSlot slot = m_trash.reserve(to.path());
        if (!slot.isValid()) {
            const QString why = NoTrash().arg(SystemMessage(errno));
            warn(ProblemText(file.destination, ReplacedNotKept().arg(why)));
            return renameOver(i, from, to, reason, why);
        }
        if (m_observer)
            m_observer->trashing(i, slot);
        if (!exchange(from, to)) {
            const int err = errno;
            ReleaseTrashSlot(slot);
            if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP) {
                reason = SystemProblem(file.source, err);
                return false;
            }
            const QString why = NoExchange();
            warn(ProblemText(file.destination, ReplacedNotKept().arg(why)));
            return renameOver(i, from, to, reason, why);
        }
        // The old file stands at from now.
        if (RenameNoReplaceAt(from.directory, from.name, AT_FDCWD, slot.file))
            return true;
        const int err = errno;
        if (exchange(from, to)) {
            ReleaseTrashSlot(slot);
            reason = ProblemText(file.destination, CannotTrash().arg(SystemMessage(err)));
            return false;
        }
        ReleaseTrashSlot(slot);
        warn(ProblemText(file.destination, KeptAs().arg(FsDecode(from.path()))));
        return true;
    }

    static bool exchange(const At& a, const At& b)
    {
        return ::renameat2(a.directory, a.name.constData(), b.directory, b.name.constData(), RENAME_EXCHANGE) == 0;
    }

    bool renameOver(size_t i, const At& from, const At& to, QString& reason, const QString& why)
    {
        if (m_observer)
            m_observer->notKept(i, why);
        if (::renameat(from.directory, from.name.constData(), to.directory, to.name.constData()) == 0)
            return true;
        reason = SystemProblem(m_files[i].source, errno);
        return false;
    }

    // A copy that replaces a file is made under a hidden name beside it first, then
    // takes the old file's place in one step.
    bool copyReplacing(size_t i, int sourceFd, QString& reason)
    {
        const PlannedFile& file = m_files[i];
        const At destination = outputEntry(file);
        At aside;
        Failure failure;
        for (int attempt = 0; attempt < 100 && aside.name.isEmpty(); ++attempt) {
            const At candidate = destination.sibling(hopBeside(file.destination, i, attempt));
            if (CopyFileKeepingTime(sourceFd, candidate.directory, candidate.name, file.destination, false, failure))
                aside = candidate;
            else if (failure.error != EEXIST)
                break;
        }
        if (aside.name.isEmpty()) {
            reason = failure.sentence();
            return false;
        }
        if (replace(i, aside, destination, reason))
            return true;
        ::unlinkat(aside.directory, aside.name.constData(), 0);
        return false;
    }

    // The journal's name for the first try, so that undo finds the file after a crash;
    // random names after it.
    QByteArray hopBeside(const QString& path, size_t i, int attempt) const
    {
        const QByteArray directory = FsEncode(DirectoryPart(path));
        if (m_observer && attempt == 0)
            return m_observer->asideName(directory, i);
        return directory + HopNamePrefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36)
               + ".tmp";
    }

    // chain[0] waits for chain[1], ..., and the last waits for chain[0]. The first file
    // steps aside to a hidden name, the others move up, then it takes its place. When
    // a step fails, the steps made are taken back, so no file of the cycle moves and
    // no hidden name is left; the cycle is then reported as failed.
    void renameCycle(const std::vector<size_t>& chain)
    {
        const size_t first = chain.front();
        const At firstSource = m_directories.at(m_files[first].source);
        struct stat st;
        QString changed;
        if (::fstatat(firstSource.directory, firstSource.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
            || !isPlannedFile(first, st, changed)) {
            failCycle(chain, first, changed.isEmpty() ? SystemProblem(m_files[first].source, errno) : changed);
            return;
        }
        const At hop = stepAside(first, firstSource);
        if (hop.name.isEmpty()) {
            failCycle(chain, first, SystemProblem(m_files[first].source, errno));
            return;
        }
        std::vector<size_t> moved;
        QString reason;
        size_t failedAt = moveUp(chain, moved, reason);
        if (failedAt == chain.size()) {
            const At destination = m_directories.at(m_files[first].destination);
            if (RenameNoReplaceAt(hop.directory, hop.name, destination.directory, destination.name)) {
                for (size_t j : moved)
                    settle(j, true);
                settle(first, true);
                for (size_t j : moved)
                    report(j);
                report(first);
                return;
            }
            reason = SystemProblem(m_files[first].destination, errno);
            failedAt = 0;
        }
        takeBackCycle(chain, moved, hop, failedAt, reason);
    }

    // Renames the file at from (the source of file i) to a hidden name in its
    // directory; that entry, or one without a name with errno set.
    At stepAside(size_t i, const At& from)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const At hop = from.sibling(hopBeside(m_files[i].source, i, attempt));
            if (RenameNoReplaceAt(from.directory, from.name, hop.directory, hop.name))
                return hop;
            if (errno != EEXIST)
                break;
        }
        return {};
    }

    // Moves the files of a cycle after the first, last first, into the places made free;
    // the position in chain of the file that could not move (reason says why), or the
    // chain's size when all moved.
    size_t moveUp(const std::vector<size_t>& chain, std::vector<size_t>& moved, QString& reason)
    {
        for (size_t t = chain.size() - 1; t >= 1; --t) {
            if (!move(chain[t], reason))
                return t;
            moved.push_back(chain[t]);
        }
        return chain.size();
    }

    // Takes back what moved, newest first, then brings the first file home from its
    // hidden name; a file that cannot go back keeps its new name and counts as renamed.
    void takeBackCycle(const std::vector<size_t>& chain, const std::vector<size_t>& moved, const At& hop,
                       size_t failedAt, const QString& reason)
    {
        const size_t first = chain.front();
        std::vector<size_t> stayed;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            const At from = m_directories.at(m_files[*it].destination);
            const At to = m_directories.at(m_files[*it].source);
            if (!RenameNoReplaceAt(from.directory, from.name, to.directory, to.name))
                stayed.push_back(*it);
        }
        QString firstReason;
        const At home = m_directories.at(m_files[first].source);
        if (!RenameNoReplaceAt(hop.directory, hop.name, home.directory, home.name))
            firstReason = ProblemText(m_files[first].source, LeftHidden().arg(FsDecode(hop.path()), reason));
        for (size_t j : stayed)
            settle(j, true);
        for (size_t j : stayed)
            report(j);
        const size_t culprit = chain[failedAt];
        for (size_t j : chain) {
            if (std::find(stayed.begin(), stayed.end(), j) != stayed.end())
                continue;
            QString why = j == culprit ? reason : notMovedInTurn(j, culprit);
            if (j == first && !firstReason.isEmpty())
                why = firstReason;
            settle(j, false, why);
        }
        for (size_t j : chain) {
            if (m_state[j] == State::Failed)
                report(j);
        }
    }

    QString notMovedInTurn(size_t j, size_t culprit) const
    {
        return ProblemText(m_files[j].source, NotMovedInTurn().arg(m_files[culprit].source));
    }

    void failCycle(const std::vector<size_t>& chain, size_t culprit, const QString& reason)
    {
        for (size_t j : chain) {
            settle(j, false, j == culprit ? reason : notMovedInTurn(j, culprit));
        }
        for (size_t j : chain)
            report(j);
    }

    RunPlan& m_plan;
    std::vector<PlannedFile>& m_files;
    StopFlag& m_stop;
    const RunHooks& m_hooks;
    RunObserver* m_observer;
    TrashCan m_trash;
    UniqueFd m_output;
    OpenDirectories m_directories;
    // For each file system met: whether a rename that changes only the spelling of a
    // name does so.
    std::map<dev_t, bool> m_spellingRenamed;
    std::vector<State> m_state;
    // The log's texts for a file done and failed, in the user's language, asked once.
    const QString m_doneText;
    const QString m_failedText;
    RunSummary m_summary;
    qsizetype m_position = 0;
    bool m_stopped = false;
};

} // namespace

RunSummary ActOnPlan(RunPlan& plan, StopFlag& stop, const RunHooks& hooks, RunObserver* observer)
{
    return Actor(plan, stop, hooks, observer).run();
}

