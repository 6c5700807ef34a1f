// Painting on the canvas, picking colours, the icons and the moves of the block, checked in
// the canvas, the actual-size view and on the sheet.
#include "tests/kavel/editor_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace editor_fixtures;

namespace {

const Layout L;

// Screen place of canvas column n, row m: the cell's inside.
std::string paint(int n, int m, const std::string& buttons = "left") {
    return click(L.cell_x(n), L.cell_y(m), buttons);
}

// Sheet pixel (px, py) of store tile k for 16 x 16 tiles.
uint8_t sheet16(const Frame& f, int k, int px, int py) {
    return f.at((k % 20) * 16 + px, (k / 20) * 16 + py);
}

TEST(Canvas, PaintingPickingClearingAndStoring) {
    Session s;
    prepare(s);
    std::string sc;
    sc += click(swatch_x(200), swatch_y(200), "right") + dump("back.dump");
    sc += click(swatch_x(33), swatch_y(33), "left") + dump("main.dump");
    sc += click(3, 50) + click(50, 3);    // on x1 and y1: nothing
    sc += click(3 + 20 * 4, L.cell_y(5)); // grid line left of column 20
    sc += click(L.cell_x(10), 3 + 8 * 4); // grid line above row 8
    sc += paint(0, 0) + paint(30, 40, "right") + paint(40, 10, "left right");
    sc += paint(17, 17, "middle");
    sc += dump("painted.dump");
    sc += click(RIGHT_X, RIGHT_Y, "right") + click(LEFT_X, LEFT_Y, "right") + dump("moved.dump");
    sc += paint(20, 5) + paint(30, 40, "right");
    sc += click(STORE_X, STORE_Y) + click(RIGHT_X, RIGHT_Y, "right");
    sc += click(LEFT_X, LEFT_Y, "right") + dump("stored.dump");
    sc += click(CLEAR_X, CLEAR_Y) + dump("clear.dump");
    sc += "key F10\n" + dump("sheet.dump") + "key ESC\n";
    const RunResult r = s.run(kavel_bin, sc);
    ASSERT_EQ(r.status, 0) << r.err;

    // Right click on swatch 200: the back colour only, and the highlight follows.
    const Frame b = s.frame("back.dump");
    EXPECT_EQ(b.at(216, 62), 15) << "main colour kept";
    EXPECT_EQ(b.at(231, 62), 200) << "back swatch";
    EXPECT_EQ(b.at(swatch_x(200) - 2, swatch_y(200) - 2), 11) << "highlight on 200";
    EXPECT_EQ(b.at(swatch_x(15) - 2, swatch_y(15) - 2), 15) << "old highlight drawn over";
    // Left click on swatch 33.
    const Frame m = s.frame("main.dump");
    EXPECT_EQ(m.at(216, 62), 33);
    EXPECT_EQ(m.at(231, 62), 200);
    EXPECT_EQ(m.at(swatch_x(33) - 2, swatch_y(33) - 2), 11);
    EXPECT_EQ(m.at(swatch_x(33) + 2, swatch_y(33) + 2), 11);
    EXPECT_EQ(m.at(swatch_x(33), swatch_y(33)), 33);
    EXPECT_EQ(m.at(swatch_x(200) - 2, swatch_y(200) - 2), 200);

    struct Pixel {
        int r, c, px, py, color;
        const char* what;
    };
    const Pixel painted[] = {
        {0, 1, 4, 5, 33, "column 20, row 5: tile 1, pixel (4, 5)"},
        {0, 0, 10, 8, 33, "grid line above row 8 paints row 8"},
        {0, 0, 0, 0, 33, "first cell"},
        {2, 1, 14, 8, 200, "right button: back colour"},
        {0, 2, 8, 10, 200, "both buttons: back colour"},
        {1, 1, 1, 1, 0, "middle button alone paints nothing"},
        {0, 0, 0, 11, 0, "x1 is the grid line: nothing"},
        {0, 0, 11, 0, 0, "y1 is the grid line: nothing"},
    };
    const Frame p = s.frame("painted.dump");
    for (const Pixel& px : painted) {
        EXPECT_EQ(L.canvas(p, px.r, px.c, px.px, px.py), px.color) << "canvas: " << px.what;
        EXPECT_EQ(L.view(p, px.r, px.c, px.px, px.py), px.color) << "view: " << px.what;
    }
    // A painted cell fills its 3 x 3 inside and leaves its grid line.
    const int cx = L.cell_x(20), cy = L.cell_y(5);
    for (int dy = 0; dy < 3; dy++)
        for (int dx = 0; dx < 3; dx++) EXPECT_EQ(p.at(cx + dx, cy + dy), 33);
    EXPECT_EQ(p.at(cx - 1, cy), 0);
    EXPECT_EQ(p.at(cx, cy - 1), 0);

    // Moving away and back reloads the block: the paint is gone.
    const Frame mv = s.frame("moved.dump");
    for (const Pixel& px : painted) {
        const uint8_t blank = blank_px(16, 16, px.px, px.py);
        EXPECT_EQ(L.canvas(mv, px.r, px.c, px.px, px.py), blank) << "after the moves: " << px.what;
        EXPECT_EQ(L.view(mv, px.r, px.c, px.px, px.py), blank) << "after the moves: " << px.what;
    }
    EXPECT_EQ(text_at(mv, 226, 30, 0), "0");

    // Stored paint survives the moves.
    const Frame st = s.frame("stored.dump");
    EXPECT_EQ(L.canvas(st, 0, 1, 4, 5), 33);
    EXPECT_EQ(L.canvas(st, 2, 1, 14, 8), 200);
    EXPECT_EQ(L.view(st, 2, 1, 14, 8), 200);
    EXPECT_EQ(L.canvas(st, 0, 0, 0, 0), 0) << "not painted again before storing";

    // Clear: the canvas and the view's centre take the back colour; the outer view tiles wait.
    const Frame cl = s.frame("clear.dump");
    for (int n = 0; n < 48; n += 7)
        for (int mm = 0; mm < 48; mm += 5) EXPECT_EQ(cl.at(L.cell_x(n), L.cell_y(mm)), 200);
    EXPECT_EQ(L.view(cl, 1, 1, 0, 0), 200);
    EXPECT_EQ(L.view(cl, 1, 1, 15, 15), 200);
    EXPECT_EQ(L.view(cl, 2, 1, 14, 8), 200) << "stored pixel";
    EXPECT_EQ(L.view(cl, 0, 1, 4, 5), 33) << "outer tile not redrawn yet";

    // On the sheet: block tiles 1 and 7 at position 0 are store tiles 1 and 41.
    const Frame sh = s.frame("sheet.dump");
    EXPECT_EQ(sheet16(sh, 1, 4, 5), 33);
    EXPECT_EQ(sheet16(sh, 41, 14, 8), 200);
    EXPECT_EQ(sheet16(sh, 0, 0, 0), 0) << "cleared but never stored";
    EXPECT_EQ(sheet16(sh, 2, 8, 10), 0) << "painted, then dropped by the moves";
}

TEST(Canvas, SixteenByEightRowsBelongToTheirTiles) {
    Session s;
    prepare(s);
    // Zoom 4 across and 8 down: canvas row 10 is block row 1, tile row 2.
    const int x = 3 + 5 * 4 + 1, y = 3 + 10 * 8 + 1;
    std::string sc = click(x, y) + dump("p.dump");
    sc += click(STORE_X, STORE_Y) + "key F10\n" + dump("sheet.dump") + "key ESC\n";
    const RunResult r = s.run(kavel_bin, sc, {"16", "8"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame p = s.frame("p.dump");
    for (int dy = 0; dy < 7; dy++)
        for (int dx = 0; dx < 3; dx++) EXPECT_EQ(p.at(x + dx, y + dy), 15);
    EXPECT_EQ(p.at(x, y + 7), 0) << "next grid line";
    // View: tile (1, 0) at (274 - 16, 36), pixel (5, 2).
    EXPECT_EQ(p.at(274 - 16 + 5, 36 + 2), 15);
    EXPECT_EQ(p.at(274 - 16 + 5, 36 + 3), 0);
    // Sheet: block tile 3 is store tile 20, sheet column 0, row 1.
    const Frame sh = s.frame("sheet.dump");
    EXPECT_EQ(sh.at(5, 8 + 2), 15);
    EXPECT_EQ(sh.at(5, 2), 0);
}

// The store icon at 21 and the block at sheet column 19, which runs on into the next row.
TEST(Icons, StoreAtTwentyOneAndBlockAtColumnNineteen) {
    Session s;
    prepare(s);
    std::string sc = click(RIGHT_X, RIGHT_Y, "right", 21) + dump("p21.dump");
    for (int br = 0; br < 3; br++)
        for (int bc = 0; bc < 3; bc++) sc += paint(bc * 16 + 5, br * 16 + 5);
    sc += click(STORE_X, STORE_Y) + "key F10\n" + dump("sheet21.dump");
    sc += "key F10\npasses 1\nkey F10\n" + dump("editor.dump");
    sc += click(LEFT_X, LEFT_Y, "right", 2) + dump("p19.dump");
    for (int br = 0; br < 3; br++)
        for (int bc = 0; bc < 3; bc++) sc += paint(bc * 16 + 6, br * 16 + 6);
    sc += click(STORE_X, STORE_Y) + "key F10\n" + dump("sheet19.dump") + "key ESC\n";
    const RunResult r = s.run(kavel_bin, sc);
    ASSERT_EQ(r.status, 0) << r.err;

    EXPECT_EQ(text_at(s.frame("p21.dump"), 226, 30, 0), "21");
    const std::vector<int> at21 = {21, 22, 23, 41, 42, 43, 61, 62, 63};
    const std::vector<int> at19 = {19, 20, 21, 39, 40, 41, 59, 60, 61};
    auto has = [](const std::vector<int>& v, int k) {
        return std::find(v.begin(), v.end(), k) != v.end();
    };
    const Frame sh21 = s.frame("sheet21.dump");
    for (int k = 0; k < 240; k++)
        EXPECT_EQ(sheet16(sh21, k, 5, 5), has(at21, k) ? 15 : 0) << "tile " << k;

    // Back in the editor at 21, then at 19: the canvas reads tiles 19..21, 39..41, 59..61.
    const Frame ed = s.frame("editor.dump");
    EXPECT_EQ(text_at(ed, 226, 30, 0), "21");
    for (int br = 0; br < 3; br++)
        for (int bc = 0; bc < 3; bc++) EXPECT_EQ(L.canvas(ed, br, bc, 5, 5), 15);
    const Frame p19 = s.frame("p19.dump");
    EXPECT_EQ(text_at(p19, 226, 30, 0), "19");
    for (int br = 0; br < 3; br++)
        for (int bc = 0; bc < 3; bc++) {
            const uint8_t want = bc == 2 ? 15 : 0; // 21, 41 and 61 hold the paint
            EXPECT_EQ(L.canvas(p19, br, bc, 5, 5), want) << br << "," << bc;
            EXPECT_EQ(L.view(p19, br, bc, 5, 5), want) << br << "," << bc;
        }
    const Frame sh19 = s.frame("sheet19.dump");
    for (int k = 0; k < 240; k++)
        EXPECT_EQ(sheet16(sh19, k, 6, 6), has(at19, k) ? 15 : 0) << "tile " << k;
    for (int k = 0; k < 240; k++)
        EXPECT_EQ(sheet16(sh19, k, 5, 5), has(at21, k) ? 15 : 0) << "tile " << k;
}

// Moves at their limits, with COUNT 255: nothing before 0, nothing past 255, block tiles past
// the store's last tile show colour 0 and are not stored. The left button plays the tone.
TEST(Icons, MovesStopAtTheirLimits) {
    Session s;
    prepare(s);
    s.write("sound.snd", tone_file(10, 50, 1, 1));
    const std::string log = s.path("speaker.log").string();
    std::string sc = dump("s0.dump");
    sc += click(UP_X, UP_Y) + click(LEFT_X, LEFT_Y) + dump("s1.dump");
    sc += click(RIGHT_X, RIGHT_Y, "right", 5) + dump("p5.dump");
    sc += click(UP_X, UP_Y) + dump("up5.dump");
    sc += click(DOWN_X, DOWN_Y, "right", 12) + click(RIGHT_X, RIGHT_Y, "right", 10) +
          dump("p250.dump");
    sc += click(DOWN_X, DOWN_Y) + dump("p255.dump");
    sc += click(RIGHT_X, RIGHT_Y, "right") + dump("r255.dump");
    sc += paint(5, 5) + click(STORE_X, STORE_Y); // at 255: nothing to store into
    sc += click(UP_X, UP_Y, "right") + dump("p235.dump") + "key ESC\n";
    const RunResult r = s.run(kavel_bin, sc, {}, {{"TEGEL_SPEAKER_LOG", log}});
    ASSERT_EQ(r.status, 0) << r.err;

    EXPECT_EQ(s.frame("s0.dump").px, s.frame("s1.dump").px) << "Up and Left at 0 redraw nothing";
    EXPECT_EQ(text_at(s.frame("p5.dump"), 226, 30, 0), "5");
    EXPECT_EQ(text_at(s.frame("up5.dump"), 226, 30, 0), "0");

    const Frame p250 = s.frame("p250.dump");
    EXPECT_EQ(text_at(p250, 226, 30, 0), "250");
    // Tiles 250..252 are in the store; 270.. and 290.. are not.
    for (int bc = 0; bc < 3; bc++) {
        EXPECT_EQ(L.canvas(p250, 0, bc, 2, 1), 15);
        EXPECT_EQ(L.view(p250, 0, bc, 2, 1), 15);
        for (int br = 1; br < 3; br++) {
            EXPECT_EQ(L.canvas(p250, br, bc, 2, 1), 0);
            EXPECT_EQ(L.view(p250, br, bc, 2, 1), 0);
        }
    }
    const Frame p255 = s.frame("p255.dump");
    EXPECT_EQ(text_at(p255, 226, 30, 0), "255");
    for (int n = 0; n < 48; n++)
        for (int m = 0; m < 48; m++) ASSERT_EQ(p255.at(L.cell_x(n), L.cell_y(m)), 0);
    EXPECT_EQ(s.frame("r255.dump").px, p255.px) << "Right at 255 does nothing";

    const Frame p235 = s.frame("p235.dump");
    EXPECT_EQ(text_at(p235, 226, 30, 0), "235");
    for (int bc = 0; bc < 3; bc++) {
        EXPECT_EQ(L.canvas(p235, 0, bc, 2, 1), 15) << "tiles 235..237";
        EXPECT_EQ(L.canvas(p235, 1, bc, 2, 1), 0) << "tiles 255..257 lie past the store";
        EXPECT_EQ(L.canvas(p235, 1, bc, 5, 5), 0) << "the paint at 255 went nowhere";
    }

    // Left-button actions played: Up and Left at 0, Up at 5, Down at 250, the store: five
    // plays of twenty 500 Hz tones. The right-button moves were silent.
    const Bytes raw = s.read("speaker.log");
    const std::string text(raw.begin(), raw.end());
    int tones = 0;
    std::size_t pos = 0;
    while ((pos = text.find(" 500\n", pos)) != std::string::npos) {
        tones++;
        pos++;
    }
    EXPECT_EQ(tones, 5 * 20);
}

// With 8 x 8 tiles the position reaches four digits: the value is written whole, and a later
// three-digit value leaves no stale digit.
TEST(Icons, FourDigitPositionsAreShownWhole) {
    Session s;
    prepare(s);
    std::string sc = click(DOWN_X, DOWN_Y, "right", 26) + dump("p1023.dump");
    sc += click(UP_X, UP_Y, "right") + dump("p983.dump") + "key ESC\n";
    const RunResult r = s.run(kavel_bin, sc, {"8", "8"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame a = s.frame("p1023.dump"), b = s.frame("p983.dump");
    EXPECT_EQ(text_at(a, 226, 30, 0), "1023");
    EXPECT_EQ(text_at(b, 226, 30, 0), "983");
    for (int y = 30; y <= 37; y++)
        for (int x = 250; x <= 257; x++)
            if (x > 250 || y > 30) {
                EXPECT_EQ(b.at(x, y), 15) << x << "," << y;
            }
    // Tiles 1023 on lie past the store of 1023 tiles: the whole canvas is colour 0.
    for (int n = 0; n < 24; n++)
        for (int m = 0; m < 24; m++) ASSERT_EQ(a.at(3 + n * 8 + 1, 3 + m * 8 + 1), 0);
}

// The sheet layout that F4 draws outside the editor mode, for 24 x 24 tiles: the sheet over the
// left panel, the six drawn-only icons, store tile 0 in a colour-4 frame, the 4 x 4 board.
TEST(SheetLayout, PanelsIconsTileAndBoard) {
    Session s;
    prepare(s);
    const RunResult r = s.run(kavel_bin, "key F10\npasses 2\nmove 150 150\npasses 2\nkey F4\n"
                                         "type 24\nkey ENTER\ntype 24\nkey ENTER\n" +
                                             dump("layout.dump") + "key ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("layout.dump");
    ASSERT_TRUE(f.valid());

    const std::vector<Probe> probes = {
        {100, 195, 136, "left panel below the sheet"},
        {0, 195, 15, "left panel's left edge"},
        {100, 198, 0, "left panel's bottom edge"},
        {26, 25, 15, "sheet: tile 14's frame at (2, 1)"},
        {205, 5, 64, "upper panel's fill over the sheet"},
        {199, 5, 15, "upper panel's left edge"},
        {255, 40, 0, "view frame"},
        {308, 40, 0, "view frame"},
        {269, 27, 4, "colour-4 frame around the tile"},
        {294, 52, 4, "colour-4 frame around the tile"},
        {270, 28, 0, "store tile 0 at (270, 28): pixel (0, 0)"},
        {271, 29, 15, "store tile 0: pixel (1, 1)"},
        {292, 50, 15, "store tile 0: pixel (22, 22)"},
        {282, 40, 0, "store tile 0: inside its frame"},
        {250, 85, 72, "lower panel's fill"},
        {212, 92, 0, "first board frame"},
        {233, 113, 0, "first board frame's far corner"},
        {234, 100, 72, "between two board cells"},
        {222, 102, 72, "inside a board frame"},
        {305, 185, 0, "last board frame's far corner"},
        {306, 100, 72, "right of the board"},
        {250, 187, 72, "below the board"},
        {240, 39, 15, "status field"},
    };
    EXPECT_EQ(probe_mismatches(f, probes), "");

    struct Icon {
        int x, y, glyph;
    };
    for (const Icon& ic : {Icon{210, 40, 40}, Icon{210, 56, 41}, Icon{225, 40, 5},
                           Icon{225, 56, 17}, Icon{240, 40, 3}, Icon{240, 56, 8}})
        EXPECT_EQ(glyph_index(f, ic.x + 3, ic.y + 3, 0), ic.glyph)
            << "icon at " << ic.x << "," << ic.y;
    EXPECT_EQ(text_at(f, 226, 10, 0), "150");
    EXPECT_EQ(text_at(f, 226, 20, 0), "150");
    EXPECT_EQ(text_at(f, 226, 30, 0), "0");
}

struct SheetCase {
    std::vector<std::string> args;
    int X, Y, across, down, paint_x, paint_y; // paint lands in block tile 4 pixel (5, 5)
};

void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << c.X << " x " << c.Y;
}

class Sheet : public ::testing::TestWithParam<SheetCase> {};

// The sheet shows aa x bb tiles, the rest black; the block's centre tile at position 0 is
// store tile W + 1.
TEST_P(Sheet, ShowsTheStoreTileByTile) {
    const SheetCase& c = GetParam();
    Session s;
    prepare(s);
    std::string sc = click(c.paint_x, c.paint_y) + click(STORE_X, STORE_Y);
    sc += "key F10\n" + dump("sheet.dump") + "key ESC\n";
    const RunResult r = s.run(kavel_bin, sc, c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("sheet.dump");
    int bad = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            uint8_t want = 0;
            if (x < c.across * c.X && y < c.down * c.Y) {
                want = blank_px(c.X, c.Y, x % c.X, y % c.Y);
                if (x / c.X == 1 && y / c.Y == 1 && x % c.X == 5 && y % c.Y == 5) want = 15;
            }
            if (f.at(x, y) != want && bad++ < 5) ADD_FAILURE() << "sheet at " << x << "," << y;
        }
    EXPECT_EQ(bad, 0);
}

INSTANTIATE_TEST_SUITE_P(
    TileSizes, Sheet,
    ::testing::Values(SheetCase{{}, 16, 16, 20, 12, 3 + 21 * 4 + 1, 3 + 21 * 4 + 1},
                      SheetCase{{"8", "8"}, 8, 8, 40, 25, 3 + 13 * 8 + 1, 3 + 13 * 8 + 1},
                      SheetCase{{"24", "24"}, 24, 24, 13, 8, 27 + 29 * 2 + 1, 27 + 29 * 2 + 1}),
    [](const ::testing::TestParamInfo<SheetCase>& i) {
        return "tiles" + std::to_string(i.param.X) + "x" + std::to_string(i.param.Y);
    });

} // namespace
