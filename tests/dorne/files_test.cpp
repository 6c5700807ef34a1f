// The file commands F1-F6: the map file written byte for byte, loading, new and resized maps,
// and the sizes and short files that are refused.
#include "tests/dorne/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dt;

namespace {

// A 100 x 100 map whose cell (c, r) holds r * 100 + c + 1: most values are above 255.
std::vector<uint16_t> pattern_cells() {
    // All values are different and none is 0, so a cell that is lost, shifted or read with its
    // bytes swapped shows up in a comparison.
    std::vector<uint16_t> c(10000);
    for (int i = 0; i < 10000; i++) c[i] = static_cast<uint16_t>(i + 1);
    return c;
}

// The save is requested without a pass in between, so the 100 x 100 map must exist before the
// first command is handled. The name is typed in capitals and read back in lower case, as in the
// other saves.
TEST(DorneSave, RightAfterStartupWritesEmptyHundredByHundred) {
    Session s;
    add_fixtures(s);
    const RunResult r = run_dorne(s, move(IDLE) + dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes b = s.read("out.map");
    // Two 16-bit words for width and height, then two bytes per cell: 4 + 2 * 10000.
    ASSERT_EQ(b.size(), 20004u);
    // 0x64 is 100, stored low byte first, once for the width and once for the height.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0x64, 0x00, 0x64, 0x00}));
    EXPECT_EQ(std::count(b.begin() + 4, b.end(), 0), 20000);
}

TEST(DorneSave, PaintedThreeByTwoMapByteForByte) {
    // Cells 1, 0, 2 / 0, 0, 300 painted with single-tile brushes of tiles 0, 1 and 299 of an
    // 8 x 8 tile set (40 tiles to a sheet row; tile 299 is row 7, column 19).
    Session s;
    add_fixtures(s);
    // With 300 tiles the last is number 299, and its cell value 300 needs both bytes of a word.
    s.write("T8", tile_file(8, 8, 300));
    // The second corner given to select_brush lies one cell past the brush, so (0, 0) to (1, 1)
    // takes a single tile. For tile 299 the picker is first moved 9 columns right; window column
    // 10 is then sheet column 19, and 7 * 40 + 19 = 299.
    const std::string script = move(IDLE) + "passes 1\n" + dialog("F3", {"T8"}) + passes() +
                               dialog("F5", {"3", "2"}) + passes() + select_brush(L8, 0, 0, 1, 1) +
                               paint(L8, 0, 0) + select_brush(L8, 1, 0, 2, 1) + paint(L8, 2, 0) +
                               click(PICK_RIGHT, "left", 9) + select_brush(L8, 10, 7, 11, 8) +
                               paint(L8, 2, 1) + dialog("F1", {"OUT.MAP"}) + passes() + END;
    const RunResult r = run_dorne(s, script);
    ASSERT_EQ(r.status, 0) << r.err;
    // The header 3, 2 is followed by the cells row by row. A cell holds tile number + 1 and 0
    // means empty, so tiles 0, 1 and 299 become 1, 2 and 300, the last written as 0x2C, 0x01.
    EXPECT_EQ(s.read("out.map"), (Bytes{0x03, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00,
                                        0x00, 0x00, 0x00, 0x00, 0x2C, 0x01}));
}

TEST(DorneSave, SaveThenLoadGivesBackTheMapAndKeepsScroll) {
    Session s;
    add_fixtures(s);
    const Bytes original = map_file(100, 100, pattern_cells());
    s.write("IN.MAP", original);
    // The 10 x 10 map made between saving and loading wipes the first one, so B.MAP can match the
    // original only if F2 really brought the cells back from A.MAP.
    const RunResult r = run_dorne(
        s, move(IDLE) + "passes 1\n" + dialog("F2", {"IN.MAP"}) + passes() +
               click(MAP_RIGHT, "left", 5) + dialog("F1", {"A.MAP"}) + passes() +
               dialog("F5", {"10", "10"}) + passes() + dialog("F2", {"A.MAP"}) + passes() +
               move(IDLE) + dump("after.dump") + dialog("F1", {"B.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("a.map"), original);
    EXPECT_EQ(s.read("b.map"), original);
    const Readout ro = readout(s.frame("after.dump"));
    EXPECT_EQ(ro.xmax, "100");
    EXPECT_EQ(ro.ymax, "100");
    // Column 5 survives both changes of map, although a map 10 columns wide is narrower than the
    // board and could not have been scrolled there.
    EXPECT_EQ(ro.xpos, "5");
}

struct SizeCase {
    const char* name;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
    const char* key;
    // Width first, then height, typed as text. An empty answer to either one leaves the map as it
    // was.
    std::vector<std::string> answers;
    uint16_t w, h;                     // the map saved afterwards
    std::vector<uint16_t> (*expect)(); // its cells; null: all 0
};

// The fixture map loaded first: 7 x 3 with values up to 65535.
std::vector<uint16_t> small_cells() {
    // Row 0 runs from 1 to the first 7, row 1 from 8 to 14 and row 2 from 15 to 21. The values 256
    // and 65535 would be damaged if one byte of a cell were dropped.
    return {1, 2, 300, 0, 65535, 256, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
}
// F6 to 4 x 4: rows 0-2 keep columns 0-3, row 3 is new.
std::vector<uint16_t> small_to_4x4() {
    return {1, 2, 300, 0, 8, 9, 10, 11, 15, 16, 17, 18, 0, 0, 0, 0};
}
// F6 to 9 x 2: two columns added, the last row dropped.
std::vector<uint16_t> small_to_9x2() {
    // Each row gets two zeros at its end, so the old row 1 now starts at index 9 instead of 7.
    // Copying the cells straight through without regard to the new width would put 8 and 9 where
    // those zeros belong.
    return {1, 2, 300, 0, 65535, 256, 7, 0, 0, 8, 9, 10, 11, 12, 13, 14, 0, 0};
}

class DorneSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DorneSizes, NewAndResizedMaps) {
    const SizeCase& c = GetParam();
    Session s;
    add_fixtures(s);
    // A known 7 x 3 map is loaded first, so a refused or cancelled size can be told from a new
    // map: the saved file must still hold these cells.
    s.write("IN.MAP", map_file(7, 3, small_cells()));
    const RunResult r =
        run_dorne(s, move(IDLE) + "passes 1\n" + dialog("F2", {"IN.MAP"}) + passes() +
                         dialog(c.key, c.answers) + passes() + move(IDLE) + dump("a.dump") +
                         dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes out = s.read("out.map");
    // Stops the test before the header words are read from a file too short to have them.
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(word_at(out, 0), c.w);
    EXPECT_EQ(word_at(out, 2), c.h);
    // The width is widened before multiplying, so the cell count is worked out as a size and not
    // as an int. A 0 x 5 map gives an empty vector here and a file of four bytes.
    const std::vector<uint16_t> want =
        c.expect ? c.expect() : std::vector<uint16_t>(static_cast<std::size_t>(c.w) * c.h, 0);
    EXPECT_EQ(cells_of(out), want);
    EXPECT_EQ(out.size(), 4 + 2 * want.size());
    const Readout ro = readout(s.frame("a.dump"));
    EXPECT_EQ(ro.xmax, std::to_string(c.w));
    EXPECT_EQ(ro.ymax, std::to_string(c.h));
}

// 181 x 181 is 32761 cells, which still fits in a signed 16-bit number; 200 x 200 is 40000 and
// does not, so it is refused. A side of 0 is accepted with F5, and the header then keeps the 5
// beside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DorneSizes,
    ::testing::Values(SizeCase{"NewTwentyByTen", "F5", {"20", "10"}, 20, 10, nullptr},
                      SizeCase{"NewEmptySecondKeeps", "F5", {"20", ""}, 7, 3, small_cells},
                      SizeCase{"NewEmptyFirstKeeps", "F5", {"", "10"}, 7, 3, small_cells},
                      SizeCase{"NewTooManyCellsRefused", "F5", {"200", "200"}, 7, 3, small_cells},
                      SizeCase{"NewNegativeRefused", "F5", {"-1", "5"}, 7, 3, small_cells},
                      SizeCase{"NewLargestAccepted", "F5", {"181", "181"}, 181, 181, nullptr},
                      SizeCase{"NewNoCells", "F5", {"0", "5"}, 0, 5, nullptr},
                      SizeCase{"ResizeSmaller", "F6", {"4", "4"}, 4, 4, small_to_4x4},
                      SizeCase{"ResizeWiderShorter", "F6", {"9", "2"}, 9, 2, small_to_9x2},
                      SizeCase{"ResizeEmptyKeeps", "F6", {"9", ""}, 7, 3, small_cells},
                      SizeCase{"ResizeTooLargeRefused", "F6", {"999", "999"}, 7, 3, small_cells}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DorneResize, HundredToWiderAndBackKeepsWhatFits) {
    Session s;
    add_fixtures(s);
    s.write("IN.MAP", map_file(100, 100, pattern_cells()));
    // Both saves come from one run: A.MAP after the map became wider and shorter, B.MAP after it
    // returned to its first size. The second resize works on what the first one left.
    const RunResult r = run_dorne(
        s, move(IDLE) + "passes 1\n" + dialog("F2", {"IN.MAP"}) + passes() +
               dialog("F6", {"120", "50"}) + passes() + dialog("F1", {"A.MAP"}) + passes() +
               dialog("F6", {"100", "100"}) + passes() + dialog("F1", {"B.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<uint16_t> p = pattern_cells();
    // Both start as zeros because that is what new cells hold: columns 100-119 in the first map,
    // and rows 50-99 in the second, whose old contents were dropped by the first resize.
    std::vector<uint16_t> a(120 * 50, 0), b(10000, 0);
    for (int row = 0; row < 50; row++)
        for (int col = 0; col < 100; col++) {
            // The two maps have different row lengths, so the index is worked out separately for
            // each. Cell (0, 1) is at 120 in the wide map and at 100 in the pattern, where it
            // holds 101.
            a[row * 120 + col] = p[row * 100 + col];
            b[row * 100 + col] = p[row * 100 + col];
        }
    const Bytes fa = s.read("a.map"), fb = s.read("b.map");
    ASSERT_EQ(fa.size(), 4u + 2 * 120 * 50);
    EXPECT_EQ(word_at(fa, 0), 120);
    EXPECT_EQ(word_at(fa, 2), 50);
    EXPECT_EQ(cells_of(fa), a);
    ASSERT_EQ(fb.size(), 20004u);
    EXPECT_EQ(cells_of(fb), b);
}

// A file that is refused has to leave the start-up map in place, so those cases give no cells and
// expect the width "100".
struct LoadCase {
    const char* name;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
    Bytes file;
    bool taken;                  // the map becomes the file's
    std::vector<uint16_t> cells; // then its cells
    const char* xmax;
};

class DorneLoadMap : public ::testing::TestWithParam<LoadCase> {};

TEST_P(DorneLoadMap, HeaderAndLengthRules) {
    const LoadCase& c = GetParam();
    Session s;
    add_fixtures(s);
    s.write("IN.MAP", c.file);
    const RunResult r =
        run_dorne(s, move(IDLE) + "passes 1\n" + dialog("F2", {"IN.MAP"}) + passes() + move(IDLE) +
                         dump("a.dump") + dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes out = s.read("out.map");
    ASSERT_GE(out.size(), 4u);
    if (c.taken) {
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), Bytes(c.file.begin(), c.file.begin() + 4));
        // The saved map has its full number of cells even when the loaded file was short, so this
        // also checks what was put in the cells the file did not cover.
        EXPECT_EQ(cells_of(out), c.cells);
    } else {
        // The whole file is compared, so a refused load may not leave a new size behind or change
        // a single cell.
        EXPECT_EQ(out, map_file(100, 100, std::vector<uint16_t>(10000, 0)));
    }
    EXPECT_EQ(readout(s.frame("a.dump")).xmax, c.xmax);
}

std::vector<uint16_t> zeros(std::size_t n) {
    return std::vector<uint16_t>(n, 0);
}

Bytes short_ten_by_ten() {
    // Three cells and the low byte of a fourth.
    Bytes b = map_file(10, 10, {5, 300, 7});
    // The file now has 4 + 6 + 1 = 11 bytes where a full 10 x 10 map takes 204.
    b.push_back(0x09);
    return b;
}
std::vector<uint16_t> short_ten_by_ten_cells() {
    std::vector<uint16_t> c = zeros(100);
    c[0] = 5;
    c[1] = 300;
    c[2] = 7;
    // The lone byte goes into the low half of the fourth cell and the high half stays 0, giving 9.
    // It is neither dropped nor paired with leftover data.
    c[3] = 9;
    return c;
}
Bytes long_two_by_two() {
    Bytes b = map_file(2, 2, {1, 2, 3, 4});
    // Four bytes follow the last cell. The map is taken all the same, since its size comes from
    // the header and not from the length of the file.
    b.insert(b.end(), {0xAA, 0xBB, 0xCC, 0xDD});
    return b;
}

// 256 x 256 is 65536, which becomes 0 in 16 bits, so the product must be checked in a wider type
// or the map would pass as empty. 40000 x 0 has no cells at all and is still refused for its side.
// The headers 6 x 4 and 1000 x 30 come without cells and load as zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, DorneLoadMap,
    ::testing::Values(
        LoadCase{"Empty", {}, false, {}, "100"},
        LoadCase{"ShorterThanHeader", {0x05, 0x00, 0x05}, false, {}, "100"},
        LoadCase{"TooManyCells", words({200, 200}), false, {}, "100"},
        LoadCase{"WrapsTo16Bits", words({256, 256}), false, {}, "100"},
        LoadCase{"SideTooLongEvenWithoutCells", words({40000, 0}), false, {}, "100"},
        LoadCase{"HeaderOnlyGivesEmptyMap", words({6, 4}), true, zeros(24), "6"},
        LoadCase{"ShortFillsWhatItHas", short_ten_by_ten(), true, short_ten_by_ten_cells(), "10"},
        LoadCase{"BytesBeyondIgnored", long_two_by_two(), true, {1, 2, 3, 4}, "2"},
        LoadCase{"FourDigitWidthWrittenWhole", words({1000, 30}), true, zeros(30000), "1000"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
    std::string keys; // the command that must change nothing
};

class DorneRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(DorneRefused, ScreenMapAndPaletteUnchanged) {
    const RefusedCase& c = GetParam();
    Session s;
    add_fixtures(s);
    // Real tiles and a 3 x 3 map are loaded before the command under test, so a load that clears
    // the old data before it finds the new file unusable is caught.
    s.write("T16", tile_file(16, 16, 10));
    s.write("IN.MAP", map_file(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    s.write("W0", tile_file(0, 16, 1));
    // One pixel above the largest width of 320.
    s.write("W321", tile_file(321, 1, 1));
    s.write("H0", tile_file(16, 0, 1));
    // 16 * 16 * 256 is 65536 bytes of pixels, one more than allowed; the sets of 255 such tiles
    // used elsewhere come to 65280 and load.
    s.write("BIG", tile_file(16, 16, 256));
    // One tile of 320 x 205 takes 65600 bytes, so the size of a single tile has to be checked even
    // though the count is 0.
    s.write("HUGE", tile_file(320, 205, 0));
    // Width and height are complete, but the file ends in the middle of the word that follows
    // them.
    s.write("SHORT", Bytes{8, 0, 8, 0, 1});
    const RunResult r =
        run_dorne(s, move(IDLE) + "passes 1\n" + dialog("F3", {"T16"}) + passes() +
                         dialog("F2", {"IN.MAP"}) + passes() + dump("before.dump") +
                         "palette before.pal\n" + c.keys + dump("after.dump") +
                         "palette after.pal\n" + dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    // Two dumps that were both unreadable could still be equal, so one is shown to be a real frame
    // before they are compared.
    ASSERT_TRUE(s.frame("before.dump").valid());
    EXPECT_EQ(s.read("before.dump"), s.read("after.dump"));
    EXPECT_EQ(s.read("before.pal"), s.read("after.pal"));
    // The map saved after the refused command must match the loaded file byte for byte, header
    // included.
    EXPECT_EQ(s.read("out.map"), s.read("IN.MAP"));
}

// The tile cases differ in which header value is out of range. EmptyNames sends an empty name to
// all four commands in one run, so the state has to survive the whole series.
INSTANTIATE_TEST_SUITE_P(
    Cases, DorneRefused,
    ::testing::Values(RefusedCase{"TileWidthZero", dialog("F3", {"W0"}) + passes()},
                      RefusedCase{"TileWidthAbove320", dialog("F3", {"W321"}) + passes()},
                      RefusedCase{"TileHeightZero", dialog("F3", {"H0"}) + passes()},
                      RefusedCase{"TileSetBeyond65535", dialog("F3", {"BIG"}) + passes()},
                      RefusedCase{"TileBeyond65535", dialog("F3", {"HUGE"}) + passes()},
                      RefusedCase{"TileFileShorterThanHeader", dialog("F3", {"SHORT"}) + passes()},
                      RefusedCase{"MissingTileFile", dialog("F3", {"NOSUCH"}) + passes()},
                      RefusedCase{"MissingMapFile", dialog("F2", {"NOSUCH"}) + passes()},
                      RefusedCase{"MissingPaletteFile", dialog("F4", {"NOSUCH"}) + passes()},
                      RefusedCase{"EmptyNames", dialog("F2", {""}) + passes() + dialog("F3", {""}) +
                                                    passes() + dialog("F4", {""}) + passes() +
                                                    dialog("F1", {""}) + passes()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DorneSave, UncreatableNameChangesNothing) {
    Session s;
    add_fixtures(s);
    // The folder NODIR is not among the files set up here, so the file cannot be created. The
    // second save, with a usable name, shows that the map is still complete after the failure.
    const RunResult r = run_dorne(
        s, move(IDLE) + "passes 1\n" + dump("before.dump") + dialog("F1", {"NODIR/OUT.MAP"}) +
               passes() + dump("after.dump") + dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("before.dump"), s.read("after.dump"));
    EXPECT_EQ(s.read("out.map").size(), 20004u) << "the editor runs on after a failed save";
}

} // namespace
