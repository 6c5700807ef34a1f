// GRPLIB: video mode, pixels, lines, boxes and the palette on the 320x200 framebuffer.
#include "kit/grplib.h"

#include "formats/palette.h"
#include "platform/pc.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool on_screen(int x, int y) {
    return x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H;
}

// The offset fits 16 bits for every on-screen pixel (at most 63999).
uint16_t offset_of(int16_t x, int16_t y) {
    return static_cast<uint16_t>(y * SCREEN_W + x);
}

} // namespace

void set_video_mode(int16_t x) {
    pc_set_video_mode(static_cast<uint8_t>(x & 0xFF));
}

void box_fill(int16_t x, int16_t y, int16_t h, int16_t t, uint8_t color) {
    // Clip to the screen; an inverted rectangle leaves nothing to fill.
    const int x0 = std::max<int>(x, 0), x1 = std::min<int>(h, SCREEN_W - 1);
    const int y0 = std::max<int>(y, 0), y1 = std::min<int>(t, SCREEN_H - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int row = y0; row <= y1; row++)
        std::memset(pc_vram + row * SCREEN_W + x0, color, static_cast<std::size_t>(x1 - x0 + 1));
}

void set_palette(const uint8_t* data) {
    pc_outp(0x3C8, 0);
    for (int i = 0; i < 768; i++) pc_outp(0x3C9, data[i]);
}

void put_pixel(int16_t x, int16_t y, uint8_t color) {
    if (on_screen(x, y)) pc_vram[offset_of(x, y)] = color;
}

void xor_put_pixel(int16_t x, int16_t y, uint8_t color) {
    if (on_screen(x, y)) pc_vram[offset_of(x, y)] ^= color;
}

namespace {

// The outline's pixel order: top and bottom row column by column, then the left and right
// column row by row. The counters are wider than 16 bits so that an end of 32767 still stops.
void outline(int16_t x, int16_t y, int16_t h, int16_t t, uint8_t color,
             void (*plot)(int16_t, int16_t, uint8_t)) {
    for (int i = x; i <= h; i++) {
        plot(static_cast<int16_t>(i), y, color);
        plot(static_cast<int16_t>(i), t, color);
    }
    for (int j = y; j <= t; j++) {
        plot(x, static_cast<int16_t>(j), color);
        plot(h, static_cast<int16_t>(j), color);
    }
}

void row_line(int16_t x, int16_t y, int16_t h, uint8_t color,
              void (*plot)(int16_t, int16_t, uint8_t)) {
    for (int i = x; i <= h; i++) plot(static_cast<int16_t>(i), y, color);
}

void column_line(int16_t x, int16_t y, int16_t t, uint8_t color,
                 void (*plot)(int16_t, int16_t, uint8_t)) {
    for (int j = y; j <= t; j++) plot(x, static_cast<int16_t>(j), color);
}

} // namespace

void draw_box(int16_t x, int16_t y, int16_t h, int16_t t, uint8_t color) {
    outline(x, y, h, t, color, put_pixel);
}

void xor_draw_box(int16_t x, int16_t y, int16_t h, int16_t t, uint8_t color) {
    outline(x, y, h, t, color, xor_put_pixel);
}

void line_x(int16_t x, int16_t y, int16_t h, uint8_t color) {
    row_line(x, y, h, color, put_pixel);
}

void line_y(int16_t x, int16_t y, int16_t t, uint8_t color) {
    column_line(x, y, t, color, put_pixel);
}

void xor_line_x(int16_t x, int16_t y, int16_t h, uint8_t color) {
    row_line(x, y, h, color, xor_put_pixel);
}

void xor_line_y(int16_t x, int16_t y, int16_t t, uint8_t color) {
    column_line(x, y, t, color, xor_put_pixel);
}

bool read_palette_file(const char* name, uint8_t* data) {
    std::vector<uint8_t> bytes;
    if (!dos_read_file(name, formats::PALETTE_BYTES, bytes)) return false;
    formats::decode_palette_file(bytes.data(), bytes.size(), data);
    return true;
}

void wipe_blind() {
    for (int16_t i = 0; i < 20; i++)
        for (int16_t k = 0; k < 10; k++) line_x(0, static_cast<int16_t>(i + 20 * k), 319, 0);
}
