// A map drawn to a PNG by `tegel map -o X.png` against Tiled's tmxrasterizer drawing the same
// map exported to TMX, both as programs started for each pass (reading their files, writing the
// picture), timed side by side in the same loop. Peak memory is each program's largest resident
// size over the passes. Maps: the demo map (840 x 20 cells) and a 181 x 181 one made of its
// cells. Goals: within 0.35 of tmxrasterizer's time and half its peak memory.
#include "bench/side_by_side.h"
#include "formats/mapfile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program to its end, its output thrown away; the peak resident size in KiB, or -1
// when it could not be started or failed.
long run(const std::vector<std::string>& args, const std::vector<std::string>& env_add = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env_text(env_add);
    for (char** e = environ; *e; e++) env_text.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

std::vector<uint8_t> read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The demo data in a fresh folder, a 181 x 181 map of the demo map's cells, and both maps
// exported to TMX for tmxrasterizer.
struct Maps {
    fs::path dir;
    bool ok = false;
    Maps() {
        dir = fs::temp_directory_path() / ("tegel-map-bench-" + std::to_string(getpid()));
        fs::create_directories(dir);
        ok = run({MKDATA_PATH, dir.string()}) >= 0;
        const std::vector<uint8_t> bytes = read_file(dir / "tree.map");
        formats::MapData demo;
        if (!ok || !formats::parse_map_file(bytes.data(), bytes.size(), demo) || demo.width == 0 ||
            demo.height == 0) {
            ok = false;
            return;
        }
        // The demo's cells again and again, its rows wrapped to the square.
        const uint32_t dw = demo.width, dh = demo.height;
        constexpr uint16_t side = 181;
        std::vector<uint16_t> cells;
        for (uint32_t y = 0; y < side; y++)
            for (uint32_t x = 0; x < side; x++)
                cells.push_back(demo.cells[(y % dh) * dw + (x + side * (y / dh)) % dw]);
        write_file(dir / "big.map", formats::encode_map_file(side, side, cells.data()));
        for (const char* m : {"tree", "big"})
            ok = ok &&
                 run({TEGEL_PATH, "map", path(std::string(m) + ".map"), "--tiles", path("tree.pat"),
                      "--palette", path("PALETTE.PLT"), "-o", path(std::string(m) + ".tmx")}) >= 0;
    }
    ~Maps() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

const Maps& maps() {
    static const Maps m;
    return m;
}

void BM_map_png_vs_tmxrasterizer(benchmark::State& state, const char* map) {
    const Maps& m = maps();
    if (!m.ok) {
        state.SkipWithError("the maps could not be made (mkdata, tegel)");
        return;
    }
    long ours = 0, theirs = 0;
    bool failed = false;
    const std::string stem = map;
    time_side_by_side(
        state, [] {},
        [&] {
            const long kb =
                run({TEGEL_PATH, "map", m.path(stem + ".map"), "--tiles", m.path("tree.pat"),
                     "--palette", m.path("PALETTE.PLT"), "-o", m.path(stem + "-tegel.png")});
            failed = failed || kb < 0;
            ours = std::max(ours, kb);
        },
        [&] {
            const long kb =
                run({"tmxrasterizer", m.path(stem + ".tmx"), m.path(stem + "-tiled.png")},
                    {"QT_QPA_PLATFORM=offscreen"});
            failed = failed || kb < 0;
            theirs = std::max(theirs, kb);
        },
        "tmxrasterizer_us");
    if (failed) state.SkipWithError("tegel or tmxrasterizer failed");
    state.counters["tegel_MiB"] = static_cast<double>(ours) / 1024.0;
    state.counters["tmxrasterizer_MiB"] = static_cast<double>(theirs) / 1024.0;
    state.counters["memory_ratio"] = theirs > 0 ? static_cast<double>(ours) / theirs : 0.0;
    state.counters["png_bytes"] = static_cast<double>(fs::file_size(m.path(stem + "-tegel.png")));
    state.counters["tiled_png_bytes"] =
        static_cast<double>(fs::file_size(m.path(stem + "-tiled.png")));
}
// Each pass starts two programs (a second or so): three passes a repetition.
#define MAP_BENCH(name, stem)                                                                      \
    BENCHMARK_CAPTURE(BM_map_png_vs_tmxrasterizer, name, stem)                                     \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(3)                                                                            \
        ->Repetitions(10)                                                                          \
        ->ComputeStatistics("min", smallest)                                                       \
        ->ReportAggregatesOnly(true)
MAP_BENCH(demo_840x20, "tree");
MAP_BENCH(square_181x181, "big");

} // namespace
