// The eight arrow buttons: map scrolling with its limits and the right-button repeat, the
// picker window's moves with their conditions, press feedback and the loop's pace.
#include "tests/dorne/fixtures.h"

#include <gtest/gtest.h>

using namespace dt;

namespace {

// The two expected positions are compared as text with the numbers the panel shows, so "0" means a
// drawn zero. PrintTo makes a failing case print its name instead of its raw bytes.
struct MapCase {
    const char* name;
    friend void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }
    // Script text run before the button is pressed, empty for the start-up map. It can scroll
    // first or replace the map.
    std::string setup;
    Point button;
    // How long the button is held, in passes of the main loop. The distance scrolled follows from
    // this and from the button used: 10 passes give 10 columns with the left button on MAP_RIGHT
    // but 20 with the right.
    int passes;
    const char* btn;
    const char* xpos;
    const char* ypos;
};

class DorneMapButtons : public ::testing::TestWithParam<MapCase> {};

TEST_P(DorneMapButtons, StopAtLimits) {
    const MapCase& c = GetParam();
    Session s;
    add_fixtures(s);
    // The pointer goes back to IDLE before the dump, so the arrow is no longer held down and the
    // glyph checks below see the buttons at rest.
    const RunResult r =
        run_dorne(s, move(IDLE) + "passes 1\n" + c.setup + click(c.button, c.btn, c.passes) +
                         move(IDLE) + dump("a.dump") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("a.dump");
    ASSERT_TRUE(f.valid());
    const Readout ro = readout(f);
    EXPECT_EQ(ro.xpos, c.xpos);
    EXPECT_EQ(ro.ypos, c.ypos);
    // The press feedback is gone again: the arrow is back in colour 0.
    EXPECT_EQ(glyph_at(f, 222 + 3, 73 + 3, 0), '<');
    EXPECT_EQ(glyph_at(f, 254 + 3, 73 + 3, 0), '>');
    EXPECT_EQ(glyph_at(f, 238 + 3, 65 + 3, 0), '^');
    EXPECT_EQ(glyph_at(f, 238 + 3, 81 + 3, 0), 'v');
}

// Five cells are fewer than the 13 columns and 12 rows of the board, so size minus board gives -8
// and -7. Scrolling must stay at 0 in that case and not follow the negative limit.
const std::string small_map = dialog("F5", {"5", "5"}) + passes();

// The limits are map size minus the cells on the board: 100 - 13 = 87 columns and 100 - 12 = 88
// rows. A hundred passes are more than enough to reach either. UpAfterDown goes down 30 and up 4,
// giving 26. The right button doubles the step on MAP_RIGHT, while on MAP_DOWN it moves one row
// per pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, DorneMapButtons,
    ::testing::Values(MapCase{"RightStopsAt87", "", MAP_RIGHT, 100, "left", "87", "0"},
                      MapCase{"DownStopsAt88", "", MAP_DOWN, 100, "left", "0", "88"},
                      MapCase{"RightTen", "", MAP_RIGHT, 10, "left", "10", "0"},
                      MapCase{"UpAtZeroStays", "", MAP_UP, 5, "left", "0", "0"},
                      MapCase{"LeftAtZeroStays", "", MAP_LEFT, 5, "left", "0", "0"},
                      MapCase{"RightButtonTwoPerPass", "", MAP_RIGHT, 10, "right", "20", "0"},
                      MapCase{"RightButtonOnDownOnePerPass", "", MAP_DOWN, 10, "right", "0", "10"},
                      MapCase{"UpAfterDown", click(MAP_DOWN, "left", 30), MAP_UP, 4, "left", "0",
                              "26"},
                      MapCase{"SmallMapRight", small_map, MAP_RIGHT, 10, "left", "0", "0"},
                      MapCase{"SmallMapDown", small_map, MAP_DOWN, 10, "left", "0", "0"},
                      MapCase{"SmallMapRightButton", small_map, MAP_RIGHT, 10, "right", "0", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit has to be tested again before the second step. From 84 a right press takes both steps
// to 86; from 86 the first step reaches 87 and a second would pass the limit, so it ends there.
// Going left from 87 both steps fit, giving 85.
TEST(DorneMapRepeat, RightButtonTakesSecondStepOnlyWithinLimit) {
    Session s;
    add_fixtures(s);
    const RunResult r = run_dorne(
        s, move(IDLE) + "passes 1\n" + click(MAP_RIGHT, "left", 84) + dump("a84.dump") +
               click(MAP_RIGHT, "right", 1) + dump("a86.dump") + click(MAP_RIGHT, "right", 1) +
               dump("a87.dump") + click(MAP_LEFT, "right", 1) + dump("a85.dump") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readout(s.frame("a84.dump")).xpos, "84");
    EXPECT_EQ(readout(s.frame("a86.dump")).xpos, "86");
    EXPECT_EQ(readout(s.frame("a87.dump")).xpos, "87"); // 86 -> 87, the second step refused
    EXPECT_EQ(readout(s.frame("a85.dump")).xpos, "85");
}

TEST(DorneLoop, PacesEachPassWithFortyMilliseconds) {
    // In virtual time each pass takes its 40 ms wait plus 1 ms for its mouse poll, so 205 ms
    // of a held map button are five passes.
    Session s;
    add_fixtures(s);
    // The press is written out by hand because click counts passes, and this test has to measure
    // milliseconds. The dump comes before the release, so the button is held for the whole 205 ms:
    // 5 x 41.
    const RunResult r = run_dorne(s, move(IDLE) + "passes 1\n" + move(MAP_RIGHT) +
                                         "press left\nwait 205\ndump a.dump\nrelease left\n" + END);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readout(s.frame("a.dump")).xpos, "5");
}

// With 16 x 16 tiles a sheet row holds 20 tiles, so the number expected after the pointer returns
// to IDLE is the window's top row * 20 + its left column. Row 6, column 0 gives "120".
struct PickerCase {
    const char* name;
    friend void PrintTo(const PickerCase& c, std::ostream* os) { *os << c.name; }
    std::string setup; // after start-up; a tile file TILES when it has one
    Point button;
    int passes;
    const char* tnum;
};

class DornePickerButtons : public ::testing::TestWithParam<PickerCase> {};

TEST_P(DornePickerButtons, MoveWindowWhileConditionHolds) {
    const PickerCase& c = GetParam();
    Session s;
    add_fixtures(s);
    // All three tile sets are written for every case; the setup text picks the one to load, if
    // any. Their counts sit on either side of the conditions for moving down.
    s.write("T255", tile_file(16, 16, 255));
    s.write("T139", tile_file(16, 16, 139));
    s.write("T140", tile_file(16, 16, 140));
    const RunResult r =
        run_dorne(s, move(IDLE) + "passes 1\n" + c.setup + click(c.button, "left", c.passes) +
                         move(IDLE) + dump("a.dump") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("a.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(readout(f).tnum, c.tnum);
}

const std::string t255 = dialog("F3", {"T255"}) + passes();

// The window is 6 x 6 tiles on a sheet 20 wide, so its left column stops at 20 - 6 = 14, even with
// no tiles loaded. Moving down needs all six rows of the new position to be complete: row 1 needs
// 7 * 20 = 140 tiles, so 139 is refused and 140 moves once. With 255 tiles row 6 needs 240 and is
// allowed, while row 7 would need 260.
INSTANTIATE_TEST_SUITE_P(
    Cases, DornePickerButtons,
    ::testing::Values(
        PickerCase{"EmptyRightUpTo14", "", PICK_RIGHT, 30, "14"},
        PickerCase{"EmptyRightThenLeft", click(PICK_RIGHT, "left", 30), PICK_LEFT, 3, "11"},
        PickerCase{"EmptyDownRefused", "", PICK_DOWN, 5, "0"},
        PickerCase{"EmptyUpRefused", "", PICK_UP, 5, "0"},
        PickerCase{"EmptyLeftRefused", "", PICK_LEFT, 5, "0"},
        PickerCase{"Full255DownStopsAtRow6", t255, PICK_DOWN, 20, "120"},
        PickerCase{"Full255RightStopsAt14", t255, PICK_RIGHT, 20, "14"},
        PickerCase{"UpFromRowOne", t255 + click(PICK_DOWN, "left", 1), PICK_UP, 1, "0"},
        PickerCase{"UpFromRowTwoOnce", t255 + click(PICK_DOWN, "left", 2), PICK_UP, 1, "20"},
        PickerCase{"Down139Refused", dialog("F3", {"T139"}) + passes(), PICK_DOWN, 5, "0"},
        PickerCase{"Down140Once", dialog("F3", {"T140"}) + passes(), PICK_DOWN, 5, "20"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DornePicker, Full255NeverShowsTheUnfinishedRow) {
    Session s;
    add_fixtures(s);
    s.write("T255", tile_file(16, 16, 255));
    const RunResult r =
        run_dorne(s, move(IDLE) + "passes 1\n" + t255 + click(PICK_DOWN, "left", 20) +
                         click(PICK_RIGHT, "left", 20) + move(IDLE) + dump("a.dump") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("a.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(readout(f).tnum, "134");
    // Window at sheet rows 6-11, columns 14-19: tile n shows colour n + 1.
    for (int row = 0; row < 6; row++)
        for (int col = 0; col < 6; col++) {
            // Tile 134 is row 6, column 14. The last one checked is 134 + 100 + 5 = 239, the end
            // of the twelfth complete row, so its colour 240 still fits in a byte and the 15 tiles
            // of the unfinished row stay out of view.
            const int tile = 134 + 20 * row + col;
            const int x = 222 + 16 * col, y = 102 + 16 * row;
            EXPECT_TRUE(fill_is(f, x, y, x + 15, y + 15, static_cast<uint8_t>(tile + 1))) << tile;
        }
}

TEST(DornePicker, ButtonFeedbackShowsDuringItsWait) {
    // A picker button draws its arrow in colour 10, waits 50 ms, then moves the window; a dump
    // taken inside that wait sees the feedback.
    Session s;
    add_fixtures(s);
    // 41 ms is the length of one pass, enough for the press to be noticed but too short for the 50
    // ms feedback wait to finish. Changing either time in the program can move this dump out of
    // the window it has to hit.
    const RunResult r = run_dorne(s, move(IDLE) + "passes 1\n" + move(PICK_RIGHT) +
                                         "press left\nwait 41\ndump a.dump\nrelease left\n" +
                                         move(IDLE) + dump("b.dump") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame a = s.frame("a.dump"), b = s.frame("b.dump");
    ASSERT_TRUE(a.valid());
    ASSERT_TRUE(b.valid());
    EXPECT_EQ(glyph_at(a, 277 + 3, 81 + 3, 10), '>');
    // The number is still 0 while the arrow is lit, which fixes the order: feedback first, then
    // the wait, then the move.
    EXPECT_EQ(readout(a).tnum, "0");
    EXPECT_EQ(glyph_at(b, 277 + 3, 81 + 3, 0), '>');
    // Reading the same place in colour 10 must give a blank, so the highlight was really replaced
    // and not left beside the normal arrow.
    EXPECT_EQ(glyph_at(b, 277 + 3, 81 + 3, 10), ' ');
    EXPECT_EQ(readout(b).tnum, "1");
}

} // namespace
