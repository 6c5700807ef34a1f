// MOULIB over the emulated driver: units, ranges, buttons, visibility nesting, cursor file.
#include "kit_fixture.h"

#include "kit/grplib.h"
#include "kit/moulib.h"
#include "platform/devices.h"

#include <cstdlib>

namespace {

class MouseTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        set_mouse_scr(638, 199);
    }
};

TEST_F(MouseTest, NoDriverGivesZero) {
    setenv("TEGEL_NO_MOUSE", "1", 1);
    const int16_t none = init_mouse();
    unsetenv("TEGEL_NO_MOUSE");
    EXPECT_EQ(none, 0);
    EXPECT_EQ(init_mouse(), 1);
}

struct PosCase {
    uint16_t x, y;
    int16_t mx, my;
};

class MousePosition : public MouseTest, public ::testing::WithParamInterface<PosCase> {};

TEST_P(MousePosition, SetThenGetInScreenPixels) {
    const PosCase& c = GetParam();
    set_mouse_pos(c.x, c.y);
    get_mouse_pos();
    EXPECT_EQ(mx, c.mx);
    EXPECT_EQ(my, c.my);
}

INSTANTIATE_TEST_SUITE_P(Cases, MousePosition,
                         ::testing::Values(PosCase{100, 50, 100, 50}, PosCase{0, 0, 0, 0},
                                           PosCase{319, 199, 319, 199},
                                           PosCase{400, 300, 319, 199}, // held by the ranges
                                           PosCase{32768, 0, 0, 0}));   // x*2 wraps to 0

TEST_F(MouseTest, DriverHalfPixelsAndButtons) {
    mouse_host_move(637, 10); // the driver's half-pixel units
    mouse_host_buttons(3);
    get_mouse_pos();
    EXPECT_EQ(mx, 318);
    EXPECT_EQ(my, 10);
    EXPECT_EQ(button, 3);
    mouse_host_move(639, 199); // beyond the range 0..638
    mouse_host_buttons(0);
    get_mouse_pos();
    EXPECT_EQ(mx, 319);
    EXPECT_EQ(button, 0);
    int x = 0, y = 0;
    set_mouse_pos(100, 50);
    mouse_driver_pos(x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 50);
}

TEST_F(MouseTest, ScreenRangeIsInDriverUnits) {
    set_mouse_scr(200, 100); // x not doubled: 100 screen columns
    set_mouse_pos(300, 150);
    get_mouse_pos();
    EXPECT_EQ(mx, 100);
    EXPECT_EQ(my, 100);
}

TEST_F(MouseTest, HidesAndShowsNest) {
    set_mouse_pos(100, 50);
    EXPECT_FALSE(cursor_shown()); // hidden after the reset
    show_mouse();
    EXPECT_TRUE(cursor_shown());
    hidd_mouse();
    hidd_mouse();
    show_mouse();
    EXPECT_FALSE(cursor_shown());
    show_mouse();
    EXPECT_TRUE(cursor_shown());
    show_mouse(); // never above visible: one hide hides again
    hidd_mouse();
    EXPECT_FALSE(cursor_shown());
}

class CursorFile : public MouseTest {
  protected:
    ScratchDir dir;
    void SetUp() override {
        MouseTest::SetUp();
        box_fill(0, 0, 319, 199, 100);
        set_mouse_pos(100, 50);
        show_mouse();
    }
    // Screen mask all clear and cursor mask all set: a solid 16x16 block of the light colour.
    static std::vector<uint8_t> solid() {
        std::vector<uint8_t> b(64, 0);
        for (int i = 32; i < 64; i++) b[i] = 0xFF;
        return b;
    }
};

TEST_F(CursorFile, InstallsMasksWithTheHotSpot) {
    std::vector<uint8_t> shape = solid();
    shape.resize(80, 0); // bytes after the 64th are not part of the shape
    dir.write("MOUSE.FNT", shape);
    set_mouse_cur("MOUSE.FNT", 8, 0);
    EXPECT_EQ(seen_index(92, 50), 255);
    EXPECT_EQ(seen_index(107, 65), 255);
    EXPECT_EQ(seen_index(91, 50), 100);
    EXPECT_EQ(seen_index(108, 50), 100);
    EXPECT_EQ(seen_index(100, 66), 100);
}

// Little-endian words with bit 15 leftmost; the four mask pairs keep, darken, lighten, invert.
TEST_F(CursorFile, MaskWordsAreLittleEndianWithBit15Leftmost) {
    std::vector<uint8_t> shape(64, 0);            // cursor mask clear...
    for (int i = 0; i < 32; i++) shape[i] = 0xFF; // ...screen mask set: every cell keeps its pixel
    shape[0] = 0xFF, shape[1] = 0x7F;             // row 0 screen 0x7FFF: column 0 is opaque
    shape[32] = 0x00, shape[33] = 0xA0;           // row 0 cursor 0xA000: column 0 light, 2 inverted
    shape[2] = 0xFF, shape[3] = 0xBF;             // row 1 screen 0xBFFF: column 1 dark
    shape[30] = 0xFE, shape[31] = 0xFF;           // row 15 screen 0xFFFE: column 15 opaque
    shape[62] = 0x01, shape[63] = 0x00;           // row 15 cursor 0x0001: column 15 light
    dir.write("MOUSE.FNT", shape);
    set_mouse_cur("MOUSE.FNT", 8, 0); // the block's top-left cell lands on (92, 50)
    EXPECT_EQ(seen_index(92, 50), 255);
    EXPECT_EQ(seen_index(93, 50), 100);
    EXPECT_EQ(seen_index(94, 50), 100 ^ 0xFF);
    EXPECT_EQ(seen_index(93, 51), 0);
    EXPECT_EQ(seen_index(92, 51), 100);
    EXPECT_EQ(seen_index(107, 65), 255);
    EXPECT_EQ(seen_index(106, 65), 100);
    EXPECT_EQ(seen_index(107, 64), 100);
}

TEST_F(CursorFile, MissingOrShortFileKeepsTheCursor) {
    dir.write("MOUSE.FNT", solid());
    set_mouse_cur("MOUSE.FNT", 0, 0);
    ASSERT_EQ(seen_index(110, 60), 255);

    // A hot spot of (8, 8) would move the block to 92..107, 42..57.
    set_mouse_cur("NOSUCH.FNT", 8, 8);
    EXPECT_EQ(seen_index(115, 65), 255);
    EXPECT_EQ(seen_index(99, 49), 100);

    std::vector<uint8_t> shorter(63, 0xFF); // all ones would invert every pixel
    dir.write("SHORT.FNT", shorter);
    set_mouse_cur("SHORT.FNT", 8, 8);
    EXPECT_EQ(seen_index(115, 65), 255);
    EXPECT_EQ(seen_index(99, 49), 100);
}

} // namespace
