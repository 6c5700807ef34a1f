// Start-up, the screen it draws, the read-out, the cursor shape, the keys and the exit.
#include "tests/dorne/fixtures.h"

#include <gtest/gtest.h>
#include <png.h>

using namespace dt;

namespace {

// Runs the editor on a script of pointer moves, keys and passes in a session folder, then judges
// it from outside: by exit status, by its output and by the files the script made it write. A dump
// that must not exist shows that the program ended before that script line. Screen dumps are
// checked as colour numbers per pixel, while the cursor test compares PNG shots as RGB. The
// fixtures must be in the folder before the run, because the program reads them there.
TEST(DorneStartup, WithoutMouseDriverPrintsMessageAndEndsWithZero) {
    Session s;
    add_fixtures(s);
    const RunResult r = run_dorne(s, "passes 1\ndump a.dump\nkey ESC\n", {{"TEGEL_NO_MOUSE", "1"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\nMOUSE DRIVER NOT FOUND !!\n");
    EXPECT_EQ(r.err.find("script ended"), std::string::npos);
    EXPECT_FALSE(s.exists("a.dump"));
}

TEST(DorneStartup, WithoutPaletteFileEndsAtOnceAndSilently) {
    Session s;
    // The two files are written by hand instead of calling add_fixtures, so that the palette is
    // what start-up misses.
    s.write("ENG.FNT", test_font());
    s.write("MOUSE.FNT", block_cursor());
    const RunResult r = run_dorne(s, "passes 1\ndump a.dump\nkey ESC\n");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, 86) << "it must end before polling the mouse";
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find("script ended"), std::string::npos);
    EXPECT_FALSE(s.exists("a.dump"));
}

TEST(DorneStartup, ScreenAsDrawn) {
    Session s;
    add_fixtures(s);
    const RunResult r = run_dorne(s, move(IDLE) + dump("s.dump") + "palette p\n" + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("s.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(s.read("p"), as_dac(start_palette()));

    // The board: frame, then 13 x 12 empty cells from (5, 4), black margins.
    EXPECT_TRUE(outline_is(f, 0, 0, 217, 199, 15));
    for (int y = 1; y <= 198; y++)
        for (int x = 1; x <= 216; x++) {
            // Each empty cell has one pixel of colour 15 at offset (8, 8) from its corner: the
            // first is (13, 12), the last (205, 188).
            const bool centre =
                x >= 5 && x <= 212 && y >= 4 && y <= 195 && (x - 5) % 16 == 8 && (y - 4) % 16 == 8;
            // An ASSERT stops at the first wrong pixel, where an EXPECT could report up to 42768
            // of them.
            ASSERT_EQ(f.at(x, y), centre ? 15 : 0) << x << "," << y;
        }
    EXPECT_TRUE(fill_is(f, 218, 0, 218, 199, 0));

    // The read-out with its labels and numbers; the pointer was never over the board.
    EXPECT_TRUE(outline_is(f, 219, 0, 319, 59, 15));
    EXPECT_EQ(text_at(f, 222, 4), "XMAX");
    EXPECT_EQ(text_at(f, 222, 14), "YMAX");
    EXPECT_EQ(text_at(f, 222, 48), "TNUM");
    EXPECT_EQ(glyph_at(f, 222, 26), 'X');
    EXPECT_EQ(glyph_at(f, 278, 26), 'X');
    EXPECT_EQ(glyph_at(f, 222, 36), 'Y');
    EXPECT_EQ(glyph_at(f, 278, 36), 'Y');
    const Readout ro = readout(f);
    EXPECT_EQ(ro.xmax, "100");
    EXPECT_EQ(ro.ymax, "100");
    EXPECT_EQ(ro.tnum, "0");
    EXPECT_EQ(ro.xpos, "0");
    EXPECT_EQ(ro.ypos, "0");
    // The pointer's cell is blank, not 0, until the pointer has been over the board, since 0 would
    // name a real cell.
    EXPECT_EQ(ro.xp, "");
    EXPECT_EQ(ro.yp, "");

    // The button panels and the eight buttons with their arrows.
    EXPECT_TRUE(outline_is(f, 219, 61, 270, 97, 15));
    EXPECT_TRUE(outline_is(f, 272, 61, 295, 97, 15));
    EXPECT_TRUE(outline_is(f, 297, 61, 319, 97, 15));
    struct B {
        int x, y;
        char arrow;
    };
    // Each entry is a button's top left corner. A button is 14 pixels wide and high, so the three
    // pixels below sample its light edge (15), its dark edge at +13 (8) and its face (7).
    for (const B& b : {B{238, 65, '^'}, B{238, 81, 'v'}, B{222, 73, '<'}, B{254, 73, '>'},
                       B{277, 65, '<'}, B{277, 81, '>'}, B{302, 65, '^'}, B{302, 81, 'v'}}) {
        SCOPED_TRACE(std::to_string(b.x) + "," + std::to_string(b.y));
        EXPECT_EQ(glyph_at(f, b.x + 3, b.y + 3, 0), b.arrow);
        EXPECT_EQ(f.at(b.x, b.y), 15);
        EXPECT_EQ(f.at(b.x + 13, b.y + 13), 8);
        EXPECT_EQ(f.at(b.x + 2, b.y + 2), 7);
    }

    // The picker: a frame with nothing in it.
    EXPECT_TRUE(outline_is(f, 219, 99, 319, 199, 15));
    EXPECT_TRUE(fill_is(f, 220, 100, 318, 198, 0));
}

TEST(DorneStartup, PointerCellShowsOverBoardAndStaysAfterLeaving) {
    Session s;
    add_fixtures(s);
    const RunResult r =
        run_dorne(s, move(IDLE) + "passes 1\n" + move(L16.board(3, 2)) + dump("a.dump") +
                         move(L16.picker(1, 1)) + dump("b.dump") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"a.dump", "b.dump"}) {
        SCOPED_TRACE(name);
        const Frame f = s.frame(name);
        ASSERT_TRUE(f.valid());
        const Readout ro = readout(f);
        EXPECT_EQ(ro.xp, "3");
        EXPECT_EQ(ro.yp, "2");
        EXPECT_EQ(ro.xpos, "0");
        // The refresh over the board cleared the labels' last two letters.
        EXPECT_EQ(glyph_at(f, 278, 26), ' ');
        EXPECT_EQ(glyph_at(f, 278, 36), ' ');
        EXPECT_TRUE(fill_is(f, 262 + 8, 26, 289, 44, 0));
    }
}

TEST(DorneStartup, IgnoredKeysChangeNothingAndEscapeEnds) {
    Session s;
    add_fixtures(s);
    const RunResult r = run_dorne(s, move(IDLE) + dump("a.dump") +
                                         "key F7\nkey F8\nkey F9\nkey a\nkey 7\nkey ENTER\n"
                                         "passes 7\ndump b.dump\n"
                                         "key ESC\npasses 1\ndump c.dump\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("script ended"), std::string::npos);
    ASSERT_TRUE(s.frame("a.dump").valid());
    // Comparing the whole dumps covers the board, the read-out, the buttons and the picker at
    // once.
    EXPECT_EQ(s.read("a.dump"), s.read("b.dump"));
    EXPECT_FALSE(s.exists("c.dump")) << "nothing may run after Escape";
}

// Reads a PNG shot as RGB.
Bytes read_png(const std::string& path) {
    // libpng wants the structure zeroed and its version set before the first call.
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    // Any failure gives an empty result, which the caller must check before comparing pixels.
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
    // Set after the header is read, because that step fills in the file's own format; libpng then
    // converts to three bytes per pixel.
    img.format = PNG_FORMAT_RGB;
    Bytes rgb(PNG_IMAGE_SIZE(img));
    // Another size is refused because differences() indexes rows of 320 pixels.
    if (img.width != 320 || img.height != 200 ||
        !png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr))
        return {};
    return rgb;
}

struct Box {
    // Starts inside out, so the first differing pixel sets all four sides. With no difference it
    // stays 999 and -1, which fails the checks.
    int x1 = 999, y1 = 999, x2 = -1, y2 = -1;
};

// Where two shots differ within a square around (cx, cy).
Box differences(const Bytes& a, const Bytes& b, int cx, int cy) {
    Box box;
    // Around (100, 100) this covers 70 to 129 both ways. The block drawn for the pointer at (40,
    // 40) and the read-out right of the board lie outside, so neither widens the box.
    for (int y = std::max(cy - 30, 0); y < std::min(cy + 30, 200); y++)
        for (int x = std::max(cx - 30, 0); x < std::min(cx + 30, 320); x++) {
            const std::size_t i = 3 * (static_cast<std::size_t>(y) * 320 + x);
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
                box.x1 = std::min(box.x1, x);
                box.y1 = std::min(box.y1, y);
                box.x2 = std::max(box.x2, x);
                box.y2 = std::max(box.y2, y);
            }
        }
    return box;
}

TEST(DorneStartup, CursorFromMouseFntWithHotSpotAtColumnEight) {
    Session s;
    add_fixtures(s);
    // Shot b has the pointer elsewhere and serves as the background for a and c. Shot c is taken
    // after a dialog for a file that is not there, so the cursor must come back with the same
    // shape and hot spot.
    const RunResult r =
        run_dorne(s, move({100, 100}) + "passes 1\nshot a.png\n" + move({40, 40}) +
                         "passes 1\nshot b.png\n" + move({100, 100}) +
                         dialog("F2", {"NOSUCH.MAP"}) + passes() + "passes 1\nshot c.png\n" + END);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes a = read_png(s.path("a.png")), b = read_png(s.path("b.png")),
                c = read_png(s.path("c.png"));
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    ASSERT_FALSE(c.empty());
    // The 16 x 16 block has its hot spot, the pointer's position, in column 8 of its top row.
    for (const Bytes* shot : {&a, &c}) {
        const Box box = differences(*shot, b, 100, 100);
        // Column 8 on x = 100 puts the left edge at 100 - 8 = 92 and the right edge at 92 + 15 =
        // 107.
        EXPECT_EQ(box.x1, 92);
        EXPECT_EQ(box.y1, 100);
        EXPECT_EQ(box.x2, 107);
        EXPECT_EQ(box.y2, 115);
    }
}

} // namespace
