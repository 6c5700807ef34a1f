// The map editor's panel and icon button.
#include "kit/grplib.h"
#include "kit/widgets.h"

namespace {

int16_t at(int v) {
    return static_cast<int16_t>(v);
} // 16-bit screen arithmetic

} // namespace

// Eight rings shading from color+7 at the edge to color inside, around a white inside.
void box_win(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color) {
    const int16_t end = at(color + 8); // a 16-bit bound: near 32767 it wraps and nothing is drawn
    for (int c = color; c < end; c++) {
        const int i = c - color;
        draw_box(at(x1 + 7 - i), at(y1 + 7 - i), at(x2 - 7 + i), at(y2 - 7 + i),
                 static_cast<uint8_t>(c));
    }
    box_fill(at(x1 + 8), at(y1 + 8), at(x2 - 8), at(y2 - 8), 15);
}

// A button whose outer frame is white on the top and left and grey on the bottom and right,
// like the inner one: a two-pixel bevel with no black edge.
void draw_icon(int16_t x, int16_t y, int16_t ch) {
    icon_face(x, y, ch, 15);
    line_x(x, at(y + 13), at(x + 13), 8);
    line_y(at(x + 13), y, at(y + 13), 8);
}
