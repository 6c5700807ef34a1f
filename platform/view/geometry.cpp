/*
 * Plans the picture's rectangle and scale factors for a given output, and maps output pixels back
 * through that rectangle to mouse units. It is all integer arithmetic without shared state.
 */
#include "platform/view/geometry.h"

#include "platform/pc.h"

#include <algorithm>
#include <cstdint>

int aspect_width(int h) {
    return (4 * h + 1) / 3;
} // 4h/3 rounded to the nearest pixel

void view_window_size(int scale, bool aspect, int& w, int& h) {
    scale = std::max(scale, 1);
    h = SCREEN_H * scale;
    w = aspect ? aspect_width(h) : SCREEN_W * scale;
}

ViewRect view_fit(int out_w, int out_h, bool aspect) {
    ViewRect r;
    out_w = std::max(out_w, 1);
    out_h = std::max(out_h, 1);
    int k = out_h / SCREEN_H;
    // 5 x 6 pixels are exactly 4:3 (1600 x 1200).
    const int whole = aspect ? std::min(out_w / (5 * SCREEN_W), out_h / (6 * SCREEN_H)) : 0;
    if (whole > 0) {
        r.sx = 5 * whole;
        r.sy = 6 * whole;
        r.w = SCREEN_W * r.sx;
        r.h = SCREEN_H * r.sy;
    } else if (aspect) {
        while (k > 0 && aspect_width(SCREEN_H * k) > out_w) k--;
        // In 1920 x 1080 k is 5: the picture is 1333 x 1000 with sx 4 and sy 5, and smooth, since
        // 1333 is not 1280.
        if (k > 0) {
            r.h = SCREEN_H * k;
            r.w = aspect_width(r.h);
        } else {
            // In 200 x 300 even one scale is too wide (267), so the height is 150 and the width
            // 200.
            r.h = std::min(out_h, out_w * 3 / 4);
            r.w = std::min(out_w, aspect_width(r.h));
        }
        r.sy = std::max(k, 1);
        r.sx = std::max(r.w / SCREEN_W, 1);
        r.smooth = r.w != SCREEN_W * r.sx || r.h != SCREEN_H * r.sy;
    } else {
        k = std::min(k, out_w / SCREEN_W);
        if (k > 0) {
            r.h = SCREEN_H * k;
            r.w = SCREEN_W * k;
        } else {
            r.h = std::min(out_h, out_w * SCREEN_H / SCREEN_W);
            r.w = std::min(out_w, r.h * SCREEN_W / SCREEN_H);
        }
        // smooth stays false here, so even a shrunken picture is drawn in one copy.
        r.sx = r.sy = std::max(k, 1);
    }
    // Integer division can give 0 in a tiny output; view_to_driver divides by these sizes and
    // clamps to them less one.
    r.w = std::max(r.w, 1);
    r.h = std::max(r.h, 1);
    r.x = (out_w - r.w) / 2;
    r.y = (out_h - r.h) / 2;
    return r;
}

void view_to_driver(const ViewRect& r, int px, int py, int& x, int& y) {
    // The source pixel under the centre of the output pixel, as nearest scaling samples it.
    const int64_t cx = 2 * int64_t{std::clamp(px - r.x, 0, r.w - 1)} + 1;
    // Twice the offset plus one is the pixel's centre in half pixels. With w 1333, offset 666
    // gives 1333 * 640 / 2666 = 320.
    const int64_t cy = 2 * int64_t{std::clamp(py - r.y, 0, r.h - 1)} + 1;
    if (r.w >= 2 * SCREEN_W)
        x = static_cast<int>(cx * (2 * SCREEN_W) / (2 * r.w));
    else
        x = 2 * static_cast<int>(cx * SCREEN_W / (2 * r.w));
    y = static_cast<int>(cy * SCREEN_H / (2 * r.h));
    x = std::clamp(x, 0, 2 * SCREEN_W - 1);
    y = std::clamp(y, 0, SCREEN_H - 1);
}
