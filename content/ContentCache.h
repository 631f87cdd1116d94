// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MusicTags.h"

#include <QHash>
#include <QMutex>
#include <QSize>
#include <QString>

#include <list>
#include <optional>

// What ExpandName learnt from a file's contents (its picture size, digests and music
// tags), kept so that a preview computed again after an edit of the mask reads no file
// twice. An entry holds only while the path names the same file (device and inode)
// with the size, modification and change time it had when the values were read: a
// file replaced by another of the same size and time (`cp -p`) has another inode or a
// new change time. The cache keeps the most recently used entries up to its capacity, so
// a window left open for days cannot grow it without end. Usable from several threads.
class ContentCache
{
public:
    // The file as ExpandMask found it.
    struct Stamp
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    struct Values
    {
        std::optional<std::optional<QSize>> pictureSize; // known, and a picture or not
        std::optional<quint32> crc32;
        std::optional<QString> md5Hex;
        std::optional<QString> sha1Hex;
        std::optional<MusicTags> musicTags; // every field
    };

    // Enough for the files of a large job; an entry costs a few hundred bytes.
    static constexpr qsizetype DefaultCapacity = 200000;

    explicit ContentCache(qsizetype capacity = DefaultCapacity);

    // Nothing when the path cannot be looked at.
    static std::optional<Stamp> StampOf(const QString& path);

    // The values known for path with this stamp; none when the file has changed.
    Values find(const QString& path, const Stamp& stamp);
    // Adds what is set in values to what is known for path; a new stamp starts afresh.
    void store(const QString& path, const Stamp& stamp, const Values& values);
    void clear();
    qsizetype size() const;

private:
    struct Entry
    {
        QString path;
        Stamp stamp;
        Values values;
    };
    using Recency = std::list<Entry>; // most recently used first
    void touch(Recency::iterator it);

    const qsizetype m_capacity;
    mutable QMutex m_mutex;
    Recency m_recency;
    QHash<QString, Recency::iterator> m_entries;
};
