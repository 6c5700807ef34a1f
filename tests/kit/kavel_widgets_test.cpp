// The tile editor's panel and icon button, and the colour swatch, pixel for pixel.
#include "kit_fixture.h"

#include "kit/font.h"
#include "kit/widgets.h"

namespace {

class KavelWidgets : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        load_test_font();
        fill_pattern();
    }
};

struct PanelCase {
    int x1, y1, x2, y2;
};

class KavelPanel : public KavelWidgets, public ::testing::WithParamInterface<PanelCase> {};

// Light top and left edges, dark bottom and right edges with both far corners dark, the inside
// in the fill colour, nothing outside touched.
TEST_P(KavelPanel, RaisedPanel) {
    const PanelCase& p = GetParam();
    Screen want = screen();
    for (int y = p.y1; y <= p.y2; y++)
        for (int x = p.x1; x <= p.x2; x++) {
            uint8_t c = 77;
            if (x == p.x2 || y == p.y2)
                c = 0;
            else if (x == p.x1 || y == p.y1)
                c = 15;
            at(want, x, y) = c;
        }
    box_win(static_cast<int16_t>(p.x1), static_cast<int16_t>(p.y1), static_cast<int16_t>(p.x2),
            static_cast<int16_t>(p.y2), 77);
    EXPECT_TRUE(screen_is(want)) << p.x1 << "," << p.y1 << "-" << p.x2 << "," << p.y2;
}

INSTANTIATE_TEST_SUITE_P(Cases, KavelPanel,
                         ::testing::Values(PanelCase{0, 0, 10, 10}, PanelCase{25, 80, 181, 122},
                                           PanelCase{0, 0, 319, 199}, PanelCase{40, 40, 41, 41}));

TEST_F(KavelWidgets, PanelExamplePixels) {
    box_win(0, 0, 10, 10, 0x1C3); // only the low byte of the colour is used
    EXPECT_EQ(pixel(10, 0), 0);
    EXPECT_EQ(pixel(0, 10), 0);
    EXPECT_EQ(pixel(9, 0), 15);
    EXPECT_EQ(pixel(0, 9), 15);
    EXPECT_EQ(pixel(5, 5), 0xC3);
}

// The tile editor's button: black outer frame, inner frame light top-left and grey bottom-right,
// grey face, the glyph in black at (x+3, y+3).
Screen kavel_icon(Screen s, int x, int y, int glyph) {
    for (int r = 0; r < 14; r++)
        for (int c = 0; c < 14; c++) {
            uint8_t v = 7;
            if (r == 0 || c == 0 || r == 13 || c == 13)
                v = 0;
            else if (r == 12 || c == 12)
                v = 8;
            else if (r == 1 || c == 1)
                v = 15;
            at(s, x + c, y + r) = v;
        }
    if (glyph >= 0) paint_glyph(s, x + 3, y + 3, glyph, 0);
    return s;
}

TEST_F(KavelWidgets, IconButtonPixelForPixel) {
    const int cases[][3] = {{20, 30, 40}, {0, 0, 0}, {306, 186, 43}};
    for (const auto& c : cases) {
        fill_pattern();
        const Screen want = kavel_icon(screen(), c[0], c[1], c[2]);
        draw_icon(static_cast<int16_t>(c[0]), static_cast<int16_t>(c[1]),
                  static_cast<int16_t>(c[2]));
        EXPECT_TRUE(screen_is(want)) << c[2];
        EXPECT_EQ(glyph_at(c[0] + 3, c[1] + 3, 0), c[2]);
    }
}

TEST_F(KavelWidgets, IconWithAnIndexOutsideTheFontIsBlank) {
    for (int16_t ch : {int16_t{44}, int16_t{-1}, int16_t{32767}}) {
        fill_pattern();
        const Screen want = kavel_icon(screen(), 50, 50, -1);
        draw_icon(50, 50, ch);
        EXPECT_TRUE(screen_is(want)) << ch;
    }
}

TEST_F(KavelWidgets, ColourSwatch) {
    const int cases[][4] = {{10, 10, 20, 20}, {0, 0, 4, 4}, {100, 50, 130, 60}};
    for (const auto& c : cases) {
        fill_pattern();
        Screen want = screen();
        for (int y = c[1]; y <= c[3]; y++)
            for (int x = c[0]; x <= c[2]; x++) {
                const int d = std::min(std::min(x - c[0], c[2] - x), std::min(y - c[1], c[3] - y));
                at(want, x, y) = d == 0 ? 0 : d == 1 ? 15 : 123;
            }
        color_box(static_cast<int16_t>(c[0]), static_cast<int16_t>(c[1]),
                  static_cast<int16_t>(c[2]), static_cast<int16_t>(c[3]), 123);
        EXPECT_TRUE(screen_is(want)) << c[0] << "," << c[1];
    }
}

} // namespace
