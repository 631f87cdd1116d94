#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// Best time of each piece of work in seconds; the rounds take turns, so that a change
// in the load of the machine hits every contender alike.
inline std::vector<double> BestSeconds(const std::vector<std::function<void()>>& contenders, int rounds)
{
    std::vector<double> best(contenders.size(), 1e300);
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < contenders.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            contenders[i]();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best[i] = std::min(best[i], took.count());
        }
    }
    return best;
}
