// The world: the tile set and the map read from "tree.pat" and "tree.map", and the drawing of
// the view into the off-screen page. Its state is in velkor/velkor.h.
#pragma once

#include "velkor/velkor.h"

#include <cstddef>
#include <cstdint>

namespace velkor {

void init_tile_buffer();
void init_map_buffer();
// Take a tile file or a map file from its bytes (formats/tilefile.h, formats/mapfile.h); a
// short file leaves the rest 0.
void load_tile_bytes(const uint8_t* data, std::size_t n);
void load_map_bytes(const uint8_t* data, std::size_t n);
void free_world();

void game_board();

} // namespace velkor
