// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QUrl;

// What the window asks of the file system, kept here so that the window never reaches
// the file layer itself: names stay the bytes of the file system on the way.

// A command-line argument as a path: bytes that are not UTF-8 survive.
QString PathOfArgument(const char* argument);

// The path of a dropped local URL with the bytes of its name kept: a name that is not
// valid UTF-8 arrives percent-encoded and would be lost by a text conversion. Empty for
// a URL that is no local file.
QString PathOfDroppedUrl(const QUrl& url);

// True when path names a directory, following links.
bool IsDirectoryPath(const QString& path);
// True when something stands at path (a link to nothing counts as nothing).
bool PathExists(const QString& path);
// path from the current directory when it is relative, so that it names the same
// file from anywhere; the bytes of the names are kept. Empty stays empty.
QString AbsolutePath(const QString& path);

// Raises the process's soft limit of open files to its hard limit; once at start-up.
void RaiseProcessFileLimit();

// A read-only view of a regular file that never reads past its end.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString& fileName);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // 0 when the file could not be opened or is no regular file.
    std::uint64_t Size() const;
    // Reads exactly count bytes at offset; false when they are not all there.
    bool Read(std::uint64_t offset, void* out, std::uint64_t count) const;

private:
    struct Open;
    std::unique_ptr<Open> m_open;
};
