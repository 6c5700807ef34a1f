// KAVEL, the tile editor: the state every part of it shares, and its functions.
#pragma once

#include "formats/pcx.h"

#include <cstdint>
#include <cstdio>

namespace kavel {

// ---- Tile geometry and the store -----------------------------------------------------------

extern uint16_t X_SIZE, Y_SIZE; // tile width and height in pixels
extern uint16_t T_SIZE;         // bytes per tile
extern uint16_t COUNT;          // tiles in the store (larger than the store after an append)
extern uint32_t B_SIZE;         // bytes of the store as allocated

extern uint8_t* image_buf; // the store: tile k at byte k * T_SIZE
extern uint8_t* image_tmp; // the 3 x 3 block, tile 3 * r + c
extern uint8_t* image_mem; // one scratch tile

extern int16_t image_count; // block position: store index of its top-left tile
extern int16_t image_num;   // store index of the top-left tile drawn on the canvas
// 1 while the block holds paint that B has not stored (a stroke, C, F9 since it was loaded).
extern uint16_t block_unstored;

// ---- Pictures and modes --------------------------------------------------------------------

extern uint8_t* pcx_screen; // 320 x 200 off-screen picture
extern uint8_t* view_pcx;   // the framebuffer
extern uint16_t flag;       // 0 editor, 1 tile sheet, 2 picture, 3 quit

// ---- Colours -------------------------------------------------------------------------------

extern uint8_t M_COLOR, B_COLOR, TEMP_COLOR;

// ---- Layout of the editor screen -----------------------------------------------------------

extern uint16_t tt, rr;         // zoom across and down
extern uint16_t x1, x2, y1, y2; // canvas: cells from x1, y1; x2, y2 just past the last cell
extern uint16_t ix, iy;         // centre tile of the actual-size view
extern uint16_t cx, cy;         // highlighted palette swatch
extern uint16_t xx, yy;         // pointer position last shown in the status field

extern uint16_t bx, by; // canvas column and row last hit by work_edit (255: none)

// Tile sheet view and its layout.
extern uint16_t aa, bb, cc, dd;     // sheet tiles across, rows shown, width, height
extern uint16_t ee, ff, gg, hh;     // board cells across and down, board margins
extern uint16_t tx1, tx2, ty1, ty2; // board bounds

// ---- Cutting -------------------------------------------------------------------------------

extern uint8_t* cap_tiles;        // the captured rectangle, (IX_SIZE + 1) x (IY_SIZE + 1)
extern uint16_t XT, YT, XXT, YYT; // the selection: top-left corner, right and bottom edge
extern uint16_t IX_SIZE, IY_SIZE; // XXT - XT and YYT - YT at the capture
extern int16_t sta;               // 1 while a selection is dragged
extern uint16_t iz;               // 1 while cap_tiles holds the rectangle of the last drag

// ---- Files ---------------------------------------------------------------------------------

// The header of the tile file last written or read: width, height, number of tiles.
extern uint16_t HEADER[3];

// The header of the last PCX file decoded.
extern formats::pcx_header header;

// The one stream every file command uses, opened and closed within the command.
extern std::FILE* file;

// ---- Tile sizes and the store --------------------------------------------------------------

// T_SIZE, COUNT and B_SIZE of a w x h tile (a size formats::tile_fits_block accepted).
struct StoreSizes {
    uint16_t t_size, count;
    uint32_t b_size;
};
StoreSizes store_sizes(uint16_t w, uint16_t h);

// T_SIZE, COUNT and B_SIZE from X_SIZE and Y_SIZE.
void set_sizes();

// The scratch tile, the store and the block, as image_mem, image_buf and image_tmp hold them.
struct TileBuffers {
    uint8_t* mem = nullptr;
    uint8_t* buf = nullptr;
    uint8_t* tmp = nullptr;
};

// Allocates the three buffers for the sizes, all zero. False, with none held, when memory
// runs out.
bool alloc_buffers(const StoreSizes& sizes, TileBuffers& out);

// Copies the scratch tile into every slot of the store and of the block.
void fill_buffers(const TileBuffers& b, const StoreSizes& sizes);

// Frees the scratch tile, the store and the block (any of them may be null).
void free_tiles();

// Allocates the scratch tile, the store and the block for the current sizes, all zero.
// Returns false, with all three null, when memory runs out.
bool alloc_tiles();

// Builds the start-up blank tile in image_mem (cleared first). Never writes outside the tile.
void startup_blank();

// Copies the scratch tile into every slot of the store and of the block.
void fill_slots();

// The tiles the store really holds: B_SIZE / T_SIZE. COUNT may be larger after an append.
uint16_t store_tiles();

// Store tile k, or null when k lies past the last tile the store holds; store is the store's
// bytes or a copy of them.
uint8_t* store_tile(uint32_t k, uint8_t* store = image_buf);

// Store index of block tile (r, c) for a block at position pos, W = 320 / X_SIZE to a row.
// The position counts as unsigned, as the moves compare it.
uint32_t block_index(int16_t pos, uint16_t r, uint16_t c);

// Sheet width in tiles.
uint16_t sheet_w();

// Draws a tile at actual size with its top-left corner at (x, y); only the part on the screen
// is drawn. A null tile (one past the end of the store) shows colour 0.
void show_tile(int32_t x, int32_t y, const uint8_t* tile);

// A screen coordinate in the kit's 16 bits.
inline int16_t at(int32_t v) {
    return static_cast<int16_t>(v);
}

// ix and iy: the centre tile of the actual-size view, centred in its frame.
void set_view_corner();

// Fills the cell of canvas column n and row m; its first column and row stay ground.
void fill_cell(uint32_t n, uint32_t m, uint8_t color);

// Draws block tile (r, c) at its place in the actual-size view.
void view_tile(uint16_t r, uint16_t c);

// ---- Program -------------------------------------------------------------------------------

int main_program(int argc, char** argv);
void start_work();
void endding();
void screen_init();
// The editor screen without the canvas and the status field (screen_init draws those after).
void screen_layout();
void information(int16_t x);
// The panel under the status field was drawn anew: the field is three characters wide again.
void reset_status_field();

// Canvas and colour picking.
void draw_image();
// Draws the canvas and the actual-size view from the block as it is, without reloading it.
void show_block();
void clear_image(int16_t color);
void work_edit();
void work_color();

// Icon panel.
void work_icon();

// Tile sheet view and layout.
void draw_tile();
void function_init();
void draw_oimage();
void draw_board();

// Tone file.
void play_file(const char* str);

} // namespace kavel
