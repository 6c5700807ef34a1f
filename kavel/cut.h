// Cutting tiles out of the picture or the tile sheet and pasting them into the store.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavel {

extern uint8_t* cap_tiles;        // the captured rectangle, (IX_SIZE + 1) x (IY_SIZE + 1)
extern uint16_t XT, YT, XXT, YYT; // the selection: top-left corner, right and bottom edge
extern uint16_t IX_SIZE, IY_SIZE; // XXT - XT and YYT - YT at the capture
extern int16_t sta;               // 1 while a selection is dragged
extern uint16_t iz;               // 1 while cap_tiles holds the rectangle of the last drag

void work_pcxtile();
void push_tile();
void work_1();
void push_work_1();

// Writes the captured rectangle, cut into tiles, into the store with its top-left tile at
// sheet cell (c, r). Tiles that would lie past the end of the store are left out, and a tile
// of which the rectangle holds only a part gets only that part.
void paste_tiles(uint16_t c, uint16_t r);

} // namespace kavel
