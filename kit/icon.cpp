// The icon button both editors' variants start from.
#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/widgets.h"

void icon_face(int16_t x, int16_t y, int16_t ch, uint8_t frame) {
    box_fill(x, y, s16(x + 13), s16(y + 13), 7);
    draw_box(x, y, s16(x + 13), s16(y + 13), frame);
    draw_box(s16(x + 1), s16(y + 1), s16(x + 12), s16(y + 12), 15);
    line_x(s16(x + 1), s16(y + 12), s16(x + 12), 8);
    line_y(s16(x + 12), s16(y + 1), s16(y + 12), 8);
    // An index outside the font gets a blank button rather than a read past EF.
    if (ch >= 0 && ch < FONT_GLYPHS) eng_font(s16(x + 3), s16(y + 3), EF + 8 * ch, 0);
}
