// The board and the picker: brushes made in the picker, painting and emptying cells, the
// geometry of other tile sizes, and cells past the map or tile store.
#include "tests/dorne/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dt;

namespace {

// Top-left pixel of board cell (col, row) with 16 x 16 tiles.
Point cell16(int col, int row) {
    return {5 + 16 * col, 4 + 16 * row};
}

bool tile_at(const Frame& f, Point p, int tile) {
    return fill_is(f, p.x, p.y, p.x + 15, p.y + 15, static_cast<uint8_t>(tile + 1));
}

std::string start_with_tiles() {
    return move(IDLE) + "passes 1\n" + dialog("F3", {"T255"}) + passes();
}

void add_tiles(const Session& s) {
    s.write("T255", tile_file(16, 16, 255));
}

TEST(DorneBrush, TwoByTwoPaintedAtColumnTenRowTwenty) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    const RunResult r =
        run_dorne(s, start_with_tiles() + click(MAP_DOWN, "left", 15) +
                         select_brush(L16, 2, 0, 4, 2) + dump("sel.dump") + paint(L16, 10, 5) +
                         dump("a.dump") + dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;

    // The selection: tiles 2, 3, 22, 23 inside a colour-4 frame from the anchor's corner to
    // the corner of the cell under the pointer.
    const Frame sel = s.frame("sel.dump");
    ASSERT_TRUE(sel.valid());
    EXPECT_TRUE(outline_is(sel, 222 + 32, 102, 222 + 64, 102 + 32, 4));
    EXPECT_TRUE(fill_is(sel, 255, 103, 269, 117, 3));
    EXPECT_TRUE(fill_is(sel, 271, 119, 285, 133, 24));

    const Frame f = s.frame("a.dump");
    ASSERT_TRUE(f.valid());
    const Readout ro = readout(f);
    EXPECT_EQ(ro.ypos, "15");
    EXPECT_EQ(ro.xp, "10");
    EXPECT_EQ(ro.yp, "20");
    EXPECT_EQ(ro.tnum, "44"); // the tile under the pointer at the end of the drag
    EXPECT_TRUE(tile_at(f, cell16(10, 5), 2));
    EXPECT_TRUE(tile_at(f, cell16(11, 5), 3));
    EXPECT_TRUE(tile_at(f, cell16(10, 6), 22));
    EXPECT_TRUE(tile_at(f, cell16(11, 6), 23));
    EXPECT_TRUE(empty_cell_at(f, cell16(12, 5).x, cell16(12, 5).y, 16, 16));

    std::vector<uint16_t> want(10000, 0);
    want[20 * 100 + 10] = 3;
    want[20 * 100 + 11] = 4;
    want[21 * 100 + 10] = 23;
    want[21 * 100 + 11] = 24;
    EXPECT_EQ(cells_of(s.read("out.map")), want);
}

struct EmptyCase {
    const char* name;
    friend void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }
    int c0, r0, c1, r1;
};

class DorneEmptyBrush : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(DorneEmptyBrush, LeftPressChangesNothing) {
    const EmptyCase& c = GetParam();
    Session s;
    add_fixtures(s);
    add_tiles(s);
    const RunResult r =
        run_dorne(s, start_with_tiles() + select_brush(L16, c.c0, c.r0, c.c1, c.r1) +
                         paint(L16, 2, 2) + click(L16.board(3, 3), "left", 5) + dump("a.dump") +
                         dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("a.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_TRUE(empty_cell_at(f, cell16(2, 2).x, cell16(2, 2).y, 16, 16));
    EXPECT_TRUE(empty_cell_at(f, cell16(3, 3).x, cell16(3, 3).y, 16, 16));
    EXPECT_EQ(s.read("out.map"), map_file(100, 100, std::vector<uint16_t>(10000, 0)));
}

INSTANTIATE_TEST_SUITE_P(Cases, DorneEmptyBrush,
                         ::testing::Values(EmptyCase{"ReleasedOnAnchorCell", 3, 3, 3, 3},
                                           EmptyCase{"DraggedLeft", 3, 3, 2, 4},
                                           EmptyCase{"DraggedUp", 3, 3, 4, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DorneBoard, RightButtonEmptiesOneCell) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    const std::string both = move(L16.board(6, 6)) + "passes 1\npress left\npress right\npasses 1\n"
                                                     "release left\nrelease right\npasses 1\n";
    const RunResult r = run_dorne(
        s, start_with_tiles() + select_brush(L16, 4, 0, 5, 1) + paint(L16, 3, 3) +
               paint(L16, 4, 3) + paint(L16, 3, 3, "right") + select_brush(L16, 2, 0, 4, 2) + both +
               move(IDLE) + dump("a.dump") + dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("a.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_TRUE(empty_cell_at(f, cell16(3, 3).x, cell16(3, 3).y, 16, 16));
    EXPECT_EQ(f.at(cell16(3, 3).x + 8, cell16(3, 3).y + 8), 15);
    EXPECT_TRUE(tile_at(f, cell16(4, 3), 4));
    // Both buttons: the brush is painted, then the pointer's cell emptied again.
    EXPECT_TRUE(empty_cell_at(f, cell16(6, 6).x, cell16(6, 6).y, 16, 16));
    EXPECT_TRUE(tile_at(f, cell16(7, 6), 3));
    EXPECT_TRUE(tile_at(f, cell16(6, 7), 22));
    EXPECT_TRUE(tile_at(f, cell16(7, 7), 23));

    std::vector<uint16_t> want(10000, 0);
    want[3 * 100 + 4] = 5;
    want[6 * 100 + 7] = 4;
    want[7 * 100 + 6] = 23;
    want[7 * 100 + 7] = 24;
    EXPECT_EQ(cells_of(s.read("out.map")), want);
}

TEST(DorneBoard, BrushDrawnOnlyOnBoardCellsButWrittenToMap) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    const RunResult r =
        run_dorne(s, start_with_tiles() + select_brush(L16, 2, 0, 4, 2) + move(L16.board(12, 11)) +
                         dump("before.dump") + "press left\n" + dump("after.dump") +
                         "release left\n" + dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame a = s.frame("before.dump"), b = s.frame("after.dump");
    ASSERT_TRUE(a.valid());
    ASSERT_TRUE(b.valid());
    // Only the board's last cell changed: nothing went onto the frame, the panels or below.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            const bool cell = x >= 197 && x <= 212 && y >= 180 && y <= 195;
            if (cell) continue;
            ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
        }
    EXPECT_TRUE(tile_at(b, cell16(12, 11), 2));
    std::vector<uint16_t> want(10000, 0);
    want[11 * 100 + 12] = 3;
    want[11 * 100 + 13] = 4;
    want[12 * 100 + 12] = 23;
    want[12 * 100 + 13] = 24;
    EXPECT_EQ(cells_of(s.read("out.map")), want);
}

TEST(DorneBoard, CellsPastTheMapAreShownEmptyAndNeverWritten) {
    // A 5 x 5 map on a board of 13 x 12 cells: store cell (row * 5 + column) runs on linearly
    // across the board's rows, and the board's cells from store cell 25 on are past the map.
    Session s;
    add_fixtures(s);
    add_tiles(s);
    const RunResult r = run_dorne(
        s, start_with_tiles() + dialog("F5", {"5", "5"}) + passes() +
               select_brush(L16, 4, 0, 5, 1) + paint(L16, 0, 6) + paint(L16, 5, 0) +
               select_brush(L16, 2, 0, 4, 2) + paint(L16, 3, 4) + click(MAP_DOWN, "left", 1) +
               move(IDLE) + dump("a.dump") + dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("a.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_TRUE(tile_at(f, cell16(5, 0), 4)); // store cell 5
    EXPECT_TRUE(tile_at(f, cell16(0, 1), 4)); // the same cell, shown again by the redraw
    EXPECT_TRUE(tile_at(f, cell16(3, 4), 2));
    EXPECT_TRUE(tile_at(f, cell16(4, 4), 3));
    for (Point p : {cell16(3, 5), cell16(4, 5), cell16(0, 6), cell16(12, 11)})
        EXPECT_TRUE(empty_cell_at(f, p.x, p.y, 16, 16)) << p.x << "," << p.y;

    std::vector<uint16_t> want(25, 0);
    want[5] = 5;
    want[23] = 3;
    want[24] = 4;
    const Bytes out = s.read("out.map");
    EXPECT_EQ(out, map_file(5, 5, want));
}

TEST(DorneBoard, ScrollLeftBeyondSmallerMapShowsAndWritesNothing) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    const RunResult r = run_dorne(
        s, start_with_tiles() + click(MAP_RIGHT, "left", 100) + click(MAP_DOWN, "left", 100) +
               dialog("F5", {"5", "5"}) + passes() + select_brush(L16, 2, 0, 4, 2) +
               paint(L16, 0, 0) + paint(L16, 11, 10) + paint(L16, 4, 4, "right") + move(IDLE) +
               dump("a.dump") + dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("a.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(readout(f).xpos, "87");
    EXPECT_EQ(readout(f).ypos, "88");
    for (int row = 0; row < 12; row++)
        for (int col = 0; col < 13; col++) {
            EXPECT_TRUE(empty_cell_at(f, cell16(col, row).x, cell16(col, row).y, 16, 16))
                << col << "," << row;
        }
    EXPECT_EQ(s.read("out.map"), map_file(5, 5, std::vector<uint16_t>(25, 0)));
}

TEST(DorneBoard, TilesBeyondTheStoreShowBlack) {
    Session s;
    add_fixtures(s);
    s.write("T10", tile_file(16, 16, 10));
    s.write("IN.MAP", map_file(4, 1, {1, 11, 0, 65535}));
    const RunResult r = run_dorne(s, move(IDLE) + "passes 1\n" + dialog("F2", {"IN.MAP"}) +
                                         passes() + dump("none.dump") + dialog("F3", {"T10"}) +
                                         passes() + move(IDLE) + dump("a.dump") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    // With no tiles every cell shows empty, whatever it holds.
    const Frame n = s.frame("none.dump");
    ASSERT_TRUE(n.valid());
    for (int col = 0; col < 13; col++)
        EXPECT_TRUE(empty_cell_at(n, cell16(col, 0).x, cell16(col, 0).y, 16, 16)) << col;

    const Frame f = s.frame("a.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_TRUE(tile_at(f, cell16(0, 0), 0));
    EXPECT_TRUE(fill_is(f, cell16(1, 0).x, 4, cell16(1, 0).x + 15, 19, 0)); // tile 10
    EXPECT_TRUE(empty_cell_at(f, cell16(2, 0).x, 4, 16, 16));
    EXPECT_TRUE(fill_is(f, cell16(3, 0).x, 4, cell16(3, 0).x + 15, 19, 0)); // tile 65534
    EXPECT_TRUE(empty_cell_at(f, cell16(4, 0).x, 4, 16, 16));               // past the map
    // Picker: tiles 0-5 on the first row, the rows below are past the store.
    for (int col = 0; col < 6; col++)
        EXPECT_TRUE(
            fill_is(f, 222 + 16 * col, 102, 237 + 16 * col, 117, static_cast<uint8_t>(col + 1)));
    EXPECT_TRUE(fill_is(f, 222, 118, 317, 197, 0));
}

TEST(DorneBoard, PaintingWithoutTilesKeepsNumbersUntilTilesArrive) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    const RunResult r = run_dorne(
        s, move(IDLE) + "passes 1\n" + click(PICK_RIGHT, "left", 1) + click(PICK_LEFT, "left", 1) +
               select_brush(L16, 3, 0, 4, 1) + paint(L16, 1, 1) + dump("painted.dump") +
               click(MAP_UP, "left", 1) + move(IDLE) + dump("a.dump") + dialog("F3", {"T255"}) +
               passes() + move(IDLE) + dump("b.dump") + dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    // Empty as painted and still empty when the board is drawn again.
    EXPECT_TRUE(empty_cell_at(s.frame("painted.dump"), cell16(1, 1).x, cell16(1, 1).y, 16, 16));
    EXPECT_TRUE(empty_cell_at(s.frame("a.dump"), cell16(1, 1).x, cell16(1, 1).y, 16, 16));
    EXPECT_TRUE(tile_at(s.frame("b.dump"), cell16(1, 1), 3));
    std::vector<uint16_t> want(10000, 0);
    want[101] = 4;
    EXPECT_EQ(cells_of(s.read("out.map")), want);
}

TEST(DorneBoard, PressAfterTileSizeChangePaintsTheCellUnderThePointer) {
    // F3 changes the board's cells while the pointer rests at (14, 14): 10 x 10 cells start at
    // (4, 5), so it is over cell (1, 0), not (0, 1) as the 16 x 16 cells' start (5, 4) would
    // give. A press without moving must paint the cell under the pointer.
    Session s;
    add_fixtures(s);
    add_tiles(s);
    s.write("T10", tile_file(10, 10, 655));
    const RunResult r = run_dorne(
        s, start_with_tiles() + select_brush(L16, 0, 0, 1, 1) + move({14, 14}) + "passes 1\n" +
               dialog("F3", {"T10"}) + passes() + "press left\npasses 1\nrelease left\n" +
               dump("a.dump") + dialog("F1", {"OUT.MAP"}) + passes() + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("a.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(readout(f).xp, "1");
    EXPECT_EQ(readout(f).yp, "0");
    EXPECT_TRUE(fill_is(f, 14, 5, 23, 14, 1));
    EXPECT_TRUE(empty_cell_at(f, 4, 15, 10, 10));
    std::vector<uint16_t> want(10000, 0);
    want[1] = 1;
    EXPECT_EQ(cells_of(s.read("out.map")), want);
}

struct GeometryCase {
    const char* name;
    friend void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }
    uint16_t w, h, count;
    int bx1, by1, cols, rows;          // board
    int px1, py1, pcols, prows, sheet; // picker
};

class DorneGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(DorneGeometry, BoardAndPickerCells) {
    const GeometryCase& g = GetParam();
    Session s;
    add_fixtures(s);
    s.write("TILES", tile_file(g.w, g.h, g.count));
    const RunResult r =
        run_dorne(s, move(IDLE) + "passes 1\n" + click(MAP_RIGHT, "left", 3) +
                         dialog("F3", {"TILES"}) + passes() + move(IDLE) + dump("a.dump") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("a.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(readout(f).xpos, "3") << "loading tiles keeps the scroll position";
    EXPECT_EQ(readout(f).tnum, "0");

    // The board: cols x rows empty cells from (bx1, by1); everything else inside the frame
    // black (the margins included, as the 16 x 16 layout before was black there).
    const int x2 = g.bx1 + g.cols * g.w, y2 = g.by1 + g.rows * g.h;
    for (int y = 1; y <= 198; y++)
        for (int x = 1; x <= 216; x++) {
            const bool centre = x >= g.bx1 && x < x2 && y >= g.by1 && y < y2 &&
                                (x - g.bx1) % g.w == g.w / 2 && (y - g.by1) % g.h == g.h / 2;
            ASSERT_EQ(f.at(x, y), centre ? 15 : 0) << x << "," << y;
        }
    EXPECT_TRUE(outline_is(f, 0, 0, 217, 199, 15));

    // The picker: pcols x prows tiles of the sheet from (px1, py1), tile n in colour n + 1.
    for (int y = 100; y <= 198; y++)
        for (int x = 220; x <= 318; x++) {
            const int c = (x - g.px1) / g.w, rw = (y - g.py1) / g.h;
            const bool in = x >= g.px1 && y >= g.py1 && c < g.pcols && rw < g.prows;
            const int want = in ? (rw * g.sheet + c + 1) & 0xFF : 0;
            ASSERT_EQ(f.at(x, y), want) << x << "," << y;
        }
    // The frame's right and bottom edges: covered by tiles where the tile area reaches them.
    for (Point p : {Point{319, 150}, Point{270, 199}}) {
        const int c = (p.x - g.px1) / g.w, rw = (p.y - g.py1) / g.h;
        const bool in = c < g.pcols && rw < g.prows;
        EXPECT_EQ(f.at(p.x, p.y), in ? (rw * g.sheet + c + 1) & 0xFF : 15) << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DorneGeometry,
    ::testing::Values(GeometryCase{"Tiles16", 16, 16, 255, 5, 4, 13, 12, 222, 102, 6, 6, 20},
                      GeometryCase{"Tiles10", 10, 10, 655, 4, 5, 21, 19, 220, 100, 10, 10, 32},
                      GeometryCase{"Tiles11", 11, 11, 541, 4, 1, 19, 18, 220, 100, 9, 9, 29}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
