// Presenting only what changed: the areas found after each kind of change, and that the colours
// kept always equal a full composition of the picture. The two conversion paths give the same
// pixels.
#include "platform/convert.h"
#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "platform/look_pace.h"
#include "platform/pc.h"
#include "platform/present.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

MouseRegs mouse_call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
    MouseRegs r;
    r.ax = ax;
    r.cx = cx;
    r.dx = dx;
    pc_int33(r);
    return r;
}

void set_dac(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    pc_outp(0x3C8, index);
    pc_outp(0x3C9, r);
    pc_outp(0x3C9, g);
    pc_outp(0x3C9, b);
}

void fill(int x0, int y0, int w, int h, uint8_t c) {
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) pc_vram[y * SCREEN_W + x] = c;
}

class Present : public ::testing::Test {
  protected:
    void SetUp() override {
        pc_reset(); // polls return at once and never end the process
        mouse_call(0);
        mouse_call(7, 0, 638);
        mouse_call(8, 0, 199);
        pc_set_video_mode(0x13);
        std::mt19937 rng(7);
        for (int i = 0; i < 256; i++)
            set_dac(static_cast<uint8_t>(i), static_cast<uint8_t>(rng() % 64),
                    static_cast<uint8_t>(rng() % 64), static_cast<uint8_t>(rng() % 64));
        for (int i = 0; i < SCREEN_BYTES; i++) pc_vram[i] = static_cast<uint8_t>(i * 31 + i / 320);
        mouse_host_move(320, 100);
        mouse_call(1);
        shown = std::make_unique<ShownPicture>();
        ASSERT_EQ(look(), 1);
    }

    // One look; the kept colours must equal the picture composed afresh.
    int look() {
        n = present_changes(*shown, areas);
        std::vector<uint32_t> fresh(SCREEN_BYTES);
        compose_argb(fresh.data(), SCREEN_W);
        EXPECT_EQ(std::memcmp(fresh.data(), shown->argb, sizeof shown->argb), 0)
            << "the kept colours differ from the picture";
        return n;
    }

    bool has_area(ScreenRect r) const {
        for (int i = 0; i < n; i++)
            if (areas[i].x == r.x && areas[i].y == r.y && areas[i].w == r.w && areas[i].h == r.h)
                return true;
        return false;
    }

    std::unique_ptr<ShownPicture> shown;
    ScreenRect areas[MAX_CHANGED_AREAS];
    int n = 0;
};

TEST_F(Present, NothingNewGivesNoArea) {
    EXPECT_EQ(look(), 0);
    mouse_call(2); // hidden and shown again before the next look: nothing to see
    mouse_call(1);
    pc_vram[5] = pc_vram[5];
    EXPECT_EQ(look(), 0);
}

TEST_F(Present, ChangedBlocksAreTheAreas) {
    fill(40, 30, 16, 16, 9);
    ASSERT_EQ(look(), 1);
    EXPECT_TRUE(has_area({40, 30, 16, 16}));

    fill(0, 0, 1, 1, 1);
    fill(300, 190, 20, 10, 2);
    ASSERT_EQ(look(), 2);
    EXPECT_TRUE(has_area({0, 0, 1, 1}));
    EXPECT_TRUE(has_area({300, 190, 20, 10}));

    fill(200, 50, 3, 4, 0); // under the cursor (its tip is at 160, 100): only its own pixels
    fill(158, 101, 4, 2, 77);
    ASSERT_EQ(look(), 2);
    EXPECT_TRUE(has_area({158, 101, 4, 2}));
}

// Changed spans of one row, at and around the 8- and 32-byte steps the rows are scanned in.
TEST_F(Present, ChangedColumnsAreExact) {
    const int spans[][2] = {{0, 1},   {319, 320}, {0, 320},   {7, 9},    {8, 16},
                            {31, 33}, {32, 64},   {100, 101}, {63, 257}, {288, 289}};
    for (const auto& [x0, x1] : spans) {
        for (int x = x0; x < x1; x++) pc_vram[10 * SCREEN_W + x] ^= 0x80;
        ASSERT_EQ(look(), 1) << x0 << ".." << x1;
        EXPECT_TRUE(has_area({x0, 10, x1 - x0, 1})) << x0 << ".." << x1;
    }
}

TEST_F(Present, PointerMoveTouchesTheOldAndNewCursorAreas) {
    mouse_host_move(2 * 50, 60);
    ASSERT_EQ(look(), 2);
    EXPECT_TRUE(has_area({160, 100, 16, 16}));
    EXPECT_TRUE(has_area({50, 60, 16, 16}));

    mouse_host_move(2 * 56, 64); // overlapping: one area
    ASSERT_EQ(look(), 1);
    EXPECT_TRUE(has_area({50, 60, 22, 20}));

    mouse_host_move(638, 199); // at the corner only a 1 x 1 part shows
    ASSERT_EQ(look(), 2);
    EXPECT_TRUE(has_area({319, 199, 1, 1}));

    mouse_call(2);
    ASSERT_EQ(look(), 1);
    EXPECT_TRUE(has_area({319, 199, 1, 1}));
    mouse_host_move(0, 0); // hidden: moving shows nothing
    EXPECT_EQ(look(), 0);
}

TEST_F(Present, CursorShapeChangeRedrawsItsArea) {
    uint8_t masks[64];
    std::memset(masks, 0, sizeof masks); // a solid block of index 0
    MouseRegs r;
    r.ax = 9;
    r.bx = 20; // the hot spot outside the masks: they move clear of the old place
    r.cx = 20;
    r.es_dx = masks;
    pc_int33(r);
    ASSERT_EQ(look(), 2);
    EXPECT_TRUE(has_area({160, 100, 16, 16}));
    EXPECT_TRUE(has_area({140, 80, 16, 16}));
}

TEST_F(Present, PaletteOrModeChangeRedoesEverything) {
    set_dac(200, 1, 2, 3);
    ASSERT_EQ(look(), 1);
    EXPECT_TRUE(has_area({0, 0, SCREEN_W, SCREEN_H}));

    pc_set_video_mode(3);
    ASSERT_EQ(look(), 1);
    EXPECT_TRUE(has_area({0, 0, SCREEN_W, SCREEN_H}));
    EXPECT_EQ(shown->argb[1234], 0xFF000000u);
    pc_vram[10] = 99; // not shown in text mode
    EXPECT_EQ(look(), 0);

    pc_set_video_mode(0x13);
    ASSERT_EQ(look(), 1);
    EXPECT_TRUE(has_area({0, 0, SCREEN_W, SCREEN_H}));
}

TEST_F(Present, ScatteredChangesStayFewAndCoverEveryPixel) {
    std::vector<uint8_t> before(pc_vram, pc_vram + SCREEN_BYTES);
    for (int y = 0; y < SCREEN_H; y += 3) pc_vram[y * SCREEN_W + (y * 37) % SCREEN_W] ^= 0x55;
    mouse_host_move(2 * 300, 10);
    const int count = look();
    ASSERT_GE(count, 1);
    ASSERT_LE(count, MAX_CHANGED_AREAS);
    for (int i = 0; i < SCREEN_BYTES; i++) {
        if (before[static_cast<std::size_t>(i)] == pc_vram[i]) continue;
        const int x = i % SCREEN_W, y = i / SCREEN_W;
        bool covered = false;
        for (int k = 0; k < count; k++)
            covered = covered || (x >= areas[k].x && x < areas[k].x + areas[k].w &&
                                  y >= areas[k].y && y < areas[k].y + areas[k].h);
        EXPECT_TRUE(covered) << "pixel " << x << "," << y;
    }
}

// Both conversion paths against a plain lookup, over widths around the 16-pixel steps and
// rows of a pitch wider than the picture.
TEST(Convert, BothPathsGiveTheSamePixels) {
    std::mt19937 rng(3);
    uint8_t dac[768];
    for (uint8_t& c : dac) c = static_cast<uint8_t>(rng() % 64);
    uint32_t lut[256];
    palette_argb(dac, lut);
    EXPECT_EQ(lut[0], 0xFF000000u | uint32_t{dac_to_8bit(dac[0])} << 16 |
                          uint32_t{dac_to_8bit(dac[1])} << 8 | dac_to_8bit(dac[2]));
    const int pitch = 333, rows = 5;
    std::vector<uint8_t> src(pitch * rows);
    for (uint8_t& b : src) b = static_cast<uint8_t>(rng());
    for (int w : {0, 1, 3, 4, 5, 15, 16, 17, 31, 32, 33, 100, 320}) {
        std::vector<uint32_t> plain(pitch * rows, 7), avx2(pitch * rows, 7), want(pitch * rows, 7);
        for (int y = 0; y < rows; y++)
            for (int x = 0; x < w; x++) want[y * pitch + x] = lut[src[y * pitch + x]];
        convert_indices_plain(src.data(), pitch, plain.data(), pitch, w, rows, lut);
        convert_indices_avx2(src.data(), pitch, avx2.data(), pitch, w, rows, lut);
        EXPECT_EQ(plain, want) << "plain, width " << w;
        EXPECT_EQ(avx2, want) << "AVX2, width " << w;
    }
    if (!convert_has_avx2()) GTEST_SKIP() << "no AVX2 here: only the plain path was tried";
}

} // namespace

// The window and the page look at the picture at the display's pace while it changes, rarely
// after 2 s of nothing new, and at once at the full pace again on input.
TEST(LookPace, SlowsDownWhenNothingChangesAndWakesOnInput) {
    LookPace pace;
    double now = 0;
    for (int i = 0; i < LookPace::dormant_after - 1; i++) {
        ASSERT_TRUE(pace.due(now));
        pace.looked(now, false);
        now = pace.next_look;
    }
    EXPECT_NEAR(pace.next_look - pace.last_look, LookPace::refresh_ms, 1e-9) << "still awake";
    pace.looked(now, false);
    EXPECT_DOUBLE_EQ(pace.next_look - now, LookPace::dormant_look_ms) << "dormant after 2 s";
    EXPECT_FALSE(pace.due(now + LookPace::refresh_ms));

    pace.input();
    EXPECT_TRUE(pace.due(now + LookPace::refresh_ms)) << "input restores the full pace";
    pace.looked(now + LookPace::refresh_ms, true);
    EXPECT_EQ(pace.unchanged_looks, 0);

    // A late look does not make the next ones come in a burst.
    pace.looked(now + 1000, true);
    EXPECT_DOUBLE_EQ(pace.next_look, now + 1000 + LookPace::refresh_ms);
}
