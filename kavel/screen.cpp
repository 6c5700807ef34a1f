// The editor screen and its status field.
#include "kavel/kavel.h"

#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/image.h"
#include "kit/moulib.h"
#include "kit/services.h"
#include "kit/widgets.h"

#include <algorithm>
#include <cstring>

namespace kavel {

namespace {

// Right edge of the status field's white ground. Values wider than its three characters widen
// it, and it stays wide until the panel is drawn again, so no stale digit is left beside it.
int16_t field_right = 250;

} // namespace

// Clips by working out which tile columns c0 to c1 and rows r0 to r1 fall on the 320 x 200 screen.
// A tile 16 wide at x = 310 keeps columns 0 to 9, since 319 - 310 = 9; at x = -3 it starts at
// column 3.
void show_tile(int32_t x, int32_t y, const uint8_t* tile) {
    const int32_t w = X_SIZE, h = Y_SIZE;
    const int32_t c0 = std::max<int32_t>(0, -x), c1 = std::min<int32_t>(w - 1, 319 - x);
    const int32_t r0 = std::max<int32_t>(0, -y), r1 = std::min<int32_t>(h - 1, 199 - y);
    if (c0 > c1 || r0 > r1) return;
    if (!tile) {
        box_fill(at(x + c0), at(y + r0), at(x + c1), at(y + r1), 0);
        return;
    }
    if (c0 == 0 && r0 == 0 && c1 == w - 1 && r1 == h - 1) {
        put_image(at(x), at(y), at(x + w - 1), at(y + h - 1), tile);
        return;
    }
    // A clipped tile goes out one row at a time, because its rows lie w bytes apart in the tile
    // while put_image is given just the visible part.
    for (int32_t r = r0; r <= r1; r++)
        put_image(at(x + c0), at(y + r), at(x + c1), at(y + r), tile + r * w + c0);
}

void set_view_corner() {
    // Half of what the tile leaves free in the 54 x 60 frame, added to the frame's corner (255,
    // 10): a 16 x 16 tile lands at (274, 32).
    ix = static_cast<uint16_t>(static_cast<uint16_t>(54 - X_SIZE) / 2 + 255);
    iy = static_cast<uint16_t>(static_cast<uint16_t>(60 - Y_SIZE) / 2 + 10);
}

void screen_init() {
    // The layout comes first: it sets the canvas bounds and paints the ground that the canvas and
    // status field are drawn on.
    screen_layout();
    draw_image();
    information(1);
}

void screen_layout() {
    box_win(0, 0, 199, 200, 8);
    box_fill(2, 2, 196, 196, 0);

    // The largest whole zoom at which three tiles fit in 196 pixels, with the remainder split into
    // margins. For tiles 16 wide, tt = 196 / 48 = 4, a = (196 - 192) / 2 = 2, x1 = 3 and x2 = 195.
    tt = static_cast<uint16_t>(196 / (3 * X_SIZE));
    rr = static_cast<uint16_t>(196 / (3 * Y_SIZE));
    const uint16_t a = static_cast<uint16_t>(static_cast<uint16_t>(196 - 3 * tt * X_SIZE) / 2);
    const uint16_t b = static_cast<uint16_t>(static_cast<uint16_t>(196 - 3 * rr * Y_SIZE) / 2);
    x1 = static_cast<uint16_t>(a + 1);
    y1 = static_cast<uint16_t>(b + 1);
    x2 = static_cast<uint16_t>(x1 + 3 * tt * X_SIZE);
    y2 = static_cast<uint16_t>(y1 + 3 * rr * Y_SIZE);

    // Four lines each way bound the three tiles of the block.
    for (int i = 0; i < 4; i++) line_y(at(x1 + i * tt * X_SIZE), at(y1), at(y2), 5);
    for (int i = 0; i < 4; i++) line_x(at(x1), at(y1 + i * rr * Y_SIZE), at(x2), 5);

    box_win(199, 0, 319, 79, 8);
    field_right = 250;
    draw_box(255, 10, 308, 69, 0);

    draw_icon(210, 40, 1);
    draw_icon(225, 40, 2);
    draw_icon(240, 40, 40);
    draw_icon(240, 56, 41);
    draw_icon(225, 72, 42);
    draw_icon(240, 72, 43);

    color_box(210, 56, 223, 69, M_COLOR);
    color_box(225, 56, 238, 69, B_COLOR);

    set_view_corner();

    box_win(205, 85, 319, 198, 9);
    draw_box(210, 90, 312, 192, 15);
    draw_box(220, 100, 301, 181, 19);
    for (int row = 0; row < 16; row++)
        for (int col = 0; col < 16; col++)
            box_fill(at(221 + 5 * col), at(101 + 5 * row), at(225 + 5 * col), at(105 + 5 * row),
                     static_cast<uint8_t>(16 * row + col));

    // The reverse of the swatch loop above: colour 37 is column 5, row 2, so its swatch starts at
    // (246, 111).
    cx = static_cast<uint16_t>(221 + 5 * (M_COLOR % 16));
    cy = static_cast<uint16_t>(101 + 5 * (M_COLOR / 16));
    draw_box(at(cx), at(cy), at(cx + 4), at(cy + 4), 11);
    TEMP_COLOR = M_COLOR;
}

void reset_status_field() {
    field_right = 250;
}

void information(int16_t x) {
    // Only the pointer is compared, so a caller that changed image_count must pass a nonzero x to
    // have the new number drawn.
    if (x == 0 && mx == static_cast<int16_t>(xx) && my == static_cast<int16_t>(yy)) return;
    char vx[12], vy[12], vn[12];
    number_to_text(mx, vx);
    number_to_text(my, vy);
    number_to_text(image_count, vn);
    const int widest =
        static_cast<int>(std::max({std::strlen(vx), std::strlen(vy), std::strlen(vn)}));
    // Three characters fit the field; a longer value widens it (to at most the screen's edge).
    field_right = static_cast<int16_t>(std::min(319, std::max<int>(field_right, 226 + 8 * widest)));

    // The ground is painted to the widest extent so far: three characters reach 226 + 24 = 250,
    // four reach 258, and a later short value still wipes the fourth.
    box_fill(226, 10, field_right, 39, 15);
    eng_put(210, 10, "X", 0);
    eng_put(210, 20, "Y", 0);
    eng_put(210, 30, "N", 0);
    eng_put(226, 10, vx, 0);
    eng_put(226, 20, vy, 0);
    eng_put(226, 30, vn, 0);
    xx = static_cast<uint16_t>(mx);
    yy = static_cast<uint16_t>(my);
}

} // namespace kavel
