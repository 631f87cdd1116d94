// SPDX-License-Identifier: GPL-3.0-or-later
#include "SplitRead.h"

#include "IoBlock.h"
#include "IoError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

// Enough blocks that one side can go on for a while when the other loses its core.
constexpr int RingSlots = 8;

// Three streams go block by block in order: reading into the ring, helperPart and
// callerPart. callerPart is the calling thread's; the other two belong to whichever
// thread claims their next block first, so a helper that gets no core in time (a busy
// machine) costs little: the caller reads and runs helperPart itself meanwhile.
class SplitReader
{
public:
    SplitReader(int fd, const BlockConsumer& callerPart, const BlockConsumer& helperPart)
        : m_fd(fd)
        , m_callerPart(callerPart)
        , m_helperPart(helperPart)
    {
        for (auto& block : m_blocks)
            block = std::make_unique<char[]>(IoBlockSize);
    }

    // The calling thread; the read error at the end, if any.
    int runCaller()
    {
        std::unique_lock lock(m_mutex);
        for (quint64 k = 0;;) {
            if (k < m_read) {
                lock.unlock();
                const int slot = int(k % RingSlots);
                m_callerPart(m_blocks[slot].get(), m_lengths[slot]);
                lock.lock();
                m_callerDone = ++k;
                m_helperWake.notify_one(); // a slot is free for reading
                continue;
            }
            if (m_atEnd && !m_readBusy && m_helperDone == m_read && !m_helperBusy)
                return m_readError;
            if (!runTask(lock, claim()))
                m_callerWake.wait(lock);
        }
    }

    // The helper thread, until finish().
    void runHelper()
    {
        std::unique_lock lock(m_mutex);
        while (!m_finished) {
            if (!runTask(lock, claim()))
                m_helperWake.wait(lock);
        }
    }

    void finish()
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_helperWake.notify_one();
    }

private:
    enum class Task { None, Read, HelperPart };

    // Under the lock: claims the next task that may start, reading first to keep the
    // ring full (the caller claims only when it waits for the next block, or at the end).
    Task claim()
    {
        if (m_finished)
            return Task::None;
        const bool canRead = !m_readBusy && !m_atEnd
            && m_read - std::min(m_helperDone, m_callerDone) < quint64(RingSlots);
        const bool canHelp = !m_helperBusy && m_helperDone < m_read;
        if (canRead) {
            m_readBusy = true;
            return Task::Read;
        }
        if (canHelp) {
            m_helperBusy = true;
            return Task::HelperPart;
        }
        return Task::None;
    }

    // Runs a claimed task with the lock let go; the busy flags keep the other thread
    // off its stream. False when there was none.
    bool runTask(std::unique_lock<std::mutex>& lock, Task task)
    {
        if (task == Task::None)
            return false;
        if (task == Task::Read) {
            const quint64 index = m_read;
            const int slot = int(index % RingSlots);
            lock.unlock();
            const ssize_t n = readSome(m_blocks[slot].get());
            lock.lock();
            m_readBusy = false;
            m_lengths[slot] = n > 0 ? std::size_t(n) : 0;
            if (n > 0)
                m_read = index + 1;
            else
                m_atEnd = true;
            if (n < 0)
                m_readError = int(-n);
        } else {
            const quint64 index = m_helperDone;
            const int slot = int(index % RingSlots);
            lock.unlock();
            m_helperPart(m_blocks[slot].get(), m_lengths[slot]);
            lock.lock();
            m_helperBusy = false;
            m_helperDone = index + 1;
        }
        m_callerWake.notify_one();
        m_helperWake.notify_one();
        return true;
    }

    ssize_t readSome(char* buffer) const
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, IoBlockSize);
            if (n >= 0 || errno != EINTR)
                return n >= 0 ? n : -errno;
        }
    }

    const int m_fd;
    const BlockConsumer& m_callerPart;
    const BlockConsumer& m_helperPart;
    std::array<std::unique_ptr<char[]>, RingSlots> m_blocks;
    // Guarded by m_mutex; a stream's slot belongs to whoever has the stream busy.
    std::mutex m_mutex;
    std::condition_variable m_callerWake;
    std::condition_variable m_helperWake;
    std::array<std::size_t, RingSlots> m_lengths{};
    quint64 m_read = 0;       // blocks in the ring
    quint64 m_helperDone = 0; // blocks done by helperPart
    quint64 m_callerDone = 0; // blocks done by callerPart
    bool m_readBusy = false;
    bool m_helperBusy = false;
    bool m_atEnd = false; // the last read returned nothing or failed
    int m_readError = 0;
    bool m_finished = false;
};

} // namespace

void ReadSplitOverTwoThreads(int fd, const QString& path, const BlockConsumer& callerPart,
                             const BlockConsumer& helperPart)
{
    SplitReader reader(fd, callerPart, helperPart);
    int readError = 0;
    {
        std::jthread helper([&reader] { reader.runHelper(); });
        struct FinishOnExit
        {
            SplitReader& reader;
            ~FinishOnExit() { reader.finish(); }
        } finishOnExit{reader};
        readError = reader.runCaller();
    }
    if (readError != 0)
        ThrowSystemError(path, readError);
}
