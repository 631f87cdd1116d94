// SPDX-License-Identifier: GPL-3.0-or-later
#include "Digests.h"

#include "FileInfo.h"
#include "IoBlock.h"
#include "IoError.h"
#include "LocalText.h"

#include <QCoreApplication>
#include "SplitRead.h"

#include <QByteArray>

#include <libdeflate.h>
#include <openssl/evp.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Computes the requested digests of a file in a single pass over its contents. ComputeDigests sets
// up a running state, opens the file, then feeds blocks to that state from one thread or two, and
// finally turns the state into a result. The fetched algorithms, the core count and the counter of
// files in progress are shared by the whole process, while the running state belongs to one call.
const LocalText DigestMissing{"Content", QT_TRANSLATE_NOOP("Content", "The digest %1 is not available")};
const LocalText DigestNotStarted{"Content", QT_TRANSLATE_NOOP("Content", "The digest cannot be started")};

// Fetched once: an implicit fetch on every initialisation costs a lookup per file.
const EVP_MD* FetchedDigest(const char* name)
{
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (!md)
        throw IoError(DigestMissing().arg(QLatin1StringView(name)));
    return md;
}

const EVP_MD* Md5Digest()
{
    // Initialised by the first caller even when several threads arrive together, and kept for the
    // life of the process. If the fetch throws, the static stays uninitialised and the next call
    // tries again.
    static const EVP_MD* md = FetchedDigest("MD5");
    return md;
}

const EVP_MD* Sha1Digest()
{
    static const EVP_MD* md = FetchedDigest("SHA1");
    return md;
}

class EvpHash
{
public:
    explicit EvpHash(const EVP_MD* md)
        : m_ctx(EVP_MD_CTX_new())
    {
        // A constructor that throws gets no destructor call, so the context is freed here by hand;
        // freeing null does nothing.
        if (!m_ctx || EVP_DigestInit_ex(m_ctx, md, nullptr) != 1) {
            EVP_MD_CTX_free(m_ctx);
            throw IoError(DigestNotStarted());
        }
    }
    EvpHash(const EvpHash&) = delete;
    EvpHash& operator=(const EvpHash&) = delete;
    ~EvpHash() { EVP_MD_CTX_free(m_ctx); }

    void update(const char* data, size_t length) { EVP_DigestUpdate(m_ctx, data, length); }

    // Finishes the digest, so call it once, after the last update.
    QString hex()
    {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(m_ctx, out, &length);
        return QString::fromLatin1(
            QByteArray::fromRawData(reinterpret_cast<const char*>(out), qsizetype(length)).toHex());
    }

private:
    EVP_MD_CTX* m_ctx;
};

// The running state of every requested digest.
struct DigestState
{
    std::optional<EvpHash> md5;
    std::optional<EvpHash> sha1;
    bool crcWanted = false;
    quint32 crc = 0;

    void updateMd5(const char* data, size_t length)
    {
        if (md5)
            md5->update(data, length);
    }
    void updateCrcAndSha1(const char* data, size_t length)
    {
        // The previous checksum seeds the next, so blocks must arrive in file order; the result
        // equals one checksum over the whole file.
        if (crcWanted)
            crc = quint32(libdeflate_crc32(crc, data, length));
        if (sha1)
            sha1->update(data, length);
    }
};

void ReadOnOneThread(int fd, const QString& path, DigestState& state)
{
    // Kept for the thread's next file: a fresh megabyte per file costs page faults.
    thread_local std::unique_ptr<char[]> buffer;
    // Allocated on the thread's first read and overwritten by each later one, so the digests must
    // consume a block before the next read.
    if (!buffer)
        buffer = std::make_unique<char[]>(IoBlockSize);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.get(), IoBlockSize);
        if (n == 0)
            return;
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so nothing is lost by asking
            // again.
            if (errno == EINTR)
                continue;
            ThrowSystemError(path, errno);
        }
        state.updateMd5(buffer.get(), size_t(n));
        state.updateCrcAndSha1(buffer.get(), size_t(n));
    }
}

// Files being read for their digests just now, on any thread.
std::atomic<int> filesInProgress{0};

// Counts a file for as long as the object lives, so the count also drops when opening or reading
// throws.
struct InProgress
{
    InProgress() { filesInProgress.fetch_add(1, std::memory_order_relaxed); }
    ~InProgress() { filesInProgress.fetch_sub(1, std::memory_order_relaxed); }
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;
};

bool SeveralCores()
{
    // Asked once: the C library reads the count from the file system each time.
    static const bool several = std::thread::hardware_concurrency() > 1;
    return several;
}

bool SplitOverTwoThreads(const DigestRequest& request, qint64 size)
{
    // MD5 is the slowest digest, so there is something for a helper only beside it.
    switch (request.threads) {
    case DigestRequest::Threads::One:
        return false;
    case DigestRequest::Threads::Two:
        return request.md5 && (request.sha1 || request.crc32);
    case DigestRequest::Threads::Auto:
        break;
    }
    // The count includes the calling file itself, so 1 means no other is running; with two files
    // in progress it is 2 and this one stays on one thread. A slightly stale count affects only
    // speed, since both ways give the same digests.
    return request.md5 && request.sha1 && size >= ParallelDigestThreshold
        && SeveralCores()
        && filesInProgress.load(std::memory_order_relaxed) == 1;
}

} // namespace

DigestResult ComputeDigests(const QString& path, const DigestRequest& request)
{
    DigestResult result;
    if (!request.crc32 && !request.md5 && !request.sha1)
        return result;

    DigestState state;
    if (request.md5)
        state.md5.emplace(Md5Digest());
    if (request.sha1)
        state.sha1.emplace(Sha1Digest());
    state.crcWanted = request.crc32;

    // Must exist before the choice of threads below, which expects this file to be counted
    // already.
    const InProgress inProgress;
    const RegularFile file = RegularFile::Open(path);
    if (file.size() > qint64(IoBlockSize))
        ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);

    if (SplitOverTwoThreads(request, file.size())) {
        // The two callbacks touch separate members of the state, so they can run on different
        // threads without a lock.
        ReadSplitOverTwoThreads(
            file.fd(), path, [&](const char* data, size_t length) { state.updateMd5(data, length); },
            [&](const char* data, size_t length) { state.updateCrcAndSha1(data, length); });
    } else {
        ReadOnOneThread(file.fd(), path, state);
    }

    // Stays 0 when no CRC was requested, just as the digest strings stay empty.
    result.crc32 = state.crc;
    if (state.md5)
        result.md5Hex = state.md5->hex();
    if (state.sha1)
        result.sha1Hex = state.sha1->hex();
    return result;
}
