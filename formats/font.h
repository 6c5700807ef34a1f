// The 8 x 8 font file "ENG.FNT": 44 glyphs of eight row bytes, bit 7 the leftmost pixel. The
// glyphs are A-Z, full stop, slash, 0-9, equals, minus and four arrows (up, down, left, right).
#pragma once

#include <cstddef>
#include <cstdint>

namespace formats {

constexpr int FONT_GLYPHS = 44;
constexpr std::size_t FONT_BYTES = FONT_GLYPHS * 8;
constexpr int GLYPH_ARROW_UP = 40; // then down, left, right

// Copies the glyph bytes of a font file into font (FONT_BYTES). A short file fills only the
// glyphs it holds and leaves the rest as they were; bytes past the last glyph are ignored.
// Returns the bytes copied.
std::size_t decode_font(const uint8_t* data, std::size_t size, uint8_t* font);

// The glyph that draws character c, or -1 for a character the font lacks (the space among
// them: it draws nothing).
int font_glyph(char c);

} // namespace formats
