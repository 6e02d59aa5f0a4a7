#pragma once

// Timing helpers shared by the benchmarks: wall-clock milliseconds and medians.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds one call of run takes.
inline double timeMs(const std::function<void()> &run)
{
    const auto start = Clock::now();
    run();
    return msSince(start);
}

// The median of runs calls of run; prepare runs before each call, untimed.
inline double medianMs(int runs, const std::function<void()> &prepare, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        times.push_back(timeMs(run));
    }
    return median(times);
}

inline double medianMs(int runs, const std::function<void()> &run)
{
    return medianMs(runs, [] {}, run);
}
