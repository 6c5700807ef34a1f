// Panels, icon buttons and colour swatches. box_win and draw_icon come in the tile editor's
// and the map editor's variants; the library linked (kit_kavel or kit_dorne) decides.
#pragma once

#include <cstdint>

void box_win(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color);
void draw_icon(int16_t x, int16_t y, int16_t ch);
void color_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color);
