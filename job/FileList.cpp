// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileList.h"

#include "Failure.h"
#include "FileOps.h"
#include "FsName.h"
#include "IoError.h"
#include "LocalText.h"
#include "MemoryPages.h"
#include "PathText.h"
#include "NoCaseText.h"
#include "UniqueFd.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const LocalText Building{"Job", QT_TRANSLATE_NOOP("Job", "Building file list...")};
const LocalText Built{"Job", QT_TRANSLATE_NOOP("Job", "Built file list!")};
const LocalText CannotSearch{"Job", QT_TRANSLATE_NOOP("Job", "Cannot search directory %1: %2")};
const LocalText MovedDuringSearch{"Job", QT_TRANSLATE_NOOP("Job", "it was moved or replaced during the search")};

const QString TakeEverything = u"*.*"_s;

// Only a to z change: the filter's other characters must agree exactly.
void UpperAsciiLetters(QString& text)
{
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
}

bool ExtensionInUpperFilter(const QString& upperFilter, QString extension)
{
    if (extension.isEmpty())
        return false;
    UpperAsciiLetters(extension);
    return upperFilter.contains(extension, Qt::CaseSensitive);
}

// The extension of a listed name, found on its bytes: trimming codes below 33 and
// looking for the last '.' give the same result on bytes as on the decoded text,
// because neither can fall inside a multi-byte sequence.
QString ExtensionOfRawName(const char* name, size_t length)
{
    size_t begin = 0;
    size_t end = length;
    while (begin < end && static_cast<unsigned char>(name[begin]) < 33)
        ++begin;
    while (end > begin && static_cast<unsigned char>(name[end - 1]) < 33)
        --end;
    for (size_t i = end; i > begin + 1; --i) {
        if (name[i - 1] == '.')
            return FsDecode(name + i - 1, qsizetype(end - i + 1));
    }
    return {};
}

int CompareBytes(const char* a, size_t na, const char* b, size_t nb)
{
    const int c = std::memcmp(a, b, std::min(na, nb));
    if (c != 0)
        return c;
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

// QString::compare without regard to case, ties broken by the exact bytes so that the
// order is total. Plain ASCII, the usual case, is compared without decoding.
int CompareNames(const char* a, size_t na, const char* b, size_t nb)
{
    const size_t n = std::min(na, nb);
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) & 0x80) {
            const int c = QString::compare(FsDecode(a, qsizetype(na)), FsDecode(b, qsizetype(nb)),
                                           Qt::CaseInsensitive);
            return c != 0 ? c : CompareBytes(a, na, b, nb);
        }
        if (ca != cb) {
            if (ca >= 'A' && ca <= 'Z')
                ca += 'a' - 'A';
            if (cb >= 'A' && cb <= 'Z')
                cb += 'a' - 'A';
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
    }
    if (na != nb)
        return na < nb ? -1 : 1;
    return CompareBytes(a, na, b, nb);
}

struct DirectoryId
{
    dev_t dev;
    ino_t ino;
    bool operator==(const DirectoryId&) const = default;
};

struct DirectoryIdHash
{
    size_t operator()(const DirectoryId& id) const noexcept
    {
        return std::hash<quint64>()(quint64(id.ino) * 0x9E3779B97F4A7C15ull ^ quint64(id.dev));
    }
};

struct Candidate
{
    size_t offset; // into the level's name buffer
    size_t length;
    quint64 inode; // as the listing gives it
    bool directory;
    bool ascii;
    bool regular; // the listing says so: no link, no device
};

bool IsAscii(const char* s, size_t length)
{
    unsigned char any = 0;
    for (size_t i = 0; i < length; ++i)
        any |= static_cast<unsigned char>(s[i]);
    return any < 0x80;
}

// Gone, or no directory: nothing there was left unsearched.
bool NothingToSearch(int err)
{
    return err == ENOENT || err == ENOTDIR;
}

bool IsShortOfResources(int err)
{
    return err == EMFILE || err == ENFILE || err == ENOMEM;
}

constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

// Walks a tree depth first without recursion, so its depth is bounded by memory, not
// by the stack. A level keeps its descriptor only while it has subdirectories left to
// open, and at most MaxOpen levels keep one at all: a level whose descriptor was given
// up is opened again, name by name, from the nearest level above that has one. The
// levels that keep theirs are the top one, every level at a spacing that grows with the
// depth (so reopening walks a bounded stretch) and the nearest ones.
class Finder
{
public:
    Finder(PathStore& store, std::vector<PlanPath>& found, std::vector<FileId>* ids, const QString& filterText,
           bool recursive, const LogSink& warn, FileListTrace* trace, const StopFlag* stop)
        : m_stop(stop)
        , m_trace(trace)
        , m_store(store)
        , m_found(found)
        , m_ids(ids)
        , m_filter(filterText)
        , m_recursive(recursive)
        , m_warn(warn)
    {
    }

    Finder(const Finder&) = delete;
    Finder& operator=(const Finder&) = delete;

    // fd is an open directory whose path is path (ending with the separator).
    void search(UniqueFd fd, const QString& path)
    {
        m_path = path;
        enter(std::move(fd), {});
        while (!m_levels.empty() && !stopped())
            step();
        m_levels.clear();
    }

    // A stop leaves the list short: nothing may take it for the whole.
    bool stopped() const
    {
        if (!m_stop || !m_stop->load())
            return false;
        if (m_trace)
            m_trace->complete = false;
        return true;
    }

    // Tells of a directory that cannot be searched, unless it is simply not there. One
    // that the process lacks the memory or the descriptors to search is an error: the
    // list would lack its files without any fault of theirs.
    void warnUnsearchable(const QString& path, int err) const
    {
        if (m_trace)
            m_trace->complete = false;
        if (NothingToSearch(err) || (!m_warn && !IsShortOfResources(err)))
            return;
        QString shown = path;
        if (shown.size() > 1 && shown.endsWith(PathSeparator))
            shown.chop(1);
        const QString reason = err == ESTALE ? MovedDuringSearch() : SystemMessage(err);
        const QString message = CannotSearch().arg(shown, reason);
        if (IsShortOfResources(err))
            throw IoError(message);
        m_warn(message);
    }

private:
    static constexpr size_t MaxOpen = 48;

    struct Level
    {
        std::string name; // in the level above; empty for the top directory
        DirectoryId id;
        qsizetype pathLength = 0; // of m_path while this level is the deepest
        std::string names;
        std::vector<Candidate> candidates;
        size_t next = 0;
        size_t directoriesLeft = 0;
        // The listing's inode numbers are those a look would give, on this device.
        bool listedIdsHold = false;
        dev_t device = 0;
        UniqueFd fd;
    };

    // Lists the directory open at opened as the new deepest level; m_path is its path.
    void enter(UniqueFd opened, std::string name)
    {
        const UniqueDir dir(::fdopendir(opened.get()));
        if (!dir) {
            warnUnsearchable(m_path, errno);
            return;
        }
        const int fd = opened.release();
        struct stat self;
        if (::fstat(fd, &self) != 0) {
            warnUnsearchable(m_path, errno);
            return;
        }
        const DirectoryId id{self.st_dev, self.st_ino};
        if (m_descent.contains(id))
            return;

        Level level;
        level.name = std::move(name);
        level.id = id;
        level.pathLength = m_path.size();
        int readError = 0;
        for (size_t read = 1;; ++read) {
            if (read % 4096 == 0 && stopped())
                return;
            errno = 0;
            const dirent* entry = ::readdir(dir.get());
            if (!entry) {
                readError = errno;
                break;
            }
            const char* entryName = entry->d_name;
            if (entryName[0] == '.')
                continue;
            const size_t length = std::strlen(entryName);
            bool directory = entry->d_type == DT_DIR;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                // A link counts as what it points to; a dangling one as a file.
                struct stat st;
                directory = ::fstatat(fd, entryName, &st, 0) == 0 && S_ISDIR(st.st_mode);
            }
            if (directory) {
                if (!m_recursive)
                    continue;
                ++level.directoriesLeft;
            } else if (!m_filter.takes(entryName, length)) {
                continue;
            }
            level.candidates.push_back({level.names.size(), length, quint64(entry->d_ino), directory,
                                        IsAscii(entryName, length), entry->d_type == DT_REG});
            level.names.append(entryName, length);
        }
        if (readError != 0)
            warnUnsearchable(m_path, readError);
        if (m_ids)
            trustListedIds(fd, self.st_dev, level);

        const char* base = level.names.data();
        std::sort(level.candidates.begin(), level.candidates.end(), [base](const Candidate& a, const Candidate& b) {
            return CompareNames(base + a.offset, a.length, base + b.offset, b.length) < 0;
        });

        m_levels.push_back(std::move(level));
        m_descent.insert(id);
        if (m_trace) {
            m_trace->directories.push_back({FsEncode(m_path), DirectoryTimesOf(self)});
        }
        // The top directory keeps its descriptor to the end: every other can be opened
        // again from it.
        if (m_levels.size() == 1 || m_levels.back().directoriesLeft > 0)
            keep(m_levels.size() - 1, UniqueFd(::fcntl(fd, F_DUPFD_CLOEXEC, 0)));
    }

    // One look at a listed file per directory tells whether the listing's numbers can
    // stand for the files' identities.
    void trustListedIds(int fd, dev_t device, Level& level) const
    {
        const auto file = std::find_if(level.candidates.begin(), level.candidates.end(),
                                       [](const Candidate& c) { return c.regular; });
        if (file == level.candidates.end())
            return;
        const std::string name(level.names.data() + file->offset, file->length);
        level.listedIdsHold = ListedInodesHold(fd, device, name.c_str(), file->inode);
        level.device = device;
    }

    void leave()
    {
        const Level& level = m_levels.back();
        giveUp(m_levels.size() - 1);
        m_descent.erase(level.id);
        m_levels.pop_back();
        if (!m_levels.empty())
            m_path.truncate(m_levels.back().pathLength);
    }

    // Takes the next name of the deepest level.
    void step()
    {
        const size_t depth = m_levels.size() - 1;
        Level& level = m_levels.back();
        if (level.next == level.candidates.size()) {
            leave();
            return;
        }
        // The files up to the next directory in one go: most names are files.
        const char* base = level.names.data();
        const PathDirectory* here = nullptr;
        while (level.next < level.candidates.size() && !level.candidates[level.next].directory) {
            const Candidate& file = level.candidates[level.next++];
            if (!here)
                here = m_store.directory(m_path);
            m_found.push_back(m_store.add(here, base + file.offset, file.length));
            if (m_ids) {
                m_ids->push_back(level.listedIdsHold && file.regular ? FileId{quint64(level.device), file.inode}
                                                                     : FileId{});
            }
        }
        if (level.next == level.candidates.size())
            return;
        const Candidate c = level.candidates[level.next++];
        const char* name = base + c.offset;
        std::string bytes(name, c.length);
        --level.directoriesLeft;
        const qsizetype parentLength = m_path.size();
        if (c.ascii)
            m_path.append(QLatin1StringView(bytes.data(), qsizetype(bytes.size())));
        else
            m_path.append(FsDecode(bytes.data(), qsizetype(bytes.size())));
        m_path.append(PathSeparator);

        const int parent = descriptorOf(depth);
        UniqueFd sub(parent < 0 ? -1 : ::openat(parent, bytes.c_str(), DirectoryFlags));
        const int err = errno;
        if (depth > 0 && m_levels[depth].directoriesLeft == 0)
            giveUp(depth);
        if (!sub.isOpen()) {
            warnUnsearchable(m_path, err);
            m_path.truncate(parentLength);
            return;
        }
        enter(std::move(sub), std::move(bytes));
        if (m_levels.size() == depth + 1)
            m_path.truncate(parentLength);
    }

    // The descriptor of the level at depth, opened again when it was given up; -1 with
    // errno set when that fails.
    int descriptorOf(size_t depth)
    {
        if (m_levels[depth].fd.isOpen())
            return m_levels[depth].fd.get();
        const auto below = m_open.lower_bound(depth);
        if (below == m_open.begin()) {
            // Not even the top directory kept one: the descriptors ran out.
            errno = EMFILE;
            return -1;
        }
        const size_t from = *std::prev(below);
        int fd = m_levels[from].fd.get();
        UniqueFd passing; // of a level on the way that keeps none
        for (size_t d = from + 1; d <= depth; ++d) {
            Level& level = m_levels[d];
            UniqueFd next(::openat(fd, level.name.c_str(), DirectoryFlags));
            if (!next.isOpen())
                return -1;
            struct stat st;
            if (::fstat(next.get(), &st) != 0 || !(DirectoryId{st.st_dev, st.st_ino} == level.id)) {
                // Moved or replaced while the search went on: this is another directory.
                errno = ESTALE;
                return -1;
            }
            fd = next.get();
            if (d == depth || level.directoriesLeft > 0)
                keep(d, std::move(next));
            else
                passing = std::move(next);
        }
        return fd;
    }

    // Gives the level at depth its descriptor, and gives up others while too many are
    // held; never the top directory's nor the one just kept.
    void keep(size_t depth, UniqueFd fd)
    {
        if (!fd.isOpen())
            return;
        m_levels[depth].fd = std::move(fd);
        m_open.insert(depth);
        while (m_open.size() > MaxOpen) {
            // The lowest level off the spacing goes first.
            size_t spacing = 1;
            while (m_levels.size() / spacing > MaxOpen / 2)
                spacing *= 2;
            auto victim = m_open.end();
            for (auto it = std::next(m_open.begin()); it != m_open.end(); ++it) {
                if (*it != depth && (*it % spacing != 0 || victim == m_open.end())) {
                    victim = it;
                    if (*it % spacing != 0)
                        break;
                }
            }
            m_levels[*victim].fd.reset();
            m_open.erase(victim);
        }
    }

    void giveUp(size_t depth)
    {
        Level& level = m_levels[depth];
        if (!level.fd.isOpen())
            return;
        level.fd.reset();
        m_open.erase(depth);
    }


    const StopFlag* const m_stop;
    FileListTrace* const m_trace;
    PathStore& m_store;
    std::vector<PlanPath>& m_found;
    std::vector<FileId>* m_ids;
    const ExtensionFilter m_filter;
    const bool m_recursive;
    const LogSink& m_warn;
    std::vector<Level> m_levels;
    // The path of the deepest level, ending with the separator.
    QString m_path;
    std::unordered_set<DirectoryId, DirectoryIdHash> m_descent;
    // The depths of the levels that hold a descriptor.
    std::set<size_t> m_open;
};

// Indexes into a list, found by the hash of what they index: a flat table open to
// linear probing, with no node per entry (a set of 100,000 paths made 100,000 nodes).
class IndexTable
{
public:
    void reserve(size_t entries)
    {
        if (2 * entries > m_slots.size())
            rehash(2 * entries);
    }

    // The first index with this hash that same(index) accepts; -1 when none.
    template <typename Same>
    qsizetype find(size_t hash, Same same) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t at = hash & m_mask; m_slots[at].index >= 0; at = (at + 1) & m_mask) {
            if (m_slots[at].hash == hash && same(m_slots[at].index))
                return m_slots[at].index;
        }
        return -1;
    }

    size_t size() const { return m_used; }

    void add(size_t hash, qsizetype index)
    {
        if (2 * (m_used + 1) > m_slots.size())
            rehash(std::max<size_t>(16, 2 * m_slots.size()));
        place(hash, index);
        ++m_used;
    }

private:
    struct Slot
    {
        size_t hash = 0;
        qsizetype index = -1;
    };

    void place(size_t hash, qsizetype index)
    {
        size_t at = hash & m_mask;
        while (m_slots[at].index >= 0)
            at = (at + 1) & m_mask;
        m_slots[at] = Slot{hash, index};
    }

    void rehash(size_t wanted)
    {
        size_t size = 16;
        while (size < wanted)
            size *= 2;
        std::vector<Slot> old(size);
        old.swap(m_slots);
        m_mask = size - 1;
        for (const Slot& slot : old) {
            if (slot.index >= 0)
                place(slot.hash, slot.index);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_used = 0;
};

size_t NameHash(QByteArrayView name)
{
    return qHash(name, size_t(0x5eed));
}

// Files named one by one (file entries) that share a directory are known from one
// listing of it, as a directory entry's files are, where that costs less than a look
// at each and the listing's numbers are those a look gives.
void IdentifyNamedFiles(const std::vector<PlanPath>& files, const std::vector<qsizetype>& named,
                        std::vector<FileId>& ids)
{
    QHash<const PathDirectory*, std::vector<qsizetype>> byDirectory;
    for (qsizetype i : named)
        byDirectory[files[size_t(i)].directory()].push_back(i);
    for (auto group = byDirectory.cbegin(); group != byDirectory.cend(); ++group) {
        const std::vector<qsizetype>& inDirectory = group.value();
        if (inDirectory.size() < 2)
            continue;
        // By name, the first of the list that bears it.
        IndexTable wanted;
        wanted.reserve(inDirectory.size());
        for (qsizetype i : inDirectory) {
            const QByteArray name = files[size_t(i)].nameBytes();
            const size_t hash = NameHash(name);
            if (wanted.find(hash, [&](qsizetype k) { return files[size_t(k)].nameBytes() == name; }) < 0)
                wanted.add(hash, i);
        }
        std::vector<std::pair<qsizetype, quint64>> found;
        const std::optional<dev_t> device =
            ListInsteadOfLooks(group.key()->bytes, inDirectory.size(), [&](const dirent& entry) {
                if (entry.d_type != DT_REG)
                    return false;
                const QByteArrayView name(entry.d_name, qsizetype(std::strlen(entry.d_name)));
                const qsizetype at = wanted.find(NameHash(name), [&](qsizetype k) { return files[size_t(k)].nameBytes() == name; });
                if (at < 0)
                    return false;
                found.emplace_back(at, quint64(entry.d_ino));
                return true;
            });
        if (!device)
            continue;
        for (const auto& [i, inode] : found)
            ids[size_t(i)] = FileId{quint64(*device), inode};
    }
}

} // namespace

QString BuildingFileListText()
{
    return Building();
}

QString BuiltFileListText()
{
    return Built();
}

QString FilterTextOf(const QString& filters)
{
    if (filters.contains(TakeEverything))
        return TakeEverything;
    return ReplaceAllNoCase(ReplaceAllNoCase(filters, u"*"_s, u" "_s), u";"_s, u" "_s);
}

ExtensionFilter::ExtensionFilter(const QString& filterText)
    : m_everything(filterText == TakeEverything)
    , m_upperText(filterText)
{
    UpperAsciiLetters(m_upperText);
}

bool ExtensionFilter::takes(const QString& name) const
{
    return m_everything || ExtensionInUpperFilter(m_upperText, ExtensionOf(TrimControl(name)));
}

bool ExtensionFilter::takes(const char* name, size_t length) const
{
    return m_everything || ExtensionInUpperFilter(m_upperText, ExtensionOfRawName(name, length));
}

bool FindFiles(const QString& directory, PathStore& store, std::vector<PlanPath>& found, const QString& filterText,
               bool recursive, const LogSink& warn, std::vector<FileId>* ids, FileListTrace* trace,
               const StopFlag* stop)
{
    const QString path = AddTrailingBackslash(directory);
    // An empty path would mean the process's current directory, which no user chose.
    if (path.isEmpty())
        return true;
    Finder finder(store, found, ids, filterText, recursive, warn, trace, stop);
    UniqueFd fd(::open(FsEncode(path).constData(), DirectoryFlags));
    if (!fd.isOpen()) {
        finder.warnUnsearchable(path, errno);
        return true;
    }
    finder.search(std::move(fd), path);
    return true;
}

bool FindFiles(const QString& directory, QStringList& found, const QString& filterText, bool recursive,
               const LogSink& warn, std::vector<FileId>* ids)
{
    PathStore store;
    std::vector<PlanPath> paths;
    FindFiles(directory, store, paths, filterText, recursive, warn, ids);
    found.reserve(found.size() + qsizetype(paths.size()));
    for (const PlanPath& path : paths)
        found.append(path.text());
    return true;
}

namespace {

// Two paths of one store are one path when their directory and name are held alike.
size_t PathHash(const PlanPath& path)
{
    return qHash(path.storedName(), size_t(quintptr(path.directory())));
}

bool SamePath(const PlanPath& a, const PlanPath& b)
{
    return a.directory() == b.directory() && a.storedName() == b.storedName();
}

} // namespace

void BuildFileList(const QList<JobEntry>& entries, PathStore& store, std::vector<PlanPath>& files,
                   const LogSink& log, const LogSink& warn, std::vector<FileId>* ids, FileListTrace* trace,
                   const StopFlag* stop)
{
    if (log)
        log(Building());

    // Paths are bytes on Linux: a.jpg and A.jpg are two files, both listed. One hash
    // look-up per candidate instead of a scan of the list; the set is made only once
    // there is something to compare with.
    IndexTable seen;
    bool seenMade = false;
    auto makeSeen = [&] {
        if (seenMade)
            return;
        seen.reserve(files.size());
        for (size_t k = 0; k < files.size(); ++k)
            seen.add(PathHash(files[k]), qsizetype(k));
        seenMade = true;
    };
    auto add = [&](const PlanPath& path, FileId id) {
        const size_t hash = PathHash(path);
        if (seen.find(hash, [&](qsizetype k) { return SamePath(files[size_t(k)], path); }) >= 0)
            return false;
        seen.add(hash, qsizetype(files.size()));
        files.push_back(path);
        if (ids)
            ids->push_back(id);
        return true;
    };
    std::vector<qsizetype> named;
    if (ids)
        ids->resize(files.size());

    for (const JobEntry& entry : entries) {
        if (stop && stop->load()) {
            if (trace)
                trace->complete = false;
            return;
        }
        if (!IsDirectoryEntry(entry)) {
            // Nothing tells when a file named by itself changes.
            if (trace)
                trace->complete = false;
            makeSeen();
            if (add(store.add(entry.Path), {}))
                named.push_back(qsizetype(files.size()) - 1);
            continue;
        }
        std::vector<PlanPath> found;
        std::vector<FileId> foundIds;
        FindFiles(entry.Path, store, found, FilterTextOf(entry.Filters), IsRecursiveEntry(entry), warn,
                  ids ? &foundIds : nullptr, trace, stop);
        if (files.empty()) {
            // Nothing before it, and one search never finds a path twice.
            files = std::move(found);
            if (ids)
                *ids = std::move(foundIds);
            seen = IndexTable();
            seenMade = false;
            continue;
        }
        makeSeen();
        seen.reserve(seen.size() + found.size());
        for (size_t k = 0; k < found.size(); ++k)
            add(found[k], ids ? foundIds[k] : FileId{});
    }

    if (ids)
        IdentifyNamedFiles(files, named, *ids);
    if (log)
        log(Built());
}

void BuildFileList(const QList<JobEntry>& entries, QStringList& files, const LogSink& log,
                   const LogSink& warn, std::vector<FileId>* ids)
{
    PathStore store;
    std::vector<PlanPath> paths;
    for (const QString& file : std::as_const(files))
        paths.push_back(store.add(file));
    BuildFileList(entries, store, paths, log, warn, ids);
    files.clear();
    files.reserve(qsizetype(paths.size()));
    for (const PlanPath& path : paths)
        files.append(path.text());
}

bool FileListCache::take(const QList<JobEntry>& entries, std::shared_ptr<const PathStore>& store,
                         std::vector<PlanPath>& files, std::vector<FileId>& ids)
{
    const std::lock_guard lock(m_mutex);
    if (!m_store || entries != m_entries)
        return false;
    for (const ListedDirectory& directory : m_directories) {
        if (DirectoryTimesAt(directory.path) != directory.times) {
            m_store.reset();
            return false;
        }
    }
    store = m_store;
    files.reserve(m_files.size());
    PrepareToFill(files.data(), m_files.size() * sizeof(PlanPath));
    files.assign(m_files.begin(), m_files.end());
    ids = m_ids;
    return true;
}

void FileListCache::keep(const QList<JobEntry>& entries, std::shared_ptr<const PathStore> store,
                         const std::vector<PlanPath>& files, const std::vector<FileId>& ids,
                         const FileListTrace& trace, qint64 listedNs)
{
    const std::lock_guard lock(m_mutex);
    m_store.reset();
    if (!trace.complete)
        return;
    for (const ListedDirectory& directory : trace.directories) {
        if (!SettledBefore(directory.times, listedNs))
            return;
    }
    m_entries = entries;
    m_store = std::move(store);
    m_files = files;
    m_ids = ids;
    m_directories = trace.directories;
}

void FileListCache::clear()
{
    const std::lock_guard lock(m_mutex);
    m_store.reset();
    m_files.clear();
    m_ids.clear();
    m_directories.clear();
}
