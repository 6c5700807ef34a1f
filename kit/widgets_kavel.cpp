// The tile editor's panel and icon button, and its colour swatch.
#include "kit/grplib.h"
#include "kit/widgets.h"

// A raised panel: light top and left edges, dark bottom and right edges.
void box_win(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color) {
    box_fill(s16(x1 + 1), s16(y1 + 1), s16(x2 - 1), s16(y2 - 1), static_cast<uint8_t>(color));
    draw_box(x1, y1, x2, y2, 0);
    line_x(x1, y1, s16(x2 - 1), 15);
    line_y(x1, y1, s16(y2 - 1), 15);
}

// A button with a black outer frame.
void draw_icon(int16_t x, int16_t y, int16_t ch) {
    icon_face(x, y, ch, 0);
}

void color_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color) {
    draw_box(x1, y1, x2, y2, 0);
    draw_box(s16(x1 + 1), s16(y1 + 1), s16(x2 - 1), s16(y2 - 1), 15);
    box_fill(s16(x1 + 2), s16(y1 + 2), s16(x2 - 2), s16(y2 - 2), color);
}
