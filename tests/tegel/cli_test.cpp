// The converter as a user runs it: round trips through every format, the command line's
// errors, and a table of bad input that must be refused with nothing written.
#include "tests/tegel/fixtures.h"

#include "tools/tegel/palettes.h"
#include "tools/tegel/suite.h"
#include "tools/tegel/tegel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

using namespace tegel_test;

namespace {

// Drives the converter through its command line and compares what it leaves in the folder with the
// files it started from. The fixture class lays known tiles, cells and a palette into a new folder
// for each test; a test then chains conversions, so that the output of one command feeds the next
// and the end of the chain must equal its start. Steps within a test build on each other's files
// and cannot be reordered freely. Expected pixels come from the pattern of the fixture tiles:
// pixel (x, y) of tile t is t * 7 + y * width + x, cut to a byte. One test calls the Outputs class
// directly instead.
std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// Turns the bytes of a palette file into the colours the display shows, so that tests compare
// palettes by what is seen and not byte by byte. The copy does not check its length: plt must not
// be longer than the palette's own array.
std::vector<tegel::Rgb> shown_of(const Bytes& plt) {
    tegel::Palette p;
    std::copy(plt.begin(), plt.end(), p.bytes.begin());
    return tegel::shown_colours(p);
}

// The common start of the tests here. GoogleTest makes a new object for each test, so each has its
// own folder and may overwrite or delete the files below without harm to the others.
class Tegel : public ::testing::Test {
  protected:
    // The sizes are picked to differ where it counts: 30 tiles of 16 x 16 fill one sheet row and
    // half of another, five of 8 x 4 stay within one, and cells.map is 7 x 5 so that a swap of
    // width and height shows. PALETTE.PLT lies under the name the converter looks for when no
    // --palette is given.
    void SetUp() override {
        s.write("tiles.pat", tile_file(16, 16, 30));
        s.write("small.pat", tile_file(8, 4, 5));
        s.write("cells.map", map_file(7, 5, 30));
        s.write("PALETTE.PLT", palette_file());
    }
    // Demands silence as well as success: a warning on standard error fails it too. Tests that
    // expect a warning check the status themselves. The checks are not fatal, so a test goes on
    // after a failure here.
    void expect_ok(const RunResult& r) const {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
    Session s;
};

} // namespace

// Follows a tile file out to a PNG sheet and back, then varies the layout: padding, few tiles,
// columns, scale, packed reading and rows too wide to pad.
TEST_F(Tegel, TileFileToPngSheetAndBack) {
    expect_ok(run_tegel(s, {"sheet", "tiles.pat", "-o", "sheet.png"}));
    const tegel::Picture sheet = png(s, "sheet.png");
    // Fatal, because the checks below read pixels as palette indices, one byte each.
    ASSERT_TRUE(sheet.indexed);
    // 20 tiles to a row as KAVEL's sheet, 30 tiles: two rows, the second padded with 0.
    EXPECT_EQ(sheet.width, 320u);
    // Two rows of 16 pixels. Twenty tiles fill the first row and ten the second.
    EXPECT_EQ(sheet.height, 32u);
    // The first pixel of column 10 in the second row, where tile 30 would be if there were one.
    EXPECT_EQ(sheet.pixels[16 * 320 + 10 * 16], 0);
    // Tile 21 sits at column 1 of row 1; its pixel (3, 2) is 21 * 7 + 2 * 16 + 3.
    EXPECT_EQ(sheet.pixels[(16 + 2) * 320 + 16 + 3], static_cast<uint8_t>(21 * 7 + 35));
    ASSERT_EQ(sheet.colormap.size(), 256u);
    // The PNG must carry the colours as the display shows them and not the raw values of the
    // palette file.
    EXPECT_EQ(sheet.colormap[5].r, tegel::shown(tegel::parse_plt(palette_file(), "p"), 5).r);

    expect_ok(
        run_tegel(s, {"tiles", "sheet.png", "--size", "16x16", "--count", "30", "-o", "back.pat"}));
    EXPECT_EQ(s.read("back.pat"), s.read("tiles.pat"));
    // Without --count the padding tiles are cut too, and the header counts them.
    expect_ok(run_tegel(s, {"tiles", "sheet.png", "--size", "16x16", "-o", "all.pat"}));
    // The word at offset 4 is the tile count, after width and height. Two full rows of 20 make 40,
    // the last ten of them padding.
    EXPECT_EQ(word_at(s.read("all.pat"), 4), 40);

    // The sheet in again writing PALETTE.PLT: its palette holds the editors' entries already,
    // so its indices and colours stay.
    expect_ok(run_tegel(s, {"tiles", "sheet.png", "--size", "16x16", "--count", "30",
                            "--palette-out", "PALETTE.PLT", "-o", "kept.pat"}));
    EXPECT_EQ(s.read("kept.pat"), s.read("tiles.pat"));
    // Compared as shown colours, since the file has been written anew and its bytes are not what
    // the test is about.
    EXPECT_EQ(shown_of(s.read("PALETTE.PLT")), shown_of(palette_file()));

    // Fewer tiles than a row holds: still a row of 320 div 8 = 40 tiles.
    expect_ok(run_tegel(s, {"sheet", "small.pat", "-o", "few.png"}));
    EXPECT_EQ(png(s, "few.png").width, 320u);
    EXPECT_EQ(png(s, "few.png").height, 4u);

    // Columns and scale; exporting again after importing gives the same PNG.
    expect_ok(
        run_tegel(s, {"sheet", "small.pat", "--columns", "2", "--scale", "3", "-o", "big.png"}));
    const tegel::Picture big = png(s, "big.png");
    // Five tiles in two columns need three rows. Each tile of 8 x 4 is drawn three times as large,
    // giving 48 x 36 pixels.
    EXPECT_EQ(big.width, 2u * 8 * 3);
    EXPECT_EQ(big.height, 3u * 4 * 3);
    // Pixel (2, 1) of the tile becomes a block of 3 x 3 whose top left corner is at (6, 3), and
    // its value is 1 * 8 + 2 = 10.
    EXPECT_EQ(big.pixels[(3 * 1) * big.width + 3 * 2], 1 * 8 + 2) << "tile 0 pixel (2, 1)";
    // --packed reads the sheet of --columns back in reading order.
    expect_ok(run_tegel(
        s, {"tiles", "big.png", "--size", "24x12", "--count", "5", "--packed", "-o", "b.pat"}));
    expect_ok(run_tegel(s, {"sheet", "b.pat", "--columns", "2", "-o", "big2.png"}));
    // The tiles of b.pat are already the enlarged ones, 24 x 12, so a sheet of them without
    // --scale must be the same picture, down to the bytes of the file.
    EXPECT_EQ(s.read("big2.png"), s.read("big.png"));
    // By default the picture's rows of two stay rows of KAVEL's 13, padded with blank tiles.
    expect_ok(run_tegel(s, {"tiles", "big.png", "--size", "24x12", "-o", "rows.pat"}));
    const tegel::Tiles rows = tegel::parse_tiles(s.read("rows.pat"), "rows.pat");
    const tegel::Tiles packed = tegel::parse_tiles(s.read("b.pat"), "b.pat");
    // 320 div 24 gives 13 tiles to a row. The picture has three rows of two, so two full rows of
    // 13 are followed by the two tiles of the last, 28 in all.
    ASSERT_EQ(rows.count, 2u * 13 + 2);
    // Pixels in one tile, used below as the step from one tile to the next.
    const std::size_t t = 24 * 12;
    // Tile k of the packed file sits at k / 2 * 13 + k % 2 of the padded one. Tile 3, for
    // instance, is in row 1 and column 1 and so at 14.
    for (const auto& [at, from] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {13, 2}, {14, 3}, {26, 4}})
        EXPECT_TRUE(
            std::equal(&rows.pixels[at * t], &rows.pixels[at * t] + t, &packed.pixels[from * t]))
            << "tile " << at;
    // Tiles 2 to 12 are the eleven blanks that fill up the first row.
    EXPECT_TRUE(std::all_of(&rows.pixels[2 * t], &rows.pixels[13 * t], [](uint8_t v) {
        return v == 0;
    })) << "the padding of the first row";
    // Rows that would pass the store once padded are packed, with a word why.
    ASSERT_EQ(magick(s, {"-size", "16x2048", "xc:#000000", "PNG8:tall.png"}).status, 0);
    // The picture is one tile wide and 128 high. Padding to 20 a row would make 127 * 20 + 1 =
    // 2541 tiles, while the 128 by themselves take 32768 bytes and fit.
    const RunResult tall = run_tegel(s, {"tiles", "tall.png", "--size", "16x16", "-o", "t.pat"});
    EXPECT_EQ(tall.status, 0) << tall.err;
    EXPECT_NE(tall.err.find("make 2541 tiles, past a tile set's 65535 bytes; taken in reading "
                            "order"),
              std::string::npos)
        << tall.err;
    EXPECT_EQ(word_at(s.read("t.pat"), 4), 128);
}

// Follows the choice between two sources of colour. A picture without a palette is matched to the
// one at hand, unless an output palette is asked for or there is none to match; then its own
// colours make a new one.
TEST_F(Tegel, RgbPictureMatchedToThePaletteOrTakingItsOwnColours) {
    // An RGB picture of palette colours as the window shows them cuts to those indices.
    expect_ok(run_tegel(s, {"sheet", "tiles.pat", "-o", "sheet.png"}));
    ASSERT_EQ(magick(s, {"sheet.png", "PNG24:rgb.png"}).status, 0);
    // Makes sure that ImageMagick did write RGB. An indexed file would keep its indices and the
    // match by colour would go untested.
    ASSERT_FALSE(png(s, "rgb.png").indexed);
    expect_ok(
        run_tegel(s, {"tiles", "rgb.png", "--size", "16x16", "--count", "30", "-o", "m.pat"}));
    EXPECT_EQ(s.read("m.pat"), s.read("tiles.pat"));

    // Without a palette its own colours become one, written with --palette-out.
    ASSERT_EQ(magick(s, {"-size", "4x2", "xc:#ff0000", "-fill", "#0000ff", "-draw", "point 1,0",
                         "PNG24:two.png"})
                  .status,
              0);
    // --palette-out asks for them even where a PALETTE.PLT lies, and may replace it: then
    // the editors' entries stay as they were and the colours take the first of the others
    // (1 and 2), unless --editor-colours replace gives them every entry.
    struct Case {
        // Options added to the common command. The first is --palette-out in each row, so args[1]
        // is the file name that the checks below branch on.
        std::vector<std::string> args;
        // The indices expected for red and for blue.
        uint8_t first, second;
    };
    // Each row cuts the same picture of red pixels with one blue at (1, 0). What changes is
    // whether the entries of the editors are kept, and with that whether the colours start at 0 or
    // at 1.
    for (const Case& c : std::vector<Case>{
             {{"--palette-out", "own.hex"}, 0, 1},
             {{"--palette-out", "PALETTE.PLT"}, 1, 2},
             {{"--palette-out", "palette.plt"}, 1, 2},
             {{"--palette-out", "x.gpl", "--editor-colours", "keep"}, 1, 2},
             {{"--palette-out", "PALETTE.PLT", "--editor-colours", "replace"}, 0, 1}}) {
        SCOPED_TRACE(c.args[1] + " " + std::to_string(c.args.size()));
        // Written again for every row, since a row before may have replaced it with the picture's
        // own colours.
        s.write("PALETTE.PLT", palette_file());
        std::vector<std::string> args = {"tiles", "two.png", "--size", "2x2", "-o", "own.pat"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        expect_ok(run_tegel(s, args));
        const Bytes own = s.read("own.pat");
        // Three header words and two tiles of four pixels. Fatal, because the next lines step past
        // the header.
        ASSERT_EQ(own.size(), 6u + 2 * 4);
        // In tile order and not in picture order: the blue pixel is the second of tile 0, and tile
        // 1 is red throughout.
        const Bytes own_cells = {c.first, c.second, c.first, c.first,
                                 c.first, c.first,  c.first, c.first};
        EXPECT_EQ(Bytes(own.begin() + 6, own.end()), own_cells);
        // The hex file lists entries in order, so its first 14 characters are two lines of seven.
        // The row with x.gpl is checked by its indices above and by nothing here.
        if (c.args[1] == "own.hex") {
            EXPECT_EQ(text(s.read("own.hex")).substr(0, 14), "ff0000\n0000ff\n");
        } else if (c.args[1] != "x.gpl") {
            EXPECT_FALSE(s.exists("palette.plt")) << "the one palette file is replaced";
            const auto written = shown_of(s.read("PALETTE.PLT"));
            const auto before = shown_of(palette_file());
            EXPECT_EQ(written[c.first], (tegel::Rgb{255, 0, 0}));
            EXPECT_EQ(written[c.second], (tegel::Rgb{0, 0, 255}));
            // A red at 1 means that entry 0 was left to the editors. With "replace" it is at 0,
            // and then the comparison of kept entries below passes without looking.
            const bool kept = c.first == 1;
            for (int i : {0, 7, 8, 15, 88, 95, 208, 255})
                EXPECT_TRUE(!kept || written[i] == before[i]) << "kept " << i;
        }
    }
    // Makes own.pat once more from the picture's own colours alone, as the loop ended on a row
    // that wrote to PALETTE.PLT. The run without any palette must give the same tiles.
    expect_ok(run_tegel(
        s, {"tiles", "two.png", "--size", "2x2", "--palette-out", "own.hex", "-o", "own.pat"}));
    // Without PALETTE.PLT, its own colours too.
    std::filesystem::remove(s.path("PALETTE.PLT"));
    expect_ok(run_tegel(s, {"tiles", "two.png", "--size", "2x2", "-o", "bare.pat"}));
    EXPECT_EQ(s.read("bare.pat"), s.read("own.pat"));

    // With --palette it is matched to that one, and --palette-out writes that one.
    s.write("given.plt", palette_file());
    expect_ok(run_tegel(s, {"tiles", "rgb.png", "--size", "16x16", "--count", "30", "--palette",
                            "given.plt", "--palette-out", "used.plt", "-o", "g.pat"}));
    EXPECT_EQ(s.read("g.pat"), s.read("tiles.pat"));
    // With both options the written palette is the given one, and the picture's colours do not
    // shape it.
    EXPECT_EQ(shown_of(s.read("used.plt")), shown_of(palette_file()));

    // A Tiled map's RGB tileset, too: with --palette-out its own colours, not PALETTE.PLT's
    // (here the same colours the other way round, so that matching would turn the indices).
    expect_ok(run_tegel(
        s, {"map", "cells.map", "--tiles", "tiles.pat", "--palette", "given.plt", "-o", "m.tmx"}));
    // Replaces the tileset picture under its own name, so that m.tmx, which refers to it, now
    // leads to an RGB file.
    ASSERT_EQ(magick(s, {"m-tiles.png", "PNG24:m-tiles.png"}).status, 0);
    Bytes turned = palette_file();
    // Swaps entry i with entry 255 - i. It stops at 128 because going on would swap each pair
    // back.
    for (std::size_t i = 0; i < 128; i++)
        std::swap_ranges(turned.begin() + 3 * i, turned.begin() + 3 * i + 3,
                         turned.begin() + 3 * (255 - i));
    s.write("PALETTE.PLT", turned);
    expect_ok(run_tegel(
        s, {"map", "m.tmx", "-o", "m.map", "--tiles-out", "m.pat", "--palette-out", "m.plt"}));
    const Bytes pat = s.read("m.pat"), tiles = s.read("tiles.pat");
    // Fatal, since the comparison reads the 16 pixels that follow the 6-byte header.
    ASSERT_GT(pat.size(), 6u + 16);
    // The first row of tile 0 holds 0 to 15. Matching to the turned palette would give 250 where 5
    // is expected, so equal bytes show that PALETTE.PLT was not used.
    EXPECT_EQ(Bytes(pat.begin() + 6, pat.begin() + 6 + 16),
              Bytes(tiles.begin() + 6, tiles.begin() + 6 + 16))
        << "the first row's colours in reading order";
    EXPECT_EQ(shown_of(s.read("m.plt"))[5], shown_of(palette_file())[5]);
}

// Takes an indexed PNG from another program, whose palette has an order and length of its own, and
// checks that index and colour still belong together after the cut.
TEST_F(Tegel, ImageMagicksIndexedPngKeepsItsIndices) {
    ASSERT_EQ(
        magick(s, {"-size", "8x8", "xc:#102030", "-fill", "#ffcc00", "-draw", "rectangle 0,0 3,3",
                   "-fill", "#00ff00", "-draw", "point 7,7", "PNG8:pal.png"})
            .status,
        0);
    const tegel::Picture pic = png(s, "pal.png");
    ASSERT_TRUE(pic.indexed);
    expect_ok(run_tegel(s, {"tiles", "pal.png", "--size", "4x4", "--packed", "--palette-out",
                            "pal.gpl", "-o", "pal.pat"}));
    const Bytes pat = s.read("pal.pat");
    // Four tiles of 4 x 4. Without --packed the second row would start after 80 tiles, and the
    // file would hold 82.
    ASSERT_EQ(pat.size(), 6u + 4 * 16);
    expect_ok(run_tegel(s, {"palette", "pal.gpl", "-o", "pal.plt"}));
    const auto colours = shown_of(s.read("pal.plt"));
    // Each pixel's index names its colour in the written palette, as near as 6 bits show it.
    const auto near = [](tegel::Rgb c) {
        // The stored palette has fewer steps than 8 bits, so the wanted colour goes through the
        // same rounding before it is compared.
        return tegel::Rgb{tegel::stored_channel(c.r), tegel::stored_channel(c.g),
                          tegel::stored_channel(c.b)};
    };
    // Offset 6 is the first pixel after the header, in the yellow square. The second one is the
    // last pixel of tile 3, offset 69, where the green point at (7, 7) ended up.
    const uint8_t top_left = pat[6], bottom_right = pat[6 + 3 * 16 + 15];
    EXPECT_EQ(colours[top_left], near({255, 204, 0}));
    EXPECT_EQ(colours[bottom_right], near({0, 255, 0}));
    EXPECT_EQ(colours[pat[6 + 16]], near({16, 32, 48})) << "tile 1, pixel (0, 0)";
    EXPECT_EQ(top_left, pic.pixels[0]) << "indices are kept";
}

// Each format is written, read back and written again, so that a loss in either direction shows.
TEST_F(Tegel, PaletteThroughEveryFormatAndBack) {
    for (const char* ext : {"gpl", "pal", "hex", "png"}) {
        SCOPED_TRACE(ext);
        const std::string name = std::string("p.") + ext;
        expect_ok(run_tegel(s, {"palette", "PALETTE.PLT", "-o", name}));
        expect_ok(run_tegel(s, {"palette", name, "-o", "back.plt"}));
        EXPECT_EQ(shown_of(s.read("back.plt")), shown_of(palette_file()));
        // Exporting again gives the same file.
        const Bytes first = s.read(name);
        expect_ok(run_tegel(s, {"palette", "back.plt", "-o", name}));
        // The first export was read into memory before the second took its name, so these are two
        // results and not one file compared with itself.
        EXPECT_EQ(s.read(name), first);
    }
    // Fewer than 256 colours: the rest is black.
    s.write_text("lospec.hex", "0d2b45\n203c56\n544e68\n");
    expect_ok(run_tegel(s, {"palette", "lospec.hex", "-o", "lospec.plt"}));
    const auto colours = shown_of(s.read("lospec.plt"));
    // Entry 1 is the second line, 203c56. Its channels are rounded as the palette file stores
    // them.
    EXPECT_EQ(colours[1], (tegel::Rgb{tegel::stored_channel(0x20), tegel::stored_channel(0x3c),
                                      tegel::stored_channel(0x56)}));
    // The first entry past the three that were given.
    EXPECT_EQ(colours[3], (tegel::Rgb{0, 0, 0}));
}

// Checks the PCX writer through its reader. SAMPLE.PCX comes with the default data, and the RGB
// part then shows the two ways colours are chosen, with PALETTE.PLT and without.
TEST_F(Tegel, PictureToPcxAndBack) {
    s.add_default_data();
    expect_ok(run_tegel(s, {"picture", "SAMPLE.PCX", "-o", "sample.png"}));
    const tegel::Picture pic = png(s, "sample.png");
    EXPECT_EQ(pic.width, 320u);
    EXPECT_EQ(pic.height, 200u);
    expect_ok(run_tegel(s, {"picture", "sample.png", "-o", "again.pcx"}));
    expect_ok(run_tegel(s, {"picture", "again.pcx", "-o", "again.png"}));
    // The PNGs are compared and not the PCX files, so again.pcx may be packed differently as long
    // as it shows the same picture.
    EXPECT_EQ(s.read("again.png"), s.read("sample.png"));
    // An odd width, and an RGB picture: matched to PALETTE.PLT as for tiles, so colours it
    // cannot show are refused; without PALETTE.PLT its own colours.
    ASSERT_EQ(magick(s, {"-size", "13x5", "xc:#336699", "-fill", "#ffffff", "-draw", "point 12,4",
                         "PNG24:odd.png"})
                  .status,
              0);
    // The base colour already fails at the first pixel, so the message names (0, 0) and not the
    // white point at the end.
    const RunResult refused = run_tegel(s, {"picture", "odd.png", "-o", "odd.pcx"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("colour #336699 at (0, 0) is not in the palette"), std::string::npos)
        << refused.err;
    std::filesystem::remove(s.path("PALETTE.PLT"));
    expect_ok(run_tegel(s, {"picture", "odd.png", "-o", "odd.pcx"}));
    expect_ok(run_tegel(s, {"picture", "odd.pcx", "-o", "odd2.png"}));
    const tegel::Picture odd = png(s, "odd2.png");
    // A PCX line is an even number of bytes, so 13 pixels are stored as 14. If the spare byte were
    // taken for a pixel, each line would slide by one more, and the point in the last row would
    // not be found at (12, 4).
    ASSERT_EQ(odd.width, 13u);
    EXPECT_EQ(odd.pixels[4 * 13 + 12], 1);
    EXPECT_EQ(odd.pixels[4 * 13 + 11], 0);
    // Entry 1 must be the white of the point, opaque, which ties the index just read to its
    // colour.
    EXPECT_EQ(odd.colormap[1], (tegel::Rgba{255, 255, 255, 255}));
}

// Takes the same map through both Tiled formats and four encodings of the cells, eight ways in
// all, and wants the original map and tile file back from each.
TEST_F(Tegel, MapToTiledAndBackInEveryEncoding) {
    for (const char* ext : {"tmx", "tmj"})
        for (const char* enc : {"csv", "base64", "zlib", "gzip"}) {
            SCOPED_TRACE(std::string(ext) + " " + enc);
            const std::string out = std::string("m.") + ext;
            expect_ok(run_tegel(
                s, {"map", "cells.map", "--tiles", "tiles.pat", "--encoding", enc, "-o", out}));
            // The tiles are drawn into a picture named after the map. Every turn writes over it.
            EXPECT_TRUE(s.exists("m-tiles.png"));
            if (std::string(ext) == "tmx")
                EXPECT_TRUE(s.exists("m.tsx"));
            else // a game engine wants the tileset inside the map
                EXPECT_NE(text(s.read(out)).find("\"image\": \"m-tiles.png\""), std::string::npos);
            // The tile file is rebuilt from that picture through the references in the map, so
            // this run also shows that the names written in it lead somewhere.
            expect_ok(run_tegel(s, {"map", out, "-o", "back.map", "--tiles-out", "back.pat"}));
            EXPECT_EQ(s.read("back.map"), s.read("cells.map"));
            EXPECT_EQ(s.read("back.pat"), s.read("tiles.pat"));
        }
    // The tileset inside the TMX.
    expect_ok(run_tegel(s, {"map", "cells.map", "--tiles", "tiles.pat", "--embed", "-o", "e.tmx"}));
    // With --embed no tileset file is made, and the map names the picture itself.
    EXPECT_FALSE(s.exists("e.tsx"));
    EXPECT_NE(text(s.read("e.tmx")).find("<image source=\"e-tiles.png\""), std::string::npos);
    expect_ok(run_tegel(s, {"map", "e.tmx", "-o", "e.map"}));
    EXPECT_EQ(s.read("e.map"), s.read("cells.map"));
}

TEST_F(Tegel, MapPictureDrawsEveryCellEmptyOnesTransparent) {
    // Checks the status alone, because this run is meant to warn: cells.map refers to more tiles
    // than small.pat holds.
    ASSERT_EQ(run_tegel(s, {"map", "cells.map", "--tiles", "small.pat", "-o", "m.png"}).status, 0);
    // Cells past the 5 tiles are drawn empty; the warning counts them.
    const tegel::Picture pic = png_rgba(s, "m.png");
    ASSERT_EQ(pic.width, 7u * 8);
    ASSERT_EQ(pic.height, 5u * 4);
    const auto colours = tegel::shown_colours(tegel::parse_plt(palette_file(), "p"));
    const auto cells = tegel::parse_map(map_file(7, 5, 30), "m").cells;
    uint32_t missing = 0;
    for (uint32_t i = 0; i < cells.size(); i++) {
        // Top left pixel of the cell, by column and row in a map of 7 cells across. Cell 9 is
        // column 2 of row 1 and starts at (16, 4).
        const uint32_t x0 = i % 7 * 8, y0 = i / 7 * 4;
        // One pixel stands for the whole cell: (2, 1) within the tile, at four bytes a pixel.
        const uint8_t* px = &pic.pixels[((y0 + 1) * pic.width + x0 + 2) * 4];
        // A cell value of 0 is empty and n shows tile n - 1, so values up to 5 have a tile in
        // small.pat.
        if (cells[i] == 0 || cells[i] > 5) {
            // Counts the cells past the tiles and leaves the empty ones out, as the warning is
            // expected to. Both kinds are drawn transparent.
            missing += cells[i] > 5;
            EXPECT_EQ(px[3], 0) << "cell " << i;
        } else {
            // The tile pattern at (2, 1) in a tile 8 wide: cell value 3 shows tile 2, whose pixel
            // is 2 * 7 + 8 + 2 = 24.
            const tegel::Rgb c = colours[static_cast<uint8_t>((cells[i] - 1) * 7 + 8 + 2)];
            EXPECT_EQ((tegel::Rgba{px[0], px[1], px[2], px[3]}), (tegel::Rgba{c.r, c.g, c.b, 255}))
                << "cell " << i;
        }
    }
    // Runs the command again under another name to have its messages, which the first run did not
    // keep.
    const RunResult r = run_tegel(s, {"map", "cells.map", "--tiles", "small.pat", "-o", "n.png"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find(std::to_string(missing) + " cells refer to tiles past the " + "5"),
              std::string::npos)
        << r.err;
}

// A palette PNG has room for 256 entries, and a transparent entry for empty cells takes one of
// them. The rows sit on both sides of that limit, and every pixel is checked in either form.
TEST_F(Tegel, MapPictureIsIndexedWhenItsColoursFitElseRgba) {
    // Tile 0 of tiles.pat uses all 256 entries; small.pat's tiles 60 of them.
    Bytes full = words({3, 2});
    // The header of two words and six cells of two bytes. The new bytes are 0, so a cell becomes 1
    // once its low byte is set.
    full.resize(4 + 2 * 6, 0);
    for (std::size_t i = 4; i < full.size(); i += 2) full[i] = 1; // every cell tile 0
    Bytes twins(768, 0);
    // Three bytes an entry, so entry 200 starts at byte 600. The tiles use all 256 indices but
    // show just two colours.
    twins[3 * 200] = 252; // entry 200 red, all the others black
    struct Case {
        const char* what;
        Bytes map, palette;
        const char* tiles;
        bool indexed;
        std::size_t entries; // of the PNG palette
        bool clear;          // its entry 0 transparent
    };
    // The counts are of colours and not of indices: 60 and the clear entry make 61, 256 with no
    // empty cell just fit, 256 and a clear one do not, and the twin palette comes down to black,
    // red and clear.
    const std::vector<Case> cases = {
        {"few colours and empty cells", map_file(7, 5, 5), palette_file(), "small.pat", true, 61,
         true},
        {"256 colours, no empty cell", full, palette_file(), "tiles.pat", true, 256, false},
        {"256 colours and empty cells", map_file(7, 5, 2), palette_file(), "tiles.pat", false, 0,
         false},
        {"256 entries showing two colours, and empty cells", map_file(7, 5, 2), twins, "tiles.pat",
         true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.write("m.map", c.map);
        s.write("p.plt", c.palette);
        expect_ok(run_tegel(
            s, {"map", "m.map", "--tiles", c.tiles, "--palette", "p.plt", "-o", "m.png"}));
        // Read as it is stored, to see whether the file has a palette. The same file is read below
        // as RGBA for its pixels.
        const tegel::Picture raw = png(s, "m.png");
        EXPECT_EQ(raw.indexed, c.indexed);
        if (c.indexed) {
            EXPECT_EQ(raw.colormap.size(), c.entries);
            EXPECT_EQ(raw.colormap.at(0).a == 0, c.clear);
            // No entry but the first may be transparent, or drawn pixels would vanish.
            for (std::size_t k = 1; k < raw.colormap.size(); k++) EXPECT_EQ(raw.colormap[k].a, 255);
        }
        // Every pixel as the cell's tile shows it, empty cells transparent.
        const tegel::Picture pic = png_rgba(s, "m.png");
        const tegel::Tiles tiles = tegel::parse_tiles(s.read(c.tiles), c.tiles);
        const tegel::MapCells map = tegel::parse_map(c.map, "m");
        const auto colours = tegel::shown_colours(tegel::parse_plt(c.palette, "p"));
        ASSERT_EQ(pic.width, uint32_t{map.width} * tiles.width);
        ASSERT_EQ(pic.height, uint32_t{map.height} * tiles.height);
        // Wrong pixels are counted and reported once, which keeps a broken picture from printing a
        // failure for each of them.
        std::size_t differ = 0;
        for (uint32_t y = 0; y < pic.height; y++)
            for (uint32_t x = 0; x < pic.width; x++) {
                // Whole divisions pick the cell under the pixel. In the lookup below the
                // remainders pick the pixel within its tile.
                const uint16_t v = map.cells[y / tiles.height * map.width + x / tiles.width];
                tegel::Rgba want{0, 0, 0, 0};
                if (v > 0) {
                    const tegel::Rgb k =
                        colours[tiles.pixels[(v - 1u) * tiles.width * tiles.height +
                                             y % tiles.height * tiles.width + x % tiles.width]];
                    want = {k.r, k.g, k.b, 255};
                }
                const uint8_t* p = &pic.pixels[(std::size_t{y} * pic.width + x) * 4];
                const tegel::Rgba got{p[0], p[1], p[2], p[3]};
                // For an empty cell the alpha alone is compared, since the colour beneath a fully
                // transparent pixel is never seen.
                differ += want.a == 0 ? got.a != 0 : !(got == want);
            }
        EXPECT_EQ(differ, 0u);
    }
}

// The palette is first found under a lower-case name. Once it is gone the run must be refused,
// with a message that says what to do.
TEST_F(Tegel, PaletteIsFoundWithoutRegardToCaseOrAskedFor) {
    std::filesystem::rename(s.path("PALETTE.PLT"), s.path("palette.plt"));
    expect_ok(run_tegel(s, {"sheet", "tiles.pat", "-o", "a.png"}));
    std::filesystem::remove(s.path("palette.plt"));
    const RunResult r = run_tegel(s, {"sheet", "tiles.pat", "-o", "b.png"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tegel: PALETTE.PLT: no palette: give --palette PLT or put PALETTE.PLT in "
                     "this folder\n");
    // A missing palette has to be noticed before the output is made.
    EXPECT_FALSE(s.exists("b.png"));
}

// Output names are resolved as a DOS program would open them, without regard to case and through
// links. Each step shows which file on disk then receives the bytes.
TEST_F(Tegel, OutputsReplaceTheFileTheProgramsOpen) {
    namespace fs = std::filesystem;
    expect_ok(run_tegel(s, {"sheet", "tiles.pat", "-o", "sheet.png"}));
    // Cuts the first three tiles of the sheet into the given name, so every step has the same
    // expected contents and just the name varies.
    const auto cut = [&](const std::string& out) {
        return run_tegel(s, {"tiles", "sheet.png", "--size", "16x16", "--count", "3", "-o", out});
    };
    Bytes three = tile_file(16, 16, 3);
    // Another spelling of an existing file replaces it: the programs open the one file.
    s.write("tree.pat", tile_file(8, 4, 5));
    // The old file has other tiles in it, so equal bytes below show that it was replaced and not
    // left alone.
    expect_ok(cut("TREE.PAT"));
    EXPECT_FALSE(s.exists("TREE.PAT"));
    EXPECT_EQ(s.read("tree.pat"), three);
    // A new name is made as typed, in the folder it leads to.
    fs::create_directory(s.path("sub"));
    expect_ok(cut("NEW.PAT"));
    // Folder and file name are treated apart: SUB is matched to the existing sub, while Other.Pat
    // is new and keeps its spelling.
    expect_ok(cut("SUB/Other.Pat"));
    EXPECT_EQ(s.read("NEW.PAT"), three);
    EXPECT_FALSE(s.exists("new.pat"));
    EXPECT_EQ(s.read("sub/Other.Pat"), three);
    // Through a link, its target; the link stays.
    s.write("sub/real.pat", tile_file(8, 4, 5));
    // The target is relative to the folder of the link. The output name then differs from the link
    // in case, so both rules have to work together.
    fs::create_symlink("sub/real.pat", s.path("Link.pat"));
    expect_ok(cut("LINK.PAT"));
    EXPECT_TRUE(fs::is_symlink(s.path("Link.pat")));
    EXPECT_EQ(s.read("sub/real.pat"), three);
    // A link and its target are one output.
    s.write("sub/real.plt", palette_file());
    fs::create_symlink("sub/real.plt", s.path("Pal.plt"));
    // Two spellings, one in a subfolder and one through a link, that end at the same file. If both
    // were written, one output would silently replace the other.
    const RunResult both = run_tegel(s, {"tiles", "sheet.png", "--size", "16x16", "--palette-out",
                                         "sub/REAL.PLT", "-o", "pal.plt"});
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.err, "tegel: pal.plt: is named for two of the outputs\n");
    EXPECT_EQ(s.read("sub/real.plt"), palette_file());

    // A map's neighbours are named in it as they are on disk, so that Tiled finds them.
    s.write_text("M.TSX", "old");
    // An M.TSX is already there, so the tileset goes into that file. The map must then say M.TSX,
    // as a system that tells case apart would not find m.tsx.
    expect_ok(run_tegel(s, {"map", "cells.map", "--tiles", "tiles.pat", "-o", "m.tmx"}));
    EXPECT_FALSE(s.exists("m.tsx"));
    EXPECT_NE(text(s.read("m.tmx")).find("source=\"M.TSX\""), std::string::npos);
    EXPECT_NE(text(s.read("M.TSX")).find("<tileset"), std::string::npos);
    expect_ok(run_tegel(s, {"map", "m.tmx", "-o", "back.map"}));
    EXPECT_EQ(s.read("back.map"), s.read("cells.map"));
}

namespace {

// How many files put_or_fail still lets through. It lies outside the function so that a test can
// set it before each commit.
int puts_left = 0;
// Stands in for the step that moves a finished file to its name. It does the real thing while the
// count lasts and then reports a failure, which lets a test break a commit at a chosen file.
std::string put_or_fail(DosStaged& staged) {
    // Compares first and lowers afterwards: from 2, two files go through and the third fails. The
    // count is below 0 after that, so it has to be set again for the next round.
    if (puts_left-- > 0) return dos_commit_file(staged);
    // The refused file is dropped here, so that its temporary does not stay in the folder.
    dos_discard_file(staged);
    return "read-only file system";
}

} // namespace

// Commits several outputs with a failure at each position in turn. Whatever was put in place
// before the failure must be undone, and the same Outputs object must be ready for another try.
TEST_F(Tegel, OutputThatCannotBePutInPlaceTakesBackTheOnesBefore) {
    s.write_text("old.gpl", "old");
    tegel::Outputs out;
    const auto add = [&](const std::string& name, const std::string& bytes) {
        out.add(s.path(name).string(), Bytes(bytes.begin(), bytes.end()));
    };
    // The order matters: one name that exists, whose old bytes have to come back, then two new
    // ones, which have to disappear again.
    add("old.gpl", "new palette");
    add("new.hex", "new hex");
    add("main.pat", "main");
    out.put_in_place = put_or_fail;
    const auto before = listing(s);
    // With left files let through, the one at index left fails. The rounds break at main.pat,
    // new.hex and old.gpl.
    for (int left : {2, 1, 0}) {
        SCOPED_TRACE(left);
        puts_left = left;
        try {
            out.commit();
            // Reached when commit returns normally, which would otherwise let the round pass
            // without a check.
            ADD_FAILURE() << "commit went through";
        } catch (const tegel::Refusal& r) {
            EXPECT_EQ(std::string(r.what()), "cannot be put in place: read-only file system");
            // The refusal must name the file that failed and not the first or the last of the
            // list.
            EXPECT_EQ(r.file, out.files[static_cast<std::size_t>(left)].name);
        }
        EXPECT_EQ(listing(s), before) << "old bytes back, new files gone, no temporaries";
    }
    // Enough for all three, after three failed rounds on the same object.
    puts_left = 3;
    out.commit();
    EXPECT_EQ(text(s.read("old.gpl")), "new palette");
    EXPECT_EQ(text(s.read("main.pat")), "main");
    // Two more files than before, since old.gpl was there already and has been replaced.
    EXPECT_EQ(listing(s).size(), before.size() + 2);
}

// Mistakes in the command line end with status 2 and the usage, apart from the status 1 of bad
// files. The rows cover a missing command, an unknown one, a missing output, malformed values and
// a --tiles that is lacking in one direction and out of place in the other. x.png does not exist,
// so its rows also show that the options are judged before the file is opened.
TEST_F(Tegel, UsageErrorsShowTheUsageWithStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"sheet", "tiles.pat"},
        {"tiles", "x.png", "--size", "16", "-o", "t.pat"},
        {"tiles", "x.png", "--size", "0x16", "-o", "t.pat"},
        {"map", "cells.map", "-o", "m.tmx"},
        {"map", "m.tmx", "--tiles", "tiles.pat", "-o", "m.map"},
        {"map", "cells.map", "--tiles", "tiles.pat", "--encoding", "zstd", "-o", "m.tmx"},
        {"sheet", "tiles.pat", "--scale", "0", "-o", "s.png"},
    };
    const auto before = listing(s);
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        const RunResult r = run_tegel(s, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.rfind("tegel: ", 0), 0u) << r.err;
    }
    EXPECT_EQ(listing(s), before);
    EXPECT_EQ(run_tegel(s, {"--help"}).status, 0);
    // The usage names every option the README does.
    const std::string usage = run_tegel(s, {}).err;
    // The blank after --palette keeps --palette-out from passing for it, and --tiles is searched
    // with its value because --tiles-out begins the same way.
    for (const char* option :
         {"--palette ", "--columns", "--scale", "--count", "--palette-out", "--nearest",
          "--encoding csv|base64|zlib|gzip", "--embed", "--tiles-out", "--tiles TILES"})
        EXPECT_NE(usage.find(option), std::string::npos) << option << "\n" << usage;
}

// Describes one file of each kind, then a mixture of good and bad ones, where the good ones must
// still be described and each bad one gets its own error.
TEST_F(Tegel, InfoSaysWhatEachFileIs) {
    s.add_default_data();
    expect_ok(run_tegel(s, {"map", "cells.map", "--tiles", "tiles.pat", "-o", "m.tmx"}));
    const RunResult r = run_tegel(
        s, {"info", "tree.pat", "tree.map", "PALETTE.PLT", "SAMPLE.PCX", "m-tiles.png", "m.tmx"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("tree.pat: tile file, tiles of 16 x 16, 125 tiles"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("tree.map: map, 840 x 20 cells"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("PALETTE.PLT: palette"), std::string::npos);
    EXPECT_NE(r.out.find("SAMPLE.PCX: PCX, 320 x 200 pixels"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("m-tiles.png: PNG, 320 x 32 pixels, indexed"), std::string::npos) << r.out;
    // Five groups of 60 steps give 300 colours. The steps are 4 apart, so that they stay different
    // when the display keeps 6 bits of each channel.
    Bytes rgba;
    for (int i = 0; i < 300; i++)
        rgba.insert(rgba.end(), {static_cast<uint8_t>(i % 60 * 4), static_cast<uint8_t>(i / 60 * 4),
                                 static_cast<uint8_t>(i % 60 * 4 + 1), 255});
    s.write("rgb.png", tegel::write_rgba_png(300, 1, rgba, "rgb.png"));
    const RunResult rgb = run_tegel(s, {"info", "rgb.png"});
    EXPECT_EQ(rgb.out, "rgb.png: PNG, 300 x 1 pixels, RGB, 300 colours as the display shows them "
                       "(more than a palette holds: reduced when it comes in)\n");
    EXPECT_NE(r.out.find("m.tmx: TMX map, 7 x 5 cells of 16 x 16"), std::string::npos) << r.out;

    // The header promises 10000 cells, 20000 bytes, and one cell of 2 bytes follows, so 19998 are
    // missing. The map is still described, and the shortage is told on its line.
    s.write("short.map", words({100, 100, 1}));
    s.write("bad.pat", words({0, 16, 3}));
    const Bytes sheet = s.read("m-tiles.png");
    // The first 100 bytes keep the PNG signature, so the file is recognised and fails later, when
    // part of its line might have been printed.
    s.write("trunc.png", Bytes(sheet.begin(), sheet.begin() + 100));
    const RunResult bad = run_tegel(
        s, {"info", "short.map", "bad.pat", "trunc.png", "tree.pat", "none.png", "m.tmx"});
    EXPECT_EQ(bad.status, 1);
    // A file that cannot be read leaves no part of a line behind: each line is its own file's.
    std::vector<std::string> lines;
    // Cuts the output at its line ends. Text after the last one is not collected.
    for (std::size_t at = 0, end; (end = bad.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(bad.out.substr(at, end - at));
    // The readable files in the order of the command line, with the failed ones between them left
    // out.
    const std::vector<std::string> described = {"short.map", "tree.pat", "m.tmx"};
    ASSERT_EQ(lines.size(), described.size()) << bad.out;
    for (std::size_t i = 0; i < lines.size(); i++) {
        EXPECT_EQ(lines[i].rfind(described[i] + ": ", 0), 0u) << lines[i];
        // A second ": " on the line would be the start of another file's description, left over in
        // front of or behind this one.
        EXPECT_EQ(lines[i].find(": ", described[i].size() + 2), std::string::npos) << lines[i];
    }
    EXPECT_NE(bad.err.find("tegel: trunc.png: "), std::string::npos) << bad.err;
    EXPECT_NE(bad.out.find("short.map: map, 100 x 100 cells"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("ends 19998 bytes early"), std::string::npos) << bad.out;
    EXPECT_NE(bad.err.find("tegel: bad.pat: not a tile file"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("tegel: none.png: no such file"), std::string::npos) << bad.err;
}

// Edits a map written by the converter into one of several layers and checks which one is taken.
// The TMX puts its extra tile layer behind the original, the JSON in front of it, so the choice
// goes by position and not by name.
TEST_F(Tegel, OfSeveralLayersTheFirstTileLayerIsTakenAndTheOthersNamed) {
    expect_ok(run_tegel(s, {"map", "cells.map", "--tiles", "tiles.pat", "-o", "m.tmx"}));
    std::string tmx = text(s.read("m.tmx"));
    const auto layer = tmx.find(" <layer");
    // The 8 is the length of the closing tag, so end lies just behind it and the copy is a whole
    // layer.
    const auto end = tmx.find("</layer>") + 8;
    std::string second = tmx.substr(layer, end - layer);
    second.replace(second.find("name=\"map\""), 10, "name=\"top\"");
    // Changes cells of the copy so that a mix-up of the two layers would alter the result.
    for (auto at = second.find(",1,"); at != std::string::npos; at = second.find(",1,", at + 1))
        second.replace(at, 3, ",2,"); // another layer's cells must not come through
    // The later place is filled first. Inserting at layer moves everything behind it, and end
    // would then point into the wrong spot.
    tmx.insert(end, second);
    tmx.insert(layer, " <group name=\"deco\"><objectgroup name=\"things\"/></group>\n");
    s.write_text("layers.tmx", tmx);
    const RunResult r = run_tegel(s, {"map", "layers.tmx", "-o", "back.map"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The object layer is named though it sits in a group. The group itself is not.
    EXPECT_EQ(r.err, "tegel: layers.tmx: warning: takes the layer \"map\" and leaves out "
                     "\"things\", \"top\"\n");
    EXPECT_EQ(s.read("back.map"), s.read("cells.map"));

    // The same in Tiled JSON: a group holding an object layer first, then two tile layers.
    expect_ok(run_tegel(s, {"map", "cells.map", "--tiles", "tiles.pat", "-o", "m.tmj"}));
    std::string tmj = text(s.read("m.tmj"));
    std::string zeros;
    // 35 zeros for the 7 x 5 cells, a layer that shows nothing.
    for (int i = 0; i < 35; i++) zeros += i ? ",0" : "0";
    // Goes in right behind the opening bracket of "layers", 11 characters on, and ends with a
    // comma so that the layer of the original follows.
    tmj.insert(
        tmj.find("\"layers\": [") + 11,
        "{\"type\": \"group\", \"name\": \"deco\", \"layers\": [{\"type\": \"objectgroup\", "
        "\"name\": \"things\"}]}, {\"type\": \"tilelayer\", \"name\": \"first\", \"width\": 7, "
        "\"height\": 5, \"data\": [" +
            zeros + "]},");
    s.write_text("layers.tmj", tmj);
    const RunResult j = run_tegel(s, {"map", "layers.tmj", "-o", "first.map"});
    EXPECT_EQ(j.status, 0) << j.err;
    EXPECT_EQ(j.err, "tegel: layers.tmj: warning: takes the layer \"first\" and leaves out "
                     "\"things\", \"map\"\n");
    // The expected file is the size, 7 x 5, and 35 empty cells of two bytes.
    Bytes empty = words({7, 5});
    empty.resize(4 + 70, 0);
    EXPECT_EQ(s.read("first.map"), empty) << "all empty";
}

// The map itself can be read, so its line still appears. The error names the picture that its
// tileset leads to, and the status tells that something is wrong.
TEST_F(Tegel, InfoNamesWhatIsWrongWithATiledMap) {
    expect_ok(run_tegel(s, {"map", "cells.map", "--tiles", "tiles.pat", "-o", "m.tmx"}));
    std::filesystem::remove(s.path("m-tiles.png"));
    const RunResult r = run_tegel(s, {"info", "m.tmx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("m.tmx: TMX map, 7 x 5 cells"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "tegel: m-tiles.png: no such file\n");
}

// A picture of more colours than a palette holds: reduced to the room there is, with one
// warning naming both counts; matched to PALETTE.PLT when no palette is written.
TEST_F(Tegel, TruecolourPictureIsReducedToTheRoomThereIs) {
    // 64 x 64 pixels, each with its own pair of red and green. The warning is expected to say 3969
    // and not 4096, because it counts the colours left after rounding to what the display shows.
    Bytes rgba;
    for (uint32_t y = 0; y < 64; y++)
        for (uint32_t x = 0; x < 64; x++)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4),
                                     static_cast<uint8_t>(128 + (x + y) % 3), 255});
    s.write("wide.png", tegel::write_rgba_png(64, 64, rgba, "wide.png"));
    const std::string reduced = "tegel: wide.png: warning: has 3969 colours as the display "
                                "shows them; reduced to ";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // the start of standard error
        // Checked as an upper bound, so a reduction that uses fewer entries passes as well.
        int top;         // the highest index the tiles may use
    };
    // The room depends on the target. A new palette gives all 256 entries, PALETTE.PLT keeps 31
    // and leaves 225. For 16 colours the highest index is 15 in the first case and 26 in the
    // second, where the colours step over kept entries. Without an output palette the picture is
    // matched, which fails unless --nearest allows other colours. A --colours of 0 is a usage
    // error, while 1 is refused with the picture named.
    const Case cases[] = {
        {{"--palette-out", "own.plt"}, 0, reduced + "256\n", 255},
        {{"--palette-out", "own.plt", "--nearest"}, 0, reduced + "256\n", 255},
        {{"--palette-out", "own.plt", "--dither"}, 0, reduced + "256\n", 255},
        {{"--palette-out", "own.plt", "--colours", "16"}, 0, reduced + "16 (--colours 16)\n", 15},
        {{"--palette-out", "PALETTE.PLT", "--colours", "16"},
         0,
         reduced + "16 (--colours 16)\n",
         26},
        {{"--palette-out", "PALETTE.PLT"},
         0,
         reduced + "225 (the palette keeps 31 entries for the editors)\n",
         255},
        {{}, 1, "tegel: wide.png: colour #000080 at (0, 0) is not in the palette", 255},
        {{"--nearest"}, 0, "", 255},
        {{"--nearest", "--dither"}, 0, "", 255},
        {{"--palette-out", "own.plt", "--colours", "0"}, 2, "tegel: --colours: Value 0 not", 0},
        {{"--palette-out", "own.plt", "--colours", "1"},
         1,
         "tegel: wide.png: cannot be reduced to 1 colour (--colours 2 is the least that reduces)\n",
         0},
    };
    // Tile pixels of the successful runs, kept under their options to compare runs at the end.
    // Each option in the key is followed by a blank, the last one too.
    std::map<std::string, Bytes> results;
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& a : c.args) what += a + " ";
        SCOPED_TRACE(what);
        s.write("PALETTE.PLT", palette_file());
        // Removed so that a file left by an earlier row cannot pass for this one's output, nor
        // make a refused run look as if it had written.
        std::filesystem::remove(s.path("out.pat"));
        std::vector<std::string> args = {"tiles", "wide.png", "--size", "16x16", "-o", "out.pat"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run_tegel(s, args);
        EXPECT_EQ(r.status, c.status);
        // Compares the start of the text. An empty expectation fits anything here, so the count of
        // line ends below is what demands silence for those rows.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
        if (c.status != 0) {
            EXPECT_FALSE(s.exists("out.pat"));
            // Refused runs leave no tiles, so there is nothing to read or to keep.
            continue;
        }
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.err.empty() ? 0 : 1) << r.err;
        const tegel::Tiles t = tegel::parse_tiles(s.read("out.pat"), "out.pat");
        // The picture is four tiles wide and high. Three rows are padded to 20 and the last stays
        // at four, 64 tiles in all.
        ASSERT_EQ(t.count, 3u * 20 + 4) << "four rows of four, as KAVEL's sheet rows";
        EXPECT_LE(*std::max_element(t.pixels.begin(), t.pixels.end()), c.top);
        results[what] = t.pixels;
    }
    EXPECT_EQ(results["--palette-out own.plt --nearest "], results["--palette-out own.plt "])
        << "--nearest without a palette reduces the same way";
    // Dithering must change the pixels both when colours are reduced and when they are matched.
    // Equal results would mean that the option was accepted and then ignored.
    EXPECT_NE(results["--palette-out own.plt --dither "], results["--palette-out own.plt "]);
    EXPECT_NE(results["--nearest --dither "], results["--nearest "]);
}
