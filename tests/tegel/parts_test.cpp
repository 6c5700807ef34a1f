// The converter's parts in process: colours, palette formats, layer data and the checks that
// turn a Tiled map into the suite's map.
#include "tools/tegel/colours.h"
#include "tools/tegel/palettes.h"
#include "tools/tegel/png_io.h"
#include "tools/tegel/sheet.h"
#include "tools/tegel/tiled.h"

#include <gtest/gtest.h>

#include <map>

using namespace tegel;

namespace {

Bytes text_bytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The problem a refused call reports ("" when it was not refused).
template <class F> std::string refusal(F&& f) {
    try {
        f();
    } catch (const Refusal& r) {
        return r.what();
    }
    return "";
}

Palette sample_palette() {
    Palette p;
    for (int i = 0; i < 768; i++) p.bytes[i] = static_cast<uint8_t>(i * 89 % 256);
    p.bytes[30] = p.bytes[33]; // a colour that repeats: entries 10 and 11
    p.bytes[31] = p.bytes[34];
    p.bytes[32] = p.bytes[35];
    return p;
}

} // namespace

TEST(Colours, EveryLevelTheWindowShowsComesBackAsItself) {
    for (int level = 0; level < 64; level++) {
        Palette p;
        p.bytes[0] = static_cast<uint8_t>(level * 4 + level % 4);
        const uint8_t shown_value = shown(p, 0).r;
        EXPECT_EQ(level_of(shown_value), level);
        EXPECT_EQ(stored_channel(shown_value) >> 2, level);
    }
    EXPECT_EQ(shown(Palette{}, 0), (Rgb{0, 0, 0}));
    // 3 is nearer to level 1 (shown 4) than to 0; 255 is level 63.
    EXPECT_EQ(level_of(3), 1);
    EXPECT_EQ(level_of(255), 63);
    EXPECT_EQ(level_of(2), 0);
}

TEST(Palettes, EachFormatGivesBackTheColoursAsShown) {
    const Palette p = sample_palette();
    for (const char* ext : {"plt", "gpl", "pal", "hex", "png"}) {
        SCOPED_TRACE(ext);
        const Bytes file = encode_palette(p, ext, std::string("x.") + ext);
        const Palette back = parse_palette(file, ext, std::string("x.") + ext);
        EXPECT_EQ(shown_colours(back), shown_colours(p));
    }
}

TEST(Palettes, PngSwatchIsSixteenBySixteenWithTheWholePalette) {
    const Palette p = sample_palette();
    const Picture pic = read_png(encode_palette(p, "png", "x.png"), "x.png");
    ASSERT_TRUE(pic.indexed);
    EXPECT_EQ(pic.width, 16u);
    EXPECT_EQ(pic.height, 16u);
    ASSERT_EQ(pic.colormap.size(), 256u) << "repeated colours keep their own entries";
    for (int i = 0; i < 256; i++) {
        EXPECT_EQ(pic.pixels[i], i);
        EXPECT_EQ((Rgb{pic.colormap[i].r, pic.colormap[i].g, pic.colormap[i].b}), shown(p, i));
    }
}

TEST(Palettes, TextsAsPaletteSitesAndPaintProgramsWriteThem) {
    const std::vector<Rgb> expect = {{255, 0, 0}, {0, 128, 255}, {16, 32, 48}};
    const std::map<std::string, std::pair<std::string, std::string>> cases = {
        {"gpl",
         {"gpl", "GIMP Palette\nName: Test\nColumns: 4\n# a comment\n255   0   0\tRed\n"
                 "  0 128 255 Blue\n 16  32  48\n"}},
        {"jasc", {"pal", "JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n0 128 255\r\n16 32 48\r\n"}},
        {"hex", {"hex", "ff0000\n#0080FF\n\n102030\n"}},
    };
    for (const auto& [label, c] : cases) {
        SCOPED_TRACE(label);
        const Palette p = parse_palette(text_bytes(c.second), c.first, "x." + c.first);
        for (int i = 0; i < 3; i++) {
            // Stored as the window shows them as near as 6 bits allow.
            EXPECT_EQ(p.bytes[3 * i] >> 2, level_of(expect[i].r));
            EXPECT_EQ(p.bytes[3 * i + 1] >> 2, level_of(expect[i].g));
            EXPECT_EQ(p.bytes[3 * i + 2] >> 2, level_of(expect[i].b));
        }
        for (int i = 9; i < 768; i++) EXPECT_EQ(p.bytes[i], 0) << "the rest is black";
    }
    // A RIFF palette: "data" chunk of version 0x300, two colours of four bytes.
    Bytes riff = text_bytes("RIFF");
    for (uint8_t b : {20, 0, 0, 0}) riff.push_back(b);
    for (char c : std::string("PAL data")) riff.push_back(static_cast<uint8_t>(c));
    for (uint8_t b : {12, 0, 0, 0, 0, 3, 2, 0, 255, 0, 0, 0, 0, 128, 255, 0}) riff.push_back(b);
    const Palette r = parse_palette(riff, "pal", "x.pal");
    EXPECT_EQ(shown(r, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(shown(r, 1).b, 255);
}

TEST(Palettes, BadTextsAreRefusedWithTheReason) {
    std::string many;
    for (int i = 0; i < 300; i++) many += "010203\n";
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"gpl", "255 0 0\n", "not a GIMP palette"},
        {"gpl", "GIMP Palette\n255 0\n", "line 2 is not a colour"},
        {"gpl", "GIMP Palette\n256 0 0\n", "line 2 is not a colour"},
        {"pal", "JASC-PAL\n0100\n4\n1 2 3\n", "ends after 1 of its 4 colours"},
        {"pal", "JASC-PAL\n0100\n300\n", "300 colours"},
        {"pal", "JASC-PAL\n0200\n1\n1 2 3\n", "unknown version"},
        {"hex", "ff00\n", "line 1 is not a colour"},
        {"hex", many, "has 300 colours"},
        {"plt", std::string(767, 'a'), "767 bytes"},
        {"png", "not a png", "not a PNG"},
        {"act", "", "unknown palette format"},
    };
    for (const auto& [ext, text, problem] : cases) {
        SCOPED_TRACE(ext + ": " + problem);
        EXPECT_NE(refusal([&] { parse_palette(text_bytes(text), ext, "x." + ext); }).find(problem),
                  std::string::npos);
    }
}

TEST(LayerData, EveryEncodingOfTiledReadsTheSameCells) {
    // Two rows of three; 1, 2 and 3 in little-endian as base64, and the same compressed by
    // zlib and by gzip (as Tiled writes them).
    const std::vector<uint32_t> expect = {1, 2, 3, 0, 0, 7};
    EXPECT_EQ(decode_layer("\n1,2,3,\n0,0,7\n", "csv", "", 6, "m"), expect);
    EXPECT_EQ(decode_layer("\n   AQAAAAIAAAADAAAAAAAAAAAAAAAHAAAA\n  ", "base64", "", 6, "m"),
              expect);
    for (LayerEncoding enc : {LayerEncoding::Base64, LayerEncoding::Zlib, LayerEncoding::Gzip}) {
        const std::string text = encode_layer(expect, 3, enc, "m");
        const char* compression = enc == LayerEncoding::Zlib   ? "zlib"
                                  : enc == LayerEncoding::Gzip ? "gzip"
                                                               : "";
        EXPECT_EQ(decode_layer(text, "base64", compression, 6, "m"), expect) << compression;
    }
    // Flip bits come through as they are (refusing them is the map's business).
    EXPECT_EQ(decode_layer("2147483649", "csv", "", 1, "m"), std::vector<uint32_t>{0x80000001u});
}

TEST(LayerData, BadDataIsRefusedWithTheReason) {
    const std::string zlib_of_ten =
        encode_layer(std::vector<uint32_t>(10, 1), 10, LayerEncoding::Zlib, "m");
    std::string corrupt = zlib_of_ten;
    corrupt[6] = corrupt[6] == 'A' ? 'B' : 'A';
    const std::vector<std::tuple<std::string, std::string, std::string, uint64_t, std::string>>
        cases = {
            {"1,2", "csv", "", 3, "holds 2 cells, the map has 3"},
            {"1,2,3,4", "csv", "", 3, "more than its 3 cells"},
            {"1,,2", "csv", "", 3, "empty CSV field"},
            {"1,x,2", "csv", "", 3, "not a number"},
            {"1,4294967296", "csv", "", 2, "past 32 bits"},
            {"1,12345678901", "csv", "", 2, "not a number"},
            {"AQAA*", "base64", "", 1, "not base64"},
            {"AQAAAAI=", "base64", "", 1, "whole number of cells"},
            {zlib_of_ten, "base64", "zlib", 2, "more than its 2 cells"},
            {zlib_of_ten, "base64", "gzip", 10, "not valid gzip"},
            {corrupt, "base64", "zlib", 10, "not valid zlib"},
            {"AAAA", "base64", "zstd", 1, "zstd"},
            {"1", "xml", "", 1, "unknown layer encoding"},
        };
    for (const auto& [text, enc, comp, cells, problem] : cases) {
        SCOPED_TRACE(problem);
        EXPECT_NE(refusal([&] { decode_layer(text, enc, comp, cells, "m"); }).find(problem),
                  std::string::npos);
    }
}

TEST(TiledCells, TheOneTilesetsIdsBecomeCellsAndTheRestIsRefused) {
    TiledMap m;
    m.width = 3;
    m.height = 1;
    m.tilewidth = m.tileheight = 16;
    TiledTileset t;
    t.firstgid = 5;
    t.name = "t";
    t.tilewidth = t.tileheight = 16;
    t.tilecount = 10;
    m.tilesets = {t};
    m.gids = {0, 5, 14};
    EXPECT_EQ(cells_of(m, "m").cells, (std::vector<uint16_t>{0, 1, 10}));

    TiledTileset second = t;
    second.firstgid = 15;
    second.name = "second";
    const std::vector<std::pair<std::function<void(TiledMap&)>, std::string>> cases = {
        {[](TiledMap& x) { x.gids[1] = 5 | 0x80000000u; }, "cell (1, 0) is flipped"},
        {[](TiledMap& x) { x.gids[1] = 5 | 0x20000000u; },
         "(gid 536870917); the suite's tiles cannot be flipped or rotated"},
        {[](TiledMap& x) { x.gids[2] = 15; }, "cell (2, 0) has gid 15, past the tileset"},
        {[](TiledMap& x) { x.gids[1] = 3; }, "has gid 3, past the tileset"},
        {[&](TiledMap& x) { x.tilesets.push_back(second), x.gids[2] = 15; }, "a second tileset"},
        {[](TiledMap& x) { x.tilewidth = 8; }, "map tiles of 8 x 16 differ"},
        {[](TiledMap& x) { x.width = 32768, x.height = 1; }, "past the map file's limits"},
        {[](TiledMap& x) { x.width = 200, x.height = 200; }, "past the map file's limits"},
    };
    for (const auto& [change, problem] : cases) {
        SCOPED_TRACE(problem);
        TiledMap x = m;
        change(x);
        x.gids.resize(uint64_t{x.width} * x.height);
        EXPECT_NE(refusal([&] { cells_of(x, "m"); }).find(problem), std::string::npos);
    }
}

ColourRule matching(const std::optional<Palette>& palette, bool nearest) {
    ColourRule r;
    r.palette = palette;
    r.nearest = nearest;
    return r;
}

TEST(TileCutting, RowOrderAndPaletteMatching) {
    // A 4 x 2 indexed picture of two 2 x 2 tiles... and the same as RGB against a palette.
    Picture pic;
    pic.width = 4;
    pic.height = 2;
    pic.indexed = true;
    pic.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    pic.colormap.resize(9);
    const Indexed ix = colour_stage(pic, matching(std::nullopt, false), "p");
    const Tiles t = cut_tiles(ix.indices, 4, 2, 2, 2, Cut{}, true, "p");
    EXPECT_EQ(t.count, 2u);
    EXPECT_EQ(t.pixels, (Bytes{1, 2, 5, 6, 3, 4, 7, 8}));
    EXPECT_NE(refusal([&] {
                  cut_tiles(ix.indices, 4, 2, 3, 2, Cut{}, true, "p");
              }).find("not a whole number of 3 x 2 tiles"),
              std::string::npos);

    Palette p;
    p.bytes[3 * 7] = 252; // entry 7 shows (255, 0, 0); entry 9 too, the first wins
    p.bytes[3 * 9] = 255;
    p.bytes[3 * 2 + 1] = 200; // entry 2 shows (0, 202, 0)
    Picture rgb;
    rgb.width = 2;
    rgb.height = 1;
    rgb.pixels = {255, 0, 0, 255, 0, 202, 0, 255};
    EXPECT_EQ(colour_stage(rgb, matching(p, false), "p").indices, (Bytes{7, 2}));
    rgb.pixels[5] = 190; // between levels: no entry shows it
    EXPECT_NE(refusal([&] {
                  colour_stage(rgb, matching(p, false), "p");
              }).find("colour #00be00 at (1, 0) is not in the palette"),
              std::string::npos);
    EXPECT_EQ(colour_stage(rgb, matching(p, true), "p").indices, (Bytes{7, 2})) << "the nearest";
    // Without a palette its own colours in reading order.
    const Indexed own = colour_stage(rgb, matching(std::nullopt, false), "p");
    EXPECT_EQ(own.indices, (Bytes{0, 1}));
    EXPECT_EQ(shown(own.palette, 1), (Rgb{0, 190, 0}));
}
