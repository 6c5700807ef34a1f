// Panels, icon buttons and colour swatches. box_win and draw_icon come in the tile editor's and
// the map editor's variants: a program links kit_kavel or kit_dorne beside the kit, and that
// piece also gives open_window its panel. color_box is the tile editor's alone.
#pragma once

#include <cstdint>

void box_win(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color);
void draw_icon(int16_t x, int16_t y, int16_t ch);
void color_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color);

// What both variants of draw_icon draw first: a grey 14 x 14 button with an outer frame of
// colour frame, a white inner frame with a grey bottom and right edge, and glyph ch in colour 0.
void icon_face(int16_t x, int16_t y, int16_t ch, uint8_t frame);
