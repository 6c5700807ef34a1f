// The 8x8 font "ENG.FNT" and text drawing. 44 glyphs: A-Z, full stop, slash, 0-9, equals,
// minus, four arrows.
#pragma once

#include "formats/font.h"

#include <cstdint>

using formats::FONT_GLYPHS;
extern uint8_t EF[formats::FONT_BYTES];

void read_font();
void eng_font(int16_t x, int16_t y, const uint8_t* fnt, uint8_t color);
void eng_putch(int16_t x, int16_t y, int8_t s, uint8_t color);
void eng_put(int16_t x, int16_t y, const char* s, uint8_t color);
