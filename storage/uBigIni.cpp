// SPDX-License-Identifier: GPL-3.0-or-later
#include "uBigIni.h"

#include "ColorConversionError.h"
#include "Failure.h"
#include "FsName.h"
#include "IniInteger.h"
#include "InPlaceFile.h"
#include "LocalText.h"
#include "PendingFile.h"
#include "UniqueFd.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <climits>
#include <optional>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <numeric>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps an INI file in memory as an ordered list of sections, each a name with its lines, and
// writes it back only when a line really changed. SetFileName ties the object to a file: it
// flushes the old content, then loads the new. Keyed reads and writes go through FindKey, setters
// raise m_changed, and Flush lowers it once WriteFile has succeeded. Section names are compared
// without regard to letter case, and sections of one name are reduced to one after loading.
const LocalText NotAColour{"Storage", QT_TRANSLATE_NOOP("Storage", "\"%1\" is not a valid colour value")};

// MergeDuplicateSections sorts by the same comparison. The two must agree, or equal names would
// not end up side by side there.
bool NamesMatch(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

void AppendEncoded(QByteArray& out, const QString& text)
{
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // One character beyond ASCII sends the whole text through FsEncode. Nothing has been
        // appended at this point, so no half-written text stays in out.
        if (s[i] >= 0x80) {
            out.append(FsEncode(text));
            return;
        }
    }
    // Plain ASCII is the same in every encoding; skip FsEncode's temporary.
    const qsizetype old = out.size();
    out.resize(old + n);
    char* d = out.data() + old;
    for (qsizetype i = 0; i < n; ++i)
        d[i] = char(s[i]);
}

// The file that path names once links are followed, also when the last link dangles:
// a save through it makes the file it points to. A cycle stops after the kernel's limit
// of hops; opening the result then says so.
QByteArray FollowLinks(QByteArray path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        // A path that does not exist is an answer too: it is the place where a dangling link wants
        // its file.
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), link.data(), size_t(link.size()));
        // readlink cuts silently and adds no terminator, so a result that fills the buffer may be
        // incomplete and is not followed.
        if (n <= 0 || n >= link.size())
            return path;
        link.truncate(n);
        const qsizetype slash = path.lastIndexOf('/');
        // A relative link counts from the directory that holds it: "/a/b" linking to "c/d" gives
        // "/a/c/d".
        path = link.startsWith('/') || slash < 0 ? link : path.left(slash + 1) + link;
    }
    return path;
}

// Gives the new file at fd the owner and the extended attributes (access control lists
// among them) of the old file at path; false when one of them cannot be given.
bool CarryOwnerAndAttributes(const struct stat& old, const QByteArray& path, int fd)
{
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return false;
    // fchown is tried only where an id differs. An ordinary user usually cannot give a file to
    // another owner; the false result then makes WriteFile rewrite the old file in place.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    ssize_t size = ::listxattr(path.constData(), nullptr, 0);
    // ENOTSUP means that the file system keeps no extended attributes, so there is nothing to
    // carry over.
    if (size < 0)
        return errno == ENOTSUP;
    QByteArray names(size, Qt::Uninitialized);
    // The size came from the first call. If the list has grown since, this call fails and so does
    // the copy; if it has shrunk, the truncate below drops the unused tail.
    size = ::listxattr(path.constData(), names.data(), size_t(names.size()));
    if (size < 0)
        return false;
    names.truncate(size);
    for (const QByteArray& name : names.split('\0')) {
        // Each name ends in a null byte, so the split leaves an empty piece at the end.
        if (name.isEmpty())
            continue;
        const ssize_t valueSize = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        if (valueSize < 0)
            return false;
        QByteArray value(valueSize, Qt::Uninitialized);
        const ssize_t got = ::getxattr(path.constData(), name.constData(), value.data(), size_t(value.size()));
        // A value whose size changed between the two calls counts as a failure, as it may be
        // incomplete.
        if (got != valueSize || ::fsetxattr(fd, name.constData(), value.constData(), size_t(got), 0) != 0)
            return false;
    }
    return true;
}

} // namespace

// Starts at the section found last and wraps round, so that repeated questions about one section
// are answered at once. LastFound is only a hint: it is checked against the count, and names are
// compared in any case, so a stale value costs time but gives no wrong section.
int TSectionList::IndexOf(const QString& name)
{
    const int count = Count();
    const int start = LastFound >= 0 && LastFound < count ? LastFound : 0;
    for (int i = start; i < count; ++i) {
        if (NamesMatch(m_entries[size_t(i)].name, name)) {
            LastFound = i;
            return i;
        }
    }
    for (int i = 0; i < start; ++i) {
        if (NamesMatch(m_entries[size_t(i)].name, name)) {
            LastFound = i;
            return i;
        }
    }
    return -1;
}

// Does not look for an existing section of that name. LoadFile relies on this to collect
// duplicates; FindKey adds only after its search has failed.
int TSectionList::Add(const QString& name)
{
    Append(name, std::make_unique<TLineList>());
    return Count() - 1;
}

// The list is held through a pointer, so its address stays the same when m_entries grows; the
// pointers that FindKey returns depend on that.
void TSectionList::Append(const QString& name, std::unique_ptr<TLineList> lines)
{
    m_entries.push_back(Entry{name, std::move(lines)});
}

// The index must be valid. Later sections move down by one, so a caller that holds indexes has to
// adjust them.
void TSectionList::Delete(int index)
{
    m_entries.erase(m_entries.begin() + index);
}

// The number of exceptions in flight is noted here for the destructor to compare with.
TBigIniFile::TBigIniFile(const QString& fileName)
    : m_uncaughtAtConstruction(std::uncaught_exceptions())
{
    SetFileName(fileName);
}

// Saves pending changes and may throw, hence noexcept(false). When an exception raised during the
// object's life is unwinding, it writes nothing: a second exception would end the program, and the
// edits may be half done. Comparing counts instead of testing for any exception lets an object
// that lives wholly inside an outer unwinding still save.
TBigIniFile::~TBigIniFile() noexcept(false)
{
    if (std::uncaught_exceptions() > m_uncaughtAtConstruction)
        return;
    Flush();
}

QString TBigIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue)
{
    const KeyPosition pos = FindKey(section, key, false);
    if (pos.slot < 0)
        return defaultValue;
    const QString& line = pos.lines->at(pos.slot);
    // Only the first "=" separates, so "a=b=c" has the value "b=c". A key with nothing after it
    // gives an empty text, not the default.
    return line.mid(line.indexOf(u'=') + 1);
}

void TBigIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // An empty key turns the call into a command: with a section or a value given it erases the
    // section, with all three texts empty it flushes.
    if (key.isEmpty()) {
        if (!section.isEmpty() || !value.isEmpty())
            EraseSection(section);
        else
            Flush();
        return;
    }
    const QString line = key + u'=' + value;
    // With create set, the section exists afterwards, so pos.lines can be used even when the key
    // is missing.
    const KeyPosition pos = FindKey(section, key, true);
    if (pos.slot < 0) {
        pos.lines->append(line);
        m_changed = true;
    } else if (pos.lines->at(pos.slot) != line) {
        pos.lines->replace(pos.slot, line);
        m_changed = true;
    }
}

// Text that ParseIniInteger cannot read gives the default, not an error.
qint32 TBigIniFile::ReadInteger(const QString& section, const QString& key, qint32 defaultValue)
{
    return ParseIniInteger(ReadString(section, key, QString())).value_or(defaultValue);
}

void TBigIniFile::WriteInteger(const QString& section, const QString& key, qint32 value)
{
    WriteString(section, key, QString::number(value));
}

bool TBigIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue)
{
    // Any number other than 0 counts as true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TBigIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? u"1"_s : u"0"_s);
}

void TBigIniFile::ReadKeyNames(const QString& section, QStringList& list)
{
    const int index = m_sections.IndexOf(section);
    if (index < 0)
        return;
    m_sections.Lines(index).forEach([&](const QString& line) {
        const qsizetype equals = line.indexOf(u'=');
        // A line without "=" gives an empty name instead of being skipped, so the names line up
        // with the section's lines. The list is added to, not cleared.
        list.append(equals < 0 ? QString() : line.left(equals));
    });
}

void TBigIniFile::ReadSectionNames(QStringList& list)
{
    list.clear();
    for (int i = 0; i < m_sections.Count(); ++i)
        list.append(m_sections.Name(i));
}

void TBigIniFile::ReadSectionLines(const QString& section, QStringList& list)
{
    const int index = m_sections.IndexOf(section);
    if (index >= 0)
        m_sections.Lines(index).appendTo(list);
}

void TBigIniFile::EraseSection(const QString& section)
{
    const int index = m_sections.IndexOf(section);
    if (index < 0)
        return;
    m_sections.Delete(index);
    m_changed = true;
    // The indexes after the deleted section have shifted. Both cursors only say where a search
    // starts, so bringing them back into range is enough.
    m_sections.LastFound = 0;
    if (SectionCursor < 0 || SectionCursor >= m_sections.Count())
        SectionCursor = 0;
}

void TBigIniFile::DeleteKey(const QString& section, const QString& key)
{
    // Lookup with create may add an empty section in memory. That does not count as a change, and
    // WriteFile leaves sections without lines out.
    const KeyPosition pos = FindKey(section, key, true);
    if (pos.slot < 0)
        return;
    pos.lines->remove(pos.slot);
    m_changed = true;
}

// Gives the layout that WriteFile writes: header, lines, then one blank line, with empty sections
// left out.
void TBigIniFile::GetAllLines(QStringList& list)
{
    for (int i = 0; i < m_sections.Count(); ++i) {
        const TLineList& lines = m_sections.Lines(i);
        if (lines.isEmpty())
            continue;
        list.append(u'[' + m_sections.Name(i) + u']');
        lines.appendTo(list);
        list.append(QString());
    }
}

void TBigIniFile::Flush()
{
    if (!m_changed)
        return;
    if (!m_fileName.isEmpty())
        WriteFile();
    // Reached only when WriteFile did not throw, so after a failure the changes stay pending for
    // the next Flush. Without a file name the content lives in memory only.
    m_changed = false;
}

qsizetype TBigIniFile::BufferSize() const
{
    // A size of 0 must not get through: read would return 0 for an empty buffer, which LoadFile
    // takes for the end of the file.
    return TextBufferSize > 0 ? TextBufferSize : BUFSIZ;
}

void TBigIniFile::WriteFile()
{
    // A link to the task file stays a link: the file it names is written, and made when
    // it does not exist yet.
    const QByteArray target = FollowLinks(FsEncode(m_fileName));
    const QString targetPath = FsDecode(target);
    struct stat st;
    // Any failure of stat counts as "no old file"; trouble in making the new one is then thrown
    // on, as there is nothing to rewrite in place.
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        ThrowSystemError(m_fileName, EISDIR);
    if (exists && !S_ISREG(st.st_mode))
        throw IoError(ProblemText(m_fileName, NotRegularFile()));

    // A replacement is atomic, so it is the rule. Where it cannot take the old file's
    // place (a second link would keep the old file, the directory takes no new file,
    // the owner or an attribute cannot be given to a new file), the file is rewritten
    // where it stands.
    std::optional<PendingFile> replacement;
    if (!exists || st.st_nlink == 1) {
        try {
            replacement.emplace(targetPath);
        } catch (const IoError&) {
            // The error is swallowed only when the directory refuses new files. Other causes, such
            // as a full disk, are thrown, because rewriting in place would then put the old
            // content at risk. AT_EACCESS asks for the effective user, whose rights count when a
            // file is made.
            if (!exists || ::faccessat(AT_FDCWD, DirectoryOf(target).constData(), W_OK, AT_EACCESS) == 0)
                throw;
        }
    }
    // The mode comes after the owner, since fchown can clear the set-user-ID and set-group-ID bits
    // that 07777 carries over.
    if (replacement && exists) {
        if (!CarryOwnerAndAttributes(st, target, replacement->fd()))
            replacement.reset();
        else if (::fchmod(replacement->fd(), st.st_mode & 07777) != 0)
            ThrowSystemError(m_fileName, errno);
    }
    // From here exactly one of replacement and inPlace is set, and write depends on that.
    std::optional<InPlaceFile> inPlace;
    if (!replacement)
        inPlace.emplace(targetPath);
    auto write = [&](const char* data, qsizetype size) {
        if (replacement)
            replacement->writeAll(data, size);
        else
            inPlace->writeAll(data, size);
    };

    const qsizetype bufferSize = BufferSize();
    QByteArray out;
    out.reserve(bufferSize + 4096);
    auto endLine = [&] {
        out.append("\r\n", 2);
        if (out.size() >= bufferSize) {
            write(out.constData(), out.size());
            // resize(0) keeps the reserved memory, which clear() would give back.
            out.resize(0);
        }
    };
    for (int i = 0; i < m_sections.Count(); ++i) {
        const TLineList& lines = m_sections.Lines(i);
        if (lines.isEmpty())
            continue;
        out.append('[');
        AppendEncoded(out, m_sections.Name(i));
        out.append(']');
        endLine();
        lines.forEach([&](const QString& line) {
            AppendEncoded(out, line);
            endLine();
        });
        // The blank line after a section is only for readers of the file; loading drops it, so
        // blank lines do not pile up from save to save.
        endLine();
    }
    write(out.constData(), out.size());
    if (inPlace) {
        inPlace->commit();
        return;
    }
    // The data must reach the disk before the new file takes the old one's name, or a crash could
    // leave that name on an incomplete file.
    replacement->syncToDisk();
    if (!replacement->commit(true))
        ThrowSystemError(m_fileName, errno);
}

// Applies the reading options to one line in a fixed order and returns false when the line is to
// be dropped. The line may have been altered even then.
bool TBigIniFile::PrepareLine(QString& line) const
{
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    if (TrimAroundEquals) {
        qsizetype equals = line.indexOf(u'=');
        // Trims the left side, then the right: "a = b" becomes "a= b" with equals moved to 1, then
        // "a=b". A line that starts with "=" has no key and is left alone.
        if (equals > 0) {
            qsizetype from = equals;
            while (from > 0 && isBlank(line.at(from - 1)))
                --from;
            line.remove(from, equals - from);
            equals = from;
            if (equals > 0) {
                qsizetype to = equals + 1;
                while (to < line.size() && isBlank(line.at(to)))
                    ++to;
                line.remove(equals + 1, to - equals - 1);
            }
        }
    }
    if (UnquoteValues) {
        const qsizetype equals = line.indexOf(u'=');
        // The value needs two characters, so that a lone quote is not taken for both the opening
        // and the closing one.
        if (equals > 0 && line.size() - equals - 1 >= 2) {
            const QChar quote = line.at(equals + 1);
            if ((quote == u'"' || quote == u'\'') && line.back() == quote) {
                line.chop(1);
                line.remove(equals + 1, 1);
            }
        }
    }
    // Runs after the unquoting: with both options on, a blank before the closing quote is trimmed
    // too, while a blank after that quote prevents the unquoting. Everything below 33 counts,
    // control characters included.
    if (TrimLineEnds) {
        while (!line.isEmpty() && line.back().unicode() < 33)
            line.chop(1);
    }
    if (RequireEquals && !line.contains(u'='))
        return false;
    // A line that the options emptied would come back as a blank line; stored lines
    // are never empty.
    return !line.isEmpty();
}

void TBigIniFile::LoadFile(const QString& fileName)
{
    SectionCursor = 0;
    // Non-blocking, so that a named pipe cannot hold the program before it is refused.
    const int fd = ::open(FsEncode(fileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is no error; the object starts empty, and the first write makes the file.
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        ThrowSystemError(fileName, errno);
    }
    const UniqueFd closer(fd);
    // A pipe never ends and a device such as /dev/zero never stops giving bytes.
    struct stat st;
    if (::fstat(fd, &st) != 0)
        ThrowSystemError(fileName, errno);
    if (S_ISDIR(st.st_mode))
        ThrowSystemError(fileName, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw IoError(ProblemText(fileName, NotRegularFile()));

    // Sections are collected apart and joined only when the whole file was read, so a
    // read that fails half-way leaves the content as it was and cannot be written back
    // truncated.
    TSectionList loaded;
    TLineList* current = nullptr;
    auto takeLine = [&](const char* data, qsizetype length) {
        if (length == 0)
            return;
        QString line = FsDecode(data, length);
        // Lines skipped here are not stored, so the next write leaves them out of the file.
        if (SkipSemicolonLines && line.front() == u';')
            return;
        // Headers are recognised before PrepareLine trims anything, so "[a]" followed by a blank
        // is an ordinary line.
        if (line.front() == u'[' && line.back() == u']' && line.size() >= 2) {
            current = &loaded.Lines(loaded.Add(line.mid(1, line.size() - 2)));
            return;
        }
        if (!PrepareLine(line))
            return;
        // Lines before the first header belong to no section and are dropped.
        if (current)
            current->append(line);
    };

    // CR and LF each end a line: the empty line between the two of a CR LF pair is
    // dropped like every empty line.
    QByteArray buffer(BufferSize(), Qt::Uninitialized);
    // Holds the start of a line that runs over the end of a read. With a buffer of 4 bytes,
    // "ab=cd" arrives as "ab=c" and "d" and is joined before decoding, which also keeps characters
    // of several bytes whole.
    QByteArray partial;
    bool endMarker = false;
    while (!endMarker) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowSystemError(fileName, errno);
        }
        if (n == 0)
            break;
        const char* p = buffer.constData();
        const char* const end = p + n;
        const char* start = p;
        for (; p < end; ++p) {
            const char c = *p;
            // 0x1A ends the content wherever it stands; what follows it is not loaded.
            if (c != '\n' && c != '\r' && c != '\x1A')
                continue;
            if (partial.isEmpty()) {
                takeLine(start, p - start);
            } else {
                partial.append(start, p - start);
                takeLine(partial.constData(), partial.size());
                partial.clear();
            }
            if (c == '\x1A') {
                endMarker = true;
                break;
            }
            start = p + 1;
        }
        if (!endMarker)
            partial.append(start, end - start);
    }
    // A last line without a line end still counts.
    if (!endMarker)
        takeLine(partial.constData(), partial.size());

    for (auto& entry : loaded.m_entries)
        m_sections.Append(entry.name, std::move(entry.lines));
    // SetFileName lowers the flag again after loading, so through it a merge alone does not cause
    // a write.
    if (MergeDuplicateSections())
        m_changed = true;
}

TColor TBigIniFile::ReadColor(const QString& section, const QString& key, TColor defaultColor)
{
    // A missing key passes the default through the same conversion to text and back that a stored
    // colour takes.
    const QString text = ReadString(section, key, ColorToString(defaultColor));
    if (const std::optional<TColor> color = StringToColor(text))
        return *color;
    throw ColorConversionError(NotAColour().arg(text));
}

void TBigIniFile::WriteColor(const QString& section, const QString& key, TColor color)
{
    WriteString(section, key, ColorToString(color));
}

void TBigIniFile::SetFileName(const QString& fileName)
{
    // The old content has to be written under the old name, so this comes first; if it throws,
    // name and content stay as they are. If the load below throws, the object is empty under the
    // new name with nothing pending.
    Flush();
    m_sections.Clear();
    m_fileName = fileName;
    if (!fileName.isEmpty())
        LoadFile(fileName);
    m_changed = false;
}

void TBigIniFile::ReadCountedList(const QString& section, QStringList& list, const QString& defaultValue)
{
    const qint32 count = ReadInteger(section, u"Count"_s, 0);
    // 64 bits wide, so that the last step past a Count of 2147483647 does not overflow.
    qint64 next = 1;
    ForEachCountedItem(section, [&](qint32 number, QStringView item) {
        // Fills gaps, relying on numbers that arrive in ascending order. Count=4 with only the
        // keys 2 and 3 gives default, item 2, item 3, and one more default from the loop after the
        // visit.
        for (; next < number; ++next)
            list.append(defaultValue);
        list.append(item.toString());
        ++next;
    });
    for (; next <= count; ++next)
        list.append(defaultValue);
}

void TBigIniFile::ForEachCountedItem(const QString& section, const NumberedVisitor& visit)
{
    const qint32 count = ReadInteger(section, u"Count"_s, 0);
    // Only the section's lines matter here, not the place of "Count"; without the section the
    // pointer is null and nothing is visited.
    if (const TLineList* lines = FindKey(section, u"Count"_s, false).lines)
        lines->forEachCountedItem(count, visit);
}

void TBigIniFile::WriteCountedList(const QString& section, const QStringList& list)
{
    // Read before it is overwritten: the old count tells which numbered keys were items and have
    // to go.
    const qint32 oldCount = ReadInteger(section, u"Count"_s, 0);
    WriteInteger(section, u"Count"_s, qint32(list.size()));
    // Taken after "Count" was written. If a write is due anyway, the comparison at the end can be
    // skipped.
    const bool wasChanged = m_changed;
    TLineList& lines = *FindKey(section, u"Count"_s, true).lines;

    bool modified = false;
    // The quick way rewrites the numbered lines in one go; when it returns false, the items are
    // replaced key by key below.
    if (lines.rewriteNumberedTail(oldCount, list, modified)) {
        if (modified)
            m_changed = true;
        return;
    }

    // Unless "Count" changed, the section is as it was before "Count" was written.
    QStringList before;
    if (!wasChanged)
        lines.appendTo(before);
    if (oldCount <= lines.count()) {
        for (qint32 i = 1; i <= oldCount; ++i)
            DeleteKey(section, QString::number(i));
    } else {
        // A count beyond the section's lines (a damaged file) would take billions of
        // look-ups; only numbers that occur as keys can be deleted, each once.
        QStringList keys;
        ReadKeyNames(section, keys);
        QSet<QString> done;
        // Walks a copy of the names, because DeleteKey changes the section on the way.
        for (const QString& key : std::as_const(keys)) {
            if (IsCountedKey(key, oldCount) && !done.contains(key)) {
                done.insert(key);
                DeleteKey(section, key);
            }
        }
    }
    for (qsizetype i = 0; i < list.size(); ++i)
        WriteString(section, QString::number(i + 1), list.at(i));

    if (!wasChanged) {
        QStringList after;
        lines.appendTo(after);
        // Deleting and writing again raises the flag even when the lines end up the same. It may
        // be lowered only because it was down before, so no other change is lost.
        m_changed = !ListsEqual(before, after);
    }
}

// Walks the sections once round from the cursor, so successive calls for one section hit at the
// first step. Even a read moves the cursor, so threads must not share an object without a lock.
// Null lines mean no section; lines with a negative slot mean that only the key is missing.
TBigIniFile::KeyPosition TBigIniFile::FindKey(const QString& section, const QString& key, bool create)
{
    const int count = m_sections.Count();
    if (count > 0) {
        int i = SectionCursor >= 0 && SectionCursor < count ? SectionCursor : 0;
        for (int examined = 0; examined < count; ++examined) {
            SectionCursor = i;
            if (NamesMatch(m_sections.Name(i), section)) {
                TLineList& lines = m_sections.Lines(i);
                return {lines.findKey(key), &lines};
            }
            i = (i + 1) % count;
        }
    }
    if (!create)
        return {};
    // The new section does not raise m_changed; the caller does so when it adds a line.
    SectionCursor = m_sections.Add(section);
    return {-1, &m_sections.Lines(SectionCursor)};
}

bool TBigIniFile::MergeDuplicateSections()
{
    const int count = m_sections.Count();
    if (count < 2)
        return false;
    // Indexes are sorted, not the sections, so the surviving sections keep their order in the
    // file.
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so sections of one name are paired in file order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QString::compare(m_sections.Name(a), m_sections.Name(b), Qt::CaseInsensitive) < 0;
    });

    std::vector<bool> removed(static_cast<size_t>(count), false);
    int reference = order[0];
    for (size_t k = 1; k < order.size(); ++k) {
        const int entry = order[k];
        if (!NamesMatch(m_sections.Name(entry), m_sections.Name(reference))) {
            reference = entry;
            continue;
        }
        const int earlier = std::min(entry, reference);
        const int later = std::max(entry, reference);
        // Without a handler the earlier section wins. With one, true keeps the earlier. Contents
        // are never joined: the loser's lines are lost. For three sections of one name, the winner
        // of the first pair meets the third.
        const bool keepEarlier = !OnSectionClash
            || OnSectionClash(m_sections.Name(earlier), m_sections.Lines(earlier).lines(),
                              m_sections.Lines(later).lines());
        const int loser = keepEarlier ? later : earlier;
        m_sections.Lines(loser) = TLineList();
        // Only marked here, since deleting at once would shift the indexes still waiting in order.
        removed[size_t(loser)] = true;
        reference = keepEarlier ? earlier : later;
    }

    bool any = false;
    // From the back, so that each deletion leaves the smaller indexes valid.
    for (int i = count - 1; i >= 0; --i) {
        if (removed[size_t(i)]) {
            m_sections.Delete(i);
            any = true;
        }
    }
    return any;
}

// Exact and in order, unlike NamesMatch: a difference in letter case alone is a change worth
// writing.
bool TBigIniFile::ListsEqual(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i))
            return false;
    }
    return true;
}
