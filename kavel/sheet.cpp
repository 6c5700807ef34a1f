// The tile sheet: the store as a picture 320 pixels wide, and the sheet layout beside it.
#include "kavel/kavel.h"

#include "kit/grplib.h"
#include "kit/widgets.h"

namespace kavel {

// Only whole tiles are laid out, row by row in store order. Tiles 24 wide give aa = 320 / 24 = 13
// and cc = 312, so the last 8 pixel columns stay untouched.
void draw_tile() {
    aa = static_cast<uint16_t>(320 / X_SIZE);
    bb = static_cast<uint16_t>(200 / Y_SIZE);
    cc = static_cast<uint16_t>(aa * X_SIZE);
    dd = static_cast<uint16_t>(bb * Y_SIZE);
    uint32_t n = 0;
    for (uint32_t y = 0; y < dd; y += Y_SIZE)
        for (uint32_t x = 0; x < cc; x += X_SIZE) show_tile(x, y, store_tile(n++));
}

void draw_oimage() {
    set_view_corner();
    // The cast keeps a position above 32767, negative in 16 bits, from becoming a huge index when
    // it is widened.
    show_tile(ix, iy, store_tile(static_cast<uint16_t>(image_num)));
}

void draw_board() {
    ee = static_cast<uint16_t>(100 / X_SIZE);
    ff = static_cast<uint16_t>(100 / Y_SIZE);
    // Centres the cells in a 100-pixel square: 16-pixel tiles give ee = 6, gg = 2, tx1 = 211 and
    // tx2 = 307.
    gg = static_cast<uint16_t>((100 - ee * X_SIZE) / 2);
    hh = static_cast<uint16_t>((100 - ff * Y_SIZE) / 2);
    tx1 = static_cast<uint16_t>(gg + 209);
    tx2 = static_cast<uint16_t>(309 - gg);
    ty1 = static_cast<uint16_t>(hh + 89);
    ty2 = static_cast<uint16_t>(189 - hh);
    for (uint32_t x = tx1; x < tx2; x += X_SIZE)
        for (uint32_t y = ty1; y < ty2; y += Y_SIZE)
            draw_box(at(x + 1), at(y + 1), at(x + X_SIZE - 2), at(y + Y_SIZE - 2), 0);
}

void function_init() {
    box_win(0, 0, 198, 198, 136);
    // The sheet can reach across the full screen width, so the right-hand panels are drawn after
    // it and cover that part.
    draw_tile();
    box_win(199, 0, 319, 79, 64);
    reset_status_field();
    draw_icon(210, 40, 40);
    draw_icon(210, 56, 41);
    draw_icon(225, 40, 5);
    draw_icon(225, 56, 17);
    draw_icon(240, 40, 3);
    draw_icon(240, 56, 8);
    // Sets ix and iy, which the frame around the tile below needs.
    draw_oimage();
    draw_box(255, 10, 308, 69, 0);
    draw_box(at(ix - 1), at(iy - 1), at(ix + X_SIZE), at(iy + Y_SIZE), 4);
    box_win(199, 80, 319, 198, 72);
    draw_board();
    information(1);
}

} // namespace kavel
