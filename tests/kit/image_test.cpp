// Image blocks: layout, round trips, and rectangles that leave the screen.
#include "kit_fixture.h"

#include "kit/image.h"
#include "platform/pc.h"

#include <numeric>

namespace {

using ImageTest = KitTest;

TEST_F(ImageTest, BlockIsRowByRowWithoutGaps) {
    fill_pattern();
    std::vector<uint8_t> block(7 * 4, 0);
    // Both corners are inclusive: 10..16 is 7 columns and 20..23 is 4 rows, so the block takes 28
    // bytes with nothing in front of them.
    get_image(10, 20, 16, 23, block.data());
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 7; c++)
            ASSERT_EQ(block[r * 7 + c], pixel(10 + c, 20 + r)) << r << "," << c;
}

TEST_F(ImageTest, PutDrawsByte17AtOneOneOfASixteenBlock) {
    std::vector<uint8_t> block(256);
    std::iota(block.begin(), block.end(), uint8_t{0});
    put_image(0, 0, 15, 15, block.data());
    // Byte r * 16 + c lands at (c, r), so 17 = 1 * 16 + 1 belongs at (1, 1). The pixels just past
    // the right and bottom edges must stay 0.
    EXPECT_EQ(pixel(1, 1), 17);
    EXPECT_EQ(pixel(15, 15), 255);
    EXPECT_EQ(pixel(16, 0), 0);
    EXPECT_EQ(pixel(0, 16), 0);
}

TEST_F(ImageTest, GetThenPutRestoresAndCopiesElsewhereExactly) {
    fill_pattern();
    const Screen before = screen();
    std::vector<uint8_t> block(157 * 43);
    get_image(25, 80, 181, 122, block.data());
    put_image(25, 80, 181, 122, block.data());
    EXPECT_TRUE(screen_is(before));

    put_image(100, 150, 256, 192, block.data());
    Screen want = before;
    // The model can copy within itself because the source rows 80..122 end before the target rows
    // 150..192 begin, so no pixel is read after it was overwritten.
    for (int r = 0; r < 43; r++)
        for (int c = 0; c < 157; c++) at(want, 100 + c, 150 + r) = at(want, 25 + c, 80 + r);
    EXPECT_TRUE(screen_is(want));
}

// Corners (x, y) and (h, t) are both inclusive and may lie off the screen.
struct ClipCase {
    const char* what;
    int x, y, h, t;
};

class ImageClip : public KitTest, public ::testing::WithParamInterface<ClipCase> {};

// Pixels off the screen are skipped: their block bytes stay on get and are not used on put.
TEST_P(ImageClip, OnlyOnScreenPixelsAreCopied) {
    const ClipCase& c = GetParam();
    const int w = c.h - c.x + 1, hgt = c.t - c.y + 1;
    fill_pattern();
    const Screen before = screen();
    // The block covers the whole rectangle, hidden pixels included: -2..1 by -1..1 is 4 by 3, 12
    // bytes. The 0xEE filling shows which bytes a get left alone.
    std::vector<uint8_t> block(static_cast<std::size_t>(w * hgt), 0xEE);
    get_image(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.h),
              static_cast<int16_t>(c.t), block.data());
    for (int r = 0; r < hgt; r++)
        for (int col = 0; col < w; col++) {
            // Clipping must not shift the layout. In the top-left case screen pixel (0, 0) is row
            // 1, column 2 and so byte 1 * 4 + 2 = 6, not byte 0.
            const int sx = c.x + col, sy = c.y + r;
            const bool on = sx >= 0 && sx < SCREEN_W && sy >= 0 && sy < SCREEN_H;
            ASSERT_EQ(block[r * w + col], on ? pixel(sx, sy) : 0xEE)
                << c.what << " " << r << "," << col;
        }

    // Neighbouring bytes differ, so a put that closed up the skipped bytes would draw a shifted
    // picture.
    for (std::size_t i = 0; i < block.size(); i++) block[i] = static_cast<uint8_t>(i % 200);
    Screen want = before;
    for (int r = 0; r < hgt; r++)
        for (int col = 0; col < w; col++) {
            const int sx = c.x + col, sy = c.y + r;
            if (sx >= 0 && sx < SCREEN_W && sy >= 0 && sy < SCREEN_H)
                at(want, sx, sy) = block[r * w + col];
        }
    put_image(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.h),
              static_cast<int16_t>(c.t), block.data());
    EXPECT_TRUE(screen_is(want)) << c.what;
}

// Two cases start on the first row or column past the edge and touch no pixel. The widest has 329
// columns, of which 4 on the left and 5 on the right are clipped.
INSTANTIATE_TEST_SUITE_P(Cases, ImageClip,
                         ::testing::Values(ClipCase{"top-left corner", -2, -1, 1, 1},
                                           ClipCase{"bottom-right corner", 310, 195, 329, 204},
                                           ClipCase{"below the screen", 0, 200, 9, 202},
                                           ClipCase{"right of the screen", 320, 0, 330, 3},
                                           ClipCase{"wider than the screen", -4, 100, 324, 101}));

TEST_F(ImageTest, InvertedRectangleCopiesNothing) {
    fill_pattern();
    const Screen before = screen();
    std::vector<uint8_t> block(64, 0xEE);
    // Only the columns are inverted here and only the rows in the next call, so each axis has to
    // be rejected by itself.
    get_image(20, 10, 10, 20, block.data());
    get_image(10, 20, 20, 10, block.data());
    for (uint8_t b : block) ASSERT_EQ(b, 0xEE);
    put_image(20, 10, 10, 20, block.data());
    put_image(10, 20, 20, 10, block.data());
    EXPECT_TRUE(screen_is(before));
}

} // namespace
