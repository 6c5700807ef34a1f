// Against other programs: Tiled's own renderer and exporter read our TMX as we mean it, maps
// Tiled saves in each layer encoding read back right, and the map picture shows the cells as
// DORNE's board shows them.
#include "tests/tegel/fixtures.h"

#include "tools/tegel/colours.h"
#include "tools/tegel/palettes.h"
#include "tools/tegel/suite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace tegel_test;

namespace {

std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// The demo data, its map exported to TMX and drawn to a PNG by tegel.
class Peers : public ::testing::Test {
  protected:
    void SetUp() override {
        s.add_default_data();
        // A small map of every tile and some empty cells, and one cell past the tile file.
        Bytes m = words({23, 11});
        for (uint16_t i = 0; i < 23 * 11; i++) {
            const uint16_t v = static_cast<uint16_t>(i % 9 == 4 ? 0 : i % 127);
            m.push_back(static_cast<uint8_t>(v));
            m.push_back(static_cast<uint8_t>(v >> 8));
        }
        s.write("small.map", m);
    }
    void run_ok(const std::vector<std::string>& args) const {
        const RunResult r = run_tegel(s, args);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    Session s;
};

// Same picture: every pixel equal, where both are transparent any colour.
void expect_same_picture(const tegel::Picture& a, const tegel::Picture& b) {
    ASSERT_FALSE(a.indexed);
    ASSERT_FALSE(b.indexed);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    std::size_t differ = 0, first = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        const bool clear = a.pixels[i + 3] == 0 && b.pixels[i + 3] == 0;
        if (!clear && !std::equal(&a.pixels[i], &a.pixels[i] + 4, &b.pixels[i])) {
            if (differ++ == 0) first = i / 4;
        }
    }
    EXPECT_EQ(differ, 0u) << "first at (" << first % a.width << ", " << first / a.width << ")";
}

} // namespace

TEST_F(Peers, TmxRasterizerDrawsOurTmxAsOurPngExport) {
    for (const char* enc : {"csv", "zlib"}) {
        SCOPED_TRACE(enc);
        run_ok({"map", "tree.map", "--tiles", "tree.pat", "--palette", "sprite.plt", "--encoding",
                enc, "-o", "tree.tmx"});
        run_ok({"map", "tree.map", "--tiles", "tree.pat", "--palette", "sprite.plt", "-o",
                "tree.png"});
        const RunResult r = tiled_tool(s, "tmxrasterizer", {"tree.tmx", "tiled.png"});
        ASSERT_EQ(r.status, 0) << r.err;
        expect_same_picture(png_rgba(s, "tiled.png"), png_rgba(s, "tree.png"));
    }
    // With a cell past the tile file, drawn empty by both.
    const RunResult warned =
        run_tegel(s, {"map", "small.map", "--tiles", "tree.pat", "--embed", "-o", "small.tmx"});
    ASSERT_EQ(warned.status, 0) << warned.err;
    EXPECT_NE(warned.err.find("cells refer to tiles past the 125"), std::string::npos)
        << warned.err;
    run_ok({"map", "small.map", "--tiles", "tree.pat", "-o", "small.png"});
    ASSERT_EQ(tiled_tool(s, "tmxrasterizer", {"small.tmx", "tiled-small.png"}).status, 0);
    expect_same_picture(png_rgba(s, "tiled-small.png"), png_rgba(s, "small.png"));
}

TEST_F(Peers, TiledsJsonExportOfOurTmxReadsBackAsTheMap) {
    run_ok({"map", "tree.map", "--tiles", "tree.pat", "-o", "tree.tmx"});
    const RunResult r = tiled_tool(s, "tiled", {"--export-map", "json", "tree.tmx", "tiled.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(s.exists("tiled.json"));
    run_ok({"map", "tiled.json", "-o", "back.map", "--tiles-out", "back.pat"});
    EXPECT_EQ(s.read("back.map"), s.read("tree.map"));
    EXPECT_EQ(s.read("back.pat"), tegel::encode_tiles(tegel::parse_tiles(s.read("tree.pat"), "t")));
}

TEST_F(Peers, MapsTiledSavesInEachLayerEncodingReadBack) {
    // Tiled keeps a map's layer format when it saves it again.
    const std::vector<std::pair<std::string, std::string>> encodings = {
        {"csv", "encoding=\"csv\""},
        {"base64", "encoding=\"base64\">"},
        {"zlib", "compression=\"zlib\""},
        {"gzip", "compression=\"gzip\""},
    };
    for (const auto& [enc, mark] : encodings) {
        SCOPED_TRACE(enc);
        run_ok({"map", "small.map", "--tiles", "tree.pat", "--encoding", enc, "--embed", "-o",
                "ours.tmx"});
        const RunResult t =
            tiled_tool(s, "tiled", {"--export-map", "tmx", "ours.tmx", "saved.tmx"});
        ASSERT_EQ(t.status, 0) << t.err;
        const std::string saved = text(s.read("saved.tmx"));
        EXPECT_NE(saved.find(mark), std::string::npos) << saved.substr(0, 600);
        EXPECT_NE(saved.find("tiledversion=\"1."), std::string::npos) << "written by Tiled";
        const RunResult j =
            tiled_tool(s, "tiled", {"--export-map", "json", "ours.tmx", "saved.tmj"});
        ASSERT_EQ(j.status, 0) << j.err;
        // Our map, with the cell past the tile file left empty.
        Bytes expect = s.read("small.map");
        for (std::size_t i = 4; i < expect.size(); i += 2)
            if (expect[i] + (expect[i + 1] << 8) > 125) expect[i] = expect[i + 1] = 0;
        for (const char* name : {"saved.tmx", "saved.tmj"}) {
            SCOPED_TRACE(name);
            run_ok({"map", name, "-o", "back.map"});
            EXPECT_EQ(s.read("back.map"), expect);
        }
    }
}

TEST_F(Peers, MapPictureShowsTheCellsAsDorneShowsThem) {
    // DORNE loads the tile file and the map; its board shows 13 x 12 cells of 16 x 16 from
    // (5, 4), map cell (0, 0) first.
    const RunResult d = s.run(DORNE_PATH, "key F3\ntype TREE.PAT\nkey ENTER\npasses 1\nkey F2\n"
                                          "type TREE.MAP\nkey ENTER\npasses 1\ndump board.dump\n");
    const Frame board = s.frame("board.dump");
    ASSERT_TRUE(board.valid()) << d.err;
    run_ok({"map", "tree.map", "--tiles", "tree.pat", "-o", "tree.png"});
    const tegel::Picture pic = png_rgba(s, "tree.png");
    const auto colours = tegel::shown_colours(tegel::parse_plt(s.read("PALETTE.PLT"), "p"));
    const tegel::MapCells cells = tegel::parse_map(s.read("tree.map"), "m");
    std::size_t compared = 0;
    for (int y = 0; y < 12 * 16; y++)
        for (int x = 0; x < 13 * 16; x++) {
            if (cells.cells[(y / 16) * cells.width + x / 16] == 0) continue; // DORNE marks these
            const uint8_t* p = &pic.pixels[(std::size_t{pic.width} * y + x) * 4];
            const tegel::Rgb c = colours[board.at(5 + x, 4 + y)];
            ASSERT_EQ((tegel::Rgb{p[0], p[1], p[2]}), c) << "at (" << x << ", " << y << ")";
            compared++;
        }
    EXPECT_GT(compared, 13u * 12 * 256 / 2);
}

TEST_F(Peers, AnyPngBecomesAPictureKavelImports) {
    // An RGB picture of an odd width (its PCX rows are padded) with colours of its own.
    ASSERT_EQ(magick(s, {"-size", "37x21", "xc:#2050a0", "-fill", "#f0c000", "-draw",
                         "rectangle 3,2 20,9", "-fill", "#ffffff", "-draw", "point 36,20",
                         "PNG24:art.png"})
                  .status,
              0);
    // Its colours in the entries the editors leave free, so that KAVEL's panels stay as they are.
    run_ok({"picture", "art.png", "--editor-colours", "keep", "-o", "ART.PCX"});
    const RunResult k = s.run(KAVEL_PATH, "key F6\nkey ENTER\npasses 1\npalette dac.bin\n"
                                          "key F10\nkey F10\npasses 4\ndump picture.dump\n");
    const Frame f = s.frame("picture.dump");
    ASSERT_TRUE(f.valid()) << k.err;
    const Bytes dac = s.read("dac.bin");
    ASSERT_EQ(dac.size(), 768u);
    const tegel::Picture art = png(s, "art.png");
    for (int y = 0; y < 21; y++)
        for (int x = 0; x < 37; x++) {
            const uint8_t* want = &art.pixels[(y * 37 + x) * 4];
            const uint8_t* got = &dac[3 * f.at(x, y)];
            // KAVEL shows each colour as near as its 6 bits allow.
            for (int c = 0; c < 3; c++)
                ASSERT_EQ(got[c], tegel::level_of(want[c])) << "(" << x << ", " << y << ")";
        }
}

// The PNG conformance suite: every valid file reads as Pillow reads it (16-bit samples by their
// high byte, gamma and colour-space chunks not applied, tRNS as alpha), and every corrupt one
// is refused with one line and nothing written.
TEST_F(Peers, PngSuiteReadsAsPillowReadsIt) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(PNGSUITE_DIR))
        if (e.path().extension() == ".png") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 175u);
    std::vector<std::string> args = {PILLOW_RGBA, s.dir().string()};
    for (const std::string& f : files) args.push_back(std::string(PNGSUITE_DIR) + "/" + f);
    const RunResult pil = s.run("/usr/bin/python3", "", args);
    ASSERT_EQ(pil.status, 0) << pil.err;
    int corrupt = 0;
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const Bytes bytes = s.read(std::string(PNGSUITE_DIR) + "/" + f); // an absolute path
        if (f[0] == 'x') {
            corrupt++;
            EXPECT_THROW(tegel::read_png(bytes, f), tegel::Refusal);
            s.write("in.png", bytes);
            const auto before = listing(s);
            const RunResult r = run_tegel(s, {"picture", "in.png", "-o", "out.pcx"});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_EQ(r.err.rfind("tegel: in.png: ", 0), 0u) << r.err;
            EXPECT_EQ(listing(s), before);
            continue;
        }
        const Bytes want = s.read(f + ".rgba");
        ASSERT_GE(want.size(), 8u) << "Pillow refused it";
        const tegel::Picture pic = tegel::read_png(bytes, f);
        EXPECT_EQ(pic.width, uint32_t{want[0]} << 24 | want[1] << 16 | want[2] << 8 | want[3]);
        EXPECT_EQ(pic.height, uint32_t{want[4]} << 24 | want[5] << 16 | want[6] << 8 | want[7]);
        EXPECT_EQ(pic.indexed, f.substr(4, 1) == "3") << "palette pictures keep their indices";
        Bytes got = rgba_of(pic);
        if (f == "tbbn0g04.png") {
            // Pillow 9 compares a grey tRNS below 8 bits with the widened samples, so it
            // never matches; libpng and Tiled make the key (15 of 4 bits, white) transparent.
            for (std::size_t i = 0; i < got.size(); i += 4) {
                EXPECT_EQ(got[i + 3], got[i] == 255 ? 0 : 255);
                got[i + 3] = 255;
            }
        }
        EXPECT_TRUE(got == Bytes(want.begin() + 8, want.end()));
    }
    EXPECT_EQ(corrupt, 14);
}

namespace {

// A sheet of 4 x 2 tiles of 16 x 16 in ten colours of its own, none of the default palette's.
Bytes ten_colour_sheet() {
    Bytes rgba;
    for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 0; x < 64; x++) {
            const uint8_t k = static_cast<uint8_t>((x / 16 + y / 16 * 4 + (x + y) % 3) % 10);
            rgba.insert(rgba.end(), {static_cast<uint8_t>(250 - 20 * k),
                                     static_cast<uint8_t>(130 + 9 * k), 70, 255});
        }
    return tegel::write_rgba_png(64, 32, rgba, "sheet.png");
}

} // namespace

// A sheet's colours written into PALETTE.PLT leave the editors looking as they do with the
// default palette: every pixel they draw with one of their own entries shows the same colour
// as before, and the tiles they show have the sheet's colours.
TEST_F(Peers, EditorsLookTheSameWithASheetsColoursInPalettePlt) {
    s.write("sheet.png", ten_colour_sheet());
    const std::pair<const char*, const char*> programs[] = {{KAVEL_PATH, "F2"}, {DORNE_PATH, "F3"}};
    const auto look = [&](std::size_t n, const std::string& when) {
        const std::string tag = when + (n == 0 ? "-kavel" : "-dorne");
        s.run(programs[n].first, std::string("key ") + programs[n].second +
                                     "\ntype T.PAT\nkey ENTER\npasses 2\ndump " + tag +
                                     ".dump\npalette " + tag + ".dac\nshot " + tag +
                                     ".png\nkey ESC\n");
        return std::make_pair(s.frame(tag + ".dump"), s.read(tag + ".dac"));
    };
    // Before: the default palette, no tiles.
    std::vector<std::pair<Frame, Bytes>> before;
    for (std::size_t n = 0; n < 2; n++) before.push_back(look(n, "before"));
    run_ok(
        {"tiles", "sheet.png", "--size", "16x16", "--palette-out", "PALETTE.PLT", "-o", "t.pat"});
    const tegel::Picture sheet = png(s, "sheet.png");
    const Bytes pat = s.read("t.pat");
    for (std::size_t n = 0; n < 2; n++) {
        SCOPED_TRACE(programs[n].first);
        const auto [frame, dac] = look(n, "after");
        const Bytes& dac0 = before[n].second;
        ASSERT_TRUE(frame.valid() && before[n].first.valid());
        ASSERT_EQ(dac.size(), 768u);
        int differ = 0, art = 0;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) {
                const uint8_t a = frame.at(x, y);
                if (!tegel::editor_entry(a)) {
                    art++;
                    continue;
                }
                differ += !std::equal(&dac[3 * a], &dac[3 * a] + 3, &dac0[3 * a]);
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(art, 256) << "the tiles are shown";
    }
    // Each tile pixel's entry shows the sheet's colour (tile 1's first row, for one).
    const Bytes dac = s.read("after-kavel.dac");
    for (uint32_t x = 0; x < 16; x++) {
        const uint8_t index = pat[6 + 256 + x];
        EXPECT_FALSE(tegel::editor_entry(index));
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(dac[3 * index + c], tegel::level_of(sheet.pixels[4 * (16 + x) + c]));
    }
}
