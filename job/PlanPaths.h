// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// A directory of a plan's paths, held once for every name in it.
struct PathDirectory
{
    QString text;     // ends with the separator; empty for a bare name
    QByteArray bytes; // the same as the file system's bytes
};

// A path of a plan: its directory, held once, and its name as the bytes the file
// system holds, or as text where those bytes would not give the same text back. A
// run plans millions of files: two full paths each, as text, were most of its memory.
// Valid while the PathStore that made it lives.
class PlanPath
{
public:
    PlanPath() = default;

    bool isEmpty() const { return !m_directory || (m_length == 0 && m_directory->text.isEmpty()); }
    QString text() const;
    operator QString() const { return text(); }

    const QString& directoryText() const;
    const QByteArray& directoryBytes() const;
    QString nameText() const;
    // The name's bytes, ended by a NUL: a C string for the system calls. Shares the
    // store's bytes where it can.
    QByteArray nameBytes() const;
    // The whole path's bytes.
    QByteArray bytes() const;
    // Where the path is held: two paths of one store are equal when both of these are.
    const PathDirectory* directory() const { return m_directory; }
    QByteArrayView storedName() const
    {
        return {static_cast<const char*>(m_name), qsizetype(m_length) * (m_wide ? 2 : 1)};
    }

    bool operator==(const PlanPath& other) const;

private:
    friend class PathStore;
    const PathDirectory* m_directory = nullptr;
    const void* m_name = nullptr;
    quint32 m_length = 0; // in bytes, or in UTF-16 units when m_wide
    bool m_wide = false;
};

// Where a plan's paths live: directories once, names packed in blocks that never move,
// so a path stays valid while others are added, from any thread.
class PathStore
{
public:
    PathStore(const PathStore&) = delete;
    PathStore& operator=(const PathStore&) = delete;

    PathStore();
    PlanPath add(QStringView path);
    // The same where the path's directory is likely one held already: then no lock
    // is taken, so that threads making names do not wait for each other.
    PlanPath add(QStringView path, const PathDirectory* likely);
    // A name in a directory of the file system's bytes, as a listing gives it.
    PlanPath add(const PathDirectory* directory, const char* name, size_t length);
    const PathDirectory* directory(QStringView text);

private:
    const PathDirectory* directoryLocked(QStringView text);
    PlanPath addName(const PathDirectory* directory, QStringView name);
    // Room in the calling thread's block of this store.
    char* take(size_t bytes, size_t alignment);

    const quint64 m_id; // never that of another store, even one at the same address
    std::mutex m_mutex;
    std::deque<PathDirectory> m_directories;
    QHash<QString, const PathDirectory*> m_byText;
    const PathDirectory* m_last = nullptr;
    std::vector<std::unique_ptr<char[]>> m_blocks;
};
