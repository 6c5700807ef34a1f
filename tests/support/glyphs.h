// Reading text back from a screen: a test font whose 44 glyphs all differ, and one reader that
// tells which glyph of a font a cell shows.
#pragma once

#include "tests/support/session.h"

#include <cstdint>
#include <string>

// The test font (ENG.FNT): glyph g has g + 1 in its top row and 0x81 in its bottom row, nothing
// between, so that a misplaced or clipped glyph reads as none.
Bytes test_font();

// The glyph of font (44 glyphs of 8 rows) whose set bits are exactly the pixels of colour in
// the 8 x 8 cell at (x, y) of screen (320 x 200 palette indices), the cell clipped to the
// screen: its number; -1 when the cell has no pixel of colour, -2 when they are no glyph.
int glyph_index(const uint8_t* screen, const Bytes& font, int x, int y, uint8_t colour);
int glyph_index(const Frame& f, int x, int y, uint8_t colour); // with test_font()

// The character glyph g stands for: A-Z . / 0-9 = - and '^', 'v', '<', '>' for the arrows;
// ' ' for -1, '?' for -2.
char glyph_char(int g);

// The character the cell at (x, y) shows in colour, drawn with test_font().
char glyph_at(const Frame& f, int x, int y, uint8_t colour = 15);
// The characters of cells cells from (x, y) rightwards, ' ' for an empty one, trailing blanks
// dropped.
std::string cells_at(const Frame& f, int x, int y, uint8_t colour, int cells);
// The characters from (x, y) rightwards up to the first cell without a glyph (at most
// max_cells).
std::string text_at(const Frame& f, int x, int y, uint8_t colour = 15, int max_cells = 40);
