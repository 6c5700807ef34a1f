// Small data files for the walk test whose pixels say where they came from: tiles show their
// number, map cells their row and column, hero patterns their pattern number; the font is the
// test font, so that a screen dump can be read back (tests/support/glyphs.h).
#pragma once

#include "tests/support/glyphs.h"
#include "tests/support/session.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vfix {

// Tile t: left half colour tile_left(t), right half tile_right(t).
uint8_t tile_left(int t);
uint8_t tile_right(int t);
Bytes tile_file(uint16_t tx, uint16_t ty, uint16_t count);

// Cell (column c, row r) of the standard map: tile (r mod 10) * 20 + c mod 20, so the tile's
// left colour gives the row and its right colour the column.
uint16_t world_cell(int c, int r);
int cell_row_mod(uint8_t left);     // back from tile_left
int cell_column_mod(uint8_t right); // back from tile_right
Bytes map_file(uint16_t w, uint16_t h, const std::function<uint16_t(int, int)>& cell);

// Pattern n of the walk test is drawn in hero_colour(n).
uint8_t hero_colour(int n);
Bytes hero_file(int16_t w, int16_t h, std::size_t pixel_bytes, uint8_t colour);

Bytes palette_file(); // 768 bytes of 8-bit values

// Everything the walk test reads, 16 x 16 tiles (200 of them) and an 820 x 20 world map.
void write_world(const Session& s);

// The screen position of view cell (i, j) for tiles of tx x ty in the standard window.
struct ViewGeometry {
    int tx, ty, mm, nn;
    int x(int j) const { return 6 + mm + j * tx; }
    int y(int i) const { return 10 + nn + i * ty; }
};

} // namespace vfix
