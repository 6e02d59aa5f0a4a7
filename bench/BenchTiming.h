#pragma once

// Timing for the benchmarks: each figure is measured in paired rounds against its floor, a
// bare program doing the same job written out in the benchmark itself. A round times the
// floor and Tolvane one right after the other (taking turns at going first), so that a
// drift in the machine's speed touches both alike; the ratio printed is the median of the
// rounds' own ratios, with the smallest and the largest.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Milliseconds one call of run takes.
inline double timeMs(const std::function<void()> &run)
{
    const auto start = Clock::now();
    run();
    return msSince(start);
}

struct Paired {
    std::vector<double> floorMs, ownMs, ratios;

    double floor() const { return median(floorMs); }
    double own() const { return median(ownMs); }
    double ratio() const { return median(ratios); }
    double minRatio() const { return ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end()); }
    double maxRatio() const { return ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end()); }
    void add(double floorTime, double ownTime)
    {
        floorMs.push_back(floorTime);
        ownMs.push_back(ownTime);
        ratios.push_back(ownTime / floorTime);
    }
};

// Runs rounds pairs; prepare runs untimed before each timed call (of either side).
inline Paired pairedRounds(int rounds, const std::function<void()> &prepare,
                           const std::function<void()> &floor, const std::function<void()> &own)
{
    Paired paired;
    for (int round = 0; round < rounds; ++round) {
        double floorTime = 0.0;
        double ownTime = 0.0;
        if (round % 2 == 0) {
            prepare();
            floorTime = timeMs(floor);
            prepare();
            ownTime = timeMs(own);
        } else {
            prepare();
            ownTime = timeMs(own);
            prepare();
            floorTime = timeMs(floor);
        }
        paired.add(floorTime, ownTime);
    }
    return paired;
}

inline Paired pairedRounds(int rounds, const std::function<void()> &floor, const std::function<void()> &own)
{
    return pairedRounds(rounds, [] {}, floor, own);
}

inline void printPairedHeader()
{
    std::printf("%-40s %11s %11s %8s %8s %8s\n", "", "Tolvane ms", "floor ms", "ratio", "min", "max");
}

// One line: the medians of both sides and the paired ratio with its range.
inline void printPaired(const char *what, const Paired &paired)
{
    std::printf("%-40s %11.3f %11.3f %8.2f %8.2f %8.2f\n", what, paired.own(), paired.floor(),
                paired.ratio(), paired.minRatio(), paired.maxRatio());
}
