// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckPlan.h"

#include "DirectoryTimes.h"
#include "Failure.h"
#include "FileOps.h"
#include "FsName.h"
#include "JobTexts.h"
#include "LocalText.h"
#include "MemoryPages.h"
#include "PathText.h"
#include "UniqueFd.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype MaxNameBytes = 255;

const LocalText EmptyName{"Job", QT_TRANSLATE_NOOP("Job", "the new name is empty")};
const LocalText NoFileName{"Job", QT_TRANSLATE_NOOP("Job", "the new name \"%1\" is not a file name")};
const LocalText LongName{"Job", QT_TRANSLATE_NOOP("Job", "the new name is longer than 255 bytes")};
const LocalText IsDirectory{"Job", QT_TRANSLATE_NOOP("Job", "is a directory")};
const LocalText ExistsNoOverwrite{"Job", QT_TRANSLATE_NOOP("Job", "exists and overwriting is off")};
const LocalText SameFileAs{"Job", QT_TRANSLATE_NOOP("Job", "is the same file as %1")};
const LocalText WouldHide{"Job", QT_TRANSLATE_NOOP("Job", "the new name would hide the file")};
const LocalText AnotherNamed{"Job", QT_TRANSLATE_NOOP("Job", "another file of this run is named %1")};

void Fail(PlannedFile& file, ReasonKind kind, const QString& reason)
{
    file.verdict = PlanVerdict::Conflict;
    file.reasonKind = kind;
    file.reason = reason;
}

// A directory's names as sorted hashes, a few bytes a name: a hash that is not there
// is a name that is not there.
struct HashedListing
{
    std::vector<quint64> hashes;
    bool usable = false;
};

} // namespace

struct DirectoryListings::Kept
{
    qint64 (*clock)() = NowNs;
    std::mutex mutex;
    QHash<QByteArray, std::pair<DirectoryTimes, std::shared_ptr<const HashedListing>>> hashed;
};

DirectoryListings::DirectoryListings(qint64 (*clock)())
    : kept(std::make_unique<Kept>())
{
    if (clock)
        kept->clock = clock;
}

DirectoryListings::~DirectoryListings() = default;

void DirectoryListings::clear()
{
    const std::lock_guard lock(kept->mutex);
    kept->hashed.clear();
}

namespace {

// The directories of sources and destinations, each looked at once: a run's files
// mostly share a handful of them.
class Directories
{
public:
    explicit Directories(DirectoryListings* kept = nullptr) : m_kept(kept) {}

    struct Info
    {
        // The same for every path of one directory, numbered densely so that an entry
        // of a million-file run is a few bytes.
        quint32 number = 0;
        int error = 0;
        // The directory's own size in bytes: what listing it costs.
        qint64 size = 0;
    };

    const Info& lookup(const QString& directory)
    {
        // A plan's paths share their directory's text, and the check asks of one
        // directory many times in a row: the same data is the same directory.
        if (m_last && directory.constData() == m_lastKey.constData() && directory.size() == m_lastKey.size())
            return *m_last;
        const auto found = m_known.constFind(directory);
        if (found != m_known.cend())
            return remember(directory, *found);
        Info info;
        struct stat st;
        const QByteArray path = directory.isEmpty() ? QByteArrayLiteral(".") : FsEncode(directory);
        if (::stat(path.constData(), &st) != 0) {
            info.error = errno;
        } else if (!S_ISDIR(st.st_mode)) {
            info.error = ENOTDIR;
        } else {
            const FileId id = FileIdOf(st);
            info.size = qint64(st.st_size);
            info.number = m_numbers.value(id, quint32(m_numbers.size()));
            m_numbers.insert(id, info.number);
        }
        return remember(directory, *m_known.insert(directory, info));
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

    // Whether the directory surely holds nothing under name, told from one listing of
    // it instead of a look for each name: only where that costs less than looking at
    // each of the names going there, and where its file system finds no entry under
    // another case (a listed name asked for in another case is not found), so that a
    // name the listing lacks is one that a look would not find either. False says
    // nothing: the caller looks.
    bool surelyLacks(const QString& directory, const QByteArray& name, qsizetype namesGoingThere)
    {
        const Info& info = lookup(directory);
        if (info.error != 0 || namesGoingThere * BytesListedPerLook < info.size)
            return false;
        auto found = m_hashedListings.find(info.number);
        if (found == m_hashedListings.end())
            found = m_hashedListings.insert(info.number, hashedListing(directory));
        const HashedListing& listing = **found;
        return listing.usable && !std::binary_search(listing.hashes.begin(), listing.hashes.end(), NameHash(name));
    }

    // Whether the directory's file system finds a name under another case: the file at
    // path (a name in it that exists) is asked for in another case. A second name of
    // the same file that differs only by case counts as folding too, which only makes
    // the check stricter.
    bool foldsCase(const QString& directory, const QString& path)
    {
        const Info& info = lookup(directory);
        if (info.error != 0)
            return false;
        const auto known = m_folds.constFind(info.number);
        if (known != m_folds.cend())
            return *known;
        bool folds = false;
        const QByteArray name = FsEncode(NamePart(path));
        if (const QByteArray other = OtherCase(name); !other.isEmpty()) {
            // The directory part ends with "/", or is empty for the working directory.
            struct stat asked, there;
            folds = ::lstat(QByteArray(FsEncode(directory) + other).constData(), &asked) == 0 && ::lstat(FsEncode(path).constData(), &there) == 0
                    && FileIdOf(asked) == FileIdOf(there);
        }
        m_folds.insert(info.number, folds);
        return folds;
    }

private:
    struct Listing
    {
        QSet<QByteArray> names;
        int error = 0;
    };

    static constexpr size_t MaxProbes = 16;

    static quint64 NameHash(QByteArrayView name) { return quint64(qHash(name, 0x5e1fULL)); }

    // The directory's listing as kept from an earlier check while its times hold, else
    // listed now (and kept where its times can tell a later change).
    std::shared_ptr<const HashedListing> hashedListing(const QString& directory) const
    {
        if (!m_kept)
            return std::make_shared<const HashedListing>(ListHashes(directory));
        const QByteArray path = FsEncode(directory);
        const std::optional<DirectoryTimes> before = DirectoryTimesAt(path);
        DirectoryListings::Kept& kept = *m_kept->kept;
        if (before) {
            const std::lock_guard lock(kept.mutex);
            const auto known = kept.hashed.constFind(path);
            if (known != kept.hashed.cend() && known->first == *before)
                return known->second;
        }
        const qint64 listedNs = kept.clock();
        auto listing = std::make_shared<const HashedListing>(ListHashes(directory));
        if (before && SettledBefore(*before, listedNs)) {
            const std::lock_guard lock(kept.mutex);
            kept.hashed.insert(path, {*before, listing});
        }
        return listing;
    }

    static HashedListing ListHashes(const QString& directory)
    {
        HashedListing listing;
        const QByteArray path = FsEncode(directory);
        std::vector<QByteArray> probes;
        const int error = ForEachName(directory.isEmpty() ? QByteArrayLiteral(".") : path, [&](int, const char* entry) {
            const QByteArrayView name(entry);
            listing.hashes.push_back(NameHash(name));
            if (probes.size() < MaxProbes) {
                if (QByteArray other = OtherCase(name); !other.isEmpty())
                    probes.push_back(std::move(other));
            }
            return true;
        });
        if (error != 0)
            return listing;
        std::sort(listing.hashes.begin(), listing.hashes.end());
        // A file system that ignores case finds a listed name under the other case; one
        // that does not finds nothing there. A listed twin in the other case says
        // nothing, so a name without one is asked for. No name that case changes: no
        // name can be found under another case.
        const auto probe = std::find_if(probes.begin(), probes.end(), [&](const QByteArray& other) {
            return !std::binary_search(listing.hashes.begin(), listing.hashes.end(), NameHash(other));
        });
        struct stat st;
        listing.usable = probes.empty()
                         || (probe != probes.end() && ::lstat(QByteArray(path + *probe).constData(), &st) != 0
                             && errno == ENOENT);
        return listing;
    }

    // The name in another case where it has one; empty where case changes nothing.
    static QByteArray OtherCase(QByteArrayView name)
    {
        if (name == "." || name == "..")
            return {};
        const QString text = FsDecode(name.toByteArray());
        const QString lower = text.toLower();
        const QByteArray other = FsEncode(lower != text ? lower : text.toUpper());
        return other == name ? QByteArray() : other;
    }

    static int ListNames(const QString& directory, QSet<QByteArray>& names)
    {
        return ForEachName(directory.isEmpty() ? QByteArrayLiteral(".") : FsEncode(directory), [&](int, const char* name) {
            names.insert(QByteArray(name));
            return true;
        });
    }

    // The last directory asked for; the key keeps its text's data alive, so that no
    // other text can come at that address.
    const Info& remember(const QString& directory, const Info& info)
    {
        m_lastKey = directory;
        m_last = &info;
        return info;
    }

    QHash<QString, Info> m_known;
    QString m_lastKey;
    const Info* m_last = nullptr;
    QHash<FileId, quint32> m_numbers;
    QHash<quint32, Listing> m_listings;
    QHash<quint32, std::shared_ptr<const HashedListing>> m_hashedListings;
    DirectoryListings* const m_kept;
    QHash<quint32, bool> m_folds;
};

// A directory entry, found by its directory's identity and its name's bytes; the
// name is kept as a hash, and equal hashes are confirmed on the names themselves.
struct EntrySlot
{
    quint32 directory;
    quint32 nameHash;
    quint32 index;
};

quint32 HashName(const QByteArray& name)
{
    return quint32(qHash(name));
}

// The entries of a run's files, asked a few times for every file: a table open to
// linear probing finds one in a step or two, where a search of a sorted list of a
// million took twenty steps through memory.
class EntryIndex
{
public:
    using NameOf = QByteArray (*)(const PlannedFile&);

    EntryIndex(const std::vector<PlannedFile>& files, NameOf nameOf) : m_files(files), m_nameOf(nameOf)
    {
        m_slots.reserve(files.size());
        PrepareToFill(m_slots.data(), files.size() * sizeof(EntrySlot));
    }

    // Entries are added in list order.
    void add(quint32 directory, const QByteArray& name, qsizetype index)
    {
        m_slots.push_back(EntrySlot{directory, HashName(name), quint32(index)});
    }

    // Makes the table once every entry is added.
    void seal()
    {
        int bits = 4;
        while ((size_t(1) << bits) < 2 * m_slots.size())
            ++bits;
        m_shift = 64 - bits;
        m_table.reserve(size_t(1) << bits);
        PrepareToFill(m_table.data(), (size_t(1) << bits) * sizeof(quint32));
        m_table.assign(size_t(1) << bits, Empty);
        const size_t mask = m_table.size() - 1;
        for (size_t k = 0; k < m_slots.size(); ++k) {
            size_t at = home(m_slots[k].directory, m_slots[k].nameHash);
            while (m_table[at] != Empty)
                at = (at + 1) & mask;
            m_table[at] = quint32(k);
        }
    }

    // The first file, in list order, whose entry is this one; -1 when none. The file
    // at self, when given, is known to have this name. Entries under one key lie along
    // one probe in the order they were added, so the first that matches is the first.
    qsizetype find(quint32 directory, const QByteArray& name, qsizetype self = -1) const
    {
        if (m_table.empty())
            return -1;
        const quint32 hash = HashName(name);
        const size_t mask = m_table.size() - 1;
        for (size_t at = home(directory, hash); m_table[at] != Empty; at = (at + 1) & mask) {
            const EntrySlot& slot = m_slots[m_table[at]];
            if (slot.directory == directory && slot.nameHash == hash
                && (qsizetype(slot.index) == self || m_nameOf(m_files[slot.index]) == name))
                return qsizetype(slot.index);
        }
        return -1;
    }

private:
    static constexpr quint32 Empty = 0xffffffffu;

    size_t home(quint32 directory, quint32 nameHash) const
    {
        return size_t(((quint64(directory) << 32 | nameHash) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    const std::vector<PlannedFile>& m_files;
    NameOf m_nameOf;
    std::vector<EntrySlot> m_slots;
    std::vector<quint32> m_table;
    int m_shift = 60;
};

QByteArray SourceName(const PlannedFile& file)
{
    return file.source.nameBytes();
}

QByteArray DestinationName(const PlannedFile& file)
{
    return file.destination.nameBytes();
}

// A name that no file system can hold, told from its bytes; empty when the name is fine.
QString BadNameReason(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return EmptyName();
    if (bytes == "." || bytes == "..")
        return NoFileName().arg(QString::fromLatin1(bytes));
    if (bytes.size() > MaxNameBytes)
        return LongName();
    return {};
}

// Looks at the source of a file; false when it failed or is not one to index by entry.
bool LookAtSource(RunPlan& plan, PlannedFile& file, std::vector<FileId>& sourceFiles)
{
    const bool copy = plan.mode.copy;
    struct stat st;
    const QByteArray path = file.source.bytes();
    // Renaming moves the entry, a link included; copying reads what it points to.
    const int got = path.isEmpty() ? (errno = ENOENT, -1)
                                   : (copy ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st));
    if (got != 0) {
        Fail(file, ReasonKind::System, SystemProblem(file.source, errno));
        return false;
    }
    file.sourceId = FileIdOf(st);
    if (S_ISDIR(st.st_mode)) {
        Fail(file, ReasonKind::System, SystemProblem(file.source, EISDIR));
        return false;
    }
    if (copy) {
        sourceFiles.push_back(file.sourceId);
        if (!S_ISREG(st.st_mode))
            Fail(file, ReasonKind::NotRegular, ProblemText(file.source, NotRegularFile()));
        return false;
    }
    return true;
}

void CheckSources(RunPlan& plan, Directories& directories, EntryIndex& sources,
                  std::vector<FileId>& sourceFiles)
{
    for (size_t i = 0; i < plan.files.size(); ++i) {
        PlannedFile& file = plan.files[i];
        const FileId known = plan.knownSources.empty() ? FileId{} : plan.knownSources[i];
        if (known) {
            file.sourceId = known;
            if (plan.mode.copy) {
                // A known source is a regular file: nothing more to tell of a copy's.
                sourceFiles.push_back(known);
                continue;
            }
        } else if (!LookAtSource(plan, file, sourceFiles)) {
            continue;
        }
        const Directories::Info& dir = directories.lookup(file.source.directoryText());
        if (dir.error != 0) {
            Fail(file, ReasonKind::System, SystemProblem(file.source.directoryText(), dir.error));
            continue;
        }
        sources.add(dir.number, SourceName(file), qsizetype(i));
    }
    sources.seal();
    // Taken: its room serves the indexes that the check makes next.
    std::vector<FileId>().swap(plan.knownSources);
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
    if (::lstat(file.destination.bytes().constData(), &at.entry) != 0)
        at.lookError = errno;
    return at;
}

AtDestination NothingThere()
{
    AtDestination at;
    at.lookError = ENOENT;
    return at;
}

// Why a file fails, as the check found it.
struct Reason
{
    ReasonKind kind = ReasonKind::None;
    QString text;
};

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
                                   SourcesById& sources, Reason& problem)
{
    if (at.lookError != 0)
        return -1;
    const PlannedFile& file = files[i];
    QList<qint32> candidates = sources.lookup(FileIdOf(at.entry));
    candidates.removeIf([&](qint32 k) {
        return directories.lookup(files[size_t(k)].source.directoryText()).number != destinationDirectory;
    });
    if (candidates.isEmpty())
        return -1;
    const QString directory = file.destination.directoryText();
    bool listed = false;
    if (const int err = directories.lists(directory, DestinationName(file), listed); err != 0) {
        problem = {ReasonKind::System, SystemProblem(directory.isEmpty() ? u"."_s : directory, err)};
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
    problem = {ReasonKind::SourceOfRun, ProblemText(file.destination, FileOfRunText())};
    return -1;
}

// What stands at a destination that no file of the run leaves: nothing, something
// that may be replaced, or something that may not.
void CheckExistingDestination(RunPlan& plan, PlannedFile& file, const AtDestination& at,
                              const std::vector<FileId>& sourceFiles)
{
    const QByteArray path = file.destination.bytes();
    if (at.lookError != 0) {
        if (at.lookError != ENOENT)
            Fail(file, ReasonKind::System, SystemProblem(file.destination, at.lookError));
        return;
    }
    const struct stat& entry = at.entry;
    struct stat target = entry;
    const bool followed = !S_ISLNK(entry.st_mode) || ::stat(path.constData(), &target) == 0;
    if (followed && S_ISDIR(target.st_mode)) {
        Fail(file, ReasonKind::Directory, ProblemText(file.destination, IsDirectory()));
        return;
    }
    // A copy never replaces a file that the run reads, under any of its names.
    if (plan.mode.copy && followed && IsSourceFile(sourceFiles, FileIdOf(target))) {
        Fail(file, ReasonKind::SourceOfRun, ProblemText(file.destination, FileOfRunText()));
        return;
    }
    if (!plan.overwrite) {
        Fail(file, ReasonKind::Exists, ProblemText(file.destination, ExistsNoOverwrite()));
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
    if (!plan.mode.copy && (sources.find(directory, name) >= 0 || FileIdOf(entry) == file.sourceId))
        return true;
    if (!madeName || !plan.overwrite)
        return false;
    struct stat target = entry;
    const bool followed = !S_ISLNK(entry.st_mode) || ::stat(path.constData(), &target) == 0;
    if (followed && S_ISDIR(target.st_mode))
        return false;
    return !(plan.mode.copy && followed && IsSourceFile(sourceFiles, FileIdOf(target)));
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
        const Directories::Info& info = directories.lookup(file.destination.directoryText());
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
        const QString name = file.destination.nameText();
        const QByteArray bytes = FsEncode(name);
        if (!BadNameReason(bytes).isEmpty())
            continue;
        if (!taken.contains({dir, bytes})
            && FreeOnDisk(plan, file, file.destination, dir, bytes, sources, sourceFiles, true)) {
            taken.insert({dir, bytes});
            continue;
        }
        const QString directory = file.destination.directoryText();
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
            file.destination = plan.path(QString(directory + candidate));
            taken.insert({dir, candidateBytes});
            next = n + 1;
            break;
        }
    }
}

// What the phases of the check share: the directories looked at, the sources and
// destinations as directory entries.
struct Check
{
    Check(RunPlan& plan, DirectoryListings* listings)
        : plan(plan), files(plan.files), directories(listings), sources(files, SourceName),
          destinations(files, DestinationName)
    {
    }

    RunPlan& plan;
    std::vector<PlannedFile>& files;
    Directories directories;
    EntryIndex sources;
    // Copy mode: the sources' identities, sorted.
    std::vector<FileId> sourceFiles;
    EntryIndex destinations;
    std::vector<quint32> destinationDirectory;
    // For each destination directory (by number), the names of the run going there.
    QHash<quint32, qsizetype> namesGoingTo;
    // Rename mode: for each file, the file that waits for it to move away; indexes of
    // the list fit 32 bits, as in EntrySlot.
    std::vector<qint32> waiter;
};

// A check starts from what the names alone say: only a name the rules could not make
// has failed.
void ForgetEarlierVerdicts(std::vector<PlannedFile>& files)
{
    for (PlannedFile& file : files) {
        file.verdict = file.nameFailed ? PlanVerdict::Conflict : PlanVerdict::Ready;
        if (!file.nameFailed) {
            file.reason.clear();
            file.reasonKind = ReasonKind::None;
        }
        file.sourceId = {};
        file.waitsFor = -1;
        file.ownEntry = false;
    }
}

// Renames tell files apart by entry, as the entry is what moves (copies by inode, in
// CheckExistingDestination): the same entry listed twice under two spellings ("a.txt",
// "./a.txt") is one file, renamed once.
void FailSecondSpellings(Check& check)
{
    for (size_t i = 0; i < check.files.size(); ++i) {
        PlannedFile& file = check.files[i];
        if (file.verdict == PlanVerdict::Conflict)
            continue;
        const qsizetype first = check.sources.find(check.directories.lookup(file.source.directoryText()).number,
                                                   SourceName(file), qsizetype(i));
        if (first >= 0 && size_t(first) != i)
            Fail(file, ReasonKind::SameFile,
                 ProblemText(file.source, SameFileAs().arg(check.files[size_t(first)].source)));
    }
}

// Every destination an entry in a directory that can be looked at, under a name that a
// file system can hold and that does not hide the file.
void IndexDestinations(Check& check)
{
    check.destinationDirectory.assign(check.files.size(), 0);
    for (size_t i = 0; i < check.files.size(); ++i) {
        PlannedFile& file = check.files[i];
        if (file.verdict == PlanVerdict::Conflict)
            continue;
        const QByteArray bytes = DestinationName(file);
        const QString badName = BadNameReason(bytes);
        if (!badName.isEmpty()) {
            Fail(file, ReasonKind::BadName, ProblemText(file.source, badName));
            continue;
        }
        // A run never hides a file: a name beginning with "." is never listed again.
        if (!check.plan.restoresNames && bytes.startsWith('.') && !SourceName(file).startsWith('.')) {
            Fail(file, ReasonKind::Hidden, ProblemText(file.source, WouldHide()));
            continue;
        }
        const QString directory = file.destination.directoryText();
        const Directories::Info& dir = check.directories.lookup(directory);
        if (dir.error != 0) {
            Fail(file, ReasonKind::System, SystemProblem(directory.isEmpty() ? u"."_s : directory, dir.error));
            continue;
        }
        check.destinationDirectory[i] = dir.number;
        ++check.namesGoingTo[dir.number];
        check.destinations.add(dir.number, bytes, qsizetype(i));
    }
    check.destinations.seal();
}

// Where the file system ignores case, two destinations that differ only by case are one
// name: the first file in list order keeps it. A directory is asked once, with the
// source of a file of the run that lies in it; one without any is left to the act,
// which never replaces what it did not plan to.
void FailCaseTwins(Check& check)
{
    QHash<quint32, qsizetype> sourceIn;
    for (size_t i = 0; i < check.files.size(); ++i) {
        if (check.files[i].sourceId)
            sourceIn.insert(check.directories.lookup(check.files[i].source.directoryText()).number, qsizetype(i));
    }
    QHash<quint32, QHash<QString, qsizetype>> folded;
    for (size_t i = 0; i < check.files.size(); ++i) {
        PlannedFile& file = check.files[i];
        const quint32 directory = check.destinationDirectory[i];
        if (file.verdict == PlanVerdict::Conflict || check.namesGoingTo.value(directory) < 2)
            continue;
        const auto probe = sourceIn.constFind(directory);
        if (probe == sourceIn.cend()
            || !check.directories.foldsCase(file.destination.directoryText(), check.files[size_t(*probe)].source))
            continue;
        QHash<QString, qsizetype>& names = folded[directory];
        const qsizetype first = names.value(file.destination.nameText().toCaseFolded(), -1);
        if (first < 0)
            names.insert(file.destination.nameText().toCaseFolded(), qsizetype(i));
        else if (check.files[size_t(first)].destination != file.destination)
            Fail(file, ReasonKind::Taken,
                 ProblemText(file.source, AnotherNamed().arg(check.files[size_t(first)].destination)));
    }
}

// What each destination is: taken by an earlier file of the run, the source of a file
// that moves away first (or the file's own), or whatever stands there on disk.
void SettleDestinations(Check& check)
{
    std::vector<PlannedFile>& files = check.files;
    check.waiter.assign(files.size(), -1);
    SourcesById sourcesById(files);
    for (size_t i = 0; i < files.size(); ++i) {
        PlannedFile& file = files[i];
        if (file.verdict == PlanVerdict::Conflict)
            continue;
        const QByteArray name = DestinationName(file);
        const quint32 directory = check.destinationDirectory[i];
        const qsizetype owner = check.destinations.find(directory, name, qsizetype(i));
        if (owner >= 0 && size_t(owner) != i) {
            Fail(file, ReasonKind::Taken,
                 ProblemText(file.source, AnotherNamed().arg(file.destination)));
            continue;
        }
        qsizetype leaving = check.sources.find(directory, name);
        if (leaving < 0) {
            const AtDestination at =
                check.directories.surelyLacks(file.destination.directoryText(), name, check.namesGoingTo.value(directory))
                    ? NothingThere()
                    : LookAtDestination(file);
            Reason problem;
            if (!check.plan.mode.copy)
                leaving = SourceFoundAsDestination(files, i, at, directory, check.directories, sourcesById, problem);
            if (!problem.text.isEmpty()) {
                Fail(file, problem.kind, problem.text);
                continue;
            }
            if (leaving < 0) {
                CheckExistingDestination(check.plan, file, at, check.sourceFiles);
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
            check.waiter[size_t(leaving)] = qint32(i);
        }
    }
}

// A file that stays where it is keeps its name taken: whoever waits for it fails, and
// so does whoever waits for that one.
void FailWhoWaitsForStayers(Check& check)
{
    for (size_t i = 0; i < check.files.size(); ++i) {
        if (check.files[i].verdict != PlanVerdict::Conflict && check.files[i].verdict != PlanVerdict::Unchanged)
            continue;
        for (qsizetype w = check.waiter[i]; w >= 0; w = check.waiter[size_t(w)]) {
            PlannedFile& blocked = check.files[size_t(w)];
            if (blocked.verdict == PlanVerdict::Conflict)
                break;
            Fail(blocked, ReasonKind::SourceOfRun, ProblemText(blocked.destination, FileOfRunText()));
        }
    }
}

} // namespace

void CheckPlan(RunPlan& plan, DirectoryListings* listings)
{
    ForgetEarlierVerdicts(plan.files);
    Check check(plan, listings);
    CheckSources(plan, check.directories, check.sources, check.sourceFiles);
    if (!plan.mode.copy)
        FailSecondSpellings(check);
    if (plan.onConflict == ConflictPolicy::Number)
        NumberTakenNames(plan, check.directories, check.sources, check.sourceFiles);
    IndexDestinations(check);
    FailCaseTwins(check);
    SettleDestinations(check);
    FailWhoWaitsForStayers(check);
}
