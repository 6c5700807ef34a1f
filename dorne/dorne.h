// DORNE, the map editor: its global state and operations.
#pragma once

#include "formats/mapfile.h"
#include "formats/tilefile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace dorne {

// ---- Map and board -------------------------------------------------------------------------

extern uint16_t MX_SIZE, MY_SIZE;        // map width and height in cells
extern uint16_t MAP_SIZE;                // MX_SIZE * MY_SIZE cells
extern std::vector<uint16_t> MAP_BUFFER; // the map store, MAP_SIZE cells row by row
extern uint16_t M_HEADER[2];
extern int16_t XPOS, YPOS;          // map cell in the board's top-left cell
extern uint16_t tt, rr;             // board cell columns and rows
extern uint16_t mm, nn;             // board margins
extern uint16_t bx1, bx2, by1, by2; // board cell area: bx1 <= x < bx2, by1 <= y < by2
extern uint16_t kx, ky;             // board cell under the pointer
extern int16_t XPP, YPP;            // map cell under the pointer

// ---- Tiles, picker and brush ---------------------------------------------------------------

extern uint16_t TX_SIZE, TY_SIZE;        // tile width and height
extern uint16_t COUNT;                   // tiles in the store
extern uint16_t TILE_SIZE;               // bytes per tile
extern std::vector<uint8_t> TILE_BUFFER; // the tile store, COUNT * TILE_SIZE bytes
extern uint16_t T_HEADER[3];
extern int16_t num;                 // sheet tile in the picker's top-left cell
extern uint16_t aa, bb;             // picker tile columns and rows
extern uint16_t cc, dd;             // picker margins
extern uint16_t tx1, tx2, ty1, ty2; // picker tile area
extern uint16_t TILE_NUM;           // the number after "TNUM"
extern uint16_t BACKUP_TILE;        // the brush's top-left tile
extern int16_t IS_X, IS_Y;          // brush width and height in tiles
extern uint16_t XT, YT;             // anchor corner of the next selection
extern int16_t sta, IZ;             // selection under way; brush's first tile taken

// ---- Read-out and loop ---------------------------------------------------------------------

extern uint16_t fx, fy;   // pointer at the last read-out refresh
extern int16_t PL;        // palette cycling on
extern uint8_t data[768]; // the start-up palette, 6-bit values
extern std::FILE* file;

// ---- Operations ----------------------------------------------------------------------------

int main_program(int argc, char** argv);
void init_screen();
void information(int cn);
void start_work();
void work_icon();
void endding();
void cycle_palette();

void init_map_buffer();
void init_tile_buffer();
void save_mapp();
void load_mapp();
void load_tile();
void load_pale();
void neww_mapp();
void edit_mapp();
// Ctrl+S: F1 to the name of the last F1 or F2 without asking; with none yet, F1 itself.
void quick_save();
// The map resized to dx * dy cells: the top-left part that fits both sizes kept, the rest 0.
std::vector<uint16_t> resize_map(const uint16_t* cells, uint16_t width, uint16_t height,
                                 uint16_t dx, uint16_t dy);

void draw_board();
void draw_tile(int x);
void work_board();
void work_tile();
void work_tile1();

// The drawing after F2 and F3 have read their file: the map or the tile set taken into the
// stores (F3 sets the picker's window first).
void take_map(const formats::MapData& m);
void take_tiles(const formats::TileSet& t);

// ---- Files changed on disk -----------------------------------------------------------------

// The watch slots: the tile file of the last F3, the palette of the last F4, the map of the
// last F2 or F1.
constexpr int WATCH_TILES = 0, WATCH_PALETTE = 1, WATCH_MAP = 2;
// Watches the file name leads to in the slot (the name as typed, for the report lines).
void watch_file(int slot, const char* name);
// Reloads a watched file that changed, as its F-key would, as one step of the history. Once a
// pass of the loop.
void reload_changed();

// ---- Undo and kept work -------------------------------------------------------------------

// Parts of the history: the map, the tile store, the display palette, and the board as the
// screen shows it.
constexpr uint32_t PART_MAP = 1, PART_TILES = 2, PART_PALETTE = 4, PART_LOOK = 8;
// Sets up the history and the recovery file "dorne-recovery.map".
void undo_setup();
// The map file that F1 writes, as bytes.
std::vector<uint8_t> map_file_bytes();

// Tiles to a row of the tile sheet.
inline uint16_t sheet_width() {
    return static_cast<uint16_t>(320 / TX_SIZE);
}

} // namespace dorne
