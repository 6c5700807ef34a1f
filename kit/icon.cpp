// The icon button both editors' variants start from.
#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/widgets.h"

void icon_face(int16_t x, int16_t y, int16_t ch, uint8_t frame) {
    const auto at = [](int v) { return static_cast<int16_t>(v); }; // 16-bit screen arithmetic
    box_fill(x, y, at(x + 13), at(y + 13), 7);
    draw_box(x, y, at(x + 13), at(y + 13), frame);
    draw_box(at(x + 1), at(y + 1), at(x + 12), at(y + 12), 15);
    line_x(at(x + 1), at(y + 12), at(x + 12), 8);
    line_y(at(x + 12), at(y + 1), at(y + 12), 8);
    // An index outside the font gets a blank button rather than a read past EF.
    if (ch >= 0 && ch < FONT_GLYPHS) eng_font(at(x + 3), at(y + 3), EF + 8 * ch, 0);
}
