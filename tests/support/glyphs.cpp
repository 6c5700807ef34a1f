/*
 * A cell's pixels of one colour are packed into eight row bytes and compared with the font's
 * glyphs, and the first exact match gives the number. glyph_char turns that number into a
 * character, with a blank for an empty cell and '?' for an unreadable one. cells_at keeps both
 * inside its string, while text_at stops at either.
 */
#include "tests/support/glyphs.h"

#include <cstring>

namespace {

constexpr int GLYPHS = 44;

} // namespace

Bytes test_font() {
    Bytes b(GLYPHS * 8, 0);
    for (int g = 0; g < GLYPHS; g++) {
        b[8 * g] = static_cast<uint8_t>(g + 1);
        b[8 * g + 7] = 0x81;
    }
    return b;
}

int glyph_index(const uint8_t* screen, const Bytes& font, int x, int y, uint8_t colour) {
    uint8_t rows[8] = {};
    bool any = false;
    for (int i = 0; i < 8; i++)
        for (int k = 0; k < 8; k++) {
            const int px = x + k, py = y + i;
            // Pixels off the screen stay unset, so a cut glyph loses bits. Without the test, x =
            // 320 would read the next row's first pixel.
            if (px < 0 || px >= 320 || py < 0 || py >= 200) continue;
            if (screen[py * 320 + px] == colour) {
                // The leftmost pixel is the highest bit: k = 0 sets 0x80 and k = 7 sets 0x01.
                rows[i] = static_cast<uint8_t>(rows[i] | (0x80 >> k));
                any = true;
            }
        }
    if (!any) return -1;
    for (int g = 0; g < GLYPHS && 8 * g + 8 <= static_cast<int>(font.size()); g++)
        if (std::memcmp(rows, font.data() + 8 * g, 8) == 0) return g;
    return -2;
}

int glyph_index(const Frame& f, int x, int y, uint8_t colour) {
    static const Bytes font = test_font();
    if (!f.valid()) return -2;
    return glyph_index(f.px.data(), font, x, y, colour);
}

char glyph_char(int g) {
    if (g == -1) return ' ';
    if (g < 0 || g >= GLYPHS) return '?';
    if (g < 26) return static_cast<char>('A' + g);
    if (g < 28) return g == 26 ? '.' : '/';
    if (g < 38) return static_cast<char>('0' + g - 28);
    static const char rest[] = "=-^v<>";
    // Glyphs 38 to 43 land here; 40 gives rest[2], '^'.
    return rest[g - 38];
}

char glyph_at(const Frame& f, int x, int y, uint8_t colour) {
    return glyph_char(glyph_index(f, x, y, colour));
}

std::string cells_at(const Frame& f, int x, int y, uint8_t colour, int cells) {
    std::string s;
    for (int n = 0; n < cells; n++) s += glyph_at(f, x + 8 * n, y, colour);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string text_at(const Frame& f, int x, int y, uint8_t colour, int max_cells) {
    std::string s;
    for (int n = 0; n < max_cells && x + 8 * n < 320; n++) {
        const char c = glyph_at(f, x + 8 * n, y, colour);
        if (c == ' ' || c == '?') break;
        s += c;
    }
    return s;
}
