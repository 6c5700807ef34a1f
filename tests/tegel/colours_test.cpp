// The colour stage: colours counted as the display shows them, reduced by the quantiser when
// there are more than the palette has room for, matched to a palette, and the editors' own
// entries kept.
#include "tools/tegel/colours.h"

#include "formats/palette.h"
#include "tools/tegel/palettes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

using namespace tegel;

namespace {

Picture rgb_picture(uint32_t w, uint32_t h) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(std::size_t{w} * h * 4, 255);
    return p;
}

void put(Picture& p, std::size_t i, Rgb c) {
    p.pixels[4 * i] = c.r;
    p.pixels[4 * i + 1] = c.g;
    p.pixels[4 * i + 2] = c.b;
}

// A tileset as a game's: 64 tiles of 16 x 16 in sixteen materials, each shaded top to bottom
// in bands with grain of three steps, some with a darker blob: some 500 colours, as pixel art
// drawn with a few shades a material has.
Picture game_tileset() {
    const Rgb materials[16] = {{76, 142, 46},  {208, 186, 132}, {120, 116, 116}, {32, 84, 156},
                               {134, 80, 40},  {176, 66, 42},   {200, 180, 150}, {42, 104, 48},
                               {226, 174, 32}, {114, 64, 176},  {154, 72, 52},   {102, 112, 134},
                               {84, 172, 204}, {226, 112, 32},  {30, 92, 72},    {160, 132, 104}};
    Picture p = rgb_picture(128, 128);
    uint32_t seed = 12345;
    const auto grain = [&] {
        seed = seed * 1103515245 + 12345;
        return (static_cast<int>(seed >> 16 & 3) % 3 - 1) * 5;
    };
    for (uint32_t y = 0; y < 128; y++)
        for (uint32_t x = 0; x < 128; x++) {
            const uint32_t tile = (y / 16) * 8 + x / 16;
            const Rgb m = materials[tile % 16];
            const int tx = static_cast<int>(x % 16), ty = static_cast<int>(y % 16);
            const double shade = 1.15 - 0.06 * (ty / 3) -
                                 ((tile / 16) % 2 && std::hypot(tx - 8, ty - 8) < 4 ? 0.25 : 0);
            const int g = grain();
            const auto ch = [&](int v) {
                return static_cast<uint8_t>(std::clamp(static_cast<int>(v * shade) + g, 0, 255));
            };
            put(p, y * 128 + x, {ch(m.r), ch(m.g), ch(m.b)});
        }
    return p;
}

// The mean difference a channel between a picture as the display shows it and its indices
// through the palette: what the colour stage loses beyond the display's own 6 bits.
double mean_error(const Picture& pic, const Indexed& ix) {
    const std::vector<Rgb> colours = shown_colours(ix.palette);
    double sum = 0;
    for (std::size_t i = 0; i < ix.indices.size(); i++) {
        const Rgb c = colours[ix.indices[i]];
        const uint8_t* p = &pic.pixels[4 * i];
        const uint8_t got[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; k++) sum += std::abs(formats::dac_to_8bit(level_of(p[k])) - got[k]);
    }
    return sum / (3.0 * ix.indices.size());
}

std::size_t distinct_shown(const Picture& pic) {
    std::set<uint32_t> seen;
    for (std::size_t i = 0; i < pic.pixels.size(); i += 4)
        seen.insert(uint32_t{level_of(pic.pixels[i])} << 12 | level_of(pic.pixels[i + 1]) << 6 |
                    level_of(pic.pixels[i + 2]));
    return seen.size();
}

} // namespace

TEST(ColourStage, ColoursAreCountedAsTheDisplayShowsThem) {
    // 253 colours the display can show, each also one step above and below in red: over a
    // thousand colours in the file, 253 on the screen. They fit, exactly.
    Picture pic = rgb_picture(253, 4);
    for (uint32_t k = 0; k < 253; k++) {
        const Rgb c = {formats::dac_to_8bit(static_cast<uint8_t>(1 + k % 62)),
                       formats::dac_to_8bit(static_cast<uint8_t>(k / 62 * 9)),
                       formats::dac_to_8bit(static_cast<uint8_t>(k % 7 * 9))};
        put(pic, k, c);
        put(pic, 253 + k, {static_cast<uint8_t>(c.r - 1), c.g, c.b});
        put(pic, 2 * 253 + k, {static_cast<uint8_t>(c.r + 1), c.g, c.b});
        put(pic, 3 * 253 + k, c);
    }
    ASSERT_EQ(distinct_shown(pic), 253u);
    take_warnings();
    const Indexed ix = colour_stage(pic, ColourRule{}, "p");
    EXPECT_TRUE(take_warnings().empty());
    EXPECT_EQ(mean_error(pic, ix), 0.0);
    for (uint32_t k = 0; k < 253; k++) {
        EXPECT_EQ(ix.indices[k], k) << "reading order";
        EXPECT_EQ(ix.indices[253 + k], k);
        EXPECT_EQ(ix.indices[2 * 253 + k], k);
    }
}

TEST(ColourStage, MoreColoursThanRoomAreReducedWithAWarningNamingBoth) {
    const Picture pic = game_tileset();
    const std::size_t shown_count = distinct_shown(pic);
    ASSERT_GT(shown_count, 300u);
    const Palette startup = default_startup_palette();
    struct Case {
        const char* what;
        uint32_t colours;
        bool keep;
        bool dither;
        int room;
        const char* why;
        double error_max; // a median-cut reference (Pillow's) loses 0.87 on it with 256
    };
    const Case cases[] = {
        {"the whole palette", 256, false, false, 256, "", 1.0},
        {"--colours 200", 200, false, false, 200, " (--colours 200)", 1.5},
        {"the editors' entries kept", 225, true, false, 225,
         " (the palette keeps 31 entries for the editors)", 1.0},
        {"dithered", 256, false, true, 256, "", 1.5},
    };
    double plain_error = 0;
    Bytes plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColourRule rule;
        rule.colours = c.colours;
        rule.dither = c.dither;
        if (c.keep) rule.editors = startup;
        take_warnings();
        const Indexed ix = colour_stage(pic, rule, "sheet.png");
        const auto w = take_warnings();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0], "tegel: sheet.png: warning: has " + std::to_string(shown_count) +
                            " colours as the display shows them; reduced to " +
                            std::to_string(c.room) + c.why);
        std::set<uint8_t> used(ix.indices.begin(), ix.indices.end());
        EXPECT_LE(used.size(), std::size_t(c.room));
        for (uint8_t v : used) {
            EXPECT_FALSE(c.keep && editor_entry(v)) << int{v};
            EXPECT_TRUE(c.keep || v < c.room) << int{v};
        }
        for (int i = 0; i < 256; i++) {
            const bool kept = c.keep && editor_entry(i);
            EXPECT_TRUE(!kept || shown(ix.palette, i) == shown(startup, i)) << "entry " << i;
        }
        const double e = mean_error(pic, ix);
        EXPECT_LT(e, c.error_max);
        if (std::string(c.what) == "the whole palette") plain_error = e, plain = ix.indices;
        EXPECT_TRUE(!c.dither || ix.indices != plain) << "dithering changes the pixels";
        RecordProperty(c.what, std::to_string(e));
    }
    EXPECT_GT(plain_error, 0.0);
}

TEST(ColourStage, MatchedToAPaletteExactlyOrByTheNearest) {
    Palette p;
    for (int i = 0; i < 256; i++) {
        p.bytes[3 * i] = static_cast<uint8_t>(i / 16 * 17);
        p.bytes[3 * i + 1] = static_cast<uint8_t>(i % 16 * 17);
        p.bytes[3 * i + 2] = 128;
    }
    const Picture pic = game_tileset();
    ColourRule rule;
    rule.palette = p;
    EXPECT_THROW(colour_stage(pic, rule, "p"), Refusal) << "colours the palette cannot show";
    rule.nearest = true;
    const Indexed near = colour_stage(pic, rule, "p");
    EXPECT_EQ(shown_colours(near.palette), shown_colours(p)) << "the palette given, unchanged";
    const std::vector<Rgb> colours = shown_colours(p);
    for (std::size_t i = 0; i < near.indices.size(); i += 97) {
        uint8_t px[3];
        for (int k = 0; k < 3; k++) px[k] = formats::dac_to_8bit(level_of(pic.pixels[4 * i + k]));
        const auto d = [&](const Rgb& c) {
            return (c.r - px[0]) * (c.r - px[0]) + (c.g - px[1]) * (c.g - px[1]) +
                   (c.b - px[2]) * (c.b - px[2]);
        };
        for (const Rgb& c : colours) ASSERT_LE(d(colours[near.indices[i]]), d(c)) << i;
    }
    // Dithered onto the palette: still only its entries, the pixels spread between them.
    rule.dither = true;
    const Indexed dithered = colour_stage(pic, rule, "p");
    EXPECT_NE(dithered.indices, near.indices);
    EXPECT_LT(mean_error(pic, dithered), mean_error(pic, near) + 8);
    // An indexed picture keeps its indices with the palette given.
    Picture indexed;
    indexed.width = 2;
    indexed.height = 1;
    indexed.indexed = true;
    indexed.pixels = {3, 1};
    indexed.colormap.resize(4);
    EXPECT_EQ(colour_stage(indexed, rule, "p").indices, (Bytes{3, 1}));
}

TEST(ColourStage, AnIndexedPictureKeepsItsIndicesUnlessTheEditorsEntriesStay) {
    Picture pic;
    pic.width = 3;
    pic.height = 1;
    pic.indexed = true;
    pic.pixels = {0, 7, 2};
    pic.colormap = {{10, 20, 30, 255}, {0, 0, 0, 255}, {255, 0, 0, 255}, {}, {}, {}, {},
                    {0, 255, 0, 255}};
    const Indexed kept = colour_stage(pic, ColourRule{}, "p");
    EXPECT_EQ(kept.indices, (Bytes{0, 7, 2}));
    EXPECT_EQ(shown(kept.palette, 7), (Rgb{0, 255, 0}));
    ColourRule keep;
    keep.editors = default_startup_palette();
    keep.colours = 256 - editor_entries();
    const Indexed moved = colour_stage(pic, keep, "p");
    EXPECT_EQ(moved.indices, (Bytes{1, 2, 6})) << "the first entries the editors leave free";
    EXPECT_EQ(shown(moved.palette, 6), (Rgb{255, 0, 0}));
    EXPECT_EQ(shown(moved.palette, 0), shown(*keep.editors, 0));
    // A picture of the start-up palette itself (a sheet exported and edited elsewhere) keeps
    // its indices, the editors' entries among them.
    Picture sheet = pic;
    sheet.colormap.clear();
    for (const Rgb& c : shown_colours(*keep.editors))
        sheet.colormap.push_back({c.r, c.g, c.b, 255});
    sheet.pixels = {0, 88, 200};
    keep.colours = 256;
    const Indexed same = colour_stage(sheet, keep, "p");
    EXPECT_EQ(same.indices, (Bytes{0, 88, 200}));
    EXPECT_EQ(shown_colours(same.palette), shown_colours(*keep.editors));
    sheet.colormap[15] = {1, 2, 3, 255}; // an editor entry changed: its colours move
    EXPECT_EQ(colour_stage(sheet, keep, "p").indices, (Bytes{1, 2, 6}));
    // Only as many of its own colours as asked: the indices go too.
    ColourRule two;
    two.colours = 2;
    take_warnings();
    const Indexed reduced = colour_stage(pic, two, "p");
    EXPECT_EQ(take_warnings().size(), 1u);
    EXPECT_LT(*std::max_element(reduced.indices.begin(), reduced.indices.end()), 2);
}

TEST(ColourStage, TheEditorsEntriesAndTheStartUpPalettesName) {
    for (int i : {0, 3, 4, 5, 7, 8, 9, 10, 11, 15, 19, 64, 72, 88, 91, 95, 136, 208, 215, 255})
        EXPECT_TRUE(editor_entry(i)) << i;
    for (int i : {1, 2, 6, 12, 16, 87, 96, 207, 216, 254}) EXPECT_FALSE(editor_entry(i)) << i;
    EXPECT_EQ(editor_entries(), 31);
    for (const char* name : {"PALETTE.PLT", "palette.plt", "Palette.Plt", "../demo/PALETTE.PLT"})
        EXPECT_TRUE(is_startup_palette(name)) << name;
    for (const char* name : {"sprite.plt", "palette.gpl", "PALETTE.PLT/x", "mypalette.plt"})
        EXPECT_FALSE(is_startup_palette(name)) << name;
}
