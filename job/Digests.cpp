#include "Digests.h"

#include "IoError.h"

#include <QByteArray>

#include <libdeflate.h>
#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Large blocks keep the number of system calls and thread hand-overs low.
constexpr size_t BlockSize = size_t(1) << 20;
constexpr int RingSlots = 4;

// Fetched once: an implicit fetch on every initialisation costs a lookup per file.
const EVP_MD* FetchedDigest(const char* name)
{
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (!md)
        throw IoError(u"The digest %1 is not available"_s.arg(QLatin1StringView(name)));
    return md;
}

const EVP_MD* Md5Digest()
{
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
        if (!m_ctx || EVP_DigestInit_ex(m_ctx, md, nullptr) != 1) {
            EVP_MD_CTX_free(m_ctx);
            throw IoError(u"The digest cannot be started"_s);
        }
    }
    EvpHash(const EvpHash&) = delete;
    EvpHash& operator=(const EvpHash&) = delete;
    ~EvpHash() { EVP_MD_CTX_free(m_ctx); }

    void update(const char* data, size_t length) { EVP_DigestUpdate(m_ctx, data, length); }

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

    void updateCrcAndSha1(const char* data, size_t length)
    {
        if (crcWanted)
            crc = quint32(libdeflate_crc32(crc, data, length));
        if (sha1)
            sha1->update(data, length);
    }
    void updateAll(const char* data, size_t length)
    {
        if (md5)
            md5->update(data, length);
        updateCrcAndSha1(data, length);
    }
};

// One read(2); 0 at the end of the file.
size_t ReadBlock(int fd, char* buffer, size_t capacity, const QString& path)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, capacity);
        if (n >= 0)
            return size_t(n);
        if (errno != EINTR)
            ThrowSystemError(path, errno);
    }
}

void DigestOnOneThread(int fd, const QString& path, DigestState& state)
{
    // Kept for the thread's next file: a fresh megabyte per file costs page faults.
    thread_local std::unique_ptr<char[]> buffer;
    if (!buffer)
        buffer = std::make_unique<char[]>(BlockSize);
    while (const size_t n = ReadBlock(fd, buffer.get(), BlockSize, path))
        state.updateAll(buffer.get(), n);
}

// A long-lived helper thread that hashes SHA-1 and CRC-32 while the caller reads the
// blocks into a small ring and hashes MD5, the slowest of the three. Living as long as
// the process means that no file pays for starting a thread. Whoever is free takes the
// next block for SHA-1 and CRC-32, in order: when the helper does not get a core in
// time (a busy machine), the caller does that work itself instead of waiting for it.
class DigestHelper
{
public:
    static DigestHelper& instance()
    {
        static DigestHelper helper;
        return helper;
    }

    // False, without reading anything, when another thread is using the helper.
    bool tryDigest(int fd, const QString& path, DigestState& state)
    {
        std::unique_lock busy(m_busy, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
        {
            std::lock_guard lock(m_mutex);
            m_state = &state;
            m_published = 0;
            m_hashed = 0;
            m_claimed = false;
            m_active = true;
        }
        struct Finish
        {
            DigestHelper& helper;
            ~Finish() { helper.endJob(); }
        } finish{*this};

        for (quint64 k = 0;; ++k) {
            {
                // The slot of block k is free once its old block has been hashed.
                std::unique_lock lock(m_mutex);
                while (k - m_hashed >= quint64(RingSlots)) {
                    if (m_claimed)
                        m_changed.wait(lock);
                    else
                        hashNextBlock(lock);
                }
            }
            const int slot = int(k % RingSlots);
            char* block = m_blocks[slot].get();
            const size_t n = ReadBlock(fd, block, BlockSize, path);
            if (n == 0)
                break;
            {
                std::lock_guard lock(m_mutex);
                m_lengths[slot] = n;
                m_published = k + 1;
            }
            m_changed.notify_all();
            state.md5->update(block, n);
            {
                // The helper has not even started on this block: take it over.
                std::unique_lock lock(m_mutex);
                while (!m_claimed && m_hashed <= k)
                    hashNextBlock(lock);
            }
        }

        std::unique_lock lock(m_mutex);
        while (m_hashed < m_published) {
            if (m_claimed)
                m_changed.wait(lock);
            else
                hashNextBlock(lock);
        }
        return true;
    }

private:
    DigestHelper()
    {
        for (auto& block : m_blocks)
            block = std::make_unique<char[]>(BlockSize);
        m_thread = std::thread([this] { run(); });
    }

    ~DigestHelper()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // Hashes block m_hashed for SHA-1 and CRC-32 with the lock let go meanwhile; the
    // claim keeps the other thread off the digests.
    void hashNextBlock(std::unique_lock<std::mutex>& lock)
    {
        m_claimed = true;
        const int slot = int(m_hashed % RingSlots);
        const size_t n = m_lengths[slot];
        lock.unlock();
        m_state->updateCrcAndSha1(m_blocks[slot].get(), n);
        lock.lock();
        m_claimed = false;
        ++m_hashed;
        m_changed.notify_all();
    }

    // Also after a read error: the helper must be out of the job before its state goes.
    void endJob()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_claimed; });
        m_active = false;
        m_state = nullptr;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] {
                return m_quit || (m_active && !m_claimed && m_hashed < m_published);
            });
            if (m_quit)
                return;
            hashNextBlock(lock);
        }
    }

    std::mutex m_busy; // one file at a time
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<std::unique_ptr<char[]>, RingSlots> m_blocks;
    std::array<size_t, RingSlots> m_lengths{};
    DigestState* m_state = nullptr;
    quint64 m_published = 0; // blocks read and hashed or being hashed for MD5
    quint64 m_hashed = 0;    // blocks done for SHA-1 and CRC-32
    bool m_claimed = false;  // a thread is hashing block m_hashed
    bool m_active = false;
    bool m_quit = false;
    std::thread m_thread;
};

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

    const RegularFile file = RegularFile::Open(path);
    if (file.size() > qint64(BlockSize))
        ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);

    bool parallel = false;
    switch (request.threads) {
    case DigestRequest::Threads::Auto:
        parallel = request.md5 && request.sha1 && file.size() >= ParallelDigestThreshold;
        break;
    case DigestRequest::Threads::One:
        break;
    case DigestRequest::Threads::Two:
        parallel = request.md5 && (request.sha1 || request.crc32);
        break;
    }
    if (!parallel || !DigestHelper::instance().tryDigest(file.fd(), path, state))
        DigestOnOneThread(file.fd(), path, state);

    result.crc32 = state.crc;
    if (state.md5)
        result.md5Hex = state.md5->hex();
    if (state.sha1)
        result.sha1Hex = state.sha1->hex();
    return result;
}

quint32 FileCrc32(const QString& path)
{
    DigestRequest request;
    request.crc32 = true;
    return ComputeDigests(path, request).crc32;
}

QString FileMd5Hex(const QString& path)
{
    if (!FileExists(path))
        return {};
    DigestRequest request;
    request.md5 = true;
    return ComputeDigests(path, request).md5Hex;
}

QString FileSha1Hex(const QString& path)
{
    if (!FileExists(path))
        return {};
    DigestRequest request;
    request.sha1 = true;
    return ComputeDigests(path, request).sha1Hex;
}
