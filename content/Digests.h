// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Which digests of a file's contents to compute in one read of the file.
struct DigestRequest
{
    bool crc32 = false;
    bool md5 = false;
    bool sha1 = false;

    // Auto splits the work with a helper thread when both MD5 and SHA-1 are wanted, the
    // file is at least ParallelDigestThreshold bytes and no other file is being digested
    // meanwhile (several files at once already keep the cores busy): the caller hashes
    // MD5 while the helper reads and hashes SHA-1 and CRC-32. One and Two force a way,
    // for tests and benchmarks.
    enum class Threads { Auto, One, Two };
    Threads threads = Threads::Auto;
};

struct DigestResult
{
    quint32 crc32 = 0;
    QString md5Hex;  // 32 lowercase hexadecimal digits when requested
    QString sha1Hex; // 40 lowercase hexadecimal digits when requested
};

// Below this size starting the helper thread costs more than it saves.
inline constexpr qint64 ParallelDigestThreshold = qint64(4) << 20;

// Reads the file once, from start to end, feeding every block to each requested
// digest. A request for nothing opens nothing. Throws IoError when the file cannot be
// opened or read, or is not a regular file (a pipe is never opened in a blocking way).
// Usable from several threads at once.
DigestResult ComputeDigests(const QString& path, const DigestRequest& request);
