#include "InOrderPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

namespace {

enum StepState : int { Open, Taken, Done };

struct Step
{
    std::atomic<int> state{Open};
    std::exception_ptr error;
};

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
            if (m_steps[i].state.load(std::memory_order_acquire) == Done)
                return;
            if (!runNextAhead(true))
                break;
        }
        std::atomic<int>& state = m_steps[i].state;
        for (int seen = state.load(std::memory_order_acquire); seen != Done;
             seen = state.load(std::memory_order_acquire))
            state.wait(seen, std::memory_order_acquire);
    }

    const std::exception_ptr& error(qsizetype i) const { return m_steps[i].error; }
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
        int open = Open;
        return m_steps[i].state.compare_exchange_strong(open, Taken, std::memory_order_acq_rel);
    }

    void run(qsizetype i)
    {
        Step& step = m_steps[i];
        try {
            m_loop.work(i);
        } catch (...) {
            step.error = std::current_exception();
            quit(); // every later result is lost anyway
        }
        step.state.store(Done, std::memory_order_release);
        step.state.notify_one();
    }

    const qsizetype m_count;
    const InOrderLoop& m_loop;
    std::unique_ptr<Step[]> m_steps;
    std::atomic<qsizetype> m_next{0};
    std::atomic<bool> m_quit{false};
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
        if (steps.error(i))
            std::rethrow_exception(steps.error(i));
        if (!loop.finished(i))
            return;
    }
}
