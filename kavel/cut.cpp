// Cutting tiles out of the picture or the tile sheet and pasting them into the store.
#include "kavel/cut.h"

#include "kavel/kavel.h"
#include "kavel/pcx.h"
#include "kavel/undo.h"
#include "kit/grplib.h"
#include "kit/history.h"
#include "kit/image.h"
#include "kit/moulib.h"
#include "platform/pc.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kavel {

namespace {

bool off_screen() {
    return mx < 0 || mx >= SCREEN_W || my < 0 || my >= SCREEN_H;
}

uint16_t cell_c() {
    return static_cast<uint16_t>(mx / X_SIZE);
}
uint16_t cell_r() {
    return static_cast<uint16_t>(my / Y_SIZE);
}

void frame(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    draw_box(at(x), at(y), at(x + w), at(y + h), 15);
}

void show_capture(uint32_t x, uint32_t y) {
    put_image(at(x), at(y), at(x + IX_SIZE), at(y + IY_SIZE), cap_tiles);
}

// Copies the selection off the screen. Pixels of it that lie off the screen are 0.
void capture() {
    IX_SIZE = static_cast<uint16_t>(XXT - XT);
    IY_SIZE = static_cast<uint16_t>(YYT - YT);
    delete[] cap_tiles;
    const std::size_t bytes = (std::size_t{IX_SIZE} + 1) * (std::size_t{IY_SIZE} + 1);
    cap_tiles = new (std::nothrow) uint8_t[bytes]();
    if (!cap_tiles) return; // nothing captured; iz stays 0
    get_image(at(XT), at(YT), at(XXT), at(YYT), cap_tiles);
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

void show_picture() {
    view_pcxsc(pcx_screen, view_pcx);
}

// A pass without a button over the background of the mode. While nothing is dragged the
// selection's corner follows (x, y), showing the captured rectangle there or a one-tile frame;
// the first pass after a drag captures instead.
void idle_pass(void (*background)(), uint16_t x, uint16_t y) {
    hidd_mouse();
    if (sta == 0) {
        background();
        XT = x;
        YT = y;
        if (iz == 1 && cap_tiles) {
            show_capture(XT, YT);
            frame(XT, YT, IX_SIZE, IY_SIZE);
        } else {
            frame(XT, YT, X_SIZE, Y_SIZE);
        }
    } else {
        sta = 0;
        background();
        if (iz == 0) capture();
    }
    show_mouse();
}

// A pass with the left button: the selection from (XT, YT) to the edges worked out for the
// pointer, at least one tile wide and high, in the picture cut back at the screen's edge.
void drag_pass(void (*background)(), uint16_t right, uint16_t bottom, bool cut_back) {
    sta = 1;
    iz = 0;
    background();
    XXT = right;
    YYT = bottom;
    if (XT >= XXT) XXT = static_cast<uint16_t>(XT + X_SIZE);
    if (YT >= YYT) YYT = static_cast<uint16_t>(YT + Y_SIZE);
    if (cut_back && XXT > SCREEN_W) XXT = static_cast<uint16_t>(XXT - X_SIZE);
    if (cut_back && YYT > SCREEN_H) YYT = static_cast<uint16_t>(YYT - Y_SIZE);
    frame(XT, YT, XXT - XT, YYT - YT);
}

} // namespace

void paste_tiles(uint16_t c, uint16_t r) {
    if (!cap_tiles) return;
    history_begin(PART_STORE); // pasting along a drag is one step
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
    idle_pass(show_picture, static_cast<uint16_t>(mx), static_cast<uint16_t>(my));
}

void push_tile() {
    if (off_screen()) return;
    hidd_mouse();
    const uint16_t c = cell_c(), r = cell_r();
    if (button & 1)
        drag_pass(show_picture, picture_edge(XT, mx, c, X_SIZE), picture_edge(YT, my, r, Y_SIZE),
                  true);
    else if (cap_tiles)
        show_capture(uint32_t{c} * X_SIZE, uint32_t{r} * Y_SIZE);
    show_mouse();
}

void work_1() {
    if (off_screen()) return;
    idle_pass(draw_tile, static_cast<uint16_t>(cell_c() * X_SIZE),
              static_cast<uint16_t>(cell_r() * Y_SIZE));
}

void push_work_1() {
    if (off_screen()) return;
    hidd_mouse();
    const uint16_t c = cell_c(), r = cell_r();
    if (button & 1) {
        drag_pass(draw_tile, static_cast<uint16_t>(c * X_SIZE + X_SIZE),
                  static_cast<uint16_t>(r * Y_SIZE + Y_SIZE), false);
    } else if (cap_tiles) {
        show_capture(uint32_t{c} * X_SIZE, uint32_t{r} * Y_SIZE);
        paste_tiles(c, r);
    }
    show_mouse();
}

} // namespace kavel
