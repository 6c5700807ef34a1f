// Timing a piece of work next to a plain memcpy in the same loop, alternating, so both see the
// same machine state; the counters give the time of each per pass and their ratio. Registered
// with repetitions, the aggregates give the ratio's median and minimum.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

// prepare() runs before each pass, outside the timing, (to make the change the work is to handle); work() is
// timed, then a memcpy of copy_bytes.
template <class Prepare, class Work>
void time_against_memcpy(benchmark::State& state, std::size_t copy_bytes, Prepare prepare,
                         Work work) {
    std::vector<uint8_t> from(copy_bytes, 0x5A), to(copy_bytes);
    using Clock = std::chrono::steady_clock;
    Clock::duration work_time{}, copy_time{};
    for (auto _ : state) {
        prepare(); // outside the two clocks; pausing the benchmark's own costs a system call
        const auto t0 = Clock::now();
        work();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), copy_bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        work_time += t1 - t0;
        copy_time += t2 - t1;
    }
    const double work_ns = std::chrono::duration<double, std::nano>(work_time).count();
    const double copy_ns = std::chrono::duration<double, std::nano>(copy_time).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["work_us"] = work_ns / n / 1000.0;
    state.counters["memcpy_us"] = copy_ns / n / 1000.0;
    state.counters["ratio"] = copy_ns > 0 ? work_ns / copy_ns : 0.0;
}

inline double smallest(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// Ten repetitions, reported as median and minimum only.
#define SIDE_BY_SIDE(fn)                                                                          \
    BENCHMARK(fn)->Repetitions(10)->ComputeStatistics("min", smallest)->ReportAggregatesOnly(true)
