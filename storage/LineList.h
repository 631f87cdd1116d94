// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// Hash of a key that ignores letter case exactly as QString::compare does.
using TKeyHash = quint64 (*)(QStringView key);
quint64 FoldedKeyHash(QStringView key);

// Whether key is a number from 1 to upTo as QString::number writes it: the only keys
// that reading or deleting an item of a counted list can match (digits have no case).
bool IsCountedKey(QStringView key, qint64 upTo);

// Takes the items of a counted list: the item's number and the text after "=".
using NumberedVisitor = std::function<void(qint32 number, QStringView item)>;

// The lines of one section in file order, with an index from each key to its lines so
// that reading or writing one key costs the same in a section of ten lines or of a
// million. The index is built only once searching line by line has examined about
// twice as many lines as the section holds, so a section that is read or written as a
// whole (a counted list) never pays for it, and any other use stays linear. Removed
// lines leave a hole until enough holes make compacting worth it; positions ("slots")
// are only valid until the next removal.
class TLineList
{
public:
    explicit TLineList(TKeyHash hash = FoldedKeyHash) : m_hash(hash) {}

    qsizetype count() const { return m_live; }
    bool isEmpty() const { return m_live == 0; }
    QStringList lines() const;
    void appendTo(QStringList& list) const;

    // The slot of the first line whose key matches, or -1.
    qsizetype findKey(const QString& key) const;
    const QString& at(qsizetype slot) const { return m_slots.at(slot); }

    void append(const QString& line);
    void replace(qsizetype slot, const QString& line);
    void remove(qsizetype slot);

    // The items of a counted list of count items whose keys are present, in the order
    // of their numbers, each the first line of its key as findKey finds it. Costs no
    // more than the lines, however large count is (a damaged "Count" of two billion).
    void forEachCountedItem(qint32 count, const NumberedVisitor& visit) const;
    // Rewrites a counted list as the store writes them (the lines keyed "1" to
    // oldCount in order at the end of the list, no other line keyed from 1 to the larger
    // of the two counts) in one pass; returns false, doing nothing, when the lines are
    // laid out otherwise, and the caller then goes key by key to the same result. Sets
    // modified when a line changed.
    bool rewriteNumberedTail(qint32 oldCount, const QStringList& items, bool& modified);

    template <typename Visit> void forEach(Visit&& visit) const
    {
        for (const QString& line : m_slots) {
            if (!line.isNull())
                visit(line);
        }
    }

private:
    // The run of count lines keyed "1" to count from slot first, in one pass; false,
    // visiting nothing, when the lines are laid out otherwise.
    bool readNumberedRun(qsizetype first, qint32 count, const NumberedVisitor& visit) const;
    bool noNumberedKeyBefore(qsizetype end, qint64 upTo) const;
    void buildIndex() const;
    // The hash under which line stands in the index; none without an index or a key.
    std::optional<quint64> indexedHash(const QString& line) const;
    void addToIndex(const QString& line, qsizetype slot) const;
    void removeFromIndex(const QString& line, qsizetype slot);
    void compact();

    TKeyHash m_hash;
    QList<QString> m_slots; // a null string is a removed line
    qsizetype m_live = 0;
    // Lines examined by searches without the index, and whether it exists.
    mutable qsizetype m_scanned = 0;
    mutable bool m_indexed = false;
    // The lowest slot of each key hash, and the further slots in ascending order for
    // the few hashes that have more (duplicate keys, or keys whose hashes collide).
    mutable QHash<quint64, qsizetype> m_first;
    mutable QHash<quint64, QList<qsizetype>> m_more;
};
