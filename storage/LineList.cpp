// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineList.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the lines of a section in slots and finds them by key, at first by scanning and later
// through an index of key hashes. A hash hit is confirmed against the line itself, since different
// keys may share a hash. Changes go through append, replace and remove, which keep the slots, the
// live count and the index in step. Counted lists have one-pass paths that depend on a regular
// layout and report when they do not apply.
bool KeysMatch(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a line, or a null view for a line without "=".
QStringView KeyOf(const QString& line)
{
    // The first "=" ends the key, so "a=b=c" has the key "a". A line "=x" has an empty key, which
    // is not null and so still counts as a key.
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? QStringView() : QStringView(line).left(equals);
}

// The length of "number=" at the start of line, or 0 when the line's key is not
// that number.
qsizetype NumberKeyLength(const QString& line, qint32 number)
{
    // The digits are stored lowest first, 120 as "0", "2", "1", which is why the comparison below
    // runs backwards through them. Callers pass numbers from 1 up.
    char16_t digits[12];
    int length = 0;
    for (quint32 rest = quint32(number); rest > 0; rest /= 10)
        digits[length++] = char16_t(u'0' + rest % 10);
    if (line.size() <= length || line.at(length) != u'=')
        return 0;
    for (int i = 0; i < length; ++i) {
        if (line.at(i) != digits[length - 1 - i])
            return 0;
    }
    return length + 1;
}

} // namespace

bool IsCountedKey(QStringView key, qint64 upTo)
{
    // QString::number writes no leading zero, so "0" and "01" are refused. At most ten digits also
    // keep value far inside 64 bits.
    if (key.isEmpty() || key.size() > 10 || key.front() == u'0')
        return false;
    qint64 value = 0;
    for (QChar c : key) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= upTo;
}

// Keys that KeysMatch calls equal must get the same hash here, or a search through the index would
// miss lines that a scan finds.
quint64 FoldedKeyHash(QStringView key)
{
    // FNV-1a over the case-folded code points; QHash mixes the result further.
    quint64 hash = 14695981039346656037ull;
    auto mix = [&](char32_t c) {
        hash ^= c;
        hash *= 1099511628211ull;
    };
    const char16_t* s = key.utf16();
    const qsizetype n = key.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c < 0x80) {
            mix(c >= u'A' && c <= u'Z' ? c + 0x20 : c);
            continue;
        }
        // A surrogate pair is folded as one code point, since its halves have no case of their
        // own.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            c = QChar::surrogateToUcs4(char16_t(c), s[++i]);
        mix(QChar::toCaseFolded(c));
    }
    return hash;
}

QStringList TLineList::lines() const
{
    QStringList list;
    appendTo(list);
    return list;
}

void TLineList::appendTo(QStringList& list) const
{
    list.reserve(list.size() + m_live);
    forEach([&](const QString& line) { list.append(line); });
}

qsizetype TLineList::findKey(const QString& key) const
{
    if (!m_indexed) {
        // m_scanned adds up over all searches. With 100 slots the limit is 264, so three searches
        // that find nothing scan 100 lines each, and the fourth builds the index.
        if (m_scanned <= 2 * m_slots.size() + 64) {
            for (qsizetype slot = 0; slot < m_slots.size(); ++slot) {
                ++m_scanned;
                const QStringView lineKey = KeyOf(m_slots.at(slot)); // null for holes too
                if (!lineKey.isNull() && KeysMatch(lineKey, key))
                    return slot;
            }
            return -1;
        }
        buildIndex();
    }
    const quint64 hash = m_hash(key);
    const auto first = m_first.constFind(hash);
    if (first == m_first.cend())
        return -1;
    // m_first holds the lowest slot of the hash and m_more the others in ascending order, so the
    // first match here is the same line that a scan would find.
    if (KeysMatch(KeyOf(m_slots.at(*first)), key))
        return *first;
    const auto more = m_more.constFind(hash);
    if (more == m_more.cend())
        return -1;
    for (qsizetype slot : *more) {
        if (KeysMatch(KeyOf(m_slots.at(slot)), key))
            return slot;
    }
    return -1;
}

bool TLineList::noNumberedKeyBefore(qsizetype end, qint64 upTo) const
{
    for (qsizetype slot = 0; slot < end; ++slot) {
        const QStringView key = KeyOf(m_slots.at(slot));
        if (!key.isNull() && IsCountedKey(key, upTo))
            return false;
    }
    return true;
}

bool TLineList::readNumberedRun(qsizetype first, qint32 count, const NumberedVisitor& visit) const
{
    // With a hole in the list, slot first + i - 1 need not hold item i. A numbered key before
    // first, such as "3=x" above "1=a", would be the first line of its key and has to win over the
    // one in the run.
    if (count <= 0 || m_live != m_slots.size() || first < 0 || first + count > m_slots.size()
        || !noNumberedKeyBefore(first, count))
        return false;
    // The whole run is checked before the first visit, so after false the caller can start over
    // without visiting an item twice.
    for (qint32 i = 1; i <= count; ++i) {
        if (NumberKeyLength(m_slots.at(first + i - 1), i) == 0)
            return false;
    }
    for (qint32 i = 1; i <= count; ++i) {
        const QString& line = m_slots.at(first + i - 1);
        visit(i, QStringView(line).mid(NumberKeyLength(line, i)));
    }
    return true;
}

void TLineList::forEachCountedItem(qint32 count, const NumberedVisitor& visit) const
{
    if (count <= 0)
        return;
    const qsizetype first = findKey(u"1"_s);
    if (first >= 0 && readNumberedRun(first, count, visit))
        return;
    struct Item
    {
        qint32 number;
        QStringView value;
    };
    // The items are views into the stored lines, so visit must not change the list.
    std::vector<Item> items;
    forEach([&](const QString& line) {
        const QStringView key = KeyOf(line);
        if (!key.isNull() && IsCountedKey(key, count))
            items.push_back({qint32(key.toInt()), QStringView(line).mid(key.size() + 1)});
    });
    // Stable, so that the first line of a key comes first among its repetitions.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.number < b.number; });
    // Numbers without a line are skipped and repetitions dropped: keys 1, 2, 2, 5 give visits for
    // 1, the first 2, and 5.
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == 0 || items[i].number != items[i - 1].number)
            visit(items[i].number, items[i].value);
    }
}

// For example, "1=a", "2=b", "3=c" with the new items "a" and "x" keeps the first line, replaces
// the second by "2=x" and removes the third.
bool TLineList::rewriteNumberedTail(qint32 oldCount, const QStringList& items, bool& modified)
{
    if (oldCount < 0)
        return false;
    // Closing the holes first makes the last oldCount slots the last oldCount lines.
    if (m_live != m_slots.size())
        compact();
    const qsizetype first = m_slots.size() - oldCount;
    // The larger count matters when the list grows: an earlier line keyed with a new number would
    // be found before the one appended here.
    if (first < 0 || !noNumberedKeyBefore(first, std::max<qint64>(oldCount, items.size())))
        return false;

    // Check the whole run before changing anything, noting the lines that differ.
    const qint32 common = qint32(std::min<qsizetype>(oldCount, items.size()));
    std::vector<qint32> differing;
    for (qint32 i = 1; i <= oldCount; ++i) {
        const QString& line = m_slots.at(first + i - 1);
        const qsizetype keyLength = NumberKeyLength(line, i);
        if (keyLength == 0)
            return false;
        if (i <= common && QStringView(line).mid(keyLength) != items.at(i - 1))
            differing.push_back(i);
    }

    for (qint32 i : differing)
        replace(first + i - 1, QString::number(i) + u'=' + items.at(i - 1));
    // Going backwards, each removal takes the last slot and leaves no hole, so the slots still to
    // be removed keep their positions.
    for (qint32 i = oldCount; i > common; --i)
        remove(first + i - 1);
    for (qsizetype i = common; i < items.size(); ++i)
        append(QString::number(i + 1) + u'=' + items.at(i));
    if (!differing.empty() || oldCount != items.size())
        modified = true;
    return true;
}

void TLineList::buildIndex() const
{
    // Set before the loop, because addToIndex does nothing while m_indexed is false.
    m_indexed = true;
    m_first.reserve(m_live);
    for (qsizetype slot = 0; slot < m_slots.size(); ++slot) {
        if (!m_slots.at(slot).isNull())
            addToIndex(m_slots.at(slot), slot);
    }
}

std::optional<quint64> TLineList::indexedHash(const QString& line) const
{
    if (!m_indexed)
        return std::nullopt;
    const QStringView key = KeyOf(line);
    if (key.isNull())
        return std::nullopt;
    return m_hash(key);
}

void TLineList::addToIndex(const QString& line, qsizetype slot) const
{
    const std::optional<quint64> hash = indexedHash(line);
    if (!hash)
        return;
    const auto first = m_first.find(*hash);
    if (first == m_first.end()) {
        m_first.insert(*hash, slot);
        return;
    }
    QList<qsizetype>& more = m_more[*hash];
    // Replacing a line can bring in a slot lower than the one known. With 5 in m_first, adding 3
    // moves 5 to the front of m_more and puts 3 in its place.
    if (slot < *first) {
        more.prepend(*first);
        *first = slot;
    } else {
        more.insert(std::lower_bound(more.begin(), more.end(), slot) - more.begin(), slot);
    }
}

// Takes the line as it was indexed, because its key leads to the entry; callers therefore call
// this before they overwrite or clear the slot.
void TLineList::removeFromIndex(const QString& line, qsizetype slot)
{
    const std::optional<quint64> hash = indexedHash(line);
    if (!hash)
        return;
    const auto first = m_first.find(*hash);
    Q_ASSERT(first != m_first.end());
    const auto more = m_more.find(*hash);
    if (*first == slot) {
        if (more == m_more.end()) {
            m_first.erase(first);
            return;
        }
        *first = more->takeFirst();
    } else {
        Q_ASSERT(more != m_more.end());
        const auto pos = std::lower_bound(more->begin(), more->end(), slot);
        Q_ASSERT(pos != more->end() && *pos == slot);
        more->erase(pos);
    }
    // A list in m_more is never left empty, which takeFirst above relies on.
    if (more->isEmpty())
        m_more.erase(more);
}

// An empty line is not allowed, since a null string in a slot marks a hole.
void TLineList::append(const QString& line)
{
    Q_ASSERT(!line.isEmpty());
    m_slots.append(line);
    addToIndex(line, m_slots.size() - 1);
    ++m_live;
}

void TLineList::replace(qsizetype slot, const QString& line)
{
    Q_ASSERT(!line.isEmpty() && !m_slots.at(slot).isNull());
    QString& old = m_slots[slot];
    const QStringView oldKey = KeyOf(old);
    const QStringView newKey = KeyOf(line);
    // The usual case, a new value under the same key, leaves the index as it is.
    if (!oldKey.isNull() && !newKey.isNull() && KeysMatch(oldKey, newKey)) {
        old = line;
        return;
    }
    removeFromIndex(old, slot);
    old = line;
    addToIndex(line, slot);
}

// The last slot is dropped outright, any other becomes a hole so that later slots keep their
// numbers. If 300 lines are removed from the front, compaction comes when 117 are left, as 183
// holes exceed 117 + 64.
void TLineList::remove(qsizetype slot)
{
    Q_ASSERT(!m_slots.at(slot).isNull());
    removeFromIndex(m_slots.at(slot), slot);
    --m_live;
    if (slot == m_slots.size() - 1)
        m_slots.removeLast();
    else
        m_slots[slot] = QString();
    // Holes are closed once they outnumber the lines, so the cost stays linear.
    if (m_slots.size() - m_live > m_live + 64)
        compact();
}

// Moves the lines together and maps each old slot to its new one, so the index is renumbered
// without hashing a key again. Holes map to -1, which the index never looks up because remove has
// already taken their slots out of it.
void TLineList::compact()
{
    std::vector<qsizetype> newSlot(static_cast<size_t>(m_slots.size()), -1);
    QList<QString> kept;
    kept.reserve(m_live);
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (!m_slots.at(i).isNull()) {
            newSlot[size_t(i)] = kept.size();
            kept.append(std::move(m_slots[i]));
        }
    }
    m_slots = std::move(kept);
    if (!m_indexed)
        return;
    // Renumbering keeps the order of every hash's slots.
    for (qsizetype& slot : m_first)
        slot = newSlot[size_t(slot)];
    for (QList<qsizetype>& more : m_more) {
        for (qsizetype& slot : more)
            slot = newSlot[size_t(slot)];
    }
}
