#pragma once

#include "ColorNames.h"
#include "IoError.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

// Hash of a key that ignores letter case exactly as QString::compare does.
using TKeyHash = quint64 (*)(QStringView key);
quint64 FoldedKeyHash(QStringView key);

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

    qsizetype Count() const { return m_live; }
    bool IsEmpty() const { return m_live == 0; }
    QStringList Lines() const;
    void AppendTo(QStringList& list) const;

    // The slot of the first line whose key matches, or -1.
    qsizetype FindKey(const QString& key) const;
    const QString& At(qsizetype slot) const { return m_slots.at(slot); }

    void Append(const QString& line);
    void Replace(qsizetype slot, const QString& line);
    void Remove(qsizetype slot);

    // Counted lists as the store writes them: the lines keyed "1" to count in order,
    // the first lines of their keys. These read or rewrite such a run in one pass in
    // line order, and return false, doing nothing, when the lines are laid out
    // otherwise; the caller then takes the key-by-key way, which gives the same result.
    bool ReadNumberedRun(qsizetype first, qint32 count, const std::function<void(QStringView)>& visit) const;
    // The run must end the list, and no other line may have a key from 1 to the larger
    // of the two counts. Sets modified when a line changed.
    bool RewriteNumberedTail(qint32 oldCount, const QStringList& items, bool& modified);

    template <typename Visit> void ForEach(Visit&& visit) const
    {
        for (const QString& line : m_slots) {
            if (!line.isNull())
                visit(line);
        }
    }

private:
    bool NoNumberedKeyBefore(qsizetype end, qint64 upTo) const;
    void BuildIndex() const;
    void Index(const QString& line, qsizetype slot) const;
    void Unindex(const QString& line, qsizetype slot);
    void Compact();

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

// The sections in file order; a section's name is its entry's text and its lines the
// entry's object. Duplicates are allowed here; the store merges them after loading.
class TSectionList
{
public:
    TSectionList() = default;
    TSectionList(const TSectionList&) = delete;
    TSectionList& operator=(const TSectionList&) = delete;
    virtual ~TSectionList() = default;

    // Searches from LastFound to the end, then from the start; remembers the match.
    virtual int IndexOf(const QString& name);

    int Count() const { return int(m_entries.size()); }
    const QString& Name(int index) const { return m_entries.at(size_t(index)).name; }
    TLineList& Lines(int index) { return *m_entries.at(size_t(index)).lines; }
    const TLineList& Lines(int index) const { return *m_entries.at(size_t(index)).lines; }

    // Appends a section with no lines; returns its position.
    int Add(const QString& name);
    void Append(const QString& name, std::unique_ptr<TLineList> lines);
    void Delete(int index);
    void Clear() { m_entries.clear(); }

    qint32 LastFound = 0;

private:
    friend class TBigIniFile;
    struct Entry
    {
        QString name;
        std::unique_ptr<TLineList> lines;
    };
    std::vector<Entry> m_entries;
};

// Raised by ReadColor for a value that is neither a colour name nor a number.
class ColorConversionError : public IoError
{
public:
    using IoError::IoError;
};

// A whole INI file in memory. Lines are kept exactly as read (bytes that are not
// UTF-8 included), so whatever the caller does not touch goes back to disk unchanged;
// section names and keys match without regard to letter case. The file is written
// only when something changed, whole, through a temporary file that replaces it in
// one rename, so a failed write leaves the old file as it was.
class TBigIniFile
{
public:
    // Decides which of two sections of the same name survives loading: true keeps the
    // earlier one, false the later.
    using TSectionClashHandler =
        std::function<bool(const QString& name, const QStringList& earlier, const QStringList& later)>;

    explicit TBigIniFile(const QString& fileName);
    TBigIniFile(const TBigIniFile&) = delete;
    TBigIniFile& operator=(const TBigIniFile&) = delete;
    // Flushes, so it may throw IoError; call Flush first where that matters. A store
    // destroyed while an exception is in flight discards its changes instead, so a
    // failed operation never writes half of its work.
    virtual ~TBigIniFile() noexcept(false);

    virtual QString ReadString(const QString& section, const QString& key, const QString& defaultValue);
    virtual void WriteString(const QString& section, const QString& key, const QString& value);
    virtual qint32 ReadInteger(const QString& section, const QString& key, qint32 defaultValue);
    virtual void WriteInteger(const QString& section, const QString& key, qint32 value);
    virtual bool ReadBool(const QString& section, const QString& key, bool defaultValue);
    virtual void WriteBool(const QString& section, const QString& key, bool value);
    virtual void ReadKeyNames(const QString& section, QStringList& list);
    virtual void ReadSectionNames(QStringList& list);
    virtual void ReadSectionLines(const QString& section, QStringList& list);
    virtual void EraseSection(const QString& section);
    virtual void DeleteKey(const QString& section, const QString& key);
    virtual void GetAllLines(QStringList& list);
    virtual void Flush();
    virtual void LoadFile(const QString& fileName);
    // Throws ColorConversionError for a value that is neither a name nor a number.
    virtual TColor ReadColor(const QString& section, const QString& key, TColor defaultColor);
    virtual void WriteColor(const QString& section, const QString& key, TColor color);

    void SetFileName(const QString& fileName);
    void ReadCountedList(const QString& section, QStringList& list, const QString& defaultValue);
    // ReadCountedList handing each item to visit instead of copying it into a list.
    void ForEachCountedItem(const QString& section, const QString& defaultValue,
                            const std::function<void(QStringView item)>& visit);
    // The items of a counted list whose keys are present, in order: ReadCountedList
    // without the default items, at a cost bounded by the section's lines even when
    // "Count" is damaged (a count of two billion would otherwise be read key by key).
    QStringList ReadPresentCountedItems(const QString& section);
    void WriteCountedList(const QString& section, const QStringList& list);

    const QString& FileName() const { return m_fileName; }
    bool Changed() const { return m_changed; }
    TSectionList& Sections() { return m_sections; }

    qint32 SectionCursor = 0;
    TSectionClashHandler OnSectionClash;
    // Bytes per read or write call; 0 or less takes the C library's BUFSIZ.
    qint32 TextBufferSize = 524287;
    bool SkipSemicolonLines = false;
    bool RequireEquals = false;
    bool TrimAroundEquals = false;
    bool UnquoteValues = false;
    bool TrimLineEnds = false;

protected:
    struct KeyPosition
    {
        qsizetype slot = -1;          // the key's line in lines, or -1
        TLineList* lines = nullptr;   // the section's lines, or none
    };
    KeyPosition FindKey(const QString& section, const QString& key, bool create);
    bool MergeDuplicateSections();
    static bool ListsEqual(const QStringList& a, const QStringList& b);

private:
    qsizetype BufferSize() const;
    bool PrepareLine(QString& line) const;
    void WriteFile();

    QString m_fileName;
    bool m_changed = false;
    TSectionList m_sections;
    int m_uncaughtAtConstruction;
};
