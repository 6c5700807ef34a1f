/*
 * Runs tegel and outside programs in a Session's folder, builds small input files and reads
 * results back. The builders fill their bytes by fixed formulas, so a test can work out a wanted
 * value itself. Pictures pass from png through rgba_of to png_rgba, which makes indexed and RGBA
 * ones comparable.
 */
#include "tests/tegel/fixtures.h"

#include <algorithm>
#include <filesystem>

namespace tegel_test {

RunResult run_tegel(const Session& s, const std::vector<std::string>& args) {
    return s.run(TEGEL_PATH, "", args);
}

std::vector<std::pair<std::string, Bytes>> listing(const Session& s) {
    std::vector<std::pair<std::string, Bytes>> out;
    for (const auto& e : std::filesystem::directory_iterator(s.dir())) {
        const std::string name = e.path().filename().string();
        if (name == ".script") continue;
        // An entry that is not a regular file is listed with no bytes, so a new folder still shows
        // up.
        out.emplace_back(name, e.is_regular_file() ? s.read(name) : Bytes{});
    }
    // directory_iterator promises no order; unsorted, two listings of one folder could differ.
    std::sort(out.begin(), out.end());
    return out;
}

Bytes tile_file(uint16_t w, uint16_t h, uint16_t count) {
    Bytes b = words({w, h, count});
    for (uint32_t k = 0; k < count; k++)
        for (uint32_t y = 0; y < h; y++)
            for (uint32_t x = 0; x < w; x++) b.push_back(static_cast<uint8_t>(k * 7 + y * w + x));
    return b;
}

Bytes map_file(uint16_t w, uint16_t h, uint16_t top) {
    Bytes b = words({w, h});
    for (uint32_t i = 0; i < uint32_t{w} * h; i++) {
        const uint16_t v = static_cast<uint16_t>(i * 5 % (top + 1u));
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    return b;
}

Bytes palette_file() {
    Bytes b(768);
    for (int i = 0; i < 256; i++) {
        b[3 * i] = static_cast<uint8_t>(i);
        b[3 * i + 1] = static_cast<uint8_t>(255 - i);
        // Entries 4 to 7 share red and green once cut to 6 bits; blue 148, 185, 222 and 3 keeps
        // them apart.
        b[3 * i + 2] = static_cast<uint8_t>(i * 37 % 256);
    }
    return b;
}

tegel::Picture png(const Session& s, const std::string& name) {
    return tegel::read_png(s.read(name), name);
}

Bytes rgba_of(const tegel::Picture& pic) {
    if (!pic.indexed) return pic.pixels;
    Bytes out;
    out.reserve(pic.pixels.size() * 4);
    for (uint8_t v : pic.pixels) {
        const tegel::Rgba& c = pic.colormap.at(v);
        out.insert(out.end(), {c.r, c.g, c.b, c.a});
    }
    return out;
}

tegel::Picture png_rgba(const Session& s, const std::string& name) {
    tegel::Picture pic = png(s, name);
    pic.pixels = rgba_of(pic);
    pic.indexed = false;
    pic.colormap.clear();
    return pic;
}

RunResult tiled_tool(const Session& s, const std::string& tool,
                     const std::vector<std::string>& args) {
    return s.run("/bin/sh", "",
                 [&] {
                     // The shell takes the word after the script as $0, here the tool; exec makes
                     // the tool's exit status the result.
                     std::vector<std::string> a = {"-c", "exec \"$0\" \"$@\"", tool};
                     a.insert(a.end(), args.begin(), args.end());
                     return a;
                 }(),
                 {{"QT_QPA_PLATFORM", "offscreen"}});
}

RunResult magick(const Session& s, const std::vector<std::string>& args) {
    // This convert fills $0; without it the first real argument would drop out of "$@".
    std::vector<std::string> a = {"-c", "exec convert \"$@\"", "convert"};
    a.insert(a.end(), args.begin(), args.end());
    return s.run("/bin/sh", "", a);
}

} // namespace tegel_test
