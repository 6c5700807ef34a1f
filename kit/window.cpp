// Pop-up windows on a small stack, and line entry.
#include "kit/window.h"

#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/image.h"
#include "kit/moulib.h"
#include "kit/services.h"
#include "kit/widgets.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>

reco win[WIN_MAX];
int16_t win_num = 0;

namespace {

// The largest save block: its size is a 16-bit signed product.
constexpr int64_t WIN_AREA_MAX = 32767;

// Refused opens still hide the cursor, and their matching close_window shows it again, so that
// a caller's open...close pair leaves the visibility count as it was whether or not the window
// could be opened. refused[k] counts the refused opens made while k windows were open; they sit
// on top of window k on the stack and are closed (one show each, nothing drawn) before it.
// A close_window with neither a window nor a refused open pending does nothing at all.
uint32_t refused[WIN_MAX + 1] = {};

int depth() {
    return static_cast<int>(win_num);
}

} // namespace

void open_window(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    hidd_mouse(); // the saved pixels never include the cursor
    const int k = depth();
    // Wide enough that no rectangle of 16-bit corners overflows the product.
    const int64_t w = int64_t{x2} - x1 + 1, h = int64_t{y2} - y1 + 1;
    uint8_t* mem = nullptr;
    if (k >= 0 && k < WIN_MAX && w > 0 && h > 0 && w * h <= WIN_AREA_MAX)
        mem = new (std::nothrow) uint8_t[static_cast<std::size_t>(w * h)];
    if (!mem) {
        if (k >= 0 && k <= WIN_MAX && refused[k] < UINT32_MAX) refused[k]++;
        return;
    }
    win[k].x1 = x1;
    win[k].y1 = y1;
    win[k].x2 = x2;
    win[k].y2 = y2;
    win[k].mem = mem;
    get_image(x1, y1, x2, y2, mem);
    win_num++;
    box_win(x1, y1, x2, y2, 88);
}

void close_window() {
    const int k = depth();
    if (k >= 0 && k <= WIN_MAX && refused[k] > 0) {
        refused[k]--;
        show_mouse();
        return;
    }
    if (k <= 0 || k > WIN_MAX) return; // nothing open
    win_num--;
    reco& r = win[k - 1];
    if (r.mem) put_image(r.x1, r.y1, r.x2, r.y2, r.mem);
    delete[] r.mem;
    r.mem = nullptr;
    show_mouse();
}

void drop_windows() {
    for (reco& r : win) {
        delete[] r.mem;
        r = reco{};
    }
    std::fill(std::begin(refused), std::end(refused), 0u);
    win_num = 0;
}

void eng_get(int16_t x, int16_t y, char* str, uint8_t color, std::size_t size) {
    if (size == 0) return; // not even room for the terminator
    int16_t p = x;
    std::size_t n = 0;
    const auto y7 = static_cast<int16_t>(y + 7);
    for (;;) {
        xor_draw_box(p, y, static_cast<int16_t>(p + 7), y7, 7);
        const uint8_t c = key_upper(key_read());
        str[n] = static_cast<char>(c);
        xor_draw_box(p, y, static_cast<int16_t>(p + 7), y7, 7);
        if (c == 8) {
            if (n > 0) {
                box_fill(static_cast<int16_t>(p - 7), y, p, y7, 15);
                n--;
                p = static_cast<int16_t>(p - 8);
            }
            continue;
        }
        if (c != 13 && n + 1 >= size) continue; // full: only Backspace and Enter still count
        eng_putch(p, y, static_cast<int8_t>(c), color);
        if (c == 13) {
            str[n] = 0;
            return;
        }
        n++;
        p = static_cast<int16_t>(p + 8);
    }
}

bool ask_sizes(uint16_t& x, uint16_t& y) {
    constexpr std::size_t SIZE_BYTES = 4; // 3 digits and the terminating 0
    char sx[SIZE_BYTES] = {}, sy[SIZE_BYTES] = {};
    open_window(30, 80, 180, 122);
    eng_put(50, 91, "X SIZE =", 0);
    eng_get(132, 91, sx, 0, SIZE_BYTES);
    eng_put(50, 104, "Y SIZE =", 0);
    eng_get(132, 104, sy, 0, SIZE_BYTES);
    close_window();
    if (sx[0] == 0 || sy[0] == 0) return false;
    x = static_cast<uint16_t>(text_to_number(sx));
    y = static_cast<uint16_t>(text_to_number(sy));
    return true;
}
