// The map editor's panel and icon button, pixel for pixel.
#include "kit_fixture.h"

#include "kit/font.h"
#include "kit/widgets.h"

#include <algorithm>

namespace {

// Checks panel and icon drawing by building the expected screen in a copy and comparing it with
// the framebuffer after the call. Setup loads the test font and paints a pattern, so stray pixels
// outside the widget show up too. The expected copy must be taken before the draw, because it
// starts from the current screen.
class DorneWidgets : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        load_test_font();
        fill_pattern();
    }
};

struct PanelCase {
    int x1, y1, x2, y2, color;
};

class DornePanel : public DorneWidgets, public ::testing::WithParamInterface<PanelCase> {};

// Ring d (0 at the edge) in colour color+7-d for the outer eight rings, white inside.
TEST_P(DornePanel, EightShadedRingsAroundAWhiteInside) {
    const PanelCase& p = GetParam();
    Screen want = screen();
    for (int y = p.y1; y <= p.y2; y++)
        for (int x = p.x1; x <= p.x2; x++) {
            const int d = std::min({x - p.x1, p.x2 - x, y - p.y1, p.y2 - y});
            // Colour 88 gives 95 at the edge and 88 at d = 7. With colour 250 the cast wraps: the
            // edge is 257, stored as 1.
            at(want, x, y) = static_cast<uint8_t>(d < 8 ? p.color + 7 - d : 15);
        }
    box_win(static_cast<int16_t>(p.x1), static_cast<int16_t>(p.y1), static_cast<int16_t>(p.x2),
            static_cast<int16_t>(p.y2), static_cast<int16_t>(p.color));
    EXPECT_TRUE(screen_is(want)) << p.x1 << "," << p.y1 << " colour " << p.color;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DornePanel,
    ::testing::Values(PanelCase{25, 80, 181, 122, 88}, PanelCase{0, 0, 16, 16, 88},
                      PanelCase{0, 0, 319, 199, 88},
                      PanelCase{10, 10, 60, 40, 250})); // colours wrap past 255

TEST_F(DorneWidgets, PanelExamplePixels) {
    box_win(30, 40, 120, 90, 88);
    EXPECT_EQ(pixel(30, 40), 95);
    EXPECT_EQ(pixel(37, 47), 88);
    EXPECT_EQ(pixel(38, 48), 15);
    EXPECT_EQ(pixel(120, 90), 95);
}

TEST_F(DorneWidgets, PanelLoopBoundIsSixteenBits) {
    // color + 8 wraps to a negative bound: no ring is drawn, only the white inside.
    Screen want = screen();
    // 32767 + 8 is 32775, or -32761 in sixteen bits. The white area still starts eight pixels in:
    // 10 + 8 = 18 and 60 - 8 = 52.
    for (int y = 18; y <= 42; y++)
        for (int x = 18; x <= 52; x++) at(want, x, y) = 15;
    box_win(10, 10, 60, 50, 32767);
    EXPECT_TRUE(screen_is(want));
}

// The map editor's button: a two-pixel bevel, light top-left and grey bottom-right, no black.
Screen dorne_icon(Screen s, int x, int y, int glyph) {
    for (int r = 0; r < 14; r++)
        for (int c = 0; c < 14; c++) {
            uint8_t v = 7;
            // Test order decides the corners: row 0, column 13 is grey because the outer bottom
            // and right edges are tested first.
            if (r == 13 || c == 13)
                v = 8;
            else if (r == 0 || c == 0)
                v = 15;
            else if (r == 12 || c == 12)
                v = 8;
            else if (r == 1 || c == 1)
                v = 15;
            at(s, x + c, y + r) = v;
        }
    if (glyph >= 0) paint_glyph(s, x + 3, y + 3, glyph, 0);
    return s;
}

TEST_F(DorneWidgets, IconButtonPixelForPixel) {
    // The third button ends exactly at the last pixel, 306 + 13 = 319 and 186 + 13 = 199.
    const int cases[][3] = {{20, 30, 40}, {0, 0, 41}, {306, 186, 43}, {100, 100, 0}};
    for (const auto& c : cases) {
        // A fresh pattern keeps the previous button out of this comparison.
        fill_pattern();
        const Screen want = dorne_icon(screen(), c[0], c[1], c[2]);
        draw_icon(static_cast<int16_t>(c[0]), static_cast<int16_t>(c[1]),
                  static_cast<int16_t>(c[2]));
        EXPECT_TRUE(screen_is(want)) << c[2];
        EXPECT_EQ(glyph_at(c[0] + 3, c[1] + 3, 0), c[2]);
    }
}

TEST_F(DorneWidgets, IconWithAnIndexOutsideTheFontIsBlank) {
    // A glyph of -1 makes the model skip the glyph and leave the bare bevel.
    const Screen want = dorne_icon(screen(), 50, 50, -1);
    draw_icon(50, 50, 44);
    EXPECT_TRUE(screen_is(want));
}

} // namespace
