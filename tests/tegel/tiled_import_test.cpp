// Tiled maps of the kinds artists make, brought in and drawn back: a big sheet of which a few
// tiles are used, cells flipped in all eight ways, layers over layers (one half see-through,
// one hidden) flattened, and two tilesets. The imported map and tiles, drawn by `tegel map -o`,
// must look as Tiled's own tmxrasterizer draws the TMX, pixel for pixel within the rounding to
// the display's 6 bits.
#include "tests/tegel/fixtures.h"

#include "tools/tegel/palettes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace tegel_test;

namespace {

// A colour the display shows exactly, one of many.
tegel::Rgba exact(uint32_t i) {
    const auto widen = [](uint32_t level) {
        return static_cast<uint8_t>((level % 64 * 255 + 31) / 63);
    };
    return {widen(i * 5 + 3), widen(i * 11 + 7), widen(i * 17 + 1), 255};
}

using PixelFn = std::function<tegel::Rgba(uint32_t x, uint32_t y)>;

Bytes rgba_png(uint32_t w, uint32_t h, const PixelFn& at) {
    Bytes px;
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++) {
            const tegel::Rgba c = at(x, y);
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    return tegel::write_rgba_png(w, h, px, "t.png");
}

std::string csv(const std::vector<uint32_t>& gids) {
    std::string out;
    for (std::size_t i = 0; i < gids.size(); i++) out += (i ? "," : "") + std::to_string(gids[i]);
    return out;
}

// Tiled wants a layer's size; the maps here are as wide as their first row says.
std::string layer(const std::string& name, const std::string& attrs,
                  const std::vector<uint32_t>& gids, uint32_t width) {
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(gids.size() / width) + "\" " + attrs + "><data encoding=\"csv\">" +
           csv(gids) + "</data></layer>";
}

std::string tileset(uint32_t firstgid, const std::string& name, uint32_t tile,
                    const std::string& image, uint32_t w, uint32_t h,
                    const std::string& more = "") {
    return "<tileset firstgid=\"" + std::to_string(firstgid) + "\" name=\"" + name +
           "\" tilewidth=\"" + std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) +
           "\" " + more + "><image source=\"" + image + "\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"/></tileset>";
}

std::string tmx(uint32_t w, uint32_t h, uint32_t tile, const std::string& inside) {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" +
           std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) + "\" infinite=\"0\">" +
           inside + "</map>\n";
}

struct Case {
    const char* what;
    std::vector<std::pair<std::string, Bytes>> files; // m.tmx and what it names
    std::vector<std::string> options;                 // of the import
    bool blended; // colours made by blending, within the 6-bit rounding; else exact
    std::vector<std::string> warnings; // parts of the warnings
    uint16_t tiles = 0;                // in the tile file (0: not checked)
    // More colours than a palette holds: reduced, so compared by the mean difference a channel.
    double mean_max = 0;
};

// Sheets and maps of each kind.
std::vector<Case> cases() {
    const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    std::vector<Case> out;
    {
        // 24 x 12 tiles of 16 x 16, each its own two colours; the map shows 9 of them.
        const Bytes sheet = rgba_png(384, 192, [](uint32_t x, uint32_t y) {
            const uint32_t k = y / 16 * 24 + x / 16;
            return (x % 16 == y % 16 || x % 16 == 3) ? exact(k % 60 + 60) : exact(k % 60);
        });
        std::vector<uint32_t> gids(12 * 10);
        const uint32_t shown[] = {0, 1, 5, 17, 100, 150, 200, 250, 287};
        for (std::size_t i = 0; i < gids.size(); i++)
            gids[i] = i % 7 == 3 ? 0 : shown[i * 5 % 9] + 1;
        out.push_back({"a sheet of 288 tiles of which 9 are used",
                       {{"m.tmx", text(tmx(12, 10, 16,
                                           tileset(1, "big", 16, "big.png", 384, 192) +
                                               layer("ground", "", gids, 12)))},
                        {"big.png", sheet}},
                       {},
                       false,
                       {"the 288 tiles of 16 x 16 do not fit a tile file (255 at most); takes the "
                        "9 the map shows, renumbered"},
                       9});
    }
    {
        // Four tiles of 8 x 8 that look different every way round, each in all eight flips.
        const Bytes sheet = rgba_png(32, 8, [](uint32_t x, uint32_t y) {
            return exact((x % 8 + 3 * y + 20 * (x / 8)) % 100);
        });
        std::vector<uint32_t> gids;
        for (uint32_t k = 0; k < 4; k++)
            for (uint32_t flips = 0; flips < 8; flips++) gids.push_back((k + 1) | flips << 29);
        out.push_back({"cells flipped in all eight ways",
                       {{"m.tmx", text(tmx(8, 4, 8,
                                           tileset(1, "four", 8, "four.png", 32, 8) +
                                               layer("flips", "", gids, 8)))},
                        {"four.png", sheet}},
                       {},
                       false,
                       {"28 flipped or rotated cells: 28 extra tiles hold the flipped pictures"},
                       32});
    }
    {
        // Ground (opaque), shade (half see-through, through its group), things (opaque tiles
        // with see-through pixels), a hidden layer and an object layer.
        const Bytes sheet = rgba_png(32, 8, [](uint32_t x, uint32_t y) {
            const uint32_t k = x / 8, px = x % 8;
            if (k == 0) return y < 4 ? exact(1) : exact(2);
            if (k == 1) return px < 4 ? exact(3) : exact(4);
            if (k == 2) return (px + y) % 2 ? exact(5) : exact(6);
            const int dx = static_cast<int>(px) - 4, dy = static_cast<int>(y) - 4;
            return dx * dx + dy * dy < 9 ? exact(7) : tegel::Rgba{0, 0, 0, 0};
        });
        std::vector<uint32_t> ground(6 * 5), shade(30), things(30), hidden(30, 3);
        for (uint32_t i = 0; i < 30; i++) {
            ground[i] = i % 3 == 0 ? 2 : 1;
            shade[i] = i % 4 == 1 ? 3 : 0;
            things[i] = i % 5 == 2 || i == 13 ? 4 : 0;
        }
        out.push_back(
            {"three layers, one half see-through, flattened",
             {{"m.tmx",
               text(tmx(6, 5, 8,
                        tileset(1, "parts", 8, "parts.png", 32, 8) +
                            layer("ground", "", ground, 6) + "<group name=\"g\" opacity=\"0.8\">" +
                            layer("shade", "opacity=\"0.625\"", shade, 6) + "</group>" +
                            layer("things", "", things, 6) +
                            layer("hidden", "visible=\"0\"", hidden, 6) +
                            "<objectgroup name=\"spawns\"/>"))},
              {"parts.png", sheet}},
             {"--flatten"},
             true,
             {"draws the layers \"ground\", \"shade\", \"things\" together and leaves out "
              "\"hidden\", \"spawns\"",
              "cells drawn from several layers (or tinted): "}});
    }
    {
        // An indexed sheet in the map, an RGB one with margin and spacing in a TSX.
        Bytes indices(32 * 16);
        for (uint32_t i = 0; i < indices.size(); i++)
            indices[i] = static_cast<uint8_t>(i % 32 / 16 + (i / 32 % 4 == 0 ? 2 : 0));
        std::vector<tegel::Rgb> colours;
        for (uint32_t i = 0; i < 4; i++) colours.push_back({exact(i + 30).r, exact(i + 30).g, 0});
        const Bytes first = tegel::write_indexed_png(32, 16, indices, colours, "a.png");
        // 2 x 2 tiles of 16 with a margin of 1 and 2 between: 36 x 36.
        const Bytes second = rgba_png(36, 36, [](uint32_t x, uint32_t y) {
            const uint32_t k = (x < 19 ? 0 : 1) + (y < 19 ? 0 : 2);
            return exact(40 + k * 3 + (x + y) % 3);
        });
        const std::string tsx = "<?xml version=\"1.0\"?>" +
                                tileset(0, "b", 16, "b.png", 36, 36, "margin=\"1\" spacing=\"2\"");
        std::vector<uint32_t> gids(5 * 4);
        // Tiles 1 and 4 of the six are not used.
        const uint32_t used[] = {1, 3, 4, 6};
        for (uint32_t i = 0; i < gids.size(); i++) gids[i] = i % 7 == 6 ? 0 : used[i % 4];
        out.push_back({"two tilesets, only the tiles used",
                       {{"m.tmx", text(tmx(5, 4, 16,
                                           tileset(1, "a", 16, "a.png", 32, 16) +
                                               "<tileset firstgid=\"3\" source=\"b.tsx\"/>" +
                                               layer("ground", "", gids, 5)))},
                        {"a.png", first},
                        {"b.tsx", text(tsx)},
                        {"b.png", second}},
                       {"--used-only"},
                       false,
                       {},
                       4});
    }
    {
        // 8 x 4 tiles of 16 x 16 with a margin of 2 and 1 between, in smooth ramps of 768 colours
        // as the display shows them (and the gaps' magenta); the map shows each tile, some twice.
        const Bytes sheet = rgba_png(139, 71, [](uint32_t x, uint32_t y) {
            const bool gap = x < 2 || y < 2 || (x - 2) % 17 == 16 || (y - 2) % 17 == 16;
            if (gap || x >= 137 || y >= 70) return tegel::Rgba{255, 0, 255, 255};
            const uint32_t k = (y - 2) / 17 * 8 + (x - 2) / 17, px = (x - 2) % 17,
                           py = (y - 2) % 17;
            const auto level = [](uint32_t v) { return static_cast<uint8_t>(v * 4 + v / 16); };
            return tegel::Rgba{level(k % 8 * 6 + px / 4), level(k / 8 * 12 + py / 4),
                               level((k * 5 + (px + py) / 8) % 64), 255};
        });
        std::vector<uint32_t> gids(10 * 8);
        for (uint32_t i = 0; i < gids.size(); i++) gids[i] = i * 3 % 32 + 1;
        out.push_back(
            {"a margin-and-spacing sheet of 769 colours",
             {{"m.tmx", text(tmx(10, 8, 16,
                                 tileset(1, "ramps", 16, "ramps.png", 139, 71,
                                         "margin=\"2\" spacing=\"1\"") +
                                     layer("ground", "", gids, 10)))},
              {"ramps.png", sheet}},
             {},
             true,
             {"ramps.png: warning: has 769 colours as the display shows them; reduced to 256"},
             32,
             2.5});
    }
    return out;
}

} // namespace

TEST(TiledImport, MapsLookAsTmxRasterizerDrawsThem) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        Session s;
        for (const auto& [name, bytes] : c.files) s.write(name, bytes);
        std::vector<std::string> args = {"map",   "m.tmx",         "-o",   "m.map", "--tiles-out",
                                         "m.pat", "--palette-out", "m.plt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult in = run_tegel(s, args);
        ASSERT_EQ(in.status, 0) << in.err;
        for (const std::string& w : c.warnings)
            EXPECT_NE(in.err.find(w), std::string::npos) << in.err;
        if (c.warnings.empty()) {
            EXPECT_EQ(in.err, "");
        }
        if (c.tiles) {
            EXPECT_EQ(word_at(s.read("m.pat"), 4), c.tiles);
        }
        const RunResult back = run_tegel(
            s, {"map", "m.map", "--tiles", "m.pat", "--palette", "m.plt", "-o", "ours.png"});
        ASSERT_EQ(back.status, 0) << back.err;
        const RunResult tiled = tiled_tool(s, "tmxrasterizer", {"m.tmx", "tiled.png"});
        ASSERT_EQ(tiled.status, 0) << tiled.err;

        const tegel::Picture a = png_rgba(s, "tiled.png"), b = png_rgba(s, "ours.png");
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        std::size_t differ = 0, first = 0, worst = 0;
        double total = 0;
        for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
            const uint8_t* p = &a.pixels[i];
            const uint8_t* q = &b.pixels[i];
            bool same = (p[3] == 0) == (q[3] == 0);
            if (p[3] != 0 && same) {
                for (int ch = 0; ch < 3; ch++) {
                    // Ours is the colour the display shows: the 6-bit level nearest to Tiled's,
                    // at most 2 from it.
                    const std::size_t d = static_cast<std::size_t>(std::abs(p[ch] - q[ch]));
                    worst = std::max(worst, d);
                    total += static_cast<double>(d);
                    same = same && (c.mean_max > 0 || d <= 2);
                }
            }
            if (!same && differ++ == 0) first = i / 4;
        }
        EXPECT_EQ(differ, 0u) << "first at (" << first % a.width << ", " << first / a.width
                              << "): Tiled " << int{a.pixels[4 * first]} << ","
                              << int{a.pixels[4 * first + 1]} << "," << int{a.pixels[4 * first + 2]}
                              << "," << int{a.pixels[4 * first + 3]} << ", ours "
                              << int{b.pixels[4 * first]} << "," << int{b.pixels[4 * first + 1]}
                              << "," << int{b.pixels[4 * first + 2]} << ","
                              << int{b.pixels[4 * first + 3]} << "; worst " << worst;
        EXPECT_TRUE(c.blended || worst == 0) << "colours the display shows come back exactly";
        if (c.mean_max > 0) {
            const double mean = total / static_cast<double>(a.pixels.size() / 4 * 3);
            EXPECT_LT(mean, c.mean_max);
            EXPECT_GT(mean, 0.0) << "reduced, so not all exact";
        }

        // Tiled's JSON of the same map comes in the same.
        const RunResult json = tiled_tool(s, "tiled", {"--export-map", "json", "m.tmx", "m.tmj"});
        ASSERT_EQ(json.status, 0) << json.err;
        args[1] = "m.tmj";
        args[3] = "j.map";
        args[5] = "j.pat";
        args[7] = "j.plt";
        const RunResult j = run_tegel(s, args);
        ASSERT_EQ(j.status, 0) << j.err;
        EXPECT_EQ(s.read("j.map"), s.read("m.map"));
        EXPECT_EQ(s.read("j.pat"), s.read("m.pat"));
        EXPECT_EQ(s.read("j.plt"), s.read("m.plt"));
    }
}
