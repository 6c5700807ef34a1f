// Image blocks: screen rectangles copied to and from plain row-by-row buffers.
#include "kit/image.h"

#include "platform/pc.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The part of the rectangle (x, y)-(h, t) that lies on the screen, and the block's row width.
// Pixels off the screen are left out; the block keeps its layout, so a clipped row still
// starts at its own place in the block.
struct Span {
    int w = 0;           // block row width
    int c0 = 0, c1 = -1; // block columns on the screen
    int r0 = 0, r1 = -1; // block rows on the screen
};

Span clip(int16_t x, int16_t y, int16_t h, int16_t t) {
    Span s;
    if (h < x || t < y) return s; // inverted: nothing to copy
    s.w = h - x + 1;
    s.c0 = std::max(0, -x);
    s.c1 = std::min<int>(h, SCREEN_W - 1) - x;
    s.r0 = std::max(0, -y);
    s.r1 = std::min<int>(t, SCREEN_H - 1) - y;
    return s;
}

} // namespace

void get_image(int16_t x, int16_t y, int16_t h, int16_t t, uint8_t* sor) {
    const Span s = clip(x, y, h, t);
    if (s.c0 > s.c1) return;
    const auto n = static_cast<std::size_t>(s.c1 - s.c0 + 1);
    for (int r = s.r0; r <= s.r1; r++)
        std::memcpy(sor + static_cast<std::size_t>(r) * static_cast<std::size_t>(s.w) + s.c0,
                    pc_vram + (y + r) * SCREEN_W + x + s.c0, n);
}

void put_image(int16_t x, int16_t y, int16_t h, int16_t t, const uint8_t* sor) {
    const Span s = clip(x, y, h, t);
    if (s.c0 > s.c1) return;
    const auto n = static_cast<std::size_t>(s.c1 - s.c0 + 1);
    for (int r = s.r0; r <= s.r1; r++)
        std::memcpy(pc_vram + (y + r) * SCREEN_W + x + s.c0,
                    sor + static_cast<std::size_t>(r) * static_cast<std::size_t>(s.w) + s.c0, n);
}
