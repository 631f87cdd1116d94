// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentCache.h"

#include "FsName.h"

#include <sys/stat.h>

std::optional<ContentCache::Stamp> ContentCache::StampOf(const QString& path)
{
    struct stat st;
    if (::stat(FsEncode(path).constData(), &st) != 0)
        return std::nullopt;
    return Stamp{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

ContentCache::Values ContentCache::find(const QString& path, const Stamp& stamp) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(path);
    if (it == m_entries.cend() || !(it->stamp == stamp))
        return {};
    return it->values;
}

void ContentCache::store(const QString& path, const Stamp& stamp, const Values& values)
{
    QMutexLocker lock(&m_mutex);
    Entry& entry = m_entries[path];
    if (!(entry.stamp == stamp))
        entry = Entry{stamp, {}};
    if (values.pictureSize)
        entry.values.pictureSize = values.pictureSize;
    if (values.crc32)
        entry.values.crc32 = values.crc32;
    if (values.md5Hex)
        entry.values.md5Hex = values.md5Hex;
    if (values.sha1Hex)
        entry.values.sha1Hex = values.sha1Hex;
}

void ContentCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

qsizetype ContentCache::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
}
