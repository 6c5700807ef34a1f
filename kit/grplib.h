// GRPLIB: display mode, pixel, line and rectangle primitives on the 320x200 framebuffer, and
// the palette. Rectangles are inclusive corners. Pixels off the screen are dropped.
#pragma once

#include <cstdint>

// A screen coordinate computed in int, cut to the kit's 16 bits.
inline int16_t s16(int v) {
    return static_cast<int16_t>(v);
}

void set_video_mode(int16_t x);
void box_fill(int16_t x, int16_t y, int16_t h, int16_t t, uint8_t color);
void set_palette(const uint8_t* data);
void put_pixel(int16_t x, int16_t y, uint8_t color);
void xor_put_pixel(int16_t x, int16_t y, uint8_t color);
void draw_box(int16_t x, int16_t y, int16_t h, int16_t t, uint8_t color);
void xor_draw_box(int16_t x, int16_t y, int16_t h, int16_t t, uint8_t color);
void line_x(int16_t x, int16_t y, int16_t h, uint8_t color);
void line_y(int16_t x, int16_t y, int16_t t, uint8_t color);
void xor_line_x(int16_t x, int16_t y, int16_t h, uint8_t color);
void xor_line_y(int16_t x, int16_t y, int16_t t, uint8_t color);

// Reads a palette file (768 bytes of 8-bit values) into data as 6-bit values. Entries the file
// does not hold become 0 (black). Returns false, with data untouched, when it does not open.
bool read_palette_file(const char* name, uint8_t* data);

// The closing wipe: 20 sweeps, each blacking one row in every 20-row band.
void wipe_blind();
