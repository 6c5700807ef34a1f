// Cutting tiles out of the picture or the tile sheet and pasting them into the store.
#pragma once

#include "kavel/kavel.h"

#include <cstddef>
#include <cstdint>

namespace kavel {

void work_pcxtile();
void push_tile();
void work_1();
void push_work_1();

// Writes the captured rectangle, cut into tiles, into the store with its top-left tile at
// sheet cell (c, r). Tiles that would lie past the end of the store are left out, and a tile
// of which the rectangle holds only a part gets only that part.
void paste_tiles(uint16_t c, uint16_t r);

} // namespace kavel
