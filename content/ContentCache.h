// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QMutex>
#include <QSize>
#include <QString>

#include <optional>

// What ExpandMask learnt from a file's contents (its picture size and digests), kept
// so that a preview computed again after an edit of the mask reads no file twice. An
// entry holds only while the file keeps the size and modification time it had when
// the values were read. Usable from several threads.
class ContentCache
{
public:
    // The file as ExpandMask found it: size and modification time in nanoseconds.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    struct Values
    {
        std::optional<std::optional<QSize>> pictureSize; // known, and a picture or not
        std::optional<quint32> crc32;
        std::optional<QString> md5Hex;
        std::optional<QString> sha1Hex;
    };

    // Nothing when the path cannot be looked at.
    static std::optional<Stamp> StampOf(const QString& path);

    // The values known for path with this stamp; none when the file has changed.
    Values find(const QString& path, const Stamp& stamp) const;
    // Adds what is set in values to what is known for path; a new stamp starts afresh.
    void store(const QString& path, const Stamp& stamp, const Values& values);
    void clear();
    qsizetype size() const;

private:
    struct Entry
    {
        Stamp stamp;
        Values values;
    };
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};
