// SPDX-License-Identifier: GPL-3.0-or-later
#include "InOrderPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// One byte per step: a run plans millions of files.
enum StepState : quint8 { Open, Taken, Done };
using Step = std::atomic<quint8>;

// Asked once: the C library reads the count from the file system each time.
int Cores()
{
    static const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    return cores;
}

class Steps
{
public:
    Steps(qsizetype count, const InOrderLoop& loop)
        : m_count(count)
        , m_loop(loop)
        , m_steps(std::make_unique<Step[]>(size_t(count)))
    {
        for (qsizetype i = 0; i < count; ++i)
            m_steps[i].store(Open, std::memory_order_relaxed);
    }

    // A pool thread: takes the steps ahead one by one, leaving those of the calling thread.
    void runAhead()
    {
        while (runNextAhead(false)) {
        }
    }

    // The calling thread: step i done. It does the step itself unless a pool thread has
    // it, and meanwhile does steps further ahead rather than sleep.
    void complete(qsizetype i)
    {
        for (;;) {
            if (take(i)) {
                run(i);
                return;
            }
            if (m_steps[i].load(std::memory_order_acquire) == Done)
                return;
            if (!runNextAhead(true))
                break;
        }
        Step& state = m_steps[i];
        for (quint8 seen = state.load(std::memory_order_acquire); seen != Done;
             seen = state.load(std::memory_order_acquire))
            state.wait(seen, std::memory_order_acquire);
    }

    // The failure of a step that is done, if any.
    std::exception_ptr error(qsizetype i)
    {
        if (!m_anyError.load(std::memory_order_acquire))
            return nullptr;
        const std::lock_guard lock(m_errorsMutex);
        for (const auto& [step, error] : m_errors) {
            if (step == i)
                return error;
        }
        return nullptr;
    }
    void quit() { m_quit.store(true, std::memory_order_release); }

private:
    // False once there is nothing more to start.
    bool runNextAhead(bool onCallingThread)
    {
        if (m_quit.load(std::memory_order_acquire) || (m_loop.stopRequested && m_loop.stopRequested()))
            return false;
        const qsizetype i = m_next.fetch_add(1, std::memory_order_relaxed);
        if (i >= m_count)
            return false;
        if (!onCallingThread && m_loop.onCallingThread && m_loop.onCallingThread(i))
            return true;
        if (take(i))
            run(i);
        return true;
    }

    bool take(qsizetype i)
    {
        quint8 open = Open;
        return m_steps[i].compare_exchange_strong(open, Taken, std::memory_order_acq_rel);
    }

    void run(qsizetype i)
    {
        try {
            m_loop.work(i);
        } catch (...) {
            {
                const std::lock_guard lock(m_errorsMutex);
                m_errors.emplace_back(i, std::current_exception());
            }
            m_anyError.store(true, std::memory_order_release);
            quit(); // every later result is lost anyway
        }
        m_steps[i].store(Done, std::memory_order_release);
        m_steps[i].notify_one();
    }

    const qsizetype m_count;
    const InOrderLoop& m_loop;
    std::unique_ptr<Step[]> m_steps;
    std::atomic<qsizetype> m_next{0};
    std::atomic<bool> m_quit{false};
    // Few: once a step fails, no more are started.
    std::mutex m_errorsMutex;
    std::vector<std::pair<qsizetype, std::exception_ptr>> m_errors;
    std::atomic<bool> m_anyError{false};
};

// Tells the pool to quit before its threads are joined, however the loop ends.
struct QuitOnExit
{
    Steps& steps;
    ~QuitOnExit() { steps.quit(); }
};

} // namespace

void RunInOrder(qsizetype count, const InOrderLoop& loop)
{
    const qsizetype threads = std::min<qsizetype>(loop.threads > 0 ? loop.threads : Cores(), count);
    if (threads <= 1) {
        for (qsizetype i = 0; i < count; ++i) {
            loop.work(i);
            if (!loop.finished(i))
                return;
        }
        return;
    }

    Steps steps(count, loop);
    std::vector<std::jthread> pool;
    const QuitOnExit quitOnExit{steps};
    // The calling thread is one of the threads.
    pool.reserve(size_t(threads - 1));
    for (qsizetype t = 1; t < threads; ++t)
        pool.emplace_back([&steps] { steps.runAhead(); });

    for (qsizetype i = 0; i < count; ++i) {
        steps.complete(i);
        if (const std::exception_ptr error = steps.error(i))
            std::rethrow_exception(error);
        if (!loop.finished(i))
            return;
    }
}
