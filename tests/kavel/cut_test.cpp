// Cutting tiles: selections dragged over the picture and the tile sheet, captured on release
// and pasted into the store with the right button, checked through the tile file F1 writes.
#include "kavel/cut.h"
#include "tests/kavel/import_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace import_fixtures;

namespace {

uint8_t picture(int x, int y) {
    return static_cast<uint8_t>((x * 5 + y * 3 + 1) & 0xFF);
}

// The screen the capture sees: the picture, or 0 off the screen.
uint8_t picture_at(int x, int y) {
    return x < 320 && y < 200 ? picture(x, y) : 0;
}

// The sheet of the loaded fixture set (tile k at column k mod 20, row k div 20).
uint8_t sheet_at(int x, int y) {
    const int k = (y / 16) * 20 + x / 16;
    return tile_byte(static_cast<std::size_t>(k), static_cast<std::size_t>((y % 16) * 16 + x % 16));
}

// Part of store tile `tile` that comes from the screen rectangle of cols x rows at (sx, sy);
// the rest of the tile keeps what it held.
struct Piece {
    int tile, sx, sy, cols, rows;
};

struct CutCase {
    const char* name;
    bool on_sheet;      // cut from the tile sheet (else from the picture)
    std::string select; // pointer moves and the left button, in the cutting mode
    int px, py;         // where the right button pastes on the sheet
    std::vector<Piece> pieces;
};

// The commands after "passes N" reach the program at its N-th poll, and the loop takes one
// key per pass: every step below leaves the loop a few passes to act.
std::string drag(int x, int y, int to_x, int to_y) {
    using namespace script;
    std::string s = move(x, y) + passes(3) + press() + passes(2);
    if (to_x != x || to_y != y) s += move(to_x, to_y) + passes(3);
    return s + release() + passes(3);
}

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class Cutting : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cutting, PastesTheCapturedTilesIntoTheStore) {
    Session s;
    const CutCase& c = GetParam();
    const Bytes set = tile_file(16, 16, 255, 255);
    std::string script;
    if (c.on_sheet) {
        s.write("set.til", set);
        script = dialog("F2", "SET.TIL") + "key F10\npasses 3\n" + c.select;
    } else {
        s.write("p.pcx", pcx_picture(320, 200, 320, picture, palette_file(9)));
        script = "key F6\nkey ENTER\nkey F10\nkey F10\npasses 4\n" + c.select +
                 "key F10\nkey F10\npasses 4\n";
    }
    script += "move " + std::to_string(c.px) + " " + std::to_string(c.py) +
              "\npasses 3\npress right\npasses 2\nrelease right\npasses 3\n" + save_as("OUT.TIL") +
              "key ESC\n";
    const RunResult r = run_kavel(s, script);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes out = s.read("out.til");
    ASSERT_EQ(out.size(), 65286u);

    const Bytes blank = startup_blank16();
    for (int k = 0; k < 255; k++) {
        Bytes want = c.on_sheet ? tile_of(set, static_cast<std::size_t>(k), 256) : blank;
        for (const Piece& p : c.pieces) {
            if (p.tile != k) continue;
            for (int y = 0; y < p.rows; y++)
                for (int x = 0; x < p.cols; x++)
                    want[static_cast<std::size_t>(y * 16 + x)] =
                        c.on_sheet ? sheet_at(p.sx + x, p.sy + y) : picture_at(p.sx + x, p.sy + y);
        }
        ASSERT_EQ(tile_of(out, static_cast<std::size_t>(k), 256), want) << "tile " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cutting,
    ::testing::Values(
        // A click without moving takes 17 x 17 pixels at the pointer: one tile.
        CutCase{
            "PictureClickIsOneTile", false, drag(100, 50, 100, 50), 5, 5, {{0, 100, 50, 16, 16}}},
        // The right edge lies one tile beyond the first step past the pointer: three across.
        CutCase{"PictureDragRoundsUp",
                false,
                drag(100, 50, 120, 60),
                40,
                20,
                {{22, 100, 50, 16, 16},
                 {23, 116, 50, 16, 16},
                 {24, 132, 50, 16, 16},
                 {42, 100, 66, 16, 16},
                 {43, 116, 66, 16, 16},
                 {44, 132, 66, 16, 16}}},
        // Past column 320 the selection is cut back by a tile width: one tile, not two.
        CutCase{"PictureCutBackAtTheRightEdge",
                false,
                drag(290, 20, 300, 20),
                5,
                5,
                {{0, 290, 20, 16, 16}}},
        // Still past the edge after the cut back: the columns off the screen paste as 0.
        CutCase{"PicturePastTheEdgeGivesZero",
                false,
                drag(300, 20, 319, 20),
                5,
                5,
                {{0, 300, 20, 16, 16}, {1, 316, 20, 16, 16}}},
        // Started within the first tile of the edge with the pointer not past the start: a
        // 12 x 12 rectangle, of which only the bytes it holds are pasted.
        CutCase{"PicturePartialRectangle", false, drag(5, 5, 5, 5), 5, 5, {{0, 5, 5, 12, 12}}},
        // From cell (2, 1) to cell (4, 2): (32, 16)-(80, 48), three across and two down.
        CutCase{"SheetDrag",
                true,
                drag(40, 20, 70, 40),
                5,
                5,
                {{0, 32, 16, 16, 16},
                 {1, 48, 16, 16, 16},
                 {2, 64, 16, 16, 16},
                 {20, 32, 32, 16, 16},
                 {21, 48, 32, 16, 16},
                 {22, 64, 32, 16, 16}}},
        // Pasted at the last sheet cell: 239 to 241 exist, 259 to 261 lie past the store.
        CutCase{"SheetPastePastTheStore",
                true,
                drag(40, 20, 70, 40),
                310,
                180,
                {{239, 32, 16, 16, 16}, {240, 48, 16, 16, 16}, {241, 64, 16, 16, 16}}},
        // Dragged to the left of and above the start: one tile from the start.
        CutCase{"SheetDragBackIsOneTile", true, drag(85, 85, 20, 20), 5, 5, {{0, 80, 80, 16, 16}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
