// Decoding a 320 x 200 PCX picture against a plain memcpy of its 64000 pixels, timed side by
// side in the same run; the ratio says what the run-length decoding costs over the copy.
#include "formats/pcx.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

// A picture of the kind tiles are cut from: flat areas (runs) with detail (literals).
std::vector<uint8_t> make_picture() {
    std::vector<uint8_t> pixels(64000), palette(768);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            pixels[static_cast<std::size_t>(y * 320 + x)] =
                (x / 16 + y / 16) % 3 == 0 ? static_cast<uint8_t>(x * 7 + y * 13)
                                           : static_cast<uint8_t>(32 + (x / 16 + y / 16) % 90);
    for (std::size_t i = 0; i < palette.size(); i++) palette[i] = static_cast<uint8_t>(i);
    return formats::encode_pcx(320, 200, pixels.data(), palette.data());
}

void BM_PcxDecodeAgainstMemcpy(benchmark::State& state) {
    const std::vector<uint8_t> file = make_picture();
    std::vector<uint8_t> screen(64000), palette(768), from(64000, 3), to(64000);
    formats::pcx_header hdr{};
    using clock = std::chrono::steady_clock;
    clock::duration decode_time{}, copy_time{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        formats::pcx_decode(file.data(), file.size(), hdr, screen.data(), palette.data());
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
        const auto t1 = clock::now();
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t2 = clock::now();
        decode_time += t1 - t0;
        copy_time += t2 - t1;
    }
    const double decode_ns = std::chrono::duration<double, std::nano>(decode_time).count();
    const double copy_ns = std::chrono::duration<double, std::nano>(copy_time).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["decode_us"] = decode_ns / n / 1000.0;
    state.counters["memcpy_us"] = copy_ns / n / 1000.0;
    state.counters["ratio"] = copy_ns > 0 ? decode_ns / copy_ns : 0.0;
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 64000);
}
BENCHMARK(BM_PcxDecodeAgainstMemcpy);

} // namespace
