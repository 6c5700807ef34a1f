// The 8x8 font "ENG.FNT" and text drawing. 44 glyphs: A-Z, full stop, slash, 0-9, equals,
// minus, four arrows.
#pragma once

#include <cstdint>

constexpr int FONT_GLYPHS = 44;
extern uint8_t EF[FONT_GLYPHS * 8];

void read_font();
void eng_font(int16_t x, int16_t y, const uint8_t* fnt, uint8_t color);
void eng_putch(int16_t x, int16_t y, int8_t s, uint8_t color);
void eng_put(int16_t x, int16_t y, const char* s, uint8_t color);
