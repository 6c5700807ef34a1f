// Timing a piece of work next to a baseline (a plain memcpy, or another program's code) in the
// same loop, alternating, so both see the same machine state; the counters give the time of each
// per pass and their ratio. Registered with SIDE_BY_SIDE, the aggregates give the ratio's median
// and minimum over ten repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

// prepare() runs before each pass, outside the timing (pausing the benchmark's own clock costs
// a system call); then work() and baseline() are timed.
template <class Prepare, class Work, class Baseline>
void time_side_by_side(benchmark::State& state, Prepare prepare, Work work, Baseline baseline,
                       const char* baseline_name = "memcpy_us") {
    using Clock = std::chrono::steady_clock;
    Clock::duration work_time{}, base_time{};
    for (auto _ : state) {
        prepare();
        const auto t0 = Clock::now();
        work();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        baseline();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        work_time += t1 - t0;
        base_time += t2 - t1;
    }
    const double work_ns = std::chrono::duration<double, std::nano>(work_time).count();
    const double base_ns = std::chrono::duration<double, std::nano>(base_time).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["work_us"] = work_ns / n / 1000.0;
    state.counters[baseline_name] = base_ns / n / 1000.0;
    state.counters["ratio"] = base_ns > 0 ? work_ns / base_ns : 0.0;
}

// The baseline a plain memcpy of copy_bytes.
template <class Prepare, class Work>
void time_against_memcpy(benchmark::State& state, std::size_t copy_bytes, Prepare prepare,
                         Work work) {
    std::vector<uint8_t> from(copy_bytes, 0x5A), to(copy_bytes);
    time_side_by_side(state, prepare, work, [&] {
        std::memcpy(to.data(), from.data(), copy_bytes);
        benchmark::DoNotOptimize(to.data());
    });
}

inline double smallest(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// Ten repetitions, reported as mean, median, minimum and spread.
#define SIDE_BY_SIDE(fn)                                                                           \
    BENCHMARK(fn)->Repetitions(10)->ComputeStatistics("min", smallest)->ReportAggregatesOnly(true)
