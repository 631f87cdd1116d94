// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunPlan.h"

#include "FileInfo.h"
#include "FileList.h"
#include "FsName.h"
#include "InOrderPool.h"
#include "IoError.h"
#include "NameMask.h"
#include "NameRules.h"
#include "Numbering.h"
#include "PhotoDate.h"
#include "PathText.h"
#include "UniqueFd.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype MaxNameBytes = 255;

QString SystemMessage(int errnum)
{
    return QString::fromLocal8Bit(std::strerror(errnum));
}

QString Problem(const QString& path, const QString& text)
{
    return path + u": "_s + text;
}

void Fail(PlannedFile& file, const QString& reason)
{
    file.verdict = PlanVerdict::Conflict;
    file.reason = reason;
}

FileId IdOf(const struct stat& st)
{
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

// The directories of sources and destinations, each looked at once: a run's files
// mostly share a handful of them.
class Directories
{
public:
    struct Info
    {
        // The same for every path of one directory, numbered densely so that an entry
        // of a million-file run is a few bytes.
        quint32 number = 0;
        int error = 0;
    };

    const Info& lookup(const QString& directory)
    {
        const auto found = m_known.constFind(directory);
        if (found != m_known.cend())
            return *found;
        Info info;
        struct stat st;
        const QByteArray path = directory.isEmpty() ? QByteArrayLiteral(".") : FsEncode(directory);
        if (::stat(path.constData(), &st) != 0) {
            info.error = errno;
        } else if (!S_ISDIR(st.st_mode)) {
            info.error = ENOTDIR;
        } else {
            const FileId id = IdOf(st);
            info.number = m_numbers.value(id, quint32(m_numbers.size()));
            m_numbers.insert(id, info.number);
        }
        return *m_known.insert(directory, info);
    }

    // Whether the listing of the directory holds name as an entry of its own; an errno
    // when the directory cannot be listed. Each directory is listed once.
    int lists(const QString& directory, const QByteArray& name, bool& listed)
    {
        const quint32 number = lookup(directory).number;
        auto found = m_listings.find(number);
        if (found == m_listings.end()) {
            Listing listing;
            listing.error = ListNames(directory, listing.names);
            found = m_listings.insert(number, std::move(listing));
        }
        listed = found->names.contains(name);
        return found->error;
    }

private:
    struct Listing
    {
        QSet<QByteArray> names;
        int error = 0;
    };

    static int ListNames(const QString& directory, QSet<QByteArray>& names)
    {
        const QByteArray path = directory.isEmpty() ? QByteArrayLiteral(".") : FsEncode(directory);
        UniqueFd fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
        const UniqueDir dir(fd.isOpen() ? ::fdopendir(fd.get()) : nullptr);
        if (!dir)
            return errno;
        fd.release();
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir.get());
            if (!entry)
                return errno;
            names.insert(QByteArray(entry->d_name));
        }
    }

    QHash<QString, Info> m_known;
    QHash<FileId, quint32> m_numbers;
    QHash<quint32, Listing> m_listings;
};

// A directory entry, found by its directory's identity and its name's bytes; the
// name is kept as a hash, and equal hashes are confirmed on the names themselves.
struct EntrySlot
{
    quint32 directory;
    quint32 nameHash;
    quint32 index;

    auto key() const { return std::tie(directory, nameHash); }
    bool operator<(const EntrySlot& other) const
    {
        return std::tie(directory, nameHash, index) < std::tie(other.directory, other.nameHash, other.index);
    }
};

quint32 HashName(const QByteArray& name)
{
    return quint32(qHash(name));
}

class EntryIndex
{
public:
    using NameOf = QByteArray (*)(const PlannedFile&);

    EntryIndex(const std::vector<PlannedFile>& files, NameOf nameOf) : m_files(files), m_nameOf(nameOf)
    {
        m_slots.reserve(files.size());
    }

    void add(quint32 directory, const QByteArray& name, qsizetype index)
    {
        m_slots.push_back(EntrySlot{directory, HashName(name), quint32(index)});
    }
    void sort() { std::sort(m_slots.begin(), m_slots.end()); }

    // The first file, in list order, whose entry is this one; -1 when none. The file
    // at self, when given, is known to have this name.
    qsizetype find(quint32 directory, const QByteArray& name, qsizetype self = -1) const
    {
        const EntrySlot probe{directory, HashName(name), 0};
        auto it = std::lower_bound(m_slots.begin(), m_slots.end(), probe);
        for (; it != m_slots.end() && it->key() == probe.key(); ++it) {
            if (qsizetype(it->index) == self || m_nameOf(m_files[it->index]) == name)
                return qsizetype(it->index);
        }
        return -1;
    }

private:
    const std::vector<PlannedFile>& m_files;
    NameOf m_nameOf;
    std::vector<EntrySlot> m_slots;
};

QByteArray SourceName(const PlannedFile& file)
{
    return FsEncode(NamePart(file.source));
}

QByteArray DestinationName(const PlannedFile& file)
{
    return FsEncode(NamePart(file.destination));
}

// A name that no file system can hold; empty when the name is fine.
QString BadNameReason(const QString& name, const QByteArray& bytes)
{
    if (name.isEmpty())
        return u"the new name is empty"_s;
    if (name == u"." || name == u"..")
        return u"the new name \""_s + name + u"\" is not a file name"_s;
    if (bytes.size() > MaxNameBytes)
        return u"the new name is longer than 255 bytes"_s;
    return {};
}

// Looks at the source of a file; false when it failed or is not one to index by entry.
bool LookAtSource(RunPlan& plan, PlannedFile& file, std::vector<FileId>& sourceFiles)
{
    const bool copy = plan.mode.copy;
    struct stat st;
    const QByteArray path = FsEncode(file.source);
    // Renaming moves the entry, a link included; copying reads what it points to.
    const int got = path.isEmpty() ? (errno = ENOENT, -1)
                                   : (copy ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st));
    if (got != 0) {
        Fail(file, Problem(file.source, SystemMessage(errno)));
        return false;
    }
    file.sourceId = IdOf(st);
    if (S_ISDIR(st.st_mode)) {
        Fail(file, Problem(file.source, SystemMessage(EISDIR)));
        return false;
    }
    if (copy) {
        sourceFiles.push_back(file.sourceId);
        if (!S_ISREG(st.st_mode))
            Fail(file, Problem(file.source, u"not a regular file"_s));
        return false;
    }
    return true;
}

void CheckSources(RunPlan& plan, Directories& directories, EntryIndex& sources,
                  std::vector<FileId>& sourceFiles)
{
    for (size_t i = 0; i < plan.files.size(); ++i) {
        PlannedFile& file = plan.files[i];
        if (!plan.knownSources.empty())
            file.sourceId = plan.knownSources[i];
        else if (!LookAtSource(plan, file, sourceFiles))
            continue;
        const Directories::Info& dir = directories.lookup(DirectoryPart(file.source));
        if (dir.error != 0) {
            Fail(file, Problem(DirectoryPart(file.source), SystemMessage(dir.error)));
            continue;
        }
        sources.add(dir.number, SourceName(file), qsizetype(i));
    }
    sources.sort();
    std::sort(sourceFiles.begin(), sourceFiles.end(), [](FileId a, FileId b) {
        return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
    });
}

bool IsSourceFile(const std::vector<FileId>& sourceFiles, FileId id)
{
    return std::binary_search(sourceFiles.begin(), sourceFiles.end(), id, [](FileId a, FileId b) {
        return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
    });
}

// What the destination's name finds on disk: lookError is 0 when entry holds it.
struct AtDestination
{
    struct stat entry;
    int lookError = 0;
};

AtDestination LookAtDestination(const PlannedFile& file)
{
    AtDestination at;
    if (::lstat(FsEncode(file.destination).constData(), &at.entry) != 0)
        at.lookError = errno;
    return at;
}

// The files of the run by the identity of their sources, made only when a destination
// exists on disk under a name that no source has: in most runs, never.
class SourcesById
{
public:
    explicit SourcesById(const std::vector<PlannedFile>& files) : m_files(files) {}

    QList<qint32> lookup(FileId id)
    {
        if (!m_made) {
            for (size_t i = 0; i < m_files.size(); ++i) {
                if (m_files[i].sourceId)
                    m_byId.insert(m_files[i].sourceId, qint32(i));
            }
            m_made = true;
        }
        return m_byId.values(id);
    }

private:
    const std::vector<PlannedFile>& m_files;
    QMultiHash<FileId, qint32> m_byId;
    bool m_made = false;
};

// The file of the run whose source entry a file system that ignores case (or folds
// names otherwise) finds under the destination's name: same file, same directory, and
// the directory does not list that name as an entry of its own (another hard link
// would be listed). The file itself when it can be; -1 when there is none, or with a
// problem when the directory cannot be listed or the entry cannot be told.
qsizetype SourceFoundAsDestination(const std::vector<PlannedFile>& files, size_t i, const AtDestination& at,
                                   quint32 destinationDirectory, Directories& directories,
                                   SourcesById& sources, QString& problem)
{
    if (at.lookError != 0)
        return -1;
    const PlannedFile& file = files[i];
    QList<qint32> candidates = sources.lookup(IdOf(at.entry));
    candidates.removeIf([&](qint32 k) {
        return directories.lookup(DirectoryPart(files[size_t(k)].source)).number != destinationDirectory;
    });
    if (candidates.isEmpty())
        return -1;
    const QString directory = DirectoryPart(file.destination);
    bool listed = false;
    if (const int err = directories.lists(directory, DestinationName(file), listed); err != 0) {
        problem = Problem(directory.isEmpty() ? u"."_s : directory, SystemMessage(err));
        return -1;
    }
    if (listed)
        return -1;
    if (candidates.contains(qint32(i)))
        return qsizetype(i);
    if (candidates.size() == 1)
        return candidates.front();
    // Two names of one file in the run, and this name finds one of them: which, the
    // disk does not say.
    problem = Problem(file.destination, u"is a file of this run"_s);
    return -1;
}

// What stands at a destination that no file of the run leaves: nothing, something
// that may be replaced, or something that may not.
void CheckExistingDestination(RunPlan& plan, PlannedFile& file, const AtDestination& at,
                              const std::vector<FileId>& sourceFiles)
{
    const QByteArray path = FsEncode(file.destination);
    if (at.lookError != 0) {
        if (at.lookError != ENOENT)
            Fail(file, Problem(file.destination, SystemMessage(at.lookError)));
        return;
    }
    const struct stat& entry = at.entry;
    struct stat target = entry;
    const bool followed = !S_ISLNK(entry.st_mode) || ::stat(path.constData(), &target) == 0;
    if (followed && S_ISDIR(target.st_mode)) {
        Fail(file, Problem(file.destination, u"is a directory"_s));
        return;
    }
    // A copy never replaces a file that the run reads, under any of its names.
    if (plan.mode.copy && followed && IsSourceFile(sourceFiles, IdOf(target))) {
        Fail(file, Problem(file.destination, u"is a file of this run"_s));
        return;
    }
    if (!plan.overwrite) {
        Fail(file, Problem(file.destination, u"exists and overwriting is off"_s));
        return;
    }
    file.verdict = PlanVerdict::Replaces;
}

using EntryKey = std::pair<quint32, QByteArray>;

// Whether a destination may be used as it stands on disk: nothing there, or a file of
// the run that moves away, or (for the name the mask made, not for a suffixed one) a
// file that overwriting may replace.
bool FreeOnDisk(const RunPlan& plan, const PlannedFile& file, const QString& destination, quint32 directory,
                const QByteArray& name, const EntryIndex& sources, const std::vector<FileId>& sourceFiles,
                bool madeName)
{
    const QByteArray path = FsEncode(destination);
    struct stat entry;
    if (::lstat(path.constData(), &entry) != 0)
        return errno == ENOENT || madeName; // the check reports what else went wrong
    if (!plan.mode.copy && (sources.find(directory, name) >= 0 || IdOf(entry) == file.sourceId))
        return true;
    if (!madeName || !plan.overwrite)
        return false;
    struct stat target = entry;
    const bool followed = !S_ISLNK(entry.st_mode) || ::stat(path.constData(), &target) == 0;
    if (followed && S_ISDIR(target.st_mode))
        return false;
    return !(plan.mode.copy && followed && IsSourceFile(sourceFiles, IdOf(target)));
}

// Numbering on conflicts: every name that an earlier file of the run takes, or that is
// held on disk, gets the smallest suffix free in the plan and on disk. Files whose
// name stays their own hold it before any other is numbered.
void NumberTakenNames(RunPlan& plan, Directories& directories, const EntryIndex& sources,
                      const std::vector<FileId>& sourceFiles)
{
    std::vector<PlannedFile>& files = plan.files;
    QSet<EntryKey> taken;
    std::vector<char> keeps(files.size(), 0);
    auto directoryOf = [&](const PlannedFile& file, quint32& number) {
        const Directories::Info& info = directories.lookup(DirectoryPart(file.destination));
        number = info.number;
        return info.error == 0;
    };
    for (size_t i = 0; i < files.size() && !plan.mode.copy; ++i) {
        quint32 dir = 0;
        if (files[i].verdict == PlanVerdict::Conflict || !directoryOf(files[i], dir))
            continue;
        const QByteArray name = DestinationName(files[i]);
        if (sources.find(dir, name, qsizetype(i)) == qsizetype(i)) {
            taken.insert({dir, name});
            keeps[i] = 1;
        }
    }
    QHash<EntryKey, qint64> nextNumber;
    for (size_t i = 0; i < files.size(); ++i) {
        PlannedFile& file = files[i];
        quint32 dir = 0;
        if (keeps[i] || file.verdict == PlanVerdict::Conflict || !directoryOf(file, dir))
            continue;
        const QString name = NamePart(file.destination);
        const QByteArray bytes = FsEncode(name);
        if (!BadNameReason(name, bytes).isEmpty())
            continue;
        if (!taken.contains({dir, bytes})
            && FreeOnDisk(plan, file, file.destination, dir, bytes, sources, sourceFiles, true)) {
            taken.insert({dir, bytes});
            continue;
        }
        const QString directory = DirectoryPart(file.destination);
        const QString body = BodyOf(name);
        const QString extension = ExtensionOf(name);
        qint64& next = nextNumber[{dir, bytes}];
        for (qint64 n = std::max<qint64>(next, 1);; ++n) {
            QString suffix = plan.conflictSuffix;
            const QString candidate = body + suffix.replace(u"%n"_s, QString::number(n)) + extension;
            const QByteArray candidateBytes = FsEncode(candidate);
            if (taken.contains({dir, candidateBytes})
                || !FreeOnDisk(plan, file, directory + candidate, dir, candidateBytes, sources, sourceFiles, false))
                continue;
            file.destination = directory + candidate;
            taken.insert({dir, candidateBytes});
            next = n + 1;
            break;
        }
    }
}

} // namespace

FileStamp StampOf(const QString& path)
{
    FileLook look;
    return StampOf(path, look);
}

FileStamp StampOf(const QString& path, FileLook& look)
{
    FileStamp stamp;
    look = FileLook();
    struct stat st;
    if (::stat(FsEncode(path).constData(), &st) == 0) {
        stamp = FileStamp{IdOf(st), qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
        look = LookOf(st);
    }
    return stamp;
}

qsizetype RunPlan::conflicts() const
{
    return std::count_if(files.begin(), files.end(),
                         [](const PlannedFile& f) { return f.verdict == PlanVerdict::Conflict; });
}

namespace {

// Each file's %Taken% text, read once on every core, for numbering by date taken and
// for the mask. Empty when stopped.
std::vector<QString> ReadTakenTexts(const QStringList& files, StopFlag& stop)
{
    std::vector<QString> taken(size_t(files.size()));
    InOrderLoop loop;
    loop.work = [&](qsizetype i) { taken[size_t(i)] = PhotoTakenText(files[i], LookAt(files[i])); };
    loop.finished = [&](qsizetype) { return !stop.load(); };
    loop.stopRequested = [&] { return stop.load(); };
    RunInOrder(files.size(), loop);
    return taken;
}

// Puts the list in numbering order and gives every file its counter.
void NumberFiles(RunPlan& plan, const Job& job, QStringList& list, std::vector<QString>& taken)
{
    const bool listOrder = job.NumberingOrder == CounterOrder::List && !job.NumberingReverse;
    if (!listOrder) {
        const std::vector<qsizetype> sequence =
            NumberingSequence(list, job.NumberingOrder, job.NumberingReverse, taken);
        QStringList ordered;
        ordered.reserve(list.size());
        std::vector<QString> orderedTaken(taken.empty() ? 0 : taken.size());
        for (size_t k = 0; k < sequence.size(); ++k) {
            ordered.append(std::move(list[sequence[k]]));
            if (!taken.empty())
                orderedTaken[k] = std::move(taken[size_t(sequence[k])]);
        }
        list = std::move(ordered);
        taken = std::move(orderedTaken);
    }
    const std::vector<qsizetype> positions = CounterPositions(list, job.CounterPerDirectory);
    plan.files.resize(size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        PlannedFile& file = plan.files[size_t(i)];
        file.source = std::move(list[i]);
        file.counter = FileCounter(job.StartCount, positions[size_t(i)], job.CounterStep);
    }
}

} // namespace

RunPlan PlanJob(const Job& job, StopFlag& stop, const RunHooks& hooks, ContentCache* cache)
{
    RunPlan plan;
    plan.mode = RunModeOf(job);
    plan.overwrite = job.Overwrite;
    plan.onConflict = job.OnConflict;
    plan.conflictSuffix = job.ConflictSuffix;
    const QString mask = job.Mask;
    // Nothing runs with a rule that cannot be used.
    if (const QString problem = RulesAfterMaskProblem(job); !problem.isEmpty())
        throw IoError(problem);
    const NameRules rules(job);

    QStringList list;
    BuildFileList(job.Entries, list, hooks.log, hooks.warning);
    // The largest counter of the run must fit: a counter never wraps.
    const qint64 firstCounter = std::max<qint32>(job.StartCount, 1);
    const qint64 step = std::max<qint32>(job.CounterStep, 1);
    if (!list.isEmpty() && firstCounter + (list.size() - 1) * step > INT_MAX) {
        throw CounterOverflow(u"the start count "_s + QString::number(job.StartCount) + u" would take the counter of the last of "_s
                              + QString::number(list.size()) + u" files past "_s + QString::number(INT_MAX));
    }
    std::vector<QString> taken;
    if (job.NumberingOrder == CounterOrder::Taken) {
        taken = ReadTakenTexts(list, stop);
        if (stop) {
            plan.stopped = true;
            return plan;
        }
    }
    NumberFiles(plan, job, list, taken);
    list = QStringList();

    const qsizetype count = qsizetype(plan.files.size());
    if (hooks.setProgressMaximum)
        hooks.setProgressMaximum(int(std::min<qsizetype>(count, INT_MAX) - 1));
    // As a loop that tests the stop and moves the progress before each file; the names
    // themselves are made on every core ahead of it.
    auto beforeFile = [&](qsizetype i) {
        if (stop) {
            plan.stopped = true;
            return false;
        }
        if (hooks.setProgressPosition)
            hooks.setProgressPosition(int(std::min<qsizetype>(i, INT_MAX)));
        return true;
    };
    if (count == 0 || !beforeFile(0))
        return plan;
    PlannedFile* const files = plan.files.data();
    FileStamp* stamps = nullptr;
    auto readsContents = [&](qsizetype i) { return MaskReadsContents(mask, files[i].source); };
    const int counterWidth = std::clamp(job.CounterWidth, 0, MaxCounterWidth);
    InOrderLoop loop;
    loop.work = [&](qsizetype i) {
        PlannedFile& file = files[i];
        // The stat that stamps a file read for its name also serves the name's look.
        FileLook look;
        const bool stamped = stamps && readsContents(i);
        if (stamped)
            stamps[i] = StampOf(file.source, look);
        const NameExtras extras{counterWidth, &rules, taken.empty() ? nullptr : &taken[size_t(i)],
                                stamped ? &look : nullptr};
        QString failure;
        file.destination = PlanDestination(plan.mode, mask, file.source, file.counter, cache, extras, failure);
        if (!failure.isEmpty()) {
            file.nameFailed = true;
            file.reason = Problem(file.source, failure);
        }
    };
    loop.finished = [&](qsizetype i) { return i + 1 == count || beforeFile(i + 1); };
    loop.onCallingThread = [&](qsizetype i) { return !readsContents(i); };
    if (std::any_of(plan.files.begin(), plan.files.end(),
                    [&](const PlannedFile& file) { return MaskReadsContents(mask, file.source); })) {
        plan.namedFrom.resize(plan.files.size());
        stamps = plan.namedFrom.data();
    }
    loop.stopRequested = [&] { return stop.load(); };
    RunInOrder(count, loop);
    return plan;
}

void CheckPlan(RunPlan& plan)
{
    std::vector<PlannedFile>& files = plan.files;
    for (PlannedFile& file : files) {
        file.verdict = file.nameFailed ? PlanVerdict::Conflict : PlanVerdict::Ready;
        if (!file.nameFailed)
            file.reason.clear();
        file.sourceId = {};
        file.waitsFor = -1;
        file.ownEntry = false;
    }

    Directories directories;
    EntryIndex sources(files, SourceName);
    std::vector<FileId> sourceFiles;
    CheckSources(plan, directories, sources, sourceFiles);

    // Copies are told from their sources by inode (CheckExistingDestination); renames
    // by entry, as the entry is what moves.
    // The same entry listed twice under two spellings ("a.txt", "./a.txt") is one file.
    if (!plan.mode.copy) {
        for (size_t i = 0; i < files.size(); ++i) {
            PlannedFile& file = files[i];
            if (file.verdict == PlanVerdict::Conflict)
                continue;
            const qsizetype first =
                sources.find(directories.lookup(DirectoryPart(file.source)).number, SourceName(file), qsizetype(i));
            if (first >= 0 && size_t(first) != i)
                Fail(file, Problem(file.source, u"is the same file as "_s + files[size_t(first)].source));
        }
    }

    if (plan.onConflict == ConflictPolicy::Number)
        NumberTakenNames(plan, directories, sources, sourceFiles);

    // Every destination an entry; the first file in list order that names it keeps it.
    EntryIndex destinations(files, DestinationName);
    std::vector<quint32> destinationDirectory(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        PlannedFile& file = files[i];
        if (file.verdict == PlanVerdict::Conflict)
            continue;
        const QString name = NamePart(file.destination);
        const QByteArray bytes = FsEncode(name);
        const QString badName = BadNameReason(name, bytes);
        if (!badName.isEmpty()) {
            Fail(file, Problem(file.source, badName));
            continue;
        }
        // A run never hides a file: a name beginning with "." is never listed again.
        if (!plan.restoresNames && name.startsWith(u'.') && !NamePart(file.source).startsWith(u'.')) {
            Fail(file, Problem(file.source, u"the new name would hide the file"_s));
            continue;
        }
        const QString directory = DirectoryPart(file.destination);
        const Directories::Info& dir = directories.lookup(directory);
        if (dir.error != 0) {
            Fail(file, Problem(directory.isEmpty() ? u"."_s : directory, SystemMessage(dir.error)));
            continue;
        }
        destinationDirectory[i] = dir.number;
        destinations.add(dir.number, bytes, qsizetype(i));
    }
    destinations.sort();

    // Indexes of the list fit 32 bits, as in EntrySlot.
    std::vector<qint32> waiter(files.size(), -1);
    SourcesById sourcesById(files);
    for (size_t i = 0; i < files.size(); ++i) {
        PlannedFile& file = files[i];
        if (file.verdict == PlanVerdict::Conflict)
            continue;
        const QByteArray name = DestinationName(file);
        const qsizetype owner = destinations.find(destinationDirectory[i], name, qsizetype(i));
        if (owner >= 0 && size_t(owner) != i) {
            Fail(file, Problem(file.source, u"another file of this run is named "_s + file.destination));
            continue;
        }
        qsizetype leaving = sources.find(destinationDirectory[i], name);
        if (leaving < 0) {
            const AtDestination at = LookAtDestination(file);
            QString problem;
            if (!plan.mode.copy)
                leaving = SourceFoundAsDestination(files, i, at, destinationDirectory[i], directories, sourcesById,
                                                   problem);
            if (!problem.isEmpty()) {
                Fail(file, problem);
                continue;
            }
            if (leaving < 0) {
                CheckExistingDestination(plan, file, at, sourceFiles);
                continue;
            }
            if (size_t(leaving) == i) {
                file.ownEntry = true;
                continue;
            }
        }
        if (size_t(leaving) == i) {
            file.verdict = PlanVerdict::Unchanged;
        } else {
            file.waitsFor = leaving;
            waiter[size_t(leaving)] = qint32(i);
        }
    }
    // A file that stays where it is keeps its name taken: whoever waits for it fails,
    // and so does whoever waits for that one.
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].verdict != PlanVerdict::Conflict && files[i].verdict != PlanVerdict::Unchanged)
            continue;
        for (qsizetype w = waiter[i]; w >= 0; w = waiter[size_t(w)]) {
            PlannedFile& blocked = files[size_t(w)];
            if (blocked.verdict == PlanVerdict::Conflict)
                break;
            Fail(blocked, Problem(blocked.destination, u"is a file of this run"_s));
        }
    }
}
