// Where the SDL window draws the picture and how window pixels become driver units.
#include "platform/view/geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct FitCase {
    int out_w, out_h;
    bool aspect;
    ViewRect want;
};

TEST(SdlView, FitsTheLargestIntegerScaleCentred) {
    const FitCase cases[] = {
        {640, 400, false, {0, 0, 640, 400, 2, 2, false}},
        {960, 600, false, {0, 0, 960, 600, 3, 3, false}},
        {1000, 500, false, {180, 50, 640, 400, 2, 2, false}}, // height limits: bars left and right
        {700, 700, false, {30, 150, 640, 400, 2, 2, false}},  // width limits: bars above and below
        {319, 199, false, {0, 0, 318, 199, 1, 1, false}},     // below one scale: keep the shape
        {300, 100, false, {70, 0, 160, 100, 1, 1, false}},
        // 4:3 with whole pixels of 5 x 6 where they fit, centred.
        {1600, 1200, true, {0, 0, 1600, 1200, 5, 6, false}},
        {1700, 1300, true, {50, 50, 1600, 1200, 5, 6, false}},
        {3200, 2400, true, {0, 0, 3200, 2400, 10, 12, false}},
        // Else whole rows, the largest whole column multiple, and one smooth step to 4:3.
        {800, 600, true, {0, 0, 800, 600, 2, 3, true}},
        {960, 720, true, {80, 60, 800, 600, 2, 3, true}}, // rows stay 3 tall rather than 3.6
        {1920, 1080, true, {293, 40, 1333, 1000, 4, 5, true}},
        {1000, 400, true, {233, 0, 533, 400, 1, 2, true}},
        {500, 400, true, {116, 100, 267, 200, 1, 1, true}}, // narrower than the picture
        {200, 100, true, {33, 0, 133, 100, 1, 1, true}},    // below one scale: keep the shape
    };
    for (const FitCase& c : cases) {
        const ViewRect r = view_fit(c.out_w, c.out_h, c.aspect);
        SCOPED_TRACE(::testing::Message()
                     << c.out_w << "x" << c.out_h << (c.aspect ? " aspect" : ""));
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.w, c.want.w);
        EXPECT_EQ(r.h, c.want.h);
        EXPECT_EQ(r.sx, c.want.sx);
        EXPECT_EQ(r.sy, c.want.sy);
        EXPECT_EQ(r.smooth, c.want.smooth);
    }
}

// Over many output sizes: the view fits; without the smooth step every picture pixel is
// exactly sx x sy output pixels; the 4:3 shape holds to a pixel; the smooth step starts from
// the largest whole multiple and only ever enlarges, except below one scale.
TEST(SdlView, FourToThreeHasEvenPixelsOrOneSmoothStep) {
    for (int out_w = 100; out_w <= 3400; out_w += 37)
        for (int out_h = 100; out_h <= 2600; out_h += 41) {
            SCOPED_TRACE(::testing::Message() << out_w << "x" << out_h);
            const ViewRect r = view_fit(out_w, out_h, true);
            ASSERT_LE(r.x + r.w, out_w);
            ASSERT_LE(r.y + r.h, out_h);
            ASSERT_GE(r.x, 0);
            ASSERT_GE(r.y, 0);
            ASSERT_LE(std::abs(3 * r.w - 4 * r.h), 3) << r.w << "x" << r.h;
            if (!r.smooth) {
                ASSERT_EQ(r.w, 320 * r.sx);
                ASSERT_EQ(r.h, 200 * r.sy);
                ASSERT_EQ(5 * r.sy, 6 * r.sx);
                continue;
            }
            ASSERT_TRUE(out_w < 1600 || out_h < 1200) << "5 x 6 would have fitted";
            if (r.h >= 200) {
                ASSERT_EQ(r.h, 200 * r.sy) << "rows are whole";
            }
            if (r.w >= 320) {
                ASSERT_LE(320 * r.sx, r.w);
                ASSERT_GT(320 * (r.sx + 1), r.w);
            } else {
                ASSERT_EQ(r.sx, 1);
            }
            // Square pixels never take the smooth step.
            ASSERT_FALSE(view_fit(out_w, out_h, false).smooth);
        }
}

TEST(SdlView, WindowSizeFollowsScaleAndShape) {
    int w = 0, h = 0;
    view_window_size(3, false, w, h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 600);
    view_window_size(3, true, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    view_window_size(0, false, w, h); // never below one
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    // Every window size fits its own picture exactly, without bars.
    for (int scale = 1; scale <= 6; scale++)
        for (bool aspect : {false, true}) {
            view_window_size(scale, aspect, w, h);
            const ViewRect r = view_fit(w, h, aspect);
            EXPECT_EQ(r.w, w) << scale;
            EXPECT_EQ(r.h, h) << scale;
        }
}

struct PointCase {
    ViewRect r;
    int px, py;
    int x, y;
};

TEST(SdlView, MapsWindowPixelsToDriverUnitsClamped) {
    const ViewRect s2{0, 0, 640, 400}, boxed{180, 50, 640, 400}, s1{0, 0, 320, 200};
    const PointCase cases[] = {
        {s2, 200, 100, 200, 50}, // mx 100, my 50
        {s2, 201, 101, 201, 50}, // true half pixels at 640 wide
        {s2, 0, 0, 0, 0},
        {s2, 639, 399, 639, 199},
        {s2, -5, -7, 0, 0},
        {s2, 2000, 900, 639, 199}, // outside: clamped
        {boxed, 380, 150, 200, 50},
        {boxed, 10, 10, 0, 0}, // in the bars
        {boxed, 999, 499, 639, 199},
        {s1, 101, 50, 202, 50}, // narrower than 640: whole pixels, even units
        {s1, 319, 199, 638, 199},
        {{0, 0, 533, 400}, 266, 399, 320, 199}, // the pixel's centre lies on column 160
        {{0, 0, 533, 400}, 532, 0, 638, 0},
        {{0, 0, 800, 600}, 400, 300, 320, 100},
        {{0, 0, 800, 600}, 799, 599, 639, 199},
    };
    for (const PointCase& c : cases) {
        int x = -1, y = -1;
        view_to_driver(c.r, c.px, c.py, x, y);
        EXPECT_EQ(x, c.x) << c.px << "," << c.py << " in " << c.r.w << "x" << c.r.h;
        EXPECT_EQ(y, c.y) << c.px << "," << c.py << " in " << c.r.w << "x" << c.r.h;
    }
}

TEST(SdlView, EveryPixelColumnMapsInsideAndInOrder) {
    for (int w : {267, 320, 533, 640, 800, 960, 1067}) {
        const ViewRect r{0, 0, w, 200};
        int prev = -1;
        for (int px = 0; px < w; px++) {
            int x = 0, y = 0;
            view_to_driver(r, px, 0, x, y);
            ASSERT_GE(x, prev) << w;
            ASSERT_LE(x, 639) << w;
            prev = x;
        }
        EXPECT_GE(prev, w >= 640 ? 639 : 638) << w; // the right edge is reachable
    }
}

} // namespace
