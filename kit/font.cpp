// The 8x8 font "ENG.FNT" and text drawing.
#include "kit/font.h"

#include "kit/grplib.h"
#include "platform/pc.h"

#include <cstdio>

uint8_t EF[FONT_GLYPHS * 8] = {};

void read_font() {
    std::FILE* f = dos_open_read("ENG.FNT");
    if (!f) return;                        // no font: text stays blank
    (void)std::fread(EF, 1, sizeof EF, f); // a short file fills the glyphs it holds
    std::fclose(f);
}

void eng_font(int16_t x, int16_t y, const uint8_t* fnt, uint8_t color) {
    for (int i = 0; i < 8; i++)
        for (int k = 0; k < 8; k++)
            if (fnt[i] & (0x80 >> k))
                put_pixel(static_cast<int16_t>(x + k), static_cast<int16_t>(y + i), color);
}

void eng_putch(int16_t x, int16_t y, int8_t s, uint8_t color) {
    int g = -1;
    if (s >= 65 && s <= 90) g = s - 65;
    if (s >= 46 && s <= 57) g = s - 20;
    if (s == 61) g = 38;
    if (s == 45) g = 39;
    if (g >= 0) eng_font(x, y, EF + 8 * g, color);
}

void eng_put(int16_t x, int16_t y, const char* s, uint8_t color) {
    for (int n = 0; n < 255 && s[n] != '\0'; n++)
        eng_putch(static_cast<int16_t>(x + 8 * n), y, static_cast<int8_t>(s[n]), color);
}
