// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentCache.h"

#include "FsName.h"

#include <algorithm>

#include <sys/stat.h>

namespace {

// Remembers values read from files, keyed by path and guarded by a stamp of the file's identity
// and times. A list holds the entries in order of use and a hash maps each path to its list node,
// so lookup, promotion and eviction need no scan. One mutex guards both, and they must change
// together. Callers take a stamp first, then pass it to find and store.
qint64 Nanoseconds(const struct timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

ContentCache::ContentCache(qsizetype capacity) : m_capacity(std::max<qsizetype>(capacity, 1)) {}

std::optional<ContentCache::Stamp> ContentCache::StampOf(const QString& path)
{
    struct stat st;
    if (::stat(FsEncode(path).constData(), &st) != 0)
        return std::nullopt;
    return Stamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), Nanoseconds(st.st_mtim),
                 Nanoseconds(st.st_ctim)};
}

void ContentCache::touch(Recency::iterator it)
{
    // Splicing relinks the node without copying it, so the iterators held in the hash stay valid.
    // The caller must hold the mutex.
    m_recency.splice(m_recency.begin(), m_recency, it);
}

ContentCache::Values ContentCache::find(const QString& path, const Stamp& stamp)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(path);
    if (it == m_entries.cend() || !((*it)->stamp == stamp))
        return {};
    touch(*it);
    return (*it)->values;
}

void ContentCache::store(const QString& path, const Stamp& stamp, const Values& values)
{
    QMutexLocker lock(&m_mutex);
    auto found = m_entries.find(path);
    if (found == m_entries.end()) {
        if (m_entries.size() >= m_capacity) {
            // The key lives in the node, so the hash entry goes before the node does. Capacity is
            // at least 1, so a full cache has a last node.
            m_entries.remove(m_recency.back().path);
            m_recency.pop_back();
        }
        m_recency.push_front(Entry{path, stamp, {}});
        found = m_entries.insert(path, m_recency.begin());
    } else {
        touch(*found);
    }
    Entry& entry = **found;
    if (!(entry.stamp == stamp)) {
        entry.stamp = stamp;
        entry.values = {};
    }
    if (values.pictureSize)
        entry.values.pictureSize = values.pictureSize;
    if (values.crc32)
        entry.values.crc32 = values.crc32;
    if (values.md5Hex)
        entry.values.md5Hex = values.md5Hex;
    if (values.sha1Hex)
        entry.values.sha1Hex = values.sha1Hex;
    if (values.musicTags)
        entry.values.musicTags = values.musicTags;
}

void ContentCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_recency.clear();
}

qsizetype ContentCache::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
}
