#include "SplitRead.h"

#include "IoBlock.h"
#include "IoError.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <memory>
#include <semaphore>
#include <thread>

#include <unistd.h>

namespace {

// Enough blocks that the helper can read ahead while the caller is on the slowest part.
constexpr int RingSlots = 4;

class BlockRing
{
public:
    BlockRing()
    {
        for (auto& block : m_blocks)
            block = std::make_unique<char[]>(IoBlockSize);
    }

    // Helper thread: reads and hands over blocks until the end, a failure or cancel().
    void fill(int fd, const BlockConsumer& helperPart)
    {
        for (quint64 k = 0;; ++k) {
            m_free.acquire();
            if (m_cancelled.load(std::memory_order_acquire))
                return;
            const int slot = int(k % RingSlots);
            const ssize_t n = readSome(fd, m_blocks[slot].get());
            m_lengths[slot] = n > 0 ? std::size_t(n) : 0;
            if (n < 0)
                m_readError = int(-n);
            m_filled.release();
            if (n <= 0)
                return;
            helperPart(m_blocks[slot].get(), std::size_t(n));
        }
    }

    // Calling thread: hands over blocks in order until the end; the read error, if any.
    int drain(const BlockConsumer& callerPart)
    {
        for (quint64 k = 0;; ++k) {
            m_filled.acquire();
            const int slot = int(k % RingSlots);
            if (m_lengths[slot] == 0)
                return m_readError;
            callerPart(m_blocks[slot].get(), m_lengths[slot]);
            m_free.release();
        }
    }

    // Lets a helper that waits for a free slot end at once.
    void cancel()
    {
        m_cancelled.store(true, std::memory_order_release);
        m_free.release();
    }

private:
    static ssize_t readSome(int fd, char* buffer)
    {
        for (;;) {
            const ssize_t n = ::read(fd, buffer, IoBlockSize);
            if (n >= 0 || errno != EINTR)
                return n >= 0 ? n : -errno;
        }
    }

    std::array<std::unique_ptr<char[]>, RingSlots> m_blocks;
    std::array<std::size_t, RingSlots> m_lengths{};
    int m_readError = 0;
    // Slots the helper may read into, and blocks the caller may take; each release
    // publishes the slot's bytes and length to the other side.
    std::counting_semaphore<RingSlots> m_free{RingSlots};
    std::counting_semaphore<RingSlots> m_filled{0};
    std::atomic<bool> m_cancelled{false};
};

} // namespace

void ReadSplitOverTwoThreads(int fd, const QString& path, const BlockConsumer& callerPart,
                             const BlockConsumer& helperPart)
{
    BlockRing ring;
    int readError = 0;
    {
        std::jthread helper([&] { ring.fill(fd, helperPart); });
        try {
            readError = ring.drain(callerPart);
        } catch (...) {
            ring.cancel();
            throw;
        }
    }
    if (readError != 0)
        ThrowSystemError(path, readError);
}
