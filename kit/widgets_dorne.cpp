// The map editor's panel and icon button.
#include "kit/grplib.h"
#include "kit/widgets.h"

// Eight rings shading from color+7 at the edge to color inside, around a white inside.
void box_win(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color) {
    const int16_t end = s16(color + 8); // a 16-bit bound: near 32767 it wraps and nothing is drawn
    for (int c = color; c < end; c++) {
        const int i = c - color;
        draw_box(s16(x1 + 7 - i), s16(y1 + 7 - i), s16(x2 - 7 + i), s16(y2 - 7 + i),
                 static_cast<uint8_t>(c));
    }
    box_fill(s16(x1 + 8), s16(y1 + 8), s16(x2 - 8), s16(y2 - 8), 15);
}

// A button whose outer frame is white on the top and left and grey on the bottom and right,
// like the inner one: a two-pixel bevel with no black edge.
void draw_icon(int16_t x, int16_t y, int16_t ch) {
    icon_face(x, y, ch, 15);
    line_x(x, s16(y + 13), s16(x + 13), 8);
    line_y(s16(x + 13), y, s16(y + 13), 8);
}
