// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorNames.h"
#include "LineList.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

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
    // The items of a counted list whose keys are present, in the order of their
    // numbers, each as ReadString finds it: ReadCountedList without the default items,
    // at a cost bounded by the section's lines even when "Count" is damaged.
    void ForEachCountedItem(const QString& section, const NumberedVisitor& visit);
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
