// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <time.h>

struct BenchTimes
{
    double wall = 1e300;
    // This process's processor time plus that of the children it waited for: on a
    // machine busy with other work, the figure that the neighbours disturb least.
    double cpu = 1e300;
};

inline double BenchCpuSeconds()
{
    struct timespec self;
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &self);
    struct rusage children;
    ::getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const struct timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return double(self.tv_sec) + double(self.tv_nsec) * 1e-9 + seconds(children.ru_utime)
           + seconds(children.ru_stime);
}

// Best times of each piece of work in seconds; the rounds take turns, so that a change
// in the load of the machine hits every contender alike.
inline std::vector<BenchTimes> BestTimes(const std::vector<std::function<void()>>& contenders, int rounds)
{
    std::vector<BenchTimes> best(contenders.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < contenders.size(); ++i) {
            const double cpuStart = BenchCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            contenders[i]();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best[i].wall = std::min(best[i].wall, took.count());
            best[i].cpu = std::min(best[i].cpu, BenchCpuSeconds() - cpuStart);
        }
    }
    return best;
}

// The best wall times alone.
inline std::vector<double> BestSeconds(const std::vector<std::function<void()>>& contenders, int rounds)
{
    std::vector<double> wall;
    for (const BenchTimes& times : BestTimes(contenders, rounds))
        wall.push_back(times.wall);
    return wall;
}
