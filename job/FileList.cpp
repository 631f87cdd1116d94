#include "FileList.h"

#include "FsName.h"
#include "PathText.h"
#include "NoCaseText.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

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

struct Candidate
{
    size_t offset; // into the level's name buffer
    size_t length;
    bool directory;
    bool ascii;
};

bool IsAscii(const char* s, size_t length)
{
    unsigned char any = 0;
    for (size_t i = 0; i < length; ++i)
        any |= static_cast<unsigned char>(s[i]);
    return any < 0x80;
}

// The directory's path followed by the name, made in one allocation for plain ASCII.
QString JoinPath(const QString& directory, const char* name, size_t length, bool ascii)
{
    if (!ascii)
        return directory + FsDecode(name, qsizetype(length));
    QString path(directory.size() + qsizetype(length), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(path.data());
    std::memcpy(out, directory.constData(), size_t(directory.size()) * sizeof(char16_t));
    out += directory.size();
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(name[i]);
    return path;
}

struct DirCloser
{
    void operator()(DIR* d) const { ::closedir(d); }
};

class Finder
{
public:
    Finder(QStringList& found, const QString& filterText, bool recursive)
        : m_found(found)
        , m_takeEverything(filterText == TakeEverything)
        , m_upperFilter(filterText)
        , m_recursive(recursive)
    {
        UpperAsciiLetters(m_upperFilter);
    }

    // Takes ownership of fd, an open directory whose path is directoryPath (ending
    // with the separator).
    bool listLevel(int fd, const QString& directoryPath)
    {
        std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
        if (!dir) {
            ::close(fd);
            return true;
        }
        struct stat self;
        if (::fstat(fd, &self) != 0)
            return true;
        const DirectoryId id{self.st_dev, self.st_ino};
        if (std::find(m_descent.begin(), m_descent.end(), id) != m_descent.end())
            return true;
        m_descent.push_back(id);
        struct PopOnExit
        {
            std::vector<DirectoryId>& descent;
            ~PopOnExit() { descent.pop_back(); }
        } pop{m_descent};

        try {
            std::string names;
            std::vector<Candidate> candidates;
            while (const dirent* entry = ::readdir(dir.get())) {
                const char* name = entry->d_name;
                if (name[0] == '.')
                    continue;
                const size_t length = std::strlen(name);
                bool directory = entry->d_type == DT_DIR;
                if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                    // A link counts as what it points to; a dangling one as a file.
                    struct stat st;
                    directory = ::fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
                }
                if (directory) {
                    if (!m_recursive)
                        continue;
                } else if (!m_takeEverything
                           && !ExtensionInUpperFilter(m_upperFilter, ExtensionOfRawName(name, length))) {
                    continue;
                }
                candidates.push_back({names.size(), length, directory, IsAscii(name, length)});
                names.append(name, length);
            }

            const char* base = names.data();
            std::sort(candidates.begin(), candidates.end(), [base](const Candidate& a, const Candidate& b) {
                return CompareNames(base + a.offset, a.length, base + b.offset, b.length) < 0;
            });

            for (const Candidate& c : candidates) {
                const char* name = base + c.offset;
                if (!c.directory) {
                    m_found.append(JoinPath(directoryPath, name, c.length, c.ascii));
                    continue;
                }
                const std::string bytes(name, c.length);
                const int sub = ::openat(fd, bytes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
                if (sub >= 0)
                    listLevel(sub, JoinPath(directoryPath, name, c.length, c.ascii) + PathSeparator);
            }
        } catch (const std::exception&) {
            // The found list is shared by all levels of one search: it is emptied whole.
            m_found.clear();
            return false;
        }
        return true;
    }

private:
    QStringList& m_found;
    const bool m_takeEverything;
    QString m_upperFilter;
    const bool m_recursive;
    std::vector<DirectoryId> m_descent;
};

} // namespace

QString FilterTextOf(const QString& filters)
{
    if (filters.contains(TakeEverything))
        return TakeEverything;
    return ReplaceAllNoCase(ReplaceAllNoCase(filters, u"*"_s, u" "_s), u";"_s, u" "_s);
}

bool FilterTakes(const QString& filterText, const QString& name)
{
    if (filterText == TakeEverything)
        return true;
    QString upperFilter = filterText;
    UpperAsciiLetters(upperFilter);
    return ExtensionInUpperFilter(upperFilter, ExtensionOf(TrimControl(name)));
}

namespace {

bool Search(const QString& directory, QStringList& found, const QString& filterText, bool recursive)
{
    const QString path = AddTrailingBackslash(directory);
    // An empty path would mean the process's current directory, which no user chose.
    if (path.isEmpty())
        return true;
    const int fd = ::open(FsEncode(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return true;
    Finder finder(found, filterText, recursive);
    return finder.listLevel(fd, path);
}

} // namespace

bool FindFiles(const QString& directory, QStringList& found, const QString& filterText, bool recursive)
{
    return Search(directory, found, filterText, recursive);
}

void BuildFileList(const QList<JobEntry>& entries, QStringList& files, const LogSink& log,
                   [[maybe_unused]] const LogSink& warn)
{
    if (log)
        log(u"Building file list..."_s);

    // Paths are bytes on Linux: a.jpg and A.jpg are two files, both listed. One hash
    // look-up per candidate instead of a scan of the list; the set is made only once
    // there is something to compare with.
    QSet<QString> seen;
    bool seenMade = false;
    auto makeSeen = [&] {
        if (seenMade)
            return;
        seen.reserve(files.size());
        for (const QString& file : std::as_const(files))
            seen.insert(file);
        seenMade = true;
    };
    auto add = [&](const QString& path) {
        const qsizetype before = seen.size();
        seen.insert(path);
        if (seen.size() != before)
            files.append(path);
    };

    for (const JobEntry& entry : entries) {
        if (!IsDirectoryEntry(entry)) {
            makeSeen();
            add(entry.Path);
            continue;
        }
        QStringList found;
        Search(AddTrailingBackslash(entry.Path), found, FilterTextOf(entry.Filters), IsRecursiveEntry(entry));
        if (files.isEmpty()) {
            // Nothing before it, and one search never finds a path twice.
            files = std::move(found);
            seen.clear();
            seenMade = false;
            continue;
        }
        makeSeen();
        seen.reserve(seen.size() + found.size());
        for (const QString& path : std::as_const(found))
            add(path);
    }

    if (log)
        log(u"Built file list!"_s);
}
