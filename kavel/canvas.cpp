// The magnified canvas of the 3 x 3 block, the actual-size view and colour picking.
#include "kavel/kavel.h"

#include "kavel/undo.h"
#include "kit/grplib.h"
#include "kit/history.h"
#include "kit/moulib.h"
#include "kit/widgets.h"

#include <cstring>

namespace kavel {

void fill_cell(uint32_t n, uint32_t m, uint8_t color) {
    const int32_t x = x1 + n * tt, y = y1 + m * rr;
    box_fill(at(x + 1), at(y + 1), at(x + tt - 1), at(y + rr - 1), color);
}

namespace {

// Draws one tile's pixels into the cells of block tile (r, c).
void canvas_tile(uint16_t r, uint16_t c, const uint8_t* tile) {
    for (uint32_t y = 0; y < Y_SIZE; y++)
        for (uint32_t x = 0; x < X_SIZE; x++)
            fill_cell(c * X_SIZE + x, r * Y_SIZE + y, tile ? tile[y * X_SIZE + x] : 0);
}

uint8_t* block_tile(uint16_t k) {
    return image_tmp + static_cast<uint32_t>(k) * T_SIZE;
}

// Whether canvas cell (n, m) of block tile k and its pixel in the actual-size view already show
// colour c on the screen.
bool shows_painted(uint16_t k, uint32_t n, uint32_t m, uint8_t c) {
    const int32_t x = x1 + n * tt, y = y1 + m * rr;
    for (int32_t v = y + 1; v <= y + rr - 1; v++)
        for (int32_t u = x + 1; u <= x + tt - 1; u++)
            if (u < 0 || u > 319 || v < 0 || v > 199 || view_pcx[v * 320 + u] != c) return false;
    const int32_t vx = static_cast<int32_t>(ix) + (k % 3 - 1) * X_SIZE + n % X_SIZE;
    const int32_t vy = static_cast<int32_t>(iy) + (k / 3 - 1) * Y_SIZE + m % Y_SIZE;
    // A view pixel off the screen is not drawn at all.
    return vx < 0 || vx > 319 || vy < 0 || vy > 199 || view_pcx[vy * 320 + vx] == c;
}

} // namespace

void view_tile(uint16_t r, uint16_t c) {
    show_tile(static_cast<int32_t>(ix) + (c - 1) * static_cast<int32_t>(X_SIZE),
              static_cast<int32_t>(iy) + (r - 1) * static_cast<int32_t>(Y_SIZE),
              block_tile(static_cast<uint16_t>(3 * r + c)));
}

void draw_image() {
    // A zoom of 0 leaves the canvas without cells.
    if (tt != 0 && rr != 0) {
        for (uint16_t r = 0; r < 3; r++)
            for (uint16_t c = 0; c < 3; c++) {
                const uint8_t* src = store_tile(block_index(image_num, r, c));
                if (src) std::memcpy(image_mem, src, T_SIZE);
                canvas_tile(r, c, src ? image_mem : nullptr);
            }
    }
    hidd_mouse();
    for (uint16_t r = 0; r < 3; r++)
        for (uint16_t c = 0; c < 3; c++) {
            // Block tiles past the end of the store hold colour 0.
            const uint8_t* src = store_tile(block_index(image_count, r, c));
            uint8_t* dst = block_tile(static_cast<uint16_t>(3 * r + c));
            if (src)
                std::memcpy(dst, src, T_SIZE);
            else
                std::memset(dst, 0, T_SIZE);
            view_tile(r, c);
        }
    block_unstored = 0;
    show_mouse();
}

void show_block() {
    if (tt != 0 && rr != 0)
        for (uint16_t r = 0; r < 3; r++)
            for (uint16_t c = 0; c < 3; c++)
                canvas_tile(r, c, block_tile(static_cast<uint16_t>(3 * r + c)));
    hidd_mouse();
    for (uint16_t r = 0; r < 3; r++)
        for (uint16_t c = 0; c < 3; c++) view_tile(r, c);
    show_mouse();
}

void clear_image(int16_t color) {
    const uint8_t c = static_cast<uint8_t>(color);
    std::memset(image_tmp, c, 9u * T_SIZE);
    block_unstored = 1;
    hidd_mouse();
    // Bounded by the canvas as laid out: F4 clears before the screen is laid out for the new
    // size, and the old canvas is all that screen_init is sure to draw over.
    if (tt != 0 && rr != 0)
        for (uint32_t y = y1; y < y2; y += rr)
            for (uint32_t x = x1; x < x2; x += tt)
                box_fill(at(x + 1), at(y + 1), at(x + tt - 1), at(y + rr - 1), c);
    view_tile(1, 1);
    show_mouse();
}

void work_edit() {
    const uint16_t px = static_cast<uint16_t>(mx), py = static_cast<uint16_t>(my);
    if (!(x1 < px && px < x2 && y1 < py && py < y2)) return;
    // The middle button alone paints nothing.
    if (!(button & 3)) return;
    const uint8_t color = (button & 2) ? B_COLOR : M_COLOR;

    bx = by = 255;
    if (tt == 0 || rr == 0) return;
    uint16_t n = 0;
    for (uint32_t x = x1; x < x2; x += tt, n++)
        if (x <= px && px <= x + tt - 1) {
            bx = n;
            break;
        }
    n = 0;
    for (uint32_t y = y1; y < y2; y += rr, n++)
        if (y <= py && py <= y + rr - 1) {
            by = n;
            break;
        }
    if (bx == 255 || by == 255) return;

    const uint16_t k = static_cast<uint16_t>(3 * (by / Y_SIZE) + bx / X_SIZE);
    uint8_t& pixel = block_tile(k)[(by % Y_SIZE) * X_SIZE + bx % X_SIZE];
    // A held button paints the same cell every pass: when the block, the cell and the view
    // already show the colour, drawing them again would change nothing.
    if (pixel == color && block_unstored && shows_painted(k, bx, by, color)) return;

    history_begin(PART_BLOCK); // a stroke: press to release
    hidd_mouse();
    fill_cell(bx, by, color);
    show_mouse();

    pixel = color;
    block_unstored = 1;

    hidd_mouse();
    for (uint16_t r = 0; r < 3; r++)
        for (uint16_t c = 0; c < 3; c++) view_tile(r, c);
    show_mouse();
}

void work_color() {
    if (!(220 < mx && mx < 301 && 100 < my && my < 181)) return;
    const int col = (mx - 221) / 5, row = (my - 101) / 5;
    const uint8_t index = static_cast<uint8_t>(16 * row + col);
    if (button & 1) M_COLOR = index;
    if (button & 2) B_COLOR = index;

    hidd_mouse();
    color_box(210, 56, 223, 69, M_COLOR);
    color_box(225, 56, 238, 69, B_COLOR);
    draw_box(at(cx), at(cy), at(cx + 4), at(cy + 4), TEMP_COLOR);
    cx = static_cast<uint16_t>(221 + 5 * col);
    cy = static_cast<uint16_t>(101 + 5 * row);
    draw_box(at(cx), at(cy), at(cx + 4), at(cy + 4), 11);
    TEMP_COLOR = index;
    show_mouse();
}

} // namespace kavel
