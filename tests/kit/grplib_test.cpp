// Primitives on the framebuffer: exact pixels, clipping at the screen's edges, XOR restores.
#include "kit_fixture.h"

#include "kit/grplib.h"
#include "platform/pc.h"

#include <algorithm>
#include <cstring>

namespace {

// Compares the drawing primitives with simple models computed pixel by pixel, and checks palette
// loading and video mode changes. A rectangle is given by its left column x, top row y, right
// column h and bottom row t, both ends included, and may reach off the screen. Tests first fill
// the screen with a pattern and build the wanted screen from a copy, so a missing pixel and a
// stray one both fail. Palette file tests work on a plain buffer instead and do not draw.
struct Rect {
    int x, y, h, t;
};

// The screen after filling the on-screen part of r on top of before.
Screen filled(const Screen& before, Rect r, uint8_t color) {
    Screen s = before;
    // Clamping both ends leaves the visible part: columns 300 to 400 become 300 to 319. An
    // inverted or wholly hidden range gives a loop that never runs.
    for (int y = std::max(r.y, 0); y <= std::min(r.t, SCREEN_H - 1); y++)
        for (int x = std::max(r.x, 0); x <= std::min(r.h, SCREEN_W - 1); x++) at(s, x, y) = color;
    return s;
}

bool on_outline(int x, int y, Rect r) {
    // The range test is needed because x == r.x alone would also match pixels above and below the
    // box.
    const bool in = x >= r.x && x <= r.h && y >= r.y && y <= r.t;
    return in && (x == r.x || x == r.h || y == r.y || y == r.t);
}

using GrplibTest = KitTest;

struct FillCase {
    const char* what;
    Rect r;
    // Written out by hand rather than derived from r, so the clipping rule is checked against
    // independent numbers. {1, 0, 0, 0} is empty because its columns run from 1 to 0.
    Rect expect; // the area that ends up filled; an empty one when x > h
};

class BoxFill : public KitTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(BoxFill, FillsExactlyTheOnScreenPart) {
    const FillCase& c = GetParam();
    fill_pattern();
    const Screen want = filled(screen(), c.expect, 200);
    box_fill(static_cast<int16_t>(c.r.x), static_cast<int16_t>(c.r.y), static_cast<int16_t>(c.r.h),
             static_cast<int16_t>(c.r.t), 200);
    EXPECT_TRUE(screen_is(want)) << c.what;
}

// The extreme case spans the full sixteen-bit range, so the fill must neither overflow while
// clipping nor loop forever at 32767.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxFill,
    ::testing::Values(FillCase{"one pixel", {10, 20, 10, 20}, {10, 20, 10, 20}},
                      FillCase{"whole screen", {0, 0, 319, 199}, {0, 0, 319, 199}},
                      FillCase{"ordinary", {3, 4, 30, 9}, {3, 4, 30, 9}},
                      FillCase{"inverted columns", {30, 4, 3, 9}, {1, 0, 0, 0}},
                      FillCase{"inverted rows", {3, 9, 30, 4}, {1, 0, 0, 0}},
                      FillCase{"across the bottom edge", {0, 190, 319, 250}, {0, 190, 319, 199}},
                      FillCase{"from row 200", {0, 200, 319, 210}, {1, 0, 0, 0}},
                      FillCase{"across the right edge", {300, 5, 400, 6}, {300, 5, 319, 6}},
                      FillCase{"across the top-left corner", {-10, -10, 5, 5}, {0, 0, 5, 5}},
                      FillCase{"wholly off the screen", {-50, -50, -1, -1}, {1, 0, 0, 0}},
                      FillCase{
                          "extreme corners", {-32768, -32768, 32767, 32767}, {0, 0, 319, 199}}));

TEST_F(GrplibTest, PutPixelDropsPixelsOffTheScreen) {
    fill_pattern();
    const Screen before = screen();
    // Without a check on x, (320, 0) would land on offset 320, which is the first pixel of row 1.
    // (0, 200) is offset 64000, one past the last pixel.
    const int16_t off[][2] = {{-1, 0}, {320, 0}, {0, 200}, {0, -1}, {32767, 32767}, {-32768, 5}};
    for (const auto& p : off) {
        put_pixel(p[0], p[1], 0);
        xor_put_pixel(p[0], p[1], 0xFF);
    }
    EXPECT_TRUE(screen_is(before));

    put_pixel(319, 199, 0);
    // 199 * 320 + 319 = 63999, the last byte of the screen.
    EXPECT_EQ(pc_vram[63999], 0);
    xor_put_pixel(0, 0, 0x0F);
    EXPECT_EQ(pc_vram[0], before[0] ^ 0x0F);
}

struct BoxCase {
    const char* what;
    Rect r;
};

// Both tests below run over the same boxes, one for plain and one for XOR outlines.
class DrawBox : public KitTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(DrawBox, OutlineIsExactlyTheBorder) {
    const Rect r = GetParam().r;
    fill_pattern();
    Screen want = screen();
    // Scanning just the screen's own pixels clips the model, so the box over the edges needs no
    // special case.
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++)
            if (on_outline(x, y, r)) at(want, x, y) = 9;
    draw_box(static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<int16_t>(r.h),
             static_cast<int16_t>(r.t), 9);
    EXPECT_TRUE(screen_is(want)) << GetParam().what;
}

TEST_P(DrawBox, XorOutlineKeepsCornersAndRestoresWhenRepeated) {
    const Rect r = GetParam().r;
    fill_pattern();
    const Screen before = screen();
    Screen want = before;
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) {
            // A corner belongs to a row and to a column, so it is toggled twice and returns to its
            // old value.
            const bool corner = (x == r.x || x == r.h) && (y == r.y || y == r.t);
            if (on_outline(x, y, r) && !corner) at(want, x, y) ^= 0x55;
        }
    const auto x = static_cast<int16_t>(r.x), y = static_cast<int16_t>(r.y);
    const auto h = static_cast<int16_t>(r.h), t = static_cast<int16_t>(r.t);
    xor_draw_box(x, y, h, t, 0x55);
    // The corner model holds only for boxes at least two pixels wide and high. With one row or one
    // pixel the sides coincide and toggle a different number of times, so those cases check just
    // the restore below.
    if (r.x < r.h && r.y < r.t) {
        EXPECT_TRUE(screen_is(want)) << GetParam().what;
    }
    // Repeating the same XOR cancels it whatever the shape, so this is checked for degenerate
    // boxes too.
    xor_draw_box(x, y, h, t, 0x55);
    EXPECT_TRUE(screen_is(before)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawBox,
                         ::testing::Values(BoxCase{"ordinary", {2, 3, 10, 9}},
                                           BoxCase{"one pixel", {7, 7, 7, 7}},
                                           BoxCase{"one row", {2, 3, 10, 3}},
                                           BoxCase{"screen border", {0, 0, 319, 199}},
                                           BoxCase{"over the edges", {-3, 190, 330, 205}}));

TEST_F(GrplibTest, OutlineAlongAnInvertedAxisDrawsNothingThere) {
    fill_pattern();
    const Screen before = screen();
    draw_box(6, 8, 2, 3, 9); // inverted both ways: neither loop runs
    EXPECT_TRUE(screen_is(before));

    // Columns inverted only: the row loop draws nothing, the column loop still draws its two
    // columns (x and h) down the rows.
    Screen want = before;
    // Columns 6 and 2 are the given x and h, in that inverted order; rows 3 to 8 are in normal
    // order.
    for (int y = 3; y <= 8; y++) at(want, 6, y) = at(want, 2, y) = 9;
    draw_box(6, 3, 2, 8, 9);
    EXPECT_TRUE(screen_is(want));
}

// One row: each column is toggled twice by the row loop (top and bottom are the same row), the
// two ends once more by the column loop.
TEST_F(GrplibTest, XorOutlineOfOneRowTogglesOnlyItsEnds) {
    fill_pattern();
    Screen want = screen();
    // Column 2 is toggled three times, which leaves one net change; column 5 is toggled twice and
    // ends unchanged.
    at(want, 2, 3) ^= 0x55;
    at(want, 10, 3) ^= 0x55;
    xor_draw_box(2, 3, 10, 3, 0x55);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(GrplibTest, LinesIncludeBothEndsAndBackwardLinesDrawNothing) {
    fill_pattern();
    const Screen before = screen();
    // The third argument is the end coordinate, here one less than the start, so the range is
    // empty rather than swapped.
    line_x(5, 0, 4, 9);
    line_y(0, 5, 4, 9);
    xor_line_x(5, 0, 4, 9);
    xor_line_y(0, 5, 4, 9);
    // A sixteen-bit counter can't pass 32767, so a plain "up to and including" loop would wrap
    // round and never finish.
    line_x(32760, 0, 32767, 9); // an end of 32767 still stops
    line_y(0, 32760, 32767, 9);
    EXPECT_TRUE(screen_is(before));

    Screen want = before;
    for (int x = 3; x <= 8; x++) at(want, x, 7) = 9;
    for (int y = 10; y <= 12; y++) at(want, 20, y) = 9;
    line_x(3, 7, 8, 9);
    line_y(20, 10, 12, 9);
    EXPECT_TRUE(screen_is(want));

    line_x(-5, 199, 400, 1); // clipped at both ends
    for (int x = 0; x < SCREEN_W; x++) at(want, x, 199) = 1;
    EXPECT_TRUE(screen_is(want));

    // The two lines cross at (60, 50), which is toggled four times in all, so the restore holds
    // where lines overlap.
    xor_line_x(1, 50, 300, 0x33);
    xor_line_y(60, 0, 199, 0x33);
    xor_line_x(1, 50, 300, 0x33);
    xor_line_y(60, 0, 199, 0x33);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(GrplibTest, SetPaletteProgramsAllEntriesFromIndexZero) {
    uint8_t pal[768];
    // Values stay below 64 because a VGA palette component has six bits.
    for (int i = 0; i < 768; i++) pal[i] = static_cast<uint8_t>((i * 5) % 64);
    // On VGA, port 0x3C8 selects the entry to write and 0x3C9 takes its red, green and blue in
    // turn. The single data byte leaves entry 17 half written, so set_palette must set the index
    // again to start cleanly at entry 0.
    pc_outp(0x3C8, 17); // a stale write index must not shift the load
    pc_outp(0x3C9, 1);
    set_palette(pal);
    EXPECT_EQ(std::memcmp(pc_dac(), pal, 768), 0);
}

TEST_F(GrplibTest, VideoModeUsesTheLowByteAndMode13Clears) {
    fill_pattern();
    // The high byte, 1, must be ignored, leaving mode 3.
    set_video_mode(0x0103);
    EXPECT_EQ(pc_video_mode(), 3);
    set_video_mode(0x13);
    EXPECT_EQ(pc_video_mode(), 0x13);
    EXPECT_TRUE(std::all_of(pc_vram, pc_vram + SCREEN_BYTES, [](uint8_t b) { return b == 0; }));
}

TEST_F(GrplibTest, WipeBlindBlacksEveryRow) {
    // The pattern gives the wipe something to erase; the check looks at the end result, not the
    // steps in between.
    fill_pattern();
    wipe_blind();
    EXPECT_TRUE(std::all_of(pc_vram, pc_vram + SCREEN_BYTES, [](uint8_t b) { return b == 0; }));
}

class PaletteFile : public KitTest {
  protected:
    ScratchDir dir;
    uint8_t data[768];
    void SetUp() override {
        KitTest::SetUp();
        // 0xAA is 170, above the 63 that a byte divided by four can reach, so an untouched byte
        // can't pass for a loaded one.
        std::memset(data, 0xAA, sizeof data);
    }
};

TEST_F(PaletteFile, FullFileIsDividedByFour) {
    std::vector<uint8_t> bytes(768);
    for (int i = 0; i < 768; i++) bytes[i] = static_cast<uint8_t>(i);
    // The first two bytes pin the rounding: 255 / 4 gives 63 and 3 / 4 gives 0.
    bytes[0] = 255;
    bytes[1] = 3;
    dir.write("PALETTE.PLT", bytes);
    ASSERT_TRUE(read_palette_file("PALETTE.PLT", data));
    EXPECT_EQ(data[0], 63);
    EXPECT_EQ(data[1], 0);
    for (int i = 2; i < 768; i++) EXPECT_EQ(data[i], (i & 0xFF) >> 2) << i;
}

TEST_F(PaletteFile, ShortFileLeavesTheRestBlack) {
    // The file is written in lower case and opened in upper case, so the lookup must also ignore
    // case.
    dir.write("short.plt", {255, 128, 4, 7});
    ASSERT_TRUE(read_palette_file("SHORT.PLT", data));
    EXPECT_EQ(data[0], 63);
    EXPECT_EQ(data[1], 32);
    EXPECT_EQ(data[2], 1);
    EXPECT_EQ(data[3], 1);
    // The rest must be cleared, not left at the 0xAA that the fixture put there.
    for (int i = 4; i < 768; i++) ASSERT_EQ(data[i], 0) << i;
}

TEST_F(PaletteFile, LongFileReadsOnlyTheFirst768Bytes) {
    std::vector<uint8_t> bytes(800, 40);
    // The surplus bytes would turn into 63, while the first 768 give 40 / 4 = 10, so reading the
    // wrong part of the file shows.
    std::fill(bytes.begin() + 768, bytes.end(), 255);
    dir.write("long.plt", bytes);
    ASSERT_TRUE(read_palette_file("long.plt", data));
    for (int i = 0; i < 768; i++) ASSERT_EQ(data[i], 10) << i;
}

TEST_F(PaletteFile, MissingFileLeavesTheBufferUntouched) {
    // Unlike a short file, a missing one returns false and must not clear the buffer.
    EXPECT_FALSE(read_palette_file("NONE.PLT", data));
    for (int i = 0; i < 768; i++) ASSERT_EQ(data[i], 0xAA) << i;
}

} // namespace
