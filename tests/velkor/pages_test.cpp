// Page operations and the clipped sprite blit, checked pixel by pixel over the whole page.
#include "velkor/hero.h"
#include "velkor/pages.h"

#include "platform/pc.h"
#include "tests/support/session.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Page colour before drawing. Pattern bytes can have this value too (index 76 gives 77), which is
// why the page is compared with the expected pixel at each position and not merely searched for
// changes.
constexpr uint8_t BG = 77;

// Pattern bytes that tell their own index, with every seventh one transparent.
uint8_t pattern_byte(int index) {
    // Opaque values run from 1 to 251 and so are not mistaken for the transparent 0: index 3 gives
    // 0, index 4 gives 5, index 251 starts again at 1. The period of 251 does not match a row of
    // 32 or 320, so a pixel taken from the wrong row shows a different value.
    return index % 7 == 3 ? 0 : static_cast<uint8_t>(1 + index % 251);
}

// Builds the file layout: width and height as 16-bit words, then the pixels. pixel_bytes is
// separate from w * h so that a header can promise more than follows. A negative width goes
// through uint16_t, -5 becoming 65531, with its bits unchanged.
Bytes pattern_file(int16_t w, int16_t h, int pixel_bytes) {
    Bytes b = words({static_cast<uint16_t>(w), static_cast<uint16_t>(h)});
    for (int i = 0; i < pixel_bytes; i++) b.push_back(pattern_byte(i));
    return b;
}

// Both corners belong to the rectangle.
struct Rect {
    int x1, y1, x2, y2;
};

struct ClipCase {
    const char* name;
    int16_t w, h;
    // May be less than w * h; pixels past it must not be drawn.
    int block; // pixel bytes the pattern's block holds
    int16_t xp, yp;
    // The box is stored unclipped, even when nothing is drawn. x2 is xp + w - 1 in 16 bits: 140 +
    // 32700 - 1 = 32839 wraps to -32697, and a width of -5 at 100 gives 94.
    std::array<int16_t, 4> box; // expected info[snum]
    // Only the visible part, both corners included. nullopt means the page must stay untouched.
    std::optional<Rect> drawn;  // page area the pattern may cover, if any
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class SpriteClip : public ::testing::TestWithParam<ClipCase> {
  protected:
    void SetUp() override {
        // Page 1 may be written only after page_on has succeeded; the assertion ends the set-up
        // before the memset if it did not.
        ASSERT_TRUE(velkor::page_on());
        std::memset(velkor::page[1], BG, velkor::PAGE_BYTES);
    }
    void TearDown() override { velkor::page_off(); }
};

TEST_P(SpriteClip, BoxAndPixels) {
    const ClipCase& c = GetParam();
    const Bytes file = pattern_file(c.w, c.h, c.block);
    // The size passed counts the 4 header bytes as well, so the pattern's block holds exactly
    // c.block pixels.
    velkor::set_pattern_bytes(3, file.data(), file.size(), static_cast<int16_t>(4 + c.block));
    // Info slot 7 and pattern 3 differ on purpose of the arguments' order: swapping them would
    // leave info[7] without the expected box.
    velkor::put_sprite_clip(7, 3, c.xp, c.yp);

    for (int i = 0; i < 4; i++) EXPECT_EQ(velkor::info[7][i], c.box[i]) << "box value " << i;
    int drawn = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            uint8_t want = BG;
            if (c.drawn && x >= c.drawn->x1 && x <= c.drawn->x2 && y >= c.drawn->y1 &&
                y <= c.drawn->y2) {
                // Counts from the unclipped corner with the pattern's own width, so pixels cut off
                // at the left or top are skipped and not shifted in. With xp = -10, page column 0
                // of the first row shows index 10.
                const int index = (y - c.yp) * c.w + (x - c.xp);
                // Transparent pixels and those past the block keep the background. At width 32,
                // 1152 bytes are 36 rows, so a pattern promising 100 rows from row 20 is drawn
                // down to row 55.
                if (index < c.block && pattern_byte(index)) want = pattern_byte(index);
            }
            const uint8_t got = velkor::page[1][y * 320 + x];
            if (got != BG) drawn++;
            ASSERT_EQ(got, want) << "page pixel (" << x << ", " << y << ")";
        }
    // Ties the pixel count to the case: one that names an area must change something there, and
    // one without must change nothing.
    EXPECT_EQ(drawn > 0, c.drawn.has_value());
}

// A box starting in column 319 or row 199 draws nothing, while one starting at 318 shows its two
// columns. At the left edge a single visible column is drawn, as with x = -31. Patterns one pixel
// wide or high draw nothing even in the middle of the page. With width 500, row 2 starts at index
// 1000 and ends after 152 pixels, where the block of 1152 runs out.
INSTANTIATE_TEST_SUITE_P(
    Edges, SpriteClip,
    ::testing::Values(
        ClipCase{"inside", 32, 36, 1152, 140, 118, {140, 118, 171, 153}, Rect{140, 118, 171, 153}},
        ClipCase{"half_off_left", 32, 36, 1152, -10, 50, {-10, 50, 21, 85}, Rect{0, 50, 21, 85}},
        ClipCase{"half_off_top", 32, 36, 1152, 50, -5, {50, -5, 81, 30}, Rect{50, 0, 81, 30}},
        ClipCase{"top_left_corner", 32, 36, 1152, -10, -5, {-10, -5, 21, 30}, Rect{0, 0, 21, 30}},
        ClipCase{
            "half_off_right", 32, 36, 1152, 300, 20, {300, 20, 331, 55}, Rect{300, 20, 319, 55}},
        ClipCase{"half_off_bottom",
                 32,
                 36,
                 1152,
                 100,
                 180,
                 {100, 180, 131, 215},
                 Rect{100, 180, 131, 199}},
        ClipCase{"two_columns_left_at_318",
                 32,
                 36,
                 1152,
                 318,
                 0,
                 {318, 0, 349, 35},
                 Rect{318, 0, 319, 35}},
        ClipCase{"at_319_draws_nothing", 32, 36, 1152, 319, 50, {319, 50, 350, 85}, std::nullopt},
        ClipCase{
            "at_row_199_draws_nothing", 32, 36, 1152, 50, 199, {50, 199, 81, 234}, std::nullopt},
        ClipCase{"outside_right", 32, 36, 1152, 400, 10, {400, 10, 431, 45}, std::nullopt},
        ClipCase{"outside_left", 32, 36, 1152, -40, 10, {-40, 10, -9, 45}, std::nullopt},
        ClipCase{"outside_below", 32, 36, 1152, 10, 250, {10, 250, 41, 285}, std::nullopt},
        ClipCase{"last_column_only", 32, 36, 1152, -31, 0, {-31, 0, 0, 35}, Rect{0, 0, 0, 35}},
        ClipCase{"one_pixel_wide", 1, 36, 36, 100, 50, {100, 50, 100, 85}, std::nullopt},
        ClipCase{"one_pixel_high", 32, 1, 32, 100, 50, {100, 50, 131, 50}, std::nullopt},
        ClipCase{"negative_width", -5, 36, 1152, 100, 50, {100, 50, 94, 85}, std::nullopt},
        // Headers that promise more pixels than the block holds: drawn as far as it goes.
        ClipCase{"taller_than_block",
                 32,
                 100,
                 1152,
                 100,
                 20,
                 {100, 20, 131, 119},
                 Rect{100, 20, 131, 119}},
        ClipCase{"wider_than_page", 500, 10, 1152, 0, 0, {0, 0, 499, 9}, Rect{0, 0, 319, 9}},
        ClipCase{"huge_width_no_wrap",
                 32700,
                 2,
                 1152,
                 140,
                 118,
                 {140, 118, -32697, 119},
                 Rect{140, 118, 319, 119}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// Both loads leave a height of 0, and each is drawn onto the same page, which is checked once at
// the end.
TEST(SpriteClipLoad, MissingOrHeaderlessPatternDrawsNothing) {
    ASSERT_TRUE(velkor::page_on());
    std::memset(velkor::page[1], BG, velkor::PAGE_BYTES);
    velkor::set_pattern_bytes(4, nullptr, 0, 1156); // a file that did not open
    EXPECT_EQ(velkor::head[4][0], 0);
    EXPECT_EQ(velkor::head[4][1], 0);
    velkor::put_sprite_clip(1, 4, 10, 10);
    // Low byte first, so these two bytes are the width 32; the height that did not arrive has to
    // read as 0.
    const Bytes half = {32, 0}; // only the width arrived
    velkor::set_pattern_bytes(5, half.data(), half.size(), 1156);
    EXPECT_EQ(velkor::head[5][0], 32);
    EXPECT_EQ(velkor::head[5][1], 0);
    velkor::put_sprite_clip(1, 5, 10, 10);
    for (int i = 0; i < velkor::PAGE_BYTES; i++) ASSERT_EQ(velkor::page[1][i], BG) << i;
    velkor::page_off();
}

TEST(VelkorPages, AllTransparentLeavesPageAndOpaqueCopiesLikeAnImage) {
    ASSERT_TRUE(velkor::page_on());
    std::memset(velkor::page[1], BG, velkor::PAGE_BYTES);
    const Bytes clear = words({20, 10});
    Bytes file = clear;
    // The resize appends 200 zero pixels after the 4 header bytes, so the whole 20 x 10 pattern is
    // transparent.
    file.resize(4 + 200, 0);
    velkor::set_pattern_bytes(2, file.data(), file.size(), 204);
    velkor::put_spr(2, 0, 0, 19, 9, velkor::pattern[2], 30, 40, velkor::page[1]);
    for (int i = 0; i < velkor::PAGE_BYTES; i++) ASSERT_EQ(velkor::page[1][i], BG) << i;

    // Columns 5..14, rows 2..6 of a 20-wide opaque pattern equal copy_image of that part.
    for (int i = 0; i < 200; i++) file[4 + i] = static_cast<uint8_t>(1 + i);
    // The values run from 1 to 200, none of them 0, so put_spr has no pixel to skip and can be
    // compared with the opaque copy_image.
    velkor::set_pattern_bytes(2, file.data(), file.size(), 204);
    // The part's own corner (5, 2) lands on (30, 40), not the pattern's. Its 10 columns and 5 rows
    // end at (39, 44), the rectangle given to copy_image below.
    velkor::put_spr(2, 5, 2, 14, 6, velkor::pattern[2], 30, 40, velkor::page[1]);
    // copy_image takes its pixels packed without gaps, so the part is cut out row by row first.
    // Its first byte is file[4 + 2 * 20 + 5], which holds 46.
    Bytes part;
    for (int r = 2; r <= 6; r++)
        for (int c = 5; c <= 14; c++) part.push_back(file[4 + r * 20 + c]);
    // Starts in the same background as page 1, so comparing the whole pages also shows pixels
    // written outside the rectangle.
    std::vector<uint8_t> other(velkor::PAGE_BYTES, BG);
    velkor::copy_image(30, 40, 39, 44, part.data(), other.data());
    EXPECT_EQ(0, std::memcmp(other.data(), velkor::page[1], velkor::PAGE_BYTES));
    velkor::page_off();
}

TEST(VelkorPages, FillCopyImageAndCopyPage) {
    // Display memory starts out nonzero, so the zeros expected below cannot come from a display
    // that was already clear.
    std::memset(pc_vram, 9, sizeof pc_vram);
    ASSERT_TRUE(velkor::page_on());
    for (int i = 0; i < velkor::PAGE_BYTES; i++) ASSERT_EQ(velkor::page[1][i], 0) << i;
    // The destination comes first: page 0 must take over the zeros of page 1.
    velkor::copy_page(velkor::page[0], velkor::page[1]);
    for (int i = 0; i < velkor::PAGE_BYTES; i++) ASSERT_EQ(velkor::page[0][i], 0) << i;

    // Both corners are filled, so columns 10 to 12 in rows 20 and 21 make 3 * 2 = 6 pixels. The
    // count and the two corners together pin down the place.
    velkor::page_fill(10, 20, 12, 21, 6, velkor::page[1]);
    int six = 0;
    for (int i = 0; i < velkor::PAGE_BYTES; i++) six += velkor::page[1][i] == 6;
    EXPECT_EQ(six, 6);
    EXPECT_EQ(velkor::page[1][20 * 320 + 10], 6);
    EXPECT_EQ(velkor::page[1][21 * 320 + 12], 6);

    const uint8_t block[6] = {0, 1, 2, 3, 0, 5}; // opaque: the zeros are stored too
    // The block is read in rows of 3, so block[4] lands on (11, 21). It covers the whole filled
    // rectangle and leaves no 6 behind, which the count further down relies on.
    velkor::copy_image(10, 20, 12, 21, block, velkor::page[1]);
    EXPECT_EQ(velkor::page[1][20 * 320 + 10], 0);
    EXPECT_EQ(velkor::page[1][20 * 320 + 12], 2);
    EXPECT_EQ(velkor::page[1][21 * 320 + 11], 0);
    EXPECT_EQ(velkor::page[1][21 * 320 + 12], 5);

    // Rectangles leaving the page are refused whole.
    velkor::page_fill(300, 190, 320, 199, 6, velkor::page[1]);
    // Columns 0 to 5 would be on the page, but a start at -1 must stop the whole fill, just as the
    // end at 320, one past the last column, does above.
    velkor::page_fill(-1, 0, 5, 0, 6, velkor::page[1]);
    six = 0;
    for (int i = 0; i < velkor::PAGE_BYTES; i++) six += velkor::page[1][i] == 6;
    EXPECT_EQ(six, 0);
    velkor::page_off();
}

} // namespace
