/*
 * Copies glyph bytes and maps characters to glyph numbers.
 */
#include "formats/font.h"

#include <algorithm>
#include <cstring>

namespace formats {

std::size_t decode_font(const uint8_t* data, std::size_t size, uint8_t* font) {
    const std::size_t n = std::min(size, FONT_BYTES);
    if (n > 0) std::memcpy(font, data, n);
    return n;
}

int font_glyph(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    // These characters are consecutive in ASCII, so '0' gives 48 - 46 + 26 = 28.
    if (c >= '.' && c <= '9') return c - '.' + 26; // full stop, slash, digits
    if (c == '=') return 38;
    if (c == '-') return 39;
    return -1;
}

} // namespace formats
