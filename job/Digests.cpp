#include "Digests.h"

#include "IoError.h"

#include <QByteArray>

#include <libdeflate.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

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

// One read(2): the byte count, 0 at the end of the file, or -errno.
ssize_t ReadSome(int fd, char* buffer, size_t capacity)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, capacity);
        if (n >= 0 || errno != EINTR)
            return n >= 0 ? n : -errno;
    }
}

size_t ReadBlock(int fd, char* buffer, size_t capacity, const QString& path)
{
    const ssize_t n = ReadSome(fd, buffer, capacity);
    if (n < 0)
        ThrowSystemError(path, int(-n));
    return size_t(n);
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

// A pause instruction for spin loops, where the processor has one.
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// A tiny lock for bookkeeping that is held for a few instructions, never for work.
class SpinLock
{
public:
    void lock()
    {
        int spins = 0;
        while (m_flag.exchange(true, std::memory_order_acquire)) {
            while (m_flag.load(std::memory_order_relaxed)) {
                // The holder may have lost its core in those few instructions.
                if (++spins < 1024)
                    CpuRelax();
                else
                    std::this_thread::yield();
            }
        }
    }
    void unlock() { m_flag.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_flag{false};
};

// How much of the wall-clock time since start() the calling thread had a processor,
// out of 1024.
class ShareMeter
{
public:
    static constexpr int Scale = 1024;

    ShareMeter() { start(); }
    void start()
    {
        m_wallStart = Now(CLOCK_MONOTONIC);
        m_cpuStart = Now(CLOCK_THREAD_CPUTIME_ID);
    }
    int share() const
    {
        const qint64 wall = Now(CLOCK_MONOTONIC) - m_wallStart;
        const qint64 cpu = Now(CLOCK_THREAD_CPUTIME_ID) - m_cpuStart;
        return wall <= 0 ? Scale : int(std::min<qint64>(Scale, cpu * Scale / wall));
    }
    static qint64 Now(clockid_t clock)
    {
        timespec ts{};
        ::clock_gettime(clock, &ts);
        return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    }

private:
    qint64 m_wallStart = 0;
    qint64 m_cpuStart = 0;
};

// Below this share the caller waits for a helper that has no core to run on.
constexpr int EnoughShareForTwo = ShareMeter::Scale * 3 / 4;

// A long-lived helper thread shares the work on a file with the caller. The work is
// three streams that each go block by block in order: reading into a small ring of
// large buffers, SHA-1 with CRC-32, and MD5 (the slowest, always on the caller). The
// helper reads ahead and hashes SHA-1 and CRC-32; whatever it has not started when
// the caller gets there, the caller does itself, so a helper that gets no core in time
// (a busy machine) costs little. Living as long as the process means that no file
// pays for starting a thread.
//
// Hand-overs avoid waking a thread, which costs the waker tens of microseconds on a
// virtual machine, as much as hashing a small file. Instead the helper looks for work
// every few tens of microseconds, napping in between, during a job and for a short
// while after it (the gap between the files of a run); only then it sleeps until woken.
// It naps rather than spins: a spinning core slows the caller's MD5 on the core next
// to it.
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
        m_lock.lock();
        m_job = Job{};
        m_job.fd = fd;
        m_job.state = &state;
        m_job.active = true;
        unlockChanged();
        wakeHelper();
        struct EndJob
        {
            DigestHelper& helper;
            ~EndJob() { helper.endJob(); }
        } endJob{*this};

        // On a big file, a machine that turns busy ends the sharing part way.
        constexpr quint64 BlocksPerLook = 16;
        ShareMeter meter;
        for (quint64 k = 0;; ++k) {
            if (!waitForBlock(k))
                break;
            const int slot = int(k % RingSlots);
            state.md5->update(m_blocks[slot].get(), m_lengths[slot]);
            const bool alone = (k + 1) % BlocksPerLook == 0 && meter.share() < EnoughShareForTwo;
            m_lock.lock();
            m_job.md5Done = k + 1;
            m_job.solo = m_job.solo || alone;
            unlockChanged();
            if ((k + 1) % BlocksPerLook == 0)
                meter.start();
        }
        waitFor([&] { return m_job.shaDone == m_job.read && !m_job.shaBusy; });
        if (m_job.readError != 0)
            ThrowSystemError(path, m_job.readError);
        return true;
    }

private:
    struct Job
    {
        int fd = -1;
        DigestState* state = nullptr;
        bool active = false;
        quint64 read = 0;    // blocks in the ring, in order
        quint64 shaDone = 0; // blocks done for SHA-1 and CRC-32
        quint64 md5Done = 0; // blocks done for MD5
        bool readBusy = false;
        bool shaBusy = false;
        bool solo = false;   // the helper takes no more tasks
        bool atEnd = false;  // the last read returned nothing or failed
        int readError = 0;
    };

    enum class Task { None, Read, Sha };

    DigestHelper()
    {
        for (auto& block : m_blocks)
            block = std::make_unique<char[]>(BlockSize);
        m_thread = std::thread([this] { run(); });
    }

    ~DigestHelper()
    {
        m_quit.store(true, std::memory_order_seq_cst);
        m_wakeups.fetch_add(1, std::memory_order_seq_cst);
        m_wakeups.notify_one();
        m_thread.join();
    }

    // Under m_lock: claims the next task that may start, if any.
    Task claimTask(bool byHelper)
    {
        if (!m_job.active || (byHelper && m_job.solo))
            return Task::None;
        const bool readFirst = byHelper;
        const bool canRead = !m_job.readBusy && !m_job.atEnd
            && m_job.read - std::min(m_job.shaDone, m_job.md5Done) < quint64(RingSlots);
        const bool canSha = !m_job.shaBusy && m_job.shaDone < m_job.read;
        if (canRead && (readFirst || !canSha)) {
            m_job.readBusy = true;
            return Task::Read;
        }
        if (canSha) {
            m_job.shaBusy = true;
            return Task::Sha;
        }
        return Task::None;
    }

    // Runs a claimed task with the lock let go; the busy flags keep everybody else off
    // the stream.
    void runTask(Task task)
    {
        if (task == Task::Read) {
            const quint64 index = m_job.read;
            const int slot = int(index % RingSlots);
            const ssize_t n = ReadSome(m_job.fd, m_blocks[slot].get(), BlockSize);
            m_lengths[slot] = n > 0 ? size_t(n) : 0;
            m_lock.lock();
            m_job.readBusy = false;
            if (n > 0)
                m_job.read = index + 1;
            else
                m_job.atEnd = true;
            if (n < 0)
                m_job.readError = int(-n);
            unlockChanged();
        } else if (task == Task::Sha) {
            const quint64 index = m_job.shaDone;
            const int slot = int(index % RingSlots);
            m_job.state->updateCrcAndSha1(m_blocks[slot].get(), m_lengths[slot]);
            m_lock.lock();
            m_job.shaBusy = false;
            m_job.shaDone = index + 1;
            unlockChanged();
        }
    }

    // For the caller: true once block k is in the ring, false at the end of the file.
    // Meanwhile it reads or hashes itself what the helper has not started.
    bool waitForBlock(quint64 k)
    {
        for (int spins = 0;; ++spins) {
            m_lock.lock();
            if (k < m_job.read) {
                m_lock.unlock();
                return true;
            }
            if (m_job.atEnd && !m_job.readBusy) {
                m_lock.unlock();
                return false;
            }
            const Task task = claimTask(false);
            const bool helperWanted = !m_job.solo;
            m_lock.unlock();
            if (task != Task::None) {
                runTask(task);
                if (task == Task::Read && helperWanted)
                    wakeHelper(); // there is SHA-1 work for it now
                continue;
            }
            Idle(spins);
        }
    }

    // For the caller: until done() holds under the lock, helping where it can.
    template<typename Done>
    void waitFor(Done done)
    {
        for (int spins = 0;; ++spins) {
            m_lock.lock();
            if (done()) {
                m_lock.unlock();
                return;
            }
            const Task task = claimTask(false);
            m_lock.unlock();
            if (task != Task::None)
                runTask(task);
            else
                Idle(spins);
        }
    }

    // Spins briefly, then yields the processor, so that a helper that lost its core
    // in the middle of a task gets it back.
    // Spins for a moment (the helper is usually about to finish), then naps: on a
    // busy machine a waiting caller that kept the processor would take it from the
    // very helper it waits for.
    static void Idle(int spins)
    {
        if (spins < 2048)
            CpuRelax();
        else
            Nap();
    }

    // Also after an error: once the job is over, the helper cannot touch it.
    void endJob()
    {
        m_lock.lock();
        m_job.active = false; // no new tasks
        unlockChanged();
        waitFor([&] { return !m_job.readBusy && !m_job.shaBusy; });
        m_lock.lock();
        m_job = Job{};
        unlockChanged();
    }

    // Unlocks after a change that may let a task start; the polling helper looks at
    // the version without taking the lock, so it does not fight the caller for it.
    void unlockChanged()
    {
        m_version.fetch_add(1, std::memory_order_seq_cst); // ordered before wakeHelper's look
        m_lock.unlock();
    }

    void wakeHelper()
    {
        if (m_sleeping.load(std::memory_order_seq_cst)) {
            m_wakeups.fetch_add(1, std::memory_order_seq_cst);
            m_wakeups.notify_one();
        }
    }

    void run()
    {
        using Clock = std::chrono::steady_clock;
        constexpr auto PollTime = std::chrono::milliseconds(5);
        auto lastWork = Clock::now();
        quint64 seenVersion = ~quint64(0);
        bool jobActive = false;
#ifdef __linux__
        // Naps as short as asked for, not rounded up by the default 50 µs slack.
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
        while (!m_quit.load(std::memory_order_acquire)) {
            if (m_version.load(std::memory_order_acquire) != seenVersion) {
                m_lock.lock();
                seenVersion = m_version.load(std::memory_order_relaxed);
                jobActive = m_job.active && !m_job.solo;
                const Task task = claimTask(true);
                m_lock.unlock();
                if (task != Task::None) {
                    runTask(task);
                    lastWork = Clock::now();
                    continue;
                }
            }
            // During a job the next task is at most a block's MD5 away.
            if (jobActive || Clock::now() - lastWork < PollTime) {
                Nap();
                continue;
            }
            m_sleeping.store(true, std::memory_order_seq_cst);
            const quint32 seen = m_wakeups.load(std::memory_order_seq_cst);
            if (m_version.load(std::memory_order_seq_cst) == seenVersion
                && !m_quit.load(std::memory_order_seq_cst))
                m_wakeups.wait(seen, std::memory_order_seq_cst);
            m_sleeping.store(false, std::memory_order_seq_cst);
            lastWork = Clock::now();
        }
    }

    static void Nap()
    {
        const timespec nap{0, 20000};
        ::nanosleep(&nap, nullptr);
    }

    std::mutex m_busy; // one file at a time
    alignas(64) SpinLock m_lock;
    std::atomic<quint64> m_version{0};
    Job m_job; // guarded by m_lock; a stream's buffers belong to whoever has it busy
    std::array<std::unique_ptr<char[]>, RingSlots> m_blocks;
    std::array<size_t, RingSlots> m_lengths{};
    alignas(64) std::atomic<bool> m_sleeping{false};
    std::atomic<quint32> m_wakeups{0};
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

// Whether two threads pay on this machine just now. On a machine whose cores are taken
// by other work a second thread gains nothing (it only splits the share the process
// gets) and every hand-over waits for the scheduler: two threads then took twice as
// long as one. So the caller measures, for each file hashed on two threads, how much
// of the time it had a processor; when that falls well short, the files that follow
// use one thread for a while, and the pause grows each time the retry fails.
class TwoThreadGate
{
public:
    static bool open()
    {
        return ShareMeter::Now(CLOCK_MONOTONIC) >= s_closedUntil.load(std::memory_order_relaxed);
    }

    // Not from a destructor: a file that failed says nothing about the machine.
    static void report(const ShareMeter& meter)
    {
        // Averaged over about the last eight files: one file preempted once is no verdict.
        const int old = s_share.load(std::memory_order_relaxed);
        const int share = old + (meter.share() - old) / 8;
        if (share >= EnoughShareForTwo) {
            s_share.store(share, std::memory_order_relaxed);
            s_pause.store(MinPause, std::memory_order_relaxed);
            return;
        }
        const qint64 pause = s_pause.load(std::memory_order_relaxed);
        s_closedUntil.store(ShareMeter::Now(CLOCK_MONOTONIC) + pause, std::memory_order_relaxed);
        s_pause.store(std::min(pause * 2, MaxPause), std::memory_order_relaxed);
        s_share.store(ShareMeter::Scale, std::memory_order_relaxed); // the retry starts afresh
    }

private:
    static constexpr qint64 MinPause = 50'000'000;    // 50 ms
    static constexpr qint64 MaxPause = 5'000'000'000; // 5 s

    static inline std::atomic<int> s_share{ShareMeter::Scale};
    static inline std::atomic<qint64> s_pause{MinPause};
    static inline std::atomic<qint64> s_closedUntil{0};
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
        parallel = request.md5 && request.sha1 && file.size() >= ParallelDigestThreshold
            && TwoThreadGate::open();
        break;
    case DigestRequest::Threads::One:
        break;
    case DigestRequest::Threads::Two:
        parallel = request.md5 && (request.sha1 || request.crc32);
        break;
    }
    if (parallel) {
        const ShareMeter meter;
        parallel = DigestHelper::instance().tryDigest(file.fd(), path, state);
        if (parallel && request.threads == DigestRequest::Threads::Auto)
            TwoThreadGate::report(meter);
    }
    if (!parallel)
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
