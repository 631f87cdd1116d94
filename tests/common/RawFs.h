// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File helpers for tests that go through the raw bytes of names: QFile, QDir and
// QTemporaryDir cannot see or remove names that are not valid UTF-8.

#include "FsName.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <ftw.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RawFs {

inline QByteArray ReadAll(const QString& path)
{
    QByteArray data;
    FILE* f = std::fopen(FsEncode(path).constData(), "rb");
    if (!f)
        return "<missing>";
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.append(buffer, qsizetype(n));
    std::fclose(f);
    return data;
}

inline bool WriteFile(const QString& path, const QByteArray& data)
{
    FILE* f = std::fopen(FsEncode(path).constData(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data.constData(), 1, size_t(data.size()), f) == size_t(data.size());
    return std::fclose(f) == 0 && ok;
}

inline bool Exists(const QString& path)
{
    return ::access(FsEncode(path).constData(), F_OK) == 0;
}

// Names in a directory (hidden ones too), sorted, without "." and "..".
inline QStringList Entries(const QString& dir)
{
    QStringList names;
    DIR* d = ::opendir(FsEncode(dir).constData());
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.append(FsDecode(QByteArray(e->d_name)));
    }
    ::closedir(d);
    names.sort();
    return names;
}

// Makes a tree from specs: "name=contents" a file, "name@other" a second hard link to
// other, "name/" a directory. False at the first that fails.
inline bool MakeTree(const QString& dir, const QStringList& specs)
{
    for (const QString& spec : specs) {
        bool made;
        if (spec.endsWith(u'/')) {
            made = ::mkdir(FsEncode(dir + u'/' + spec).constData(), 0755) == 0;
        } else if (spec.contains(u'@')) {
            made = ::link(FsEncode(dir + u'/' + spec.section(u'@', 1)).constData(),
                          FsEncode(dir + u'/' + spec.section(u'@', 0, 0)).constData())
                   == 0;
        } else {
            made = WriteFile(dir + u'/' + spec.section(u'=', 0, 0), spec.section(u'=', 1).toUtf8());
        }
        if (!made)
            return false;
    }
    return true;
}

// Every name below dir, hidden ones too, depth first: "name=contents" for a file,
// "name/" for an empty directory.
inline QStringList Snapshot(const QString& dir, const QString& prefix = {})
{
    QStringList out;
    for (const QString& name : Entries(dir)) {
        const QString path = dir + u'/' + name;
        struct stat st;
        if (::stat(FsEncode(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            const QStringList inside = Snapshot(path, prefix + name + u'/');
            out += inside.isEmpty() ? QStringList{prefix + name + u'/'} : inside;
        } else {
            out.append(prefix + name + u'=' + QString::fromUtf8(ReadAll(path)));
        }
    }
    return out;
}

// Removes a tree whatever its names; for a test's cleanup before QTemporaryDir's own.
inline void RemoveTree(const QString& dir)
{
    ::nftw(FsEncode(dir).constData(),
           [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 64,
           FTW_DEPTH | FTW_PHYS);
}

// While it lives, the thread checks file access as the user nobody (65534), so that
// permissions hold for a test run as root too: setfsuid drops the override of
// permissions with the root identity. Does nothing when not run as root.
class AccessAsNobody
{
public:
    AccessAsNobody() : m_was(::geteuid() == 0 ? ::setfsuid(65534) : -1) {}
    ~AccessAsNobody()
    {
        if (m_was >= 0)
            ::setfsuid(uid_t(m_was));
    }
    AccessAsNobody(const AccessAsNobody&) = delete;
    AccessAsNobody& operator=(const AccessAsNobody&) = delete;

private:
    int m_was;
};

// Bytes this process has asked to read so far, by every thread (rchar of /proc/self/io).
inline qint64 BytesReadByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = io.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

} // namespace RawFs
