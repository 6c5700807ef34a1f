// Cutting tiles out of the picture or the tile sheet and pasting them into the store.
#include "kavel/cut.h"

#include "kavel/kavel.h"
#include "kavel/pcx.h"
#include "kit/grplib.h"
#include "kit/image.h"
#include "kit/moulib.h"
#include "platform/pc.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kavel {

uint8_t* cap_tiles = nullptr;
uint16_t XT = 0, YT = 0, XXT = 0, YYT = 0;
uint16_t IX_SIZE = 0, IY_SIZE = 0;
int16_t sta = 0;
uint16_t iz = 0;

namespace {

bool off_screen() {
    return mx < 0 || mx >= SCREEN_W || my < 0 || my >= SCREEN_H;
}

int16_t s16(uint32_t v) {
    return static_cast<int16_t>(v);
}

uint16_t cell_c() {
    return static_cast<uint16_t>(mx / X_SIZE);
}
uint16_t cell_r() {
    return static_cast<uint16_t>(my / Y_SIZE);
}

void frame(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    draw_box(s16(x), s16(y), s16(x + w), s16(y + h), 15);
}

void show_capture(uint32_t x, uint32_t y) {
    put_image(s16(x), s16(y), s16(x + IX_SIZE), s16(y + IY_SIZE), cap_tiles);
}

// Copies the selection off the screen. Pixels of it that lie off the screen are 0.
void capture() {
    IX_SIZE = static_cast<uint16_t>(XXT - XT);
    IY_SIZE = static_cast<uint16_t>(YYT - YT);
    delete[] cap_tiles;
    const std::size_t bytes = (std::size_t{IX_SIZE} + 1) * (std::size_t{IY_SIZE} + 1);
    cap_tiles = new (std::nothrow) uint8_t[bytes]();
    if (!cap_tiles) return; // nothing captured; iz stays 0
    get_image(s16(XT), s16(YT), s16(XXT), s16(YYT), cap_tiles);
    iz = 1;
}

// The right (bottom) edge of a picture selection from its start, the pointer and the cell.
uint16_t picture_edge(uint16_t start, int16_t pointer, uint16_t cell, uint16_t size) {
    const auto p0 = static_cast<uint16_t>(pointer);
    if (start < p0) {
        uint16_t p = start;
        while (p <= p0) p = static_cast<uint16_t>(p + size);
        return static_cast<uint16_t>(p + size);
    }
    return static_cast<uint16_t>(cell + size);
}

} // namespace

void paste_tiles(uint16_t c, uint16_t r) {
    if (!cap_tiles) return;
    const uint32_t w = sheet_w();
    const uint32_t row_bytes = uint32_t{IX_SIZE} + 1;
    for (uint32_t v = 0; v * Y_SIZE < IY_SIZE; v++) {
        for (uint32_t u = 0; u * X_SIZE < IX_SIZE; u++) {
            uint8_t* tile = store_tile((c + u) + (r + v) * w);
            if (!tile) continue; // past the end of the store
            const uint32_t col0 = u * X_SIZE;
            const uint32_t n = std::min<uint32_t>(X_SIZE, row_bytes - col0);
            for (uint32_t a = 0; a < Y_SIZE; a++) {
                const uint32_t row = v * Y_SIZE + a;
                if (row > IY_SIZE) break;
                std::memcpy(tile + a * X_SIZE, cap_tiles + row * row_bytes + col0, n);
            }
        }
    }
}

void work_pcxtile() {
    if (off_screen()) return;
    hidd_mouse();
    if (sta == 0) {
        view_pcxsc(pcx_screen, view_pcx);
        XT = static_cast<uint16_t>(mx);
        YT = static_cast<uint16_t>(my);
        if (iz == 1 && cap_tiles) {
            show_capture(XT, YT);
            frame(XT, YT, IX_SIZE, IY_SIZE);
        } else {
            frame(XT, YT, X_SIZE, Y_SIZE);
        }
    } else {
        sta = 0;
        view_pcxsc(pcx_screen, view_pcx);
        if (iz == 0) capture();
    }
    show_mouse();
}

void push_tile() {
    if (off_screen()) return;
    hidd_mouse();
    const uint16_t c = cell_c(), r = cell_r();
    if (button & 1) {
        sta = 1;
        iz = 0;
        view_pcxsc(pcx_screen, view_pcx);
        XXT = picture_edge(XT, mx, c, X_SIZE);
        YYT = picture_edge(YT, my, r, Y_SIZE);
        if (XT >= XXT) XXT = static_cast<uint16_t>(XT + X_SIZE);
        if (YT >= YYT) YYT = static_cast<uint16_t>(YT + Y_SIZE);
        if (XXT > SCREEN_W) XXT = static_cast<uint16_t>(XXT - X_SIZE);
        if (YYT > SCREEN_H) YYT = static_cast<uint16_t>(YYT - Y_SIZE);
        frame(XT, YT, XXT - XT, YYT - YT);
    } else if (cap_tiles) {
        show_capture(uint32_t{c} * X_SIZE, uint32_t{r} * Y_SIZE);
    }
    show_mouse();
}

void work_1() {
    if (off_screen()) return;
    hidd_mouse();
    if (sta == 0) {
        draw_tile();
        XT = static_cast<uint16_t>(cell_c() * X_SIZE);
        YT = static_cast<uint16_t>(cell_r() * Y_SIZE);
        if (iz == 1 && cap_tiles) {
            show_capture(XT, YT);
            frame(XT, YT, IX_SIZE, IY_SIZE);
        } else {
            frame(XT, YT, X_SIZE, Y_SIZE);
        }
    } else {
        sta = 0;
        draw_tile();
        if (iz == 0) capture();
    }
    show_mouse();
}

void push_work_1() {
    if (off_screen()) return;
    hidd_mouse();
    const uint16_t c = cell_c(), r = cell_r();
    if (button & 1) {
        sta = 1;
        iz = 0;
        draw_tile();
        XXT = static_cast<uint16_t>(c * X_SIZE + X_SIZE);
        YYT = static_cast<uint16_t>(r * Y_SIZE + Y_SIZE);
        if (XT >= XXT) XXT = static_cast<uint16_t>(XT + X_SIZE);
        if (YT >= YYT) YYT = static_cast<uint16_t>(YT + Y_SIZE);
        frame(XT, YT, XXT - XT, YYT - YT);
    } else if (cap_tiles) {
        show_capture(uint32_t{c} * X_SIZE, uint32_t{r} * Y_SIZE);
        paste_tiles(c, r);
    }
    show_mouse();
}

} // namespace kavel
