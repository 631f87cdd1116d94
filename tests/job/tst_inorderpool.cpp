// SPDX-License-Identifier: GPL-3.0-or-later
#include "InOrderPool.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Steps that take a little while, later ones less, so that the pool finishes out of order.
void Busy(qsizetype i, qsizetype count)
{
    // The product is formed before the remainder, so the pause falls by 50 microseconds a step and
    // then jumps up again. With a count of 500, step 0 waits 500, step 10 waits 0 and step 11
    // waits 650.
    std::this_thread::sleep_for(std::chrono::microseconds(50 * (count - i) % 700));
}

struct Recorder
{
    std::mutex mutex;
    std::vector<qsizetype> worked;
    std::vector<qsizetype> finished;
    // Indexed by step, unlike worked, which is in the order the steps got the lock. A step that
    // never ran keeps the default id, which equals that of no running thread.
    std::vector<std::thread::id> threadOf;

    explicit Recorder(qsizetype count) : threadOf(size_t(count)) {}

    void work(qsizetype i)
    {
        // Steps may run on several threads at once, and an unguarded push_back would be a data
        // race.
        const std::lock_guard lock(mutex);
        worked.push_back(i);
        threadOf[size_t(i)] = std::this_thread::get_id();
    }
};

} // namespace

// The tests fill an InOrderLoop with callbacks and hand it to RunInOrder. Work may run on several
// threads, so what it shares is atomic, locked or split by index. The finished callbacks append to
// plain vectors, which relies on their calls never overlapping.
class TestInOrderPool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resultsArriveInOrder_data();
    void resultsArriveInOrder();
    void firstFailureInOrderWins();
    void finishedEndsTheLoop();
    void stopBeforeTheStartLeavesOneStepOnTheCallingThread();
    void callingThreadStepsStayThere();
};

void TestInOrderPool::resultsArriveInOrder_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<int>("threads");

    QTest::newRow("nothing") << qsizetype(0) << 3;
    QTest::newRow("one step") << qsizetype(1) << 3;
    QTest::newRow("more threads than steps") << qsizetype(2) << 5;
    QTest::newRow("many steps, three threads") << qsizetype(500) << 3;
    QTest::newRow("one per core") << qsizetype(200) << 0;
    QTest::newRow("one thread is a plain loop") << qsizetype(50) << 1;
}

void TestInOrderPool::resultsArriveInOrder()
{
    QFETCH(qsizetype, count);
    QFETCH(int, threads);

    // No square is negative, so a step reported as finished before its work was done would show up
    // as -1.
    std::vector<qsizetype> results(size_t(count), -1);
    std::vector<qsizetype> seen;
    std::atomic<int> calls{0};
    InOrderLoop loop;
    loop.threads = threads;
    loop.work = [&](qsizetype i) {
        ++calls;
        Busy(i, count);
        // Each step writes only its own element of a vector that never grows, so no lock is
        // needed.
        results[size_t(i)] = i * i;
    };
    loop.finished = [&](qsizetype i) {
        seen.push_back(results[size_t(i)]);
        return true;
    };
    RunInOrder(count, loop);

    std::vector<qsizetype> expected;
    for (qsizetype i = 0; i < count; ++i)
        expected.push_back(i * i);
    QCOMPARE(seen, expected);
    // Together with the ordered results this shows that no step was worked twice.
    QCOMPARE(calls.load(), int(count));
}

void TestInOrderPool::firstFailureInOrderWins()
{
    // Step 7 fails at once, step 3 only after a while: the loop still ends with step 3's
    // failure, having finished exactly the steps before it.
    constexpr qsizetype Count = 40;
    std::vector<qsizetype> finished;
    InOrderLoop loop;
    loop.threads = 4;
    loop.work = [&](qsizetype i) {
        if (i == 3) {
            // The pause gives another thread time to reach step 7 and throw first.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            throw std::runtime_error("step 3");
        }
        if (i == 7)
            throw std::runtime_error("step 7");
    };
    loop.finished = [&](qsizetype i) {
        finished.push_back(i);
        return true;
    };
    // Stays empty if nothing is thrown, so a swallowed exception fails the comparison below.
    QString failure;
    try {
        RunInOrder(Count, loop);
    } catch (const std::runtime_error& error) {
        failure = QString::fromLatin1(error.what());
    }
    QCOMPARE(failure, QStringLiteral("step 3"));
    // Steps 4 to 6 may well have been worked by then, but they must not be reported as finished
    // past the failure.
    QCOMPARE(finished, std::vector<qsizetype>({0, 1, 2}));
}

void TestInOrderPool::finishedEndsTheLoop()
{
    constexpr qsizetype Count = 1000;
    constexpr int Threads = 3;
    std::vector<qsizetype> finished;
    std::atomic<bool> ended{false};
    std::atomic<int> calls{0};
    std::atomic<int> startedAfterEnd{0};
    InOrderLoop loop;
    loop.threads = Threads;
    loop.stopRequested = [&] { return ended.load(); };
    loop.work = [&](qsizetype i) {
        ++calls;
        if (ended.load())
            ++startedAfterEnd;
        Busy(i, Count);
    };
    loop.finished = [&](qsizetype i) {
        finished.push_back(i);
        // Set before the callback returns false, so that work begun from this moment on is counted
        // in startedAfterEnd.
        if (i == 10)
            ended = true;
        return i < 10;
    };
    RunInOrder(Count, loop);
    // Steps 0 to 10 make eleven calls: the one that returns false is included, and none follows
    // it.
    QCOMPARE(finished.size(), size_t(11));
    QCOMPARE(finished.back(), qsizetype(10));
    // A pool thread that had looked for a stop just before may still start one step;
    // none starts more, and none is left running once RunInOrder returns.
    QVERIFY(startedAfterEnd.load() <= Threads);
    const int callsAtReturn = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A thread still running after the return would most likely have raised the count during the
    // pause.
    QCOMPARE(calls.load(), callsAtReturn);
}

void TestInOrderPool::stopBeforeTheStartLeavesOneStepOnTheCallingThread()
{
    // As in the plain loop: the first step is done, then the stop is seen.
    Recorder recorder(100);
    InOrderLoop loop;
    loop.threads = 3;
    loop.stopRequested = [] { return true; };
    loop.work = [&](qsizetype i) { recorder.work(i); };
    loop.finished = [](qsizetype) { return false; };
    RunInOrder(100, loop);
    QCOMPARE(recorder.worked, std::vector<qsizetype>({0}));
    QCOMPARE(recorder.threadOf[0], std::this_thread::get_id());
}

void TestInOrderPool::callingThreadStepsStayThere()
{
    constexpr qsizetype Count = 300;
    Recorder recorder(Count);
    InOrderLoop loop;
    loop.threads = 3;
    // Picks steps 0, 3, 6 and so on up to 297, 100 of the 300.
    loop.onCallingThread = [](qsizetype i) { return i % 3 == 0; };
    loop.work = [&](qsizetype i) {
        // Waits before the recorder takes its lock; sleeping under the lock would force the steps
        // to run one after another.
        Busy(i, Count);
        recorder.work(i);
    };
    loop.finished = [](qsizetype) { return true; };
    RunInOrder(Count, loop);

    QCOMPARE(qsizetype(recorder.worked.size()), Count);
    for (qsizetype i = 0; i < Count; i += 3)
        QCOMPARE(recorder.threadOf[size_t(i)], std::this_thread::get_id());
    bool pooled = false;
    // One step on another thread is enough, as the calling thread may take some of these too.
    // Multiples of three are already known to have run here and add nothing.
    for (qsizetype i = 1; i < Count; ++i)
        pooled = pooled || recorder.threadOf[size_t(i)] != std::this_thread::get_id();
    QVERIFY(pooled);
}

QTEST_GUILESS_MAIN(TestInOrderPool)
#include "tst_inorderpool.moc"
