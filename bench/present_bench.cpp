// Presenting one frame (the framebuffer through the palette, with the cursor drawn over it) next
// to a plain copy of the same 256000 bytes, so the cost reads as a multiple of a memcpy.
#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t frame_bytes = SCREEN_BYTES * sizeof(uint32_t);

// A busy screen with a full palette and the cursor shown, as in an editor.
void setup_screen() {
    static bool done = false;
    if (done) return;
    done = true;
    pc_reset(); // the script backend without a script: never a window, polls never end
    pc_set_video_mode(0x13);
    pc_outp(0x3C8, 0);
    for (int i = 0; i < 768; i++) pc_outp(0x3C9, static_cast<uint8_t>((i * 7) & 63));
    for (int i = 0; i < SCREEN_BYTES; i++) pc_vram[i] = static_cast<uint8_t>(i * 31 + i / SCREEN_W);
    MouseRegs r;
    r.ax = 0;
    pc_int33(r);
    r = MouseRegs{};
    r.ax = 1;
    pc_int33(r);
    mouse_host_move(320, 100);
}

void BM_present_frame(benchmark::State& state) {
    setup_screen();
    std::vector<uint32_t> dst(SCREEN_BYTES);
    for (auto _ : state) {
        compose_argb(dst.data(), SCREEN_W);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame_bytes));
}
BENCHMARK(BM_present_frame);

void BM_memcpy_frame(benchmark::State& state) {
    std::vector<uint8_t> src(frame_bytes, 0x5A), dst(frame_bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), frame_bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame_bytes));
}
BENCHMARK(BM_memcpy_frame);

// Both in one loop, alternating, so they see the same machine state; the counters give the
// time of each per frame and their ratio.
void BM_present_vs_memcpy(benchmark::State& state) {
    setup_screen();
    std::vector<uint32_t> frame(SCREEN_BYTES);
    std::vector<uint8_t> src(frame_bytes, 0x5A), dst(frame_bytes);
    using Clock = std::chrono::steady_clock;
    Clock::duration compose{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        compose_argb(frame.data(), SCREEN_W);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(dst.data(), src.data(), frame_bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        compose += t1 - t0;
        copy += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double compose_us = std::chrono::duration<double, std::micro>(compose).count() / n;
    const double copy_us = std::chrono::duration<double, std::micro>(copy).count() / n;
    state.counters["present_us"] = compose_us;
    state.counters["memcpy_us"] = copy_us;
    state.counters["ratio"] = copy_us > 0 ? compose_us / copy_us : 0;
}
BENCHMARK(BM_present_vs_memcpy);

} // namespace
