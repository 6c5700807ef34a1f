// Pages and sprite blits. Rows are moved as whole runs; only put_spr tests each byte.
#include "velkor/pages.h"

#include "platform/pc.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace velkor {

namespace {

// Rows of a fixed width known to the compiler become a few register moves; the common tile
// widths get such a loop, all others one memcpy a row.
template <int W> void copy_rows(uint8_t* d, const uint8_t* s, int rows) {
    for (int r = 0; r < rows; r++, d += PAGE_W, s += W) std::memcpy(d, s, W);
}

void copy_rows(uint8_t* d, const uint8_t* s, int w, int rows) {
    switch (w) {
    case 8:
        return copy_rows<8>(d, s, rows);
    case 16:
        return copy_rows<16>(d, s, rows);
    case 32:
        return copy_rows<32>(d, s, rows);
    default:
        for (int r = 0; r < rows; r++, d += PAGE_W, s += w) std::memcpy(d, s, w);
    }
}

// The page operations do not clip; a rectangle that leaves the page is refused whole.
bool inside(int x, int y, int h, int t) {
    return x >= 0 && y >= 0 && h < PAGE_W && t < PAGE_H && x <= h && y <= t;
}

} // namespace

bool page_on() {
    page[0] = pc_vram;
    delete[] page[1];
    page[1] = new (std::nothrow) uint8_t[PAGE_BYTES](); // filled with 0
    return page[1] != nullptr;
}

void page_off() {
    delete[] page[1];
    page[1] = nullptr;
}

void copy_page(uint8_t* visual, const uint8_t* active) {
    if (visual != active) std::memcpy(visual, active, PAGE_BYTES);
}

void page_fill(int16_t x, int16_t y, int16_t h, int16_t t, uint8_t color, uint8_t* tar) {
    if (!inside(x, y, h, t)) return;
    const int w = h - x + 1;
    for (int row = y; row <= t; row++) std::memset(tar + row * PAGE_W + x, color, w);
}

void copy_image(int16_t x, int16_t y, int16_t h, int16_t t, const uint8_t* sor, uint8_t* tar) {
    if (!inside(x, y, h, t)) return;
    const int w = h - x + 1;
    copy_rows(tar + y * PAGE_W + x, sor, w, t - y + 1);
}

void put_spr(int16_t num, int16_t x, int16_t y, int16_t h, int16_t t, const uint8_t* sor, int16_t a,
             int16_t b, uint8_t* tar) {
    if (num < 0 || num >= HEADS) return;
    const int w = h - x + 1, r = t - y + 1, len = head[num][0];
    if (x < 0 || y < 0 || len <= 0 || !inside(a, b, a + w - 1, b + r - 1)) return;
    // A header may promise more rows than the pattern's block holds: draw only what is there.
    const long limit = sor == pattern[num] ? pattern_len[num] : static_cast<long>(len) * (t + 1);
    for (int row = 0; row < r; row++) {
        const long from = static_cast<long>(y + row) * len + x;
        const int n = static_cast<int>(std::clamp<long>(limit - from, 0, w));
        if (n == 0) break;
        const uint8_t* s = sor + from;
        uint8_t* d = tar + (b + row) * PAGE_W + a;
        for (int c = 0; c < n; c++) d[c] = s[c] ? s[c] : d[c]; // 0 keeps the page's pixel
    }
}

void put_sprite_clip(int16_t snum, int16_t num, int16_t xp, int16_t yp) {
    if (snum < 0 || snum >= SLOTS || num < 0 || num >= HEADS) return;
    // Wider than 16 bits so that a header's huge width cannot wrap the edge tests.
    int h = head[num][0] - 1, t = head[num][1] - 1, x = 0, y = 0, px = xp, py = yp;
    info[snum][0] = xp;
    info[snum][1] = yp;
    info[snum][2] = static_cast<int16_t>(xp + h);
    info[snum][3] = static_cast<int16_t>(yp + t);
    if (px < 0) {
        x = -px;
        px = 0;
    }
    if (py < 0) {
        y = -py;
        py = 0;
    }
    if (px + h > PAGE_W - 1) h = PAGE_W - 1 - px;
    if (py + t > PAGE_H - 1) t = PAGE_H - 1 - py;
    if (head[num][0] > x && h > 0 && head[num][1] > y && t > 0 && pattern[num])
        put_spr(num, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(h),
                static_cast<int16_t>(t), pattern[num], static_cast<int16_t>(px),
                static_cast<int16_t>(py), page[1]);
}

} // namespace velkor
