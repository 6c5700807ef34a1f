// The tile editor's start-up for the command-line cases, its screen, the status field, the
// modes and the closing.
#include "tests/kavel/editor_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace editor_fixtures;

namespace {

// Scripted runs of the editor whose screen dumps, palettes and output are checked against computed
// values. A StartCase pairs a command line with the geometry it must lead to: tt and rr are screen
// pixels per tile pixel, x1 to y2 the canvas's outer border, ix and iy the top left corner of the
// view's centre tile. The StartUp test rebuilds the expected canvas and view from these numbers
// and blank_px, with name_of labelling its failures. The EditorScreen and Modes tests keep the
// default 16 x 16 tile. Each run starts in a Session of its own, so no file carries over.
struct StartCase {
    std::vector<std::string> args;
    int X, Y; // the tile size in effect
    int tt, rr, x1, y1, x2, y2;
    int ix, iy;
};

std::string name_of(const StartCase& c) {
    std::string s = "args";
    for (const auto& a : c.args) s += " " + a;
    return s;
}

// GoogleTest finds this by argument-dependent lookup and prints a failing case with it instead of
// its raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << name_of(c);
}

class StartUp : public ::testing::TestWithParam<StartCase> {};

// The canvas, its block borders and the actual-size view as the geometry says, every pixel.
TEST_P(StartUp, CanvasBordersAndViewFollowTheTileSize) {
    const StartCase& c = GetParam();
    Session s;
    prepare(s);
    const RunResult r = s.run(kavel_bin, dump("start.dump") + "key ESC\n", c.args);
    ASSERT_EQ(r.status, 0) << name_of(c) << r.err;
    EXPECT_EQ(r.out.find(closing_text), 0u) << name_of(c);
    const Frame f = s.frame("start.dump");
    ASSERT_TRUE(f.valid());

    // Three tiles have four border lines on each axis: at the default size they lie at 3, 67, 131
    // and 195. With zoom 0 all four fall together, and a single pixel at 99,99 is left of them.
    auto on_border = [&](int x, int y) {
        for (int i = 0; i < 4; i++) {
            if (x == c.x1 + i * c.tt * c.X && y >= c.y1 && y <= c.y2) return true;
            if (y == c.y1 + i * c.rr * c.Y && x >= c.x1 && x <= c.x2) return true;
        }
        return false;
    };
    int mismatches = 0;
    for (int y = 2; y <= 196; y++)
        for (int x = 2; x <= 196; x++) {
            uint8_t want = 0;
            if (on_border(x, y)) {
                want = 5;
            } else if (c.tt > 0 && c.rr > 0 && x > c.x1 && y > c.y1 && x < c.x2 && y < c.y2) {
                // At the default size x = 90 gives (90 - 3) / 4 = 21, and 21 % 16 = 5 is the pixel
                // column within the centre tile. The zoom test above has to come first, as a zoom
                // of 0 would divide by zero here.
                const int n = (x - c.x1) / c.tt, m = (y - c.y1) / c.rr;
                // The first screen row and column of each cell are grid and stay 0. At zoom 1 the
                // remainder is always 0, so the whole inside is wanted as 0, whatever the tile
                // holds.
                const bool grid = (x - c.x1) % c.tt == 0 || (y - c.y1) % c.rr == 0;
                if (!grid) want = blank_px(c.X, c.Y, n % c.X, m % c.Y);
            }
            // The count goes up on a mismatch only, and goes on past the five that are reported,
            // so the total below is the true one.
            if (f.at(x, y) != want && mismatches++ < 5)
                ADD_FAILURE() << name_of(c) << " canvas (" << x << "," << y << ") is "
                              << int(f.at(x, y)) << ", want " << int(want);
        }
    EXPECT_EQ(mismatches, 0) << name_of(c);

    // Every block tile of the view is the blank tile, where it lies on the screen.
    mismatches = 0;
    for (int br = 0; br < 3; br++)
        for (int bc = 0; bc < 3; bc++)
            for (int py = 0; py < c.Y; py++)
                for (int px = 0; px < c.X; px++) {
                    // The centre tile has bc = br = 1, so its neighbours lie one tile size to
                    // either side: with ix = 274 the left column of tiles starts at 258.
                    const int x = c.ix + (bc - 1) * c.X + px, y = c.iy + (br - 1) * c.Y + py;
                    // Large tiles reach past the screen. Where ix is 33017 every pixel is skipped,
                    // so those two cases ask nothing of the view.
                    if (x < 0 || y < 0 || x > 319 || y > 199) continue;
                    if (f.at(x, y) != blank_px(c.X, c.Y, px, py) && mismatches++ < 5)
                        ADD_FAILURE() << name_of(c) << " view (" << x << "," << y << ")";
                }
    EXPECT_EQ(mismatches, 0) << name_of(c);

    // Up to 17 x 19 the view lies inside its frame, which stays whole.
    if (c.X <= 17 && c.Y <= 19) {
        // The frame encloses columns 256 to 307 and rows 11 to 68, which is 52 x 58 pixels; three
        // tiles of 17 x 19 need 51 x 57.
        for (int x = 255; x <= 308; x++) {
            EXPECT_EQ(f.at(x, 10), 0) << name_of(c) << " frame at " << x << ",10";
            EXPECT_EQ(f.at(x, 69), 0) << name_of(c) << " frame at " << x << ",69";
        }
        for (int y = 10; y <= 69; y++) {
            EXPECT_EQ(f.at(255, y), 0) << name_of(c) << " frame at 255," << y;
            EXPECT_EQ(f.at(308, y), 0) << name_of(c) << " frame at 308," << y;
        }
    }

    // The script has not moved the pointer, so its two coordinates read 0, and so does the third
    // line.
    EXPECT_EQ(text_at(f, 226, 10, 0), "0");
    EXPECT_EQ(text_at(f, 226, 20, 0), "0");
    EXPECT_EQ(text_at(f, 226, 30, 0), "0");
}

// Only a pair of arguments sets a size here; none, one or three leave 16 x 16. A refused pair
// falls back to the same size and so repeats the first case's numbers. 200 x 200 is 40000 pixels
// and would fit 16 bits, but the block of nine such tiles would not.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartUp,
    ::testing::Values(StartCase{{}, 16, 16, 4, 4, 3, 3, 195, 195, 274, 32},
                      StartCase{{"8"}, 16, 16, 4, 4, 3, 3, 195, 195, 274, 32},
                      StartCase{{"1", "2", "3"}, 16, 16, 4, 4, 3, 3, 195, 195, 274, 32},
                      StartCase{{"8", "8"}, 8, 8, 8, 8, 3, 3, 195, 195, 278, 36},
                      StartCase{{"16", "8"}, 16, 8, 4, 8, 3, 3, 195, 195, 274, 36},
                      StartCase{{"13", "13"}, 13, 13, 5, 5, 1, 1, 196, 196, 275, 33},
                      StartCase{{"20", "20"}, 20, 20, 3, 3, 9, 9, 189, 189, 272, 30},
                      // The largest tile whose view keeps inside its frame.
                      StartCase{{"17", "19"}, 17, 19, 3, 3, 22, 13, 175, 184, 273, 30},
                      // Refused sizes: 0, a tile beyond 16 bits, a block beyond 16 bits.
                      StartCase{{"0", "5"}, 16, 16, 4, 4, 3, 3, 195, 195, 274, 32},
                      StartCase{{"300", "300"}, 16, 16, 4, 4, 3, 3, 195, 195, 274, 32},
                      StartCase{{"200", "200"}, 16, 16, 4, 4, 3, 3, 195, 195, 274, 32},
                      StartCase{{"-16", "16"}, 16, 16, 4, 4, 3, 3, 195, 195, 274, 32},
                      // Zoom 1: cells have no inside. Zoom 0: no cells at all.
                      StartCase{{"65", "65"}, 65, 65, 1, 1, 1, 1, 196, 196, 33017, 32775},
                      StartCase{{"66", "70"}, 66, 70, 0, 0, 99, 99, 99, 99, 33017, 32773}),
    [](const ::testing::TestParamInfo<StartCase>& i) {
        // GoogleTest takes only letters, digits and underscores in a test name, so a leading minus
        // becomes m: the pair -16 and 16 is named case11_m16_16. The index gives the case without
        // arguments a name too.
        std::string n = "case" + std::to_string(i.index);
        for (const auto& a : i.param.args)
            n += "_" + std::string(a[0] == '-' ? "m" + a.substr(1) : a);
        return n;
    });

// The editor screen's furniture, probed where each element must show.
TEST(EditorScreen, FurnitureLiesWhereItIsDrawn) {
    Session s;
    prepare(s);
    const RunResult r = s.run(kavel_bin, dump("start.dump") + "key ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("start.dump");
    ASSERT_TRUE(f.valid());

    const std::vector<Probe> probes = {
        {0, 100, 15, "left panel's left edge"},
        {100, 0, 15, "left panel's top edge"},
        {1, 1, 8, "left panel's fill"},
        {198, 100, 8, "left panel's fill"},
        {199, 100, 0, "left panel's right edge"},
        {100, 199, 8, "row 199 is the panel's fill"},
        {2, 2, 0, "canvas ground"},
        {196, 196, 0, "canvas ground"},
        {199, 0, 15, "upper panel's left edge"},
        {319, 40, 0, "upper panel's right edge"},
        {300, 79, 0, "upper panel's bottom edge"},
        {205, 5, 8, "upper panel's fill"},
        {255, 10, 0, "view frame"},
        {308, 69, 0, "view frame"},
        {307, 40, 8, "inside the view frame"},
        {210, 56, 0, "main swatch outline"},
        {211, 57, 15, "main swatch inner outline"},
        {216, 62, 15, "main swatch: colour 15"},
        {225, 56, 0, "back swatch outline"},
        {231, 62, 0, "back swatch: colour 0"},
        {205, 85, 15, "palette panel's edge"},
        {206, 86, 9, "palette panel's fill"},
        {210, 90, 15, "palette frame"},
        {312, 192, 15, "palette frame"},
        {220, 100, 19, "grid frame"},
        {301, 181, 19, "grid frame"},
        {296, 101, 11, "highlight on swatch 15"},
        {300, 105, 11, "highlight on swatch 15"},
        {298, 103, 15, "swatch 15 inside the highlight"},
        {202, 150, 0, "uncovered strip"},
        {300, 82, 0, "uncovered band"},
        {250, 199, 0, "uncovered row 199"},
        {226, 39, 15, "status field"},
        {250, 10, 15, "status field"},
        {251, 10, 8, "beside the status field"},
    };
    EXPECT_EQ(probe_mismatches(f, probes), "");

    // Swatch 15 is left out because the highlight covers its outer pixels with colour 11, which
    // the corner check would take for a fault; the probes above look at it instead.
    for (int i = 0; i < 256; i++) {
        if (i == 15) continue;
        EXPECT_EQ(f.at(swatch_x(i), swatch_y(i)), i) << "swatch " << i;
        EXPECT_EQ(f.at(swatch_x(i) - 2, swatch_y(i) - 2), i) << "swatch " << i << " corner";
    }

    struct Icon {
        int x, y, glyph;
    };
    // The glyph is read three pixels in from the icon's corner. The pixels on the diagonal then
    // check the outline, the light edge, the face and the dark edge in turn.
    for (const Icon& ic : {Icon{210, 40, 1}, Icon{225, 40, 2}, Icon{240, 40, 40}, Icon{240, 56, 41},
                           Icon{225, 72, 42}, Icon{240, 72, 43}}) {
        EXPECT_EQ(glyph_index(f, ic.x + 3, ic.y + 3, 0), ic.glyph)
            << "icon at " << ic.x << "," << ic.y;
        EXPECT_EQ(f.at(ic.x, ic.y), 0);
        EXPECT_EQ(f.at(ic.x + 1, ic.y + 1), 15);
        EXPECT_EQ(f.at(ic.x + 2, ic.y + 2), 7);
        EXPECT_EQ(f.at(ic.x + 12, ic.y + 12), 8);
    }
    EXPECT_EQ(text_at(f, 210, 10, 0, 1), "X");
    EXPECT_EQ(text_at(f, 210, 20, 0, 1), "Y");
    EXPECT_EQ(text_at(f, 210, 30, 0, 1), "N");
}

TEST(EditorScreen, PaletteFileFullShortOrMissing) {
    const Bytes full = test_palette();
    // Size 0 stands for no file at all, as nothing is written then. A file of 300 bytes covers the
    // first 100 colours.
    for (const std::size_t size : {std::size_t{768}, std::size_t{300}, std::size_t{0}}) {
        Session s;
        s.write("ENG.FNT", test_font());
        if (size > 0) s.write("PALETTE.PLT", Bytes(full.begin(), full.begin() + size));
        const RunResult r = s.run(kavel_bin, "passes 1\npalette pal.out\nkey ESC\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const Bytes pal = s.read("pal.out");
        ASSERT_EQ(pal.size(), 768u);
        // The file's bytes lose their two low bits on the way to the display, so 255 becomes 63.
        // Whatever the file does not supply must be 0, from byte 300 on for the short one.
        for (std::size_t i = 0; i < 768; i++)
            ASSERT_EQ(pal[i], i < size ? full[i] >> 2 : 0) << "file of " << size << ", byte " << i;
    }
}

TEST(EditorScreen, NoMouseDriverEndsAtOnceWithStatusZero) {
    Session s;
    prepare(s);
    const RunResult r = s.run(kavel_bin, "key ESC\n", {}, {{"TEGEL_NO_MOUSE", "1"}});
    EXPECT_EQ(r.status, 0);
    // The whole output is compared, so the closing text must not follow the message.
    EXPECT_EQ(r.out, "\nMOUSE DRIVER NOT FOUND !!\n");
}

// Escape in every mode ends the program with the closing text, without going back to the
// editor first.
TEST(Modes, EscapeEndsEveryMode) {
    for (const int f10 : {0, 1, 2}) {
        Session s;
        prepare(s);
        std::string script;
        // The pass after each F10 lets the mode change take effect before the next key arrives.
        for (int i = 0; i < f10; i++) script += "key F10\npasses 1\n";
        script += "passes 1\nkey ESC\n";
        const RunResult r = s.run(kavel_bin, script);
        ASSERT_EQ(r.status, 0) << "mode " << f10 << ": " << r.err;
        EXPECT_EQ(r.out.find(closing_text), 0u) << r.out;
        // The first of the four ends the last credit line, the other three are the empty lines.
        const std::string tail = "\n\n\n\n";
        ASSERT_GE(r.out.size(), tail.size());
        EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
        // Title, separator, two credits, separator, two credits, three empty lines.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 10);
    }
}

// F10 walks editor, sheet, picture and back; F7 and plain keys change nothing; back in the
// editor the canvas shows the store again, not the painted block.
TEST(Modes, NextModeThreeTimesComesBackToTheStore) {
    Session s;
    prepare(s);
    const Layout L;
    std::string script = dump("start.dump");
    // Canvas cells count across all three tiles, so cell 21 is pixel 5 of the centre tile, which
    // starts at cell 16.
    script += click(L.cell_x(16 + 5), L.cell_y(16 + 5)); // a pixel of the centre tile
    script += dump("painted.dump");
    script += "key F7\nkey a\nkey SPACE\npasses 3\n" + dump("keys.dump");
    script += "key F10\n" + dump("sheet.dump");
    script += "key F10\n" + dump("picture.dump");
    script += "key F10\n" + dump("back.dump") + "key ESC\n";
    const RunResult r = s.run(kavel_bin, script);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame start = s.frame("start.dump"), painted = s.frame("painted.dump");
    const Frame keys = s.frame("keys.dump"), sheet = s.frame("sheet.dump");
    const Frame picture = s.frame("picture.dump"), back = s.frame("back.dump");

    EXPECT_EQ(L.canvas(painted, 1, 1, 5, 5), 15);
    EXPECT_EQ(L.view(painted, 1, 1, 5, 5), 15);
    EXPECT_EQ(keys.px, painted.px) << "F7 or a plain key drew something";

    // The sheet: 20 x 12 blank tiles, and row 192 on cleared.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            // Twelve rows of 16 pixels end at 192, and twenty columns fill the width of 320.
            const uint8_t want = y < 192 ? blank_px(16, 16, x % 16, y % 16) : 0;
            ASSERT_EQ(sheet.at(x, y), want) << "sheet at " << x << "," << y;
        }
    EXPECT_EQ(picture.px, Bytes(64000, 0)) << "no picture was decoded";

    // The paint was never stored: the editor screen is the start-up screen again, the
    // status field showing the pointer's place when it was drawn.
    EXPECT_EQ(L.canvas(back, 1, 1, 5, 5), 0);
    EXPECT_EQ(L.view(back, 1, 1, 5, 5), 0);
    // The pointer still rests where it clicked, while at start-up it read 0. That is why the
    // comparison below leaves the status field out.
    EXPECT_EQ(text_at(back, 226, 10, 0), std::to_string(L.cell_x(21)));
    EXPECT_EQ(text_at(back, 226, 20, 0), std::to_string(L.cell_y(21)));
    int differ = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            if (back.at(x, y) != start.at(x, y) && !(x >= 226 && x <= 250 && y >= 10 && y <= 39))
                differ++;
    EXPECT_EQ(differ, 0) << "outside the status field the screen is as at start-up";
}

// F9 sets one pixel of the centre tile in the main colour: one canvas cell, the pixel in the
// view, and a colour-4 frame around the view's centre.
TEST(Modes, RandomPixelPaintsOneCellOfTheCentreTile) {
    Session s;
    prepare(s);
    const Layout L;
    // F9 picks its pixel at random and may hit one that is already 15 in the blank tile. Painting
    // in 33, a colour that tile does not use, makes the change visible wherever it lands.
    std::string script = click(swatch_x(33), swatch_y(33)) + dump("before.dump");
    script += "key F9\n" + dump("after.dump") + "key ESC\n";
    const RunResult r = s.run(kavel_bin, script);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame before = s.frame("before.dump"), after = s.frame("after.dump");

    int cells = 0, px = -1, py = -1;
    for (int m = 0; m < 48; m++)
        for (int n = 0; n < 48; n++) {
            const uint8_t a = after.at(L.cell_x(n), L.cell_y(m));
            if (a == before.at(L.cell_x(n), L.cell_y(m))) continue;
            cells++;
            EXPECT_EQ(a, 33);
            EXPECT_TRUE(n >= 16 && n < 32 && m >= 16 && m < 32) << "cell " << n << "," << m;
            px = n - 16;
            py = m - 16;
            // At zoom 4 a cell shows 3 x 3 pixels, the fourth row and column being grid.
            for (int dy = 0; dy < 3; dy++)
                for (int dx = 0; dx < 3; dx++)
                    EXPECT_EQ(after.at(L.cell_x(n) + dx, L.cell_y(m) + dy), 33);
        }
    // This must stop the test when no cell or several changed, as px and py would then be -1 or
    // name just the last one.
    ASSERT_EQ(cells, 1);
    EXPECT_EQ(L.view(after, 1, 1, px, py), 33);
    // Running from -1 to 16 takes in the corners: the frame lies one pixel outside the 16 x 16
    // tile on every side.
    for (int i = -1; i <= 16; i++) {
        EXPECT_EQ(after.at(L.ix + i, L.iy - 1), 4);
        EXPECT_EQ(after.at(L.ix + i, L.iy + 16), 4);
        EXPECT_EQ(after.at(L.ix - 1, L.iy + i), 4);
        EXPECT_EQ(after.at(L.ix + 16, L.iy + i), 4);
    }
}

} // namespace
