// The world: tile set and map as read from "tree.pat" and "tree.map", the view window and the
// scroll position, and the drawing of the view into the off-screen page.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velkor {

extern uint16_t SBX, SBY, SCX, SCY; // window inside: SBX..SCX-1, SBY..SCY-1
extern int16_t XPOS, YPOS;          // map column and row in the view's top-left cell

extern uint16_t MX_SIZE, MY_SIZE, MAP_SIZE;
extern uint16_t* MAP_BUFFER;
extern uint16_t M_HEADER[2];

extern uint16_t TX_SIZE, TY_SIZE, COUNT, TILE_SIZE;
extern uint8_t* TILE_BUFFER;
extern uint16_t T_HEADER[3];

extern uint16_t tt, rr, mm, nn; // tile columns, rows and margins of the view

void init_tile_buffer();
void init_map_buffer();
// Take a tile file or a map file from its bytes (formats/tilefile.h, formats/mapfile.h); a
// short file leaves the rest 0.
void load_tile_bytes(const uint8_t* data, std::size_t n);
void load_map_bytes(const uint8_t* data, std::size_t n);
void free_world();

void game_board();

} // namespace velkor
