// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanPaths.h"

#include "FsName.h"
#include "MemoryPages.h"
#include "PathText.h"

#include <atomic>
#include <cstring>

namespace {

// A thread's blocks of one store double from the first to the largest: a few names take
// little room, and a million take few blocks, each readied for filling at once.
constexpr size_t BlockSize = 256 * 1024;
constexpr size_t LargestBlockSize = 2 * 1024 * 1024;

// Starts at 1, so the 0 of a fresh ThreadBlock matches no store. Ids are not reused, so a block
// left over from a destroyed store is never mistaken for one of a new store, even at the same
// address.
std::atomic<quint64> NextStoreId{1};

// The block that a thread fills, of the store with that id.
struct ThreadBlock
{
    quint64 store = 0;
    char* free = nullptr;
    size_t left = 0;
    size_t size = 0;
};
// One block per thread, not per store: a thread that turns to another store abandons the rest of
// its block, and on coming back starts a new one at BlockSize.
thread_local ThreadBlock CurrentBlock;

// The accessors return references, so a path without a directory needs an empty object that
// outlives the call.
const QString& NoText()
{
    static const QString none;
    return none;
}

const QByteArray& NoBytes()
{
    static const QByteArray none;
    return none;
}

// The units are OR-ed together: the result stays below 0x80 only if no unit has a higher bit set.
// Empty text counts as ASCII.
bool IsAscii(QStringView text)
{
    char16_t any = 0;
    for (QChar c : text)
        any |= c.unicode();
    return any < 0x80;
}

} // namespace

QString PlanPath::text() const
{
    if (!m_directory)
        return {};
    const QString& directory = m_directory->text;
    if (m_wide)
        return directory + QStringView(static_cast<const char16_t*>(m_name), qsizetype(m_length));
    // Names of plain ASCII are widened unit by unit into a single allocation; one byte of 0x80 or
    // more sends the whole name through FsDecode.
    const auto* name = static_cast<const unsigned char*>(m_name);
    unsigned char any = 0;
    for (quint32 i = 0; i < m_length; ++i)
        any |= name[i];
    if (any >= 0x80)
        return directory + FsDecode(static_cast<const char*>(m_name), qsizetype(m_length));
    QString path(directory.size() + qsizetype(m_length), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(path.data());
    std::memcpy(out, directory.constData(), size_t(directory.size()) * sizeof(char16_t));
    out += directory.size();
    for (quint32 i = 0; i < m_length; ++i)
        out[i] = name[i];
    return path;
}

const QString& PlanPath::directoryText() const
{
    return m_directory ? m_directory->text : NoText();
}

const QByteArray& PlanPath::directoryBytes() const
{
    return m_directory ? m_directory->bytes : NoBytes();
}

QString PlanPath::nameText() const
{
    if (m_wide)
        return QStringView(static_cast<const char16_t*>(m_name), qsizetype(m_length)).toString();
    return FsDecode(static_cast<const char*>(m_name), qsizetype(m_length));
}

// For a name kept as bytes the result points into the store without copying, so it must not
// outlive the store; a wide name gives an array of its own.
QByteArray PlanPath::nameBytes() const
{
    if (m_wide)
        return FsEncode(nameText());
    if (!m_name)
        return QByteArray("");
    return QByteArray::fromRawData(static_cast<const char*>(m_name), qsizetype(m_length));
}

QByteArray PlanPath::bytes() const
{
    if (m_wide)
        return FsEncode(text());
    QByteArray path;
    path.reserve(directoryBytes().size() + qsizetype(m_length));
    path.append(directoryBytes()).append(static_cast<const char*>(m_name), qsizetype(m_length));
    return path;
}

// Paths of one store share directory records, so equal pointers settle that half quickly; records
// of different stores are compared by text. Names in the same form compare unit by unit, and a
// mixed pair has to be compared as text.
bool PlanPath::operator==(const PlanPath& other) const
{
    if (m_directory != other.m_directory && directoryText() != other.directoryText())
        return false;
    if (m_wide == other.m_wide) {
        const size_t unit = m_wide ? sizeof(char16_t) : 1;
        return m_length == other.m_length && (m_length == 0 || std::memcmp(m_name, other.m_name, m_length * unit) == 0);
    }
    return nameText() == other.nameText();
}

const PathDirectory* PathStore::directory(QStringView text)
{
    const std::lock_guard lock(m_mutex);
    return directoryLocked(text);
}

// The caller holds m_mutex. The last record is tried first, since names tend to come directory by
// directory. Paths, m_byText and m_last all keep pointers to the records, so a record must stay at
// its address once added.
const PathDirectory* PathStore::directoryLocked(QStringView text)
{
    if (m_last && m_last->text == text)
        return m_last;
    const QString key = text.toString();
    if (const auto found = m_byText.constFind(key); found != m_byText.cend())
        return m_last = *found;
    m_directories.push_back(PathDirectory{key, FsEncode(key)});
    m_last = &m_directories.back();
    m_byText.insert(key, m_last);
    return m_last;
}

// Relaxed order is enough: the id only has to be unique.
PathStore::PathStore()
    : m_id(NextStoreId.fetch_add(1, std::memory_order_relaxed))
{
}

// Hands out room from the calling thread's own block, so the lock is needed only when a new block
// joins the store. The room is never given back singly; it lives as long as the store's blocks.
char* PathStore::take(size_t bytes, size_t alignment)
{
    ThreadBlock& block = CurrentBlock;
    size_t skip = 0;
    // Bytes to the next aligned address: at an odd address with alignment 2 this is 1, at an even
    // one the outer remainder turns 2 into 0.
    if (block.store == m_id)
        skip = (alignment - reinterpret_cast<quintptr>(block.free) % alignment) % alignment;
    if (block.store != m_id || block.left < skip + bytes) {
        // A thread's blocks grow 256 KiB, 512 KiB, 1 MiB, 2 MiB and then stay there; a larger
        // request gets a block of its own size.
        const size_t grown = block.store == m_id ? std::min(2 * block.size, LargestBlockSize) : BlockSize;
        const size_t size = std::max(grown, bytes);
        auto made = std::make_unique_for_overwrite<char[]>(size);
        PrepareToFill(made.get(), size);
        block = ThreadBlock{m_id, made.get(), size, size};
        skip = 0;
        const std::lock_guard lock(m_mutex);
        m_blocks.push_back(std::move(made));
    }
    char* at = block.free + skip;
    block.free = at + bytes;
    block.left -= skip + bytes;
    return at;
}

PlanPath PathStore::add(QStringView path)
{
    return add(path, nullptr);
}

// A matching likely record spares the lock and the lookup. It may belong to another store, which
// must then live as long as the path made here. Without a separator lastIndexOf gives -1, so cut
// is 0 and the directory text is empty.
PlanPath PathStore::add(QStringView path, const PathDirectory* likely)
{
    const qsizetype cut = path.lastIndexOf(PathSeparator) + 1;
    const QStringView directoryText = path.left(cut);
    const PathDirectory* held = likely && likely->text == directoryText ? likely : directory(directoryText);
    return addName(held, path.mid(cut));
}

PlanPath PathStore::addName(const PathDirectory* directory, QStringView name)
{
    QByteArray encoded;
    bool wide = false;
    if (!IsAscii(name)) {
        // Kept as bytes only where they give the same text back: a made name may hold
        // text that no name on disk decodes to, and the check must see that text.
        encoded = FsEncode(name.toString());
        wide = FsDecode(encoded) != name;
    }
    PlanPath made;
    made.m_directory = directory;
    made.m_wide = wide;
    if (wide) {
        // m_length counts UTF-16 units for a wide name but bytes for the other form, and a wide
        // name gets no terminator.
        const size_t bytes = size_t(name.size()) * sizeof(char16_t);
        char* at = take(bytes, alignof(char16_t));
        std::memcpy(at, name.utf16(), bytes);
        made.m_name = at;
        made.m_length = quint32(name.size());
    } else {
        // A null encoded means that the name was ASCII and was never encoded, so each unit fits
        // one byte. The extra byte is for the terminator, which m_length leaves out.
        const size_t length = encoded.isNull() ? size_t(name.size()) : size_t(encoded.size());
        char* at = take(length + 1, 1);
        if (encoded.isNull()) {
            for (size_t i = 0; i < length; ++i)
                at[i] = char(name[qsizetype(i)].unicode());
        } else {
            std::memcpy(at, encoded.constData(), length);
        }
        at[length] = '\0';
        made.m_name = at;
        made.m_length = quint32(length);
    }
    return made;
}

// The name is in bytes already, so it is stored unchanged, without the round trip that addName
// makes.
PlanPath PathStore::add(const PathDirectory* directory, const char* name, size_t length)
{
    char* at = take(length + 1, 1);
    std::memcpy(at, name, length);
    at[length] = '\0';
    PlanPath made;
    made.m_directory = directory;
    made.m_name = at;
    made.m_length = quint32(length);
    return made;
}
