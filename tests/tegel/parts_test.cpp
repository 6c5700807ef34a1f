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
    // Another kind of exception is not caught here, so it fails the test instead of passing for a
    // refusal.
    try {
        f();
    } catch (const Refusal& r) {
        return r.what();
    }
    return "";
}

Palette sample_palette() {
    Palette p;
    // 89 is odd, so the bytes run through all 256 values before they repeat, with low bits of
    // every kind: byte 3 is 267 - 256 = 11.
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
        // The low two bits vary as well, to show that they do not count: level 5 is stored as 21,
        // and 21 >> 2 is 5 again. Level 63 gives 255, the largest byte.
        p.bytes[0] = static_cast<uint8_t>(level * 4 + level % 4);
        const uint8_t shown_value = shown(p, 0).r;
        EXPECT_EQ(level_of(shown_value), level);
        // A stored channel carries its level in the upper six bits, hence the shift before
        // comparing.
        EXPECT_EQ(stored_channel(shown_value) >> 2, level);
    }
    EXPECT_EQ(shown(Palette{}, 0), (Rgb{0, 0, 0}));
    // 3 is nearer to level 1 (shown 4) than to 0; 255 is level 63.
    EXPECT_EQ(level_of(3), 1);
    EXPECT_EQ(level_of(255), 63);
    // 2 lies about half way between the shown values 0 and 4 and goes to the lower level.
    EXPECT_EQ(level_of(2), 0);
}

TEST(Palettes, EachFormatGivesBackTheColoursAsShown) {
    const Palette p = sample_palette();
    for (const char* ext : {"plt", "gpl", "pal", "hex", "png"}) {
        SCOPED_TRACE(ext);
        const Bytes file = encode_palette(p, ext, std::string("x.") + ext);
        const Palette back = parse_palette(file, ext, std::string("x.") + ext);
        // Compared as shown, not byte by byte: a stored 11 and a stored 8 are both level 2, so a
        // format may lose the low two bits without changing a colour.
        EXPECT_EQ(shown_colours(back), shown_colours(p));
    }
}

TEST(Palettes, PngSwatchIsSixteenBySixteenWithTheWholePalette) {
    const Palette p = sample_palette();
    const Picture pic = read_png(encode_palette(p, "png", "x.png"), "x.png");
    // The checks below index the colour map and the pixels, so they make sense only for an indexed
    // picture; a failed ASSERT stops the test here.
    ASSERT_TRUE(pic.indexed);
    EXPECT_EQ(pic.width, 16u);
    EXPECT_EQ(pic.height, 16u);
    ASSERT_EQ(pic.colormap.size(), 256u) << "repeated colours keep their own entries";
    for (int i = 0; i < 256; i++) {
        // Entry i sits at column i % 16 of row i / 16, so entry 17 is the second pixel of the
        // second row.
        EXPECT_EQ(pic.pixels[i], i);
        EXPECT_EQ((Rgb{pic.colormap[i].r, pic.colormap[i].g, pic.colormap[i].b}), shown(p, i));
    }
}

TEST(Palettes, TextsAsPaletteSitesAndPaintProgramsWriteThem) {
    const std::vector<Rgb> expect = {{255, 0, 0}, {0, 128, 255}, {16, 32, 48}};
    // Each label leads to a file extension and a text. The label is not the extension because
    // "pal" stands for two formats, JASC here and RIFF below.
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
            // For the green 128 the nearest level is 32 (128 * 63 / 255 = 31.6), so the stored
            // byte must be 128 to 131.
            EXPECT_EQ(p.bytes[3 * i + 1] >> 2, level_of(expect[i].g));
            EXPECT_EQ(p.bytes[3 * i + 2] >> 2, level_of(expect[i].b));
        }
        // Three colours take bytes 0 to 8; the entries a short text does not give must be zero.
        for (int i = 9; i < 768; i++) EXPECT_EQ(p.bytes[i], 0) << "the rest is black";
    }
    // A RIFF palette: "data" chunk of version 0x300, two colours of four bytes.
    Bytes riff = text_bytes("RIFF");
    for (uint8_t b : {20, 0, 0, 0}) riff.push_back(b);
    for (char c : std::string("PAL data")) riff.push_back(static_cast<uint8_t>(c));
    // The chunk's length 12 comes first, low byte first; then version bytes 0 and 3, the count 2,
    // and red, green, blue and a flags byte for each colour: 4 + 2 * 4 = 12.
    for (uint8_t b : {12, 0, 0, 0, 0, 3, 2, 0, 255, 0, 0, 0, 0, 128, 255, 0}) riff.push_back(b);
    const Palette r = parse_palette(riff, "pal", "x.pal");
    EXPECT_EQ(shown(r, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(shown(r, 1).b, 255);
}

TEST(Palettes, BadTextsAreRefusedWithTheReason) {
    std::string many;
    // Each line is a valid colour, so the count alone, 300 against the 256 entries of a palette,
    // is the reason to refuse.
    for (int i = 0; i < 300; i++) many += "010203\n";
    // Extension, text and a part of the expected message. Where a line or a count is at fault the
    // message must name it, as with the 1 colour found of 4 announced.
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
        // A text that is accepted gives "" from refusal, in which no problem is found, so a
        // missing refusal fails here as well as a wrong message.
        EXPECT_NE(refusal([&] { parse_palette(text_bytes(text), ext, "x." + ext); }).find(problem),
                  std::string::npos);
    }
}

TEST(LayerData, EveryEncodingOfTiledReadsTheSameCells) {
    // Two rows of three; 1, 2 and 3 in little-endian as base64, and the same compressed by
    // zlib and by gzip (as Tiled writes them).
    const std::vector<uint32_t> expect = {1, 2, 3, 0, 0, 7};
    EXPECT_EQ(decode_layer("\n1,2,3,\n0,0,7\n", "csv", "", 6, "m"), expect);
    // 32 characters are 24 bytes, four for each of the six cells. The line break and indentation
    // around them must be skipped, since Tiled's XML has them.
    EXPECT_EQ(decode_layer("\n   AQAAAAIAAAADAAAAAAAAAAAAAAAHAAAA\n  ", "base64", "", 6, "m"),
              expect);
    // Here the text comes from encode_layer, so this checks that writer and reader agree; the
    // fixed texts above check the reader on its own.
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
    // One compressed text of ten cells serves three cases: read for a map of 2 cells, read as
    // gzip, and damaged.
    const std::string zlib_of_ten =
        encode_layer(std::vector<uint32_t>(10, 1), 10, LayerEncoding::Zlib, "m");
    std::string corrupt = zlib_of_ten;
    // Whichever character stood here, it changes to another one of the base64 alphabet. The text
    // therefore still passes as base64 and the damage has to be noticed when it is unpacked.
    corrupt[6] = corrupt[6] == 'A' ? 'B' : 'A';
    // Data, encoding, compression, the map's number of cells and a part of the message. 4294967296
    // is 2^32, one more than a cell holds. "AQAAAAI=" is 5 bytes, one cell and a byte over.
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

// A LayerChoice as a table holds it (GCC 12 takes optionals in such tables for uninitialised).
struct Choice {
    // Null means that no layer was asked for and becomes nullopt in get; a string is passed on as
    // a layer's name or number.
    const char* layer = nullptr;
    bool flatten = false, used_only = false;
    LayerChoice get() const {
        return {layer ? std::optional<std::string>(layer) : std::nullopt, flatten, used_only};
    }
};

TEST(TiledCells, TilesetsIdsFlipsAndLayersBecomeCellsAndTilesOrAreRefused) {
    TiledMap m;
    m.width = 3;
    m.height = 1;
    m.tilewidth = m.tileheight = 16;
    TiledTileset t;
    // Starting at 5 instead of 1 keeps gids apart from tile numbers: gids 5 to 14 are the ten
    // tiles, and 1 to 4 belong to no tileset. In the finished map 0 is empty and gid 5 becomes 1,
    // so gid 14 becomes 10.
    t.firstgid = 5;
    t.name = "t";
    t.tilewidth = t.tileheight = 16;
    t.tilecount = 10;
    m.tilesets = {t};
    m.layers = {{"ground", {}, {0, 5, 14}}};
    // The names and layer_at go along with layers; two_layers adds to all three, and a new case
    // that adds a layer must do the same.
    m.layer_names = {"ground"};
    m.layer_at = {0};

    TiledTileset second = t;
    // The first gid after t's ten tiles (5 + 10). Gid 15 is an error in the base map but the first
    // tile of this tileset once a case adds it.
    second.firstgid = 15;
    second.name = "second";
    TiledTileset big = second;
    // big keeps the first gid 15 of second, so a case adds one or the other, not both.
    big.tilewidth = big.tileheight = 32;
    big.name = "big";
    // A second layer, half see-through, over the first.
    const auto two_layers = [](TiledMap& x, std::vector<uint32_t> top) {
        x.layers.push_back({"top", {true, 0.5, {255, 255, 255, 255}, 0, 0}, std::move(top)});
        x.layer_names.push_back("top");
        x.layer_at.push_back(1);
    };
    // change edits a fresh copy of the base map before the import. more looks closer at an import
    // that was accepted and is not run for a refused one.
    struct Case {
        const char* what;
        std::function<void(TiledMap&)> change;
        Choice choice;
        std::vector<uint16_t> cells; // empty: refused
        std::size_t tiles = 0;
        std::string problem; // the refusal, or the last warning
        std::function<void(const TiledImport&)> more = nullptr;
    };
    // The three top bits of a gid, as Tiled stores flips in it: horizontal, vertical and diagonal.
    // The import's own FLIP_H, FLIP_V and FLIP_D are what the checks compare with.
    const uint32_t H = 0x80000000u, V = 0x40000000u, D = 0x20000000u;
    const std::vector<Case> cases = {
        {"ids of the one tileset", [](TiledMap&) {}, {}, {0, 1, 10}, 10, ""},
        {"flipped: an extra tile, once for both cells",
         [&](TiledMap& x) {
             x.layers[0].gids = {5 | H, 6, 5 | H};
         },
         {},
         {11, 2, 11},
         11,
         "2 flipped or rotated cells: 1 extra tile holds the flipped pictures",
         [](const TiledImport& im) {
             // A cell value n stands for tiles[n - 1], so the cells' 11 is index 10, the first
             // place after the tileset's ten tiles.
             EXPECT_EQ(im.tiles[10], (Stack{{0, 0, FLIP_H, NO_LAYER}}));
         }},
        {"every flip bit kept",
         [&](TiledMap& x) {
             // One tile under three different flips needs three extra tiles, numbered in the order
             // the cells meet them: 11, 12, 13.
             x.layers[0].gids = {5 | H | V | D, 5 | D, 5 | V};
         },
         {},
         {11, 12, 13},
         13,
         "3 flipped or rotated cells: 3 extra tiles hold the flipped pictures",
         [](const TiledImport& im) {
             EXPECT_EQ(im.tiles[10][0].flips, FLIP_H | FLIP_V | FLIP_D);
             EXPECT_EQ(im.tiles[11][0].flips, FLIP_D);
             EXPECT_TRUE(im.plain);
         }},
        {"rotated tiles that are not square",
         [&](TiledMap& x) {
             // A diagonal flip swaps rows and columns, which would turn a 16 x 8 tile into one of
             // 8 x 16 that no longer fits its cell.
             x.tileheight = x.tilesets[0].tileheight = 8;
             x.layers[0].gids[1] = 5 | D;
         },
         {},
         {},
         0,
         "cell (1, 0) is rotated, which tiles of 16 x 8 cannot be"},
        {"past the tileset",
         [](TiledMap& x) { x.layers[0].gids[2] = 15; },
         {},
         {},
         0,
         "cell (2, 0) has gid 15, past the tileset \"t\" of 10 tiles"},
        {"before every tileset",
         [](TiledMap& x) { x.layers[0].gids[1] = 3; },
         {},
         {},
         0,
         "has gid 3, past the tileset"},
        {"two tilesets: one tile file, the second's tiles after the first's",
         [&](TiledMap& x) {
             // Gid 16 is the second tile of second: 10 tiles of the first tileset come before it,
             // so it becomes 12. Gid 5 stays 1 and gid 15 becomes 11.
             x.tilesets.push_back(second), x.layers[0].gids = {16, 5, 15};
         },
         {},
         {12, 1, 11},
         20,
         "",
         [](const TiledImport& im) { EXPECT_FALSE(im.plain); }},
        {"an unused tileset is left out",
         [&](TiledMap& x) {
             // With gid 5 gone no cell uses the first tileset, so numbering starts at second: gid
             // 15 is 1 and gid 16 is 2.
             x.tilesets.push_back(second), x.layers[0].gids = {16, 0, 15};
         },
         {},
         {2, 0, 1},
         10,
         "",
         [](const TiledImport& im) { EXPECT_EQ(im.tilesets, std::vector<uint32_t>{1}); }},
        {"a tileset of another tile size",
         [&](TiledMap& x) { x.tilesets.push_back(big), x.layers[0].gids[2] = 15; },
         {},
         {},
         0,
         "cell (2, 0) shows a tile of the tileset \"big\", whose tiles of 32 x 32 are not the "
         "map's 16 x 16"},
        {"map of another tile size",
         [](TiledMap& x) { x.tilewidth = 8; },
         {},
         {},
         0,
         "are not the map's 8 x 16"},
        {"too many tiles: the used ones, renumbered",
         [](TiledMap& x) {
             // Gid 304 is tile 299 (304 - 5), too high for a tile file. The two used tiles are
             // numbered by their place in the tileset, not by first use: gid 5 becomes 1 although
             // 304 comes first.
             x.tilesets[0].tilecount = 300, x.layers[0].gids = {304, 5, 304};
         },
         {},
         {2, 1, 2},
         2,
         "the 300 tiles of 16 x 16 do not fit a tile file (255 at most); takes the 2 the map "
         "shows, renumbered",
         [](const TiledImport& im) {
             EXPECT_EQ(im.tiles[1], (Stack{{0, 299, 0, NO_LAYER}}));
         }},
        {"the used ones on request", [](TiledMap&) {}, {nullptr, false, true}, {0, 1, 2}, 2, ""},
        {"more used tiles than a tile file holds",
         [](TiledMap& x) {
             // A row of 256 cells, each with a different tile, is one more than the 255 that fit,
             // so renumbering cannot help.
             x.width = 256;
             x.tilesets[0].tilecount = 256;
             x.layers[0].gids.resize(256);
             for (uint32_t i = 0; i < 256; i++) x.layers[0].gids[i] = 5 + i;
         },
         {},
         {},
         0,
         "needs 256 tiles of 16 x 16 (256 of its tilesets and 0 flipped"},
        {"past the map file's limits",
         [](TiledMap& x) { x.width = 32768, x.height = 1; },
         {},
         {},
         0,
         "past the map file's limits"},
        {"the second layer by name",
         [&](TiledMap& x) {
             two_layers(x, {6, 0, 7});
         },
         {"top"},
         {2, 0, 3},
         10,
         "takes the layer \"top\" and leaves out \"ground\""},
        {"the second layer by number",
         [&](TiledMap& x) {
             // The same import as by name: layer numbers count from 1, so "2" is the layer at
             // index 1.
             two_layers(x, {6, 0, 7});
         },
         {"2"},
         {2, 0, 3},
         10,
         "takes the layer \"top\" and leaves out \"ground\""},
        {"no such layer",
         [&](TiledMap& x) {
             two_layers(x, {6, 0, 7});
         },
         {"3"},
         {},
         0,
         "has no tile layer \"3\" (its tile layers, from 1: \"ground\", \"top\")"},
        {"flattened: a stack of two layers is a tile, a tile alone stays itself",
         [&](TiledMap& x) {
             // Over the ground's 0, 5, 14 this leaves gid 6 alone, gid 5 alone, and 6 on top of
             // 14. The first two keep their tiles 2 and 1; the third needs a new tile, 11.
             two_layers(x, {6, 0, 6});
         },
         {nullptr, true},
         {2, 1, 11},
         11,
         "1 cell drawn from several layers (or tinted): 1 tile of its own",
         [](const TiledImport& im) {
             // The stack lists the bottom layer first: tile 9 (gid 14) of layer 0, then tile 1
             // (gid 6) of layer 1. The last number is the layer whose looks apply, where a tile
             // without any has NO_LAYER.
             EXPECT_EQ(im.tiles[10], (Stack{{0, 9, 0, 0}, {0, 1, 0, 1}}));
             EXPECT_FALSE(im.plain);
         }},
        {"flattened leaves out hidden layers",
         [&](TiledMap& x) {
             // With the top layer hidden no cell has two pictures left, so the result is the base
             // map's own and there is no extra tile.
             two_layers(x, {6, 0, 6}), x.layers[1].looks.visible = false;
         },
         {nullptr, true},
         {0, 1, 10},
         10,
         "draws the layers \"ground\" together and leaves out \"top\""},
        {"flattened layer off the cells",
         [&](TiledMap& x) {
             two_layers(x, {6, 0, 6}), x.layers[1].looks.offset_x = 3;
         },
         {nullptr, true},
         {},
         0,
         "layer \"top\" is drawn shifted off the map's cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiledMap x = m;
        c.change(x);
        // A case may change the map's size without touching its gids. Filling up with 0 adds empty
        // cells, so the import sees as many gids as the map has cells.
        for (TiledLayer& l : x.layers) l.gids.resize(uint64_t{x.width} * x.height);
        // Drops warnings left from before, so that those taken after the import belong to this
        // case.
        take_warnings();
        TiledImport im;
        const std::string problem = refusal([&] { im = import_cells(x, c.choice.get(), "m"); });
        const std::vector<std::string> warnings = take_warnings();
        // No accepted case has an empty cell list, which is why an empty one can mark a refusal;
        // problem then holds a part of its message.
        if (c.cells.empty()) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            continue;
        }
        ASSERT_EQ(problem, "");
        EXPECT_EQ(im.cells.cells, c.cells);
        EXPECT_EQ(im.tiles.size(), c.tiles);
        if (!c.problem.empty()) {
            // back() on an empty vector is undefined, so the test has to stop here when no warning
            // came.
            ASSERT_FALSE(warnings.empty());
            EXPECT_NE(warnings.back().find(c.problem), std::string::npos) << warnings.back();
        } else {
            // A case that names no warning must give none at all, so a new warning in the import
            // shows up here.
            EXPECT_EQ(warnings, std::vector<std::string>{});
        }
        if (c.more) c.more(im);
    }
}

TEST(TiledCells, FlippedAndLayeredTilesAreDrawnAsTiledDrawsThem) {
    // One tileset of two 2 x 2 tiles side by side: tile 0 counts 10, 20, 30, 40 in reading
    // order; tile 1 is white, its last pixel half see-through.
    TiledMap m;
    m.width = m.height = 1;
    m.tilewidth = m.tileheight = 2;
    TiledTileset t;
    t.tilewidth = t.tileheight = 2;
    t.tilecount = 2;
    m.tilesets = {t};
    m.layers = {{"a", {}, {1}},
                {"b", {true, 0.5, {255, 255, 255, 255}, 0, 0}, {2}},
                {"c", {true, 1, {255, 128, 0, 255}, 0, 0}, {1}}};
    Picture pic;
    pic.width = 4;
    pic.height = 2;
    pic.indexed = true;
    // The rows run across both tiles: 0, 1 over 2, 3 is tile 0 and 4, 4 over 4, 5 is tile 1.
    pic.pixels = {0, 1, 4, 4, 2, 3, 4, 5};
    pic.colormap = {{10, 10, 10, 255}, {20, 20, 20, 255},    {30, 30, 30, 255},
                    {40, 40, 40, 255}, {255, 255, 255, 255}, {255, 255, 255, 128}};
    TiledImport im;
    im.tiles = {{{0, 0, FLIP_H, NO_LAYER}},
                {{0, 0, FLIP_V, NO_LAYER}},
                {{0, 0, FLIP_D, NO_LAYER}},
                {{0, 0, FLIP_H | FLIP_V | FLIP_D, NO_LAYER}}};
    // The result holds indices, not colours. From 0 1 / 2 3 the diagonal flip gives 0 2 / 1 3;
    // turning that both ways gives the last tile, 3 1 / 2 0. The 4 is the width of a picture row,
    // needed to step from one row of a tile to the next.
    EXPECT_EQ(plain_tiles(m, im, 4, pic.pixels),
              (Bytes{1, 0, 3, 2, /**/ 2, 3, 0, 1, /**/ 0, 2, 1, 3,
                     /**/ 3, 1, 2, 0}));
    // Half white over tile 0; the last pixel a quarter white. Tinted by (255, 128, 0).
    im.tiles = {{{0, 0, 0, NO_LAYER}, {0, 1, 0, 1}}, {{0, 0, 0, 2}}};
    const Picture drawn = drawn_tiles(m, im, {pic});
    ASSERT_EQ(drawn.width, 2u);
    // The two tiles stand one below the other, 2 + 2 rows, so pixels 0 to 3 are the first tile and
    // 4 to 7 the second.
    ASSERT_EQ(drawn.height, 4u);
    // Red alone will do for the first tile, whose colours are all grey; the tinted one has its
    // green and blue checked below.
    const auto at = [&](int i) { return drawn.pixels[4 * i]; };
    // Opacity 0.5 is 128 of 255: white gives 128, the 10 below 10 * 127 / 255 = 5.
    EXPECT_EQ(at(0), 128 + 5);
    // A quarter white (64) over 40 * 191 / 255 = 30.
    EXPECT_EQ(at(3), 64 + 30);
    // The tint's red is 255, which leaves the 10 as it was.
    EXPECT_EQ(at(4), 10);
    EXPECT_EQ(drawn.pixels[4 * 4 + 1], 5); // green 10 * 128 / 255
    EXPECT_EQ(drawn.pixels[4 * 4 + 2], 0);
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
    // The highest index is 8, so nine entries are needed. They all have the same colour, and the
    // indices must still come through unchanged instead of being merged.
    pic.colormap.resize(9);
    const Indexed ix = colour_stage(pic, matching(std::nullopt, false), "p");
    const Tiles t = cut_tiles(ix.indices, 4, 2, 2, 2, "p");
    EXPECT_EQ(t.count, 2u);
    // Each tile's rows are gathered before the next tile begins: 1 2 and 5 6 from the left half,
    // then 3 4 and 7 8.
    EXPECT_EQ(t.pixels, (Bytes{1, 2, 5, 6, 3, 4, 7, 8}));
    EXPECT_NE(refusal([&] {
                  cut_tiles(ix.indices, 4, 2, 3, 2, "p");
              }).find("not a whole number of 3 x 2 tiles"),
              std::string::npos);

    Palette p;
    p.bytes[3 * 7] = 252; // entry 7 shows (255, 0, 0); entry 9 too, the first wins
    p.bytes[3 * 9] = 255;
    // 200 >> 2 is level 50, shown as 202; the picture below therefore has 202 and not the stored
    // 200.
    p.bytes[3 * 2 + 1] = 200; // entry 2 shows (0, 202, 0)
    Picture rgb;
    rgb.width = 2;
    rgb.height = 1;
    rgb.pixels = {255, 0, 0, 255, 0, 202, 0, 255};
    EXPECT_EQ(colour_stage(rgb, matching(p, false), "p").indices, (Bytes{7, 2}));
    // Byte 5 is the green of the second pixel (4 + 1), which is why the message names (1, 0).
    rgb.pixels[5] = 190; // between levels: no entry shows it
    EXPECT_NE(refusal([&] {
                  colour_stage(rgb, matching(p, false), "p");
              }).find("colour #00be00 at (1, 0) is not in the palette"),
              std::string::npos);
    // Entry 2 is 12 away in green, while a black entry is 190 away.
    EXPECT_EQ(colour_stage(rgb, matching(p, true), "p").indices, (Bytes{7, 2})) << "the nearest";
    // Without a palette its own colours in reading order.
    const Indexed own = colour_stage(rgb, matching(std::nullopt, false), "p");
    // Numbers are given as colours are first met, so red is 0 and the green 1, whatever their
    // places in the palette used above.
    EXPECT_EQ(own.indices, (Bytes{0, 1}));
    EXPECT_EQ(shown(own.palette, 1), (Rgb{0, 190, 0}));
}
