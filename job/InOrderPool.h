// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <functional>

// A loop over [0, count) whose steps are independent, such as computing new names:
// RunInOrder behaves as `for (i) { work(i); if (!finished(i)) break; }`, while the
// work itself runs on several threads ahead of the loop. The calling thread works too
// when the step in turn is in another thread's hands.
struct InOrderLoop
{
    // Does step i and keeps its result where finished(i) finds it; any thread, and
    // never two calls for one i. An exception thrown here is rethrown by RunInOrder when
    // the loop reaches step i, so the first failure in order is the one that counts.
    std::function<void(qsizetype)> work;
    // On the calling thread, for i = 0, 1, ... in order, once work(i) is done; false ends
    // the loop, and no work is started afterwards.
    std::function<bool(qsizetype)> finished;
    // Steps that gain nothing from another thread (nothing to read); these are done by
    // the calling thread when their turn comes. Any thread. Empty: none.
    std::function<bool(qsizetype)> onCallingThread;
    // Tested by the pool before it starts a step ahead of the loop, so that a stop does
    // not wait for work whose results finished() will never take. Empty: never.
    std::function<bool()> stopRequested;
    // Threads that do the work, the calling thread among them; 0 takes one per core.
    // With one, this is the plain loop.
    int threads = 0;
};

void RunInOrder(qsizetype count, const InOrderLoop& loop);
