// The 8x8 font "ENG.FNT" and text drawing.
#include "kit/font.h"

#include "kit/grplib.h"
#include "platform/pc.h"

#include <vector>

uint8_t EF[formats::FONT_BYTES] = {};

void read_font() {
    std::vector<uint8_t> bytes;
    // No font: text stays blank. A short file fills the glyphs it holds.
    if (dos_read_file("ENG.FNT", formats::FONT_BYTES, bytes))
        formats::decode_font(bytes.data(), bytes.size(), EF);
}

void eng_font(int16_t x, int16_t y, const uint8_t* fnt, uint8_t color) {
    for (int i = 0; i < 8; i++)
        for (int k = 0; k < 8; k++)
            if (fnt[i] & (0x80 >> k))
                put_pixel(static_cast<int16_t>(x + k), static_cast<int16_t>(y + i), color);
}

void eng_putch(int16_t x, int16_t y, int8_t s, uint8_t color) {
    const int g = formats::font_glyph(static_cast<char>(s));
    if (g >= 0) eng_font(x, y, EF + 8 * g, color);
}

void eng_put(int16_t x, int16_t y, const char* s, uint8_t color) {
    for (int n = 0; n < 255 && s[n] != '\0'; n++)
        eng_putch(static_cast<int16_t>(x + 8 * n), y, static_cast<int8_t>(s[n]), color);
}
