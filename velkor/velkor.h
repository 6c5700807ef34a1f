// VELKOR, the walk test: its global state, and the start-up, title screen, main loop,
// information panel and closing.
#pragma once

#include "platform/pc.h"

#include <cstdint>

namespace velkor {

// ---- World: tile set, map and view ---------------------------------------------------------

extern uint16_t SBX, SBY, SCX, SCY; // window inside: SBX..SCX-1, SBY..SCY-1
extern int16_t XPOS, YPOS;          // map column and row in the view's top-left cell

extern uint16_t MX_SIZE, MY_SIZE, MAP_SIZE;
extern uint16_t* MAP_BUFFER;
extern uint16_t M_HEADER[2];

extern uint16_t TX_SIZE, TY_SIZE, COUNT, TILE_SIZE;
extern uint8_t* TILE_BUFFER;
extern uint16_t T_HEADER[3];

extern uint16_t tt, rr, mm, nn; // tile columns, rows and margins of the view

// ---- Pages, patterns and sprite slots ------------------------------------------------------

// The fixed files of the world, read at the start and again when they change.
constexpr const char* PALETTE_FILE = "sprite.plt";
constexpr const char* TILE_FILE = "tree.pat";
constexpr const char* MAP_FILE = "tree.map";

constexpr int PAGE_W = 320;
constexpr int PAGE_H = 200;
constexpr int PAGE_BYTES = PAGE_W * PAGE_H;
constexpr int PATTERNS = 50; // pattern pointers
constexpr int HEADS = 20;    // pattern sizes: pattern numbers run 0..19
constexpr int SLOTS = 50;    // sprite slots; slot 0 is the hero

// page[0] is the display itself, page[1] the off-screen page.
extern uint8_t* page[2];

// pattern[n]: head[n][1] rows of head[n][0] bytes, 0 transparent. pattern_len[n] is the size of
// the block behind pattern[n]; nothing is read past it, whatever the header says.
extern uint8_t* pattern[PATTERNS];
extern uint16_t pattern_len[PATTERNS];
extern int16_t head[HEADS][2];

// The box (x1, y1, x2, y2) a slot's sprite covered at its last placement, before clipping.
extern int16_t info[SLOTS][4];

// ---- Keyboard ------------------------------------------------------------------------------

constexpr int KEY_CODES = 128;

extern uint8_t scan[KEY_CODES]; // 1 while the key is held down
extern uint8_t asci[KEY_CODES]; // 1 once the key went down since installation
extern uint8_t press_key;       // the key that most recently went down
extern KeyIsr old_func;         // the handler we replaced; only put back, never called

// ---- Program -------------------------------------------------------------------------------

// Each loader returns false when its fixed file cannot be opened.
bool load_pale();
bool load_tile();
bool load_map();

void init_screen();
void information(int16_t cn);
void endding();

// Start-up up to the title screen. False, with the keyboard handler removed again, when a
// fixed data file cannot be opened (or the off-screen page cannot be obtained).
bool start_up();
// One frame of the main loop; k is the hero's walking frame.
void frame(int16_t& k);

int main_program(int argc, char** argv);

} // namespace velkor
