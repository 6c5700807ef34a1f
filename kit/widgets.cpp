// Panels, icon buttons and colour swatches, in the tile editor's and the map editor's variants.
#include "kit/widgets.h"

#include "kit/font.h"
#include "kit/grplib.h"

namespace {

int16_t at(int v) {
    return static_cast<int16_t>(v);
} // 16-bit screen arithmetic

} // namespace

#ifdef TEGEL_VARIANT_DORNE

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

#else

// A raised panel: light top and left edges, dark bottom and right edges.
void box_win(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color) {
    box_fill(at(x1 + 1), at(y1 + 1), at(x2 - 1), at(y2 - 1), static_cast<uint8_t>(color));
    draw_box(x1, y1, x2, y2, 0);
    line_x(x1, y1, at(x2 - 1), 15);
    line_y(x1, y1, at(y2 - 1), 15);
}

#endif

void draw_icon(int16_t x, int16_t y, int16_t ch) {
    box_fill(x, y, at(x + 13), at(y + 13), 7);
#ifdef TEGEL_VARIANT_DORNE
    draw_box(x, y, at(x + 13), at(y + 13), 15);
#else
    draw_box(x, y, at(x + 13), at(y + 13), 0);
#endif
    draw_box(at(x + 1), at(y + 1), at(x + 12), at(y + 12), 15);
    line_x(at(x + 1), at(y + 12), at(x + 12), 8);
    line_y(at(x + 12), at(y + 1), at(y + 12), 8);
#ifdef TEGEL_VARIANT_DORNE
    line_x(x, at(y + 13), at(x + 13), 8);
    line_y(at(x + 13), y, at(y + 13), 8);
#endif
    // An index outside the font gets a blank button rather than a read past EF.
    if (ch >= 0 && ch < FONT_GLYPHS) eng_font(at(x + 3), at(y + 3), EF + 8 * ch, 0);
}

void color_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color) {
    draw_box(x1, y1, x2, y2, 0);
    draw_box(at(x1 + 1), at(y1 + 1), at(x2 - 1), at(y2 - 1), 15);
    box_fill(at(x1 + 2), at(y1 + 2), at(x2 - 2), at(y2 - 2), color);
}
