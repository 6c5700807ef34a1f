// The walk test run as a program through the headless script contract, on small fixture
// worlds whose pixels tell which tile, map cell and hero frame they show.
#include "tests/support/session.h"
#include "tests/velkor/velkor_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string VELKOR = VELKOR_PATH;
const std::string SEPARATOR = "      --------------------------------";

// What one frame on the display tells about the walk test's state.
struct Seen {
    // Kept as the text read from the panel, so signs and digits are compared as they are
    // displayed.
    std::string xpos, ypos, mx, my;
    // Read at (150, 130), inside the hero's box of (140, 118) to (171, 153). Where a pattern fills
    // that box in one colour, this tells which pattern is showing.
    uint8_t hero; // colour in the middle of the hero
};

Seen seen(const Frame& f) {
    return {cells_at(f, 270, 86, 15, 6), cells_at(f, 270, 96, 15, 6), cells_at(f, 270, 64, 15, 6),
            cells_at(f, 270, 74, 15, 6), f.at(150, 130)};
}

// getline returns no extra line after a final newline, so text ending in three newlines gives its
// last text line and then two empty ones.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

void expect_closing_text(const std::string& out) {
    const std::vector<std::string> lines = lines_of(out);
    // Asserted first because the fixed indexes below need all 8 lines. A failure leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(lines.size(), 8u) << out;
    EXPECT_EQ(lines[0], SEPARATOR);
    EXPECT_EQ(lines[4], SEPARATOR);
    for (int i : {1, 2, 3, 5}) EXPECT_FALSE(lines[i].empty()) << "credit line " << i;
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(out.substr(out.size() - 3), "\n\n\n");
}

// The view cell (i, j) of 16 x 16 tiles: its tile's row and column marks, or -1 for none.
struct CellSeen {
    int row, column;
};
// i is the view's row and j its column. The defaults fit 16 x 16 tiles; other tile sizes must pass
// their own offsets as well.
CellSeen cell(const Frame& f, int i, int j, int tx = 16, int ty = 16, int mm = 0, int nn = 4) {
    const vfix::ViewGeometry v{tx, ty, mm, nn};
    // The row mark is read one pixel in from the tile's left edge and the column mark one pixel in
    // from its right edge, both in the tile's second pixel row.
    const uint8_t left = f.at(v.x(j) + 1, v.y(i) + 1), right = f.at(v.x(j) + tx - 2, v.y(i) + 1);
    // Row marks are the ten colours 20 to 29. Any other colour there, such as the background or
    // the hero, is not a tile.
    if (left < 20 || left > 29) return {-1, -1};
    return {vfix::cell_row_mod(left), vfix::cell_column_mod(right)};
}

TEST(VelkorSession, TitleScreenAndFirstTwoFrames) {
    Session s;
    vfix::write_world(s);
    // Cells 7 of every 20 columns are empty, 3 shows a value past COUNT, 4 the last tile.
    s.write("tree.map", vfix::map_file(820, 20, [](int c, int r) -> uint16_t {
                if (c % 20 == 7) return 0;
                // A cell holds its tile's number plus one, with 0 for empty. With 200 tiles, 200
                // is therefore the last that shows something and 201 the first that does not.
                if (r == 5 && c == 3) return 201;
                if (r == 5 && c == 4) return 200;
                return vfix::world_cell(c, r);
            }));
    // The frames are dumped one pass apart because their background differs: the first still has
    // the title screen's behind the tiles, the second has been refilled.
    const RunResult r = s.run(VELKOR, "passes 1\ndump f1.dump\npalette pal.bin\npasses 1\n"
                                      "dump f2.dump\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expect_closing_text(r.out);

    const Frame f1 = s.frame("f1.dump"), f2 = s.frame("f2.dump");
    ASSERT_TRUE(f1.valid());
    ASSERT_TRUE(f2.valid());
    // The title screen stays on the display around the window.
    for (const auto& [x, y] : {std::pair{5, 9},
                               {262, 9},
                               {5, 162},
                               {262, 162},
                               {100, 9},
                               {5, 80},
                               {262, 80},
                               {100, 162},
                               {269, 0},
                               {319, 0},
                               {269, 59},
                               {319, 59},
                               {290, 59},
                               {269, 30}})
        EXPECT_EQ(f1.at(x, y), 15) << "frame at " << x << ", " << y;
    EXPECT_EQ(cells_at(f1, 270, 4, 15, 6), "VELKOR");
    EXPECT_EQ(cells_at(f1, 270, 14, 13, 6), " GAME");
    EXPECT_EQ(cells_at(f1, 270, 26, 15, 6), " WORLD");
    EXPECT_EQ(cells_at(f1, 270, 36, 15, 6), "  MAP");
    EXPECT_EQ(cells_at(f1, 270, 48, 15, 6), " TEST");
    const std::string byline = cells_at(f1, 100, 190, 12, 27);
    EXPECT_FALSE(byline.empty());
    // The byline stands on the screen twice, two pixels apart and in two colours, and both copies
    // must read the same.
    EXPECT_EQ(cells_at(f1, 98, 188, 14, 27), byline) << "the byline and its shadow";

    // The palette is sprite.plt at six bits.
    const Bytes pal = s.read("pal.bin"), file = vfix::palette_file();
    ASSERT_EQ(pal.size(), 768u);
    // The file has eight bits a colour and the display's palette six, so the low two bits are
    // dropped: 255 becomes 63.
    for (int i = 0; i < 768; i++) ASSERT_EQ(pal[i], file[i] >> 2) << i;

    // The information panel, on both frames.
    for (const Frame* f : {&f1, &f2}) {
        const Seen v = seen(*f);
        EXPECT_EQ(v.mx, "820");
        EXPECT_EQ(v.my, "20");
        EXPECT_EQ(v.xpos, "0");
        EXPECT_EQ(v.ypos, "5");
        EXPECT_EQ(v.hero, vfix::hero_colour(0));
    }

    // View: map rows 5..13, columns 0..15 in 16 x 16 tiles from (6, 14).
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 16; j++) {
            // Left out are the empty column 7, the two cells of map row 5 changed above, and the
            // cells around the hero. View rows 6 to 8 cover pixel rows 110 to 157, and the hero
            // stands in 118 to 153.
            if (j == 7 || (i == 0 && (j == 3 || j == 4)) || (i >= 6 && i <= 8 && j >= 8 && j <= 11))
                continue;
            const CellSeen c = cell(f2, i, j);
            // ypos is 5, so view row i shows map row 5 + i. The mark has only the last digit of
            // the row.
            EXPECT_EQ(c.row, (5 + i) % 10) << i << ", " << j;
            EXPECT_EQ(c.column, j) << i << ", " << j;
        }
    // Cell value 200 is tile 199, and 199 = 9 * 20 + 19 gives row mark 9 and column mark 19.
    EXPECT_EQ(cell(f2, 0, 4).row, 9) << "cell value COUNT shows the last tile";
    EXPECT_EQ(cell(f2, 0, 4).column, 19);
    // Margins, empty cells and a cell past COUNT: colour 0 from the title on the first frame,
    // the refill colour 5 from the second frame on.
    for (const auto& [x, y] : {std::pair{6, 10},
                               {261, 13},
                               {100, 158},
                               {261, 161},
                               {6 + 7 * 16 + 5, 30},
                               {6 + 3 * 16 + 5, 20}}) {
        // The window's 152 pixel rows hold nine rows of 16, which is 144, so 4 rows stay free
        // above and 4 below. The first four points lie in these margins, the fifth in empty column
        // 7 and the last in the cell holding 201.
        EXPECT_EQ(f1.at(x, y), 0) << x << ", " << y;
        EXPECT_EQ(f2.at(x, y), 5) << x << ", " << y;
    }
}

TEST(VelkorSession, RightHeldRunsToEightHundred) {
    Session s;
    vfix::write_world(s);
    // The key goes down before the first pass, so that pass already moves, and xpos equals the
    // number of passes.
    std::string script = "down RIGHT\n";
    for (int n = 1; n <= 8; n++) script += "passes 1\ndump r" + std::to_string(n) + ".dump\n";
    // 8 + 792 passes reach 800. The next 3 still have the key held and must change neither the
    // position nor the walking frame.
    script += "passes 792\ndump r800.dump\npasses 3\ndump r803.dump\nup RIGHT\nkey ESC\n";
    const RunResult r = s.run(VELKOR, script);
    ASSERT_EQ(r.status, 0) << r.err;

    for (int n = 1; n <= 8; n++) {
        const Frame f = s.frame("r" + std::to_string(n) + ".dump");
        ASSERT_TRUE(f.valid());
        EXPECT_EQ(seen(f).xpos, std::to_string(n));
        // The walk has seven frames, 0 to 6, one for each move: move 7 is back at frame 0 and move
        // 8 shows frame 1.
        EXPECT_EQ(seen(f).hero, vfix::hero_colour(n % 7)) << "frame k after " << n << " moves";
        EXPECT_EQ(cell(f, 0, 0).column, n % 20) << "the view scrolled by one column";
    }
    for (const char* name : {"r800.dump", "r803.dump"}) {
        const Frame f = s.frame(name);
        ASSERT_TRUE(f.valid());
        EXPECT_EQ(seen(f).xpos, "800") << name;
        // 800 = 7 * 114 + 2, so the hero stands in frame 2, also after the passes that could not
        // move.
        EXPECT_EQ(seen(f).hero, vfix::hero_colour(800 % 7)) << name;
        EXPECT_EQ(cell(f, 0, 0).column, 0) << name; // column 800
        EXPECT_EQ(cell(f, 0, 1).column, 1) << name;
    }
}

struct KeyRun {
    const char* name;
    std::string script; // before the final dump
    std::string xpos;
    // Expected walking frame, 0 to 6. It goes up with a step right, down with a step left, and
    // stays when xpos stays.
    int k;
};

void PrintTo(const KeyRun& c, std::ostream* os) {
    *os << c.name;
}

class VelkorKeys : public ::testing::TestWithParam<KeyRun> {};

TEST_P(VelkorKeys, PositionAndWalkingFrame) {
    const KeyRun& c = GetParam();
    Session s;
    vfix::write_world(s);
    // Each run ends with the same dump and Escape, so a script must finish with the pass whose
    // result it wants to see.
    const RunResult r = s.run(VELKOR, c.script + "dump end.dump\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("end.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(seen(f).xpos, c.xpos);
    EXPECT_EQ(seen(f).hero, vfix::hero_colour(c.k));
}

// Both keys together cancel out, except at 0, where left cannot move: both_from_zero steps right
// once to 1 and then holds still. left_wraps_frame makes seven steps right, back to frame 0, and
// one left to frame 6 at position 6. In sixty_ms_a_frame, 600 ms give 10 frames, so xpos is 10 and
// the walking frame 10 % 7 = 3.
INSTANTIATE_TEST_SUITE_P(
    Runs, VelkorKeys,
    ::testing::Values(
        KeyRun{"left_at_zero", "down LEFT\npasses 3\n", "0", 0},
        KeyRun{"both_keys_hold_still", "down RIGHT\npasses 5\ndown LEFT\npasses 4\n", "5", 5},
        KeyRun{"left_after_both", "down RIGHT\npasses 5\ndown LEFT\npasses 4\nup RIGHT\npasses 2\n",
               "3", 3},
        KeyRun{"left_wraps_frame", "down RIGHT\npasses 7\nup RIGHT\ndown LEFT\npasses 1\n", "6", 6},
        KeyRun{"both_from_zero", "down LEFT\ndown RIGHT\npasses 4\n", "1", 1},
        KeyRun{"released_stays", "down RIGHT\npasses 3\nup RIGHT\npasses 5\n", "3", 3},
        KeyRun{"sixty_ms_a_frame", "down RIGHT\nwait 600\n", "10", 3}),
    [](const ::testing::TestParamInfo<KeyRun>& info) { return std::string(info.param.name); });

TEST(VelkorSession, NarrowMapContinuesOnTheNextRow) {
    Session s;
    vfix::write_world(s);
    s.write("tree.map", vfix::map_file(100, 12, vfix::world_cell));
    // From column 90 the view's 16 columns reach to 105, but the map ends at 99. The last six
    // therefore come from the cells that follow in the map, the start of the next row.
    const RunResult r =
        s.run(VELKOR, "down RIGHT\npasses 90\nup RIGHT\npasses 2\ndump end.dump\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("end.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(seen(f).xpos, "90");
    EXPECT_EQ(seen(f).mx, "100");
    EXPECT_EQ(seen(f).my, "12");
    for (int j = 0; j < 10; j++) {
        EXPECT_EQ(cell(f, 0, j).row, 5) << j;
        // Columns 90 to 99 carry the marks 10 to 19, as marks repeat every 20 columns.
        EXPECT_EQ(cell(f, 0, j).column, (90 + j) % 20) << j;
    }
    for (int j = 10; j < 16; j++) {
        EXPECT_EQ(cell(f, 0, j).row, 6) << j; // cells 0..5 of the next map row
        EXPECT_EQ(cell(f, 0, j).column, j - 10) << j;
    }
    // Map row 11 is the last: its continuation and the rows below lie past the map.
    EXPECT_EQ(cell(f, 6, 9).row, 1);
    // The 12 rows of the map end with view row 6, so what would continue it has no cells and must
    // show the refill colour 5.
    for (int j = 10; j < 16; j++)
        EXPECT_EQ(f.at(vfix::ViewGeometry{16, 16, 0, 4}.x(j) + 3, 14 + 6 * 16 + 3), 5) << j;
    // View rows 7 and 8 would be map rows 12 and 13, which do not exist. View columns 8 to 10 are
    // left out because the hero covers pixels 140 to 171 there.
    for (int i = 7; i < 9; i++)
        for (int j = 0; j < 16; j++)
            if (i * 16 + 14 > 153 || j < 8 || j > 10) { // beside the hero
                EXPECT_EQ(f.at(vfix::ViewGeometry{16, 16, 0, 4}.x(j) + 3, 14 + i * 16 + 3), 5)
                    << i << ", " << j;
            }
}

// 32 columns and 19 rows of 8 x 8 tiles make 256 x 152, the whole window, so there is no margin
// here.
TEST(VelkorSession, EightByEightTilesFillTheWindow) {
    Session s;
    vfix::write_world(s);
    s.write("tree.pat", vfix::tile_file(8, 8, 200));
    s.write("tree.map", vfix::map_file(1000, 30, vfix::world_cell));
    const RunResult r = s.run(VELKOR, "passes 2\ndump end.dump\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("end.dump");
    ASSERT_TRUE(f.valid());
    for (int i = 0; i < 19; i++)
        for (int j = 0; j < 32; j++) {
            const int x = 6 + 8 * j, y = 10 + 8 * i;
            // Skips a tile as soon as one of its 8 x 8 pixels lies in the hero's box, since its
            // marks may be covered.
            if (x + 7 >= 140 && x <= 171 && y + 7 >= 118 && y <= 153) continue; // the hero
            // The two zeros replace the default offsets: with no margin, the first tile starts
            // right at the window's corner (6, 10).
            const CellSeen c = cell(f, i, j, 8, 8, 0, 0);
            ASSERT_EQ(c.row, (5 + i) % 10) << i << ", " << j;
            ASSERT_EQ(c.column, j % 20) << i << ", " << j;
        }
    EXPECT_EQ(f.at(6, 10), vfix::tile_left(vfix::world_cell(0, 5) - 1));
    // The last tile is view row 18, column 31, which is map row 5 + 18 = 23. The opposite corners
    // of the window must belong to the first and last tiles, and the pixels just past them to the
    // frame.
    EXPECT_EQ(f.at(261, 161), vfix::tile_right(vfix::world_cell(31, 23) - 1));
    EXPECT_EQ(f.at(262, 161), 15);
    EXPECT_EQ(f.at(261, 162), 15);
}

struct PanelCase {
    const char* name;
    // Unsigned as in the file, while the panel shows the same 16 bits as signed: 40000 - 65536 =
    // -25536, and 65535 becomes -1.
    uint16_t w, h;
    std::string mx, my;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class VelkorPanel : public ::testing::TestWithParam<PanelCase> {};

// The map sizes are written as signed numbers, whole however many digits they have.
TEST_P(VelkorPanel, MapSizesAsSignedNumbers) {
    // A size of 0 leaves the map without any cells. The program must still draw a frame and end
    // with status 0.
    const PanelCase& c = GetParam();
    Session s;
    vfix::write_world(s);
    s.write("tree.map", vfix::map_file(c.w, c.h, vfix::world_cell));
    const RunResult r = s.run(VELKOR, "passes 1\ndump end.dump\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("end.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(seen(f).mx, c.mx);
    EXPECT_EQ(seen(f).my, c.my);
}

INSTANTIATE_TEST_SUITE_P(Sizes, VelkorPanel,
                         ::testing::Values(PanelCase{"four_digits", 1000, 30, "1000", "30"},
                                           PanelCase{"width_past_32767", 40000, 0, "-25536", "0"},
                                           PanelCase{"height_65535", 0, 65535, "0", "-1"}),
                         [](const ::testing::TestParamInfo<PanelCase>& info) {
                             return std::string(info.param.name);
                         });

// Escape comes before any pass, so the press has to be remembered until the loop would start. The
// program must still end normally and print its closing text.
TEST(VelkorSession, EscapeDuringLoadingSkipsTheLoop) {
    Session s;
    vfix::write_world(s);
    // Had the loop run once, its frame wait would find the script used up and end with 86.
    const RunResult r = s.run(VELKOR, "key ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expect_closing_text(r.out);
}

TEST(VelkorSession, MissingHeroPatternsAreNotDrawn) {
    Session s;
    vfix::write_world(s);
    // Pattern n is read from the file numbered n + 1, so HERO01.IMG is the standing frame 0 and
    // HERO02.IMG the frame after one step right. The second file is removed here and written anew
    // below.
    for (const char* n : {"HERO01.IMG", "HERO02.IMG", "HERO09.IMG", "HERO12.IMG"})
        std::filesystem::remove(s.path(n));
    // Pattern 1 asks for 100 rows but its file holds 36.
    s.write("HERO02.IMG", vfix::hero_file(32, 100, 1152, vfix::hero_colour(1)));
    // The first dump is taken before any move and shows missing pattern 0. One step right then
    // brings up pattern 1, whose header promises too much.
    const RunResult r = s.run(VELKOR, "passes 2\ndump k0.dump\ndown RIGHT\npasses 1\n"
                                      "dump k1.dump\nup RIGHT\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame k0 = s.frame("k0.dump"), k1 = s.frame("k1.dump");
    ASSERT_TRUE(k0.valid());
    ASSERT_TRUE(k1.valid());
    // View cell (7, 9) covers pixels (150, 126) to (165, 141), entirely inside the place where the
    // hero would stand. It shows map row 5 + 7 = 12, mark 2.
    EXPECT_EQ(cell(k0, 7, 9).row, 2) << "the tile under a missing hero pattern shows";
    EXPECT_EQ(cell(k0, 7, 9).column, 9);
    // Row 153 is the last of the 36 rows the file holds, 118 + 35.
    EXPECT_EQ(k1.at(150, 153), vfix::hero_colour(1));
    // Rows past the pattern's block: the tile of map cell (10, 13), then the margin.
    EXPECT_EQ(k1.at(150, 154), vfix::tile_left(vfix::world_cell(10, 13) - 1));
    // A hundred rows from 118 would reach row 217, so the margin, the frame and the area below it
    // each show whether drawing went on past the block.
    EXPECT_EQ(k1.at(150, 158), 5);
    EXPECT_EQ(k1.at(150, 162), 15) << "the frame below the window";
    EXPECT_EQ(k1.at(150, 180), 0);
}

class VelkorMissingFile : public ::testing::TestWithParam<const char*> {};

TEST_P(VelkorMissingFile, EndsWithStatusOne) {
    Session s;
    vfix::write_world(s);
    // One file is taken out of an otherwise complete world, so the message can only be about that
    // one.
    std::filesystem::remove(s.path(GetParam()));
    const RunResult r = s.run(VELKOR, "down LEFT\npasses 1\n");
    EXPECT_EQ(r.status, 1) << r.err;
    // The closing text must not appear either: the program ends with the message alone.
    EXPECT_EQ(r.out, "");
    // One line says what is missing, where, and where the default data comes from.
    const std::string folder = std::filesystem::canonical(s.dir()).string();
    EXPECT_EQ(r.err, "velkor: no file " + std::string(GetParam()) + " in " + folder +
                         " (the default data: \"mkdata " + folder +
                         "\", or \"make run\" in the source folder)\n");
}

INSTANTIATE_TEST_SUITE_P(Files, VelkorMissingFile,
                         ::testing::Values("sprite.plt", "tree.pat", "tree.map"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // tree.pat becomes tree_pat.
                             std::string n = info.param;
                             for (char& c : n)
                                 if (c == '.') c = '_';
                             return n;
                         });

TEST(VelkorSession, DemoWorldWalks) {
    Session s;
    s.add_default_data();
    const RunResult r = s.run(VELKOR, "passes 1\ndump a.dump\ndown RIGHT\npasses 30\ndump b.dump\n"
                                      "up RIGHT\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    expect_closing_text(r.out);
    const Frame a = s.frame("a.dump"), b = s.frame("b.dump");
    ASSERT_TRUE(a.valid());
    ASSERT_TRUE(b.valid());
    int differ = 0;
    // Counts only inside the window, columns 6 to 261 and rows 10 to 161. The panel beside it
    // changes with xpos and would add differences that say nothing about scrolling.
    for (int y = 10; y < 162; y++)
        for (int x = 6; x < 262; x++) differ += a.at(x, y) != b.at(x, y);
    EXPECT_GT(differ, 1000) << "the view did not scroll";
    // The corner of the frame just outside the window must still be there after 30 redraws.
    EXPECT_EQ(b.at(5, 9), 15);
}

} // namespace
