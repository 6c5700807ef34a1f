// Image blocks: a screen rectangle copied to a plain buffer row by row, and back.
#pragma once

#include <cstdint>

// The screen rectangle (x, y)-(h, t) into sor.
void get_image(int16_t x, int16_t y, int16_t h, int16_t t, uint8_t* sor);
// The block at sor onto the screen rectangle (x, y)-(h, t); every pixel is written.
void put_image(int16_t x, int16_t y, int16_t h, int16_t t, const uint8_t* sor);
