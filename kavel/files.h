// Tile files and palette loading: the F1 to F5 commands and the store rebuild. The tile file
// itself is formats/tilefile.h.
#pragma once

#include "kavel/kavel.h"

#include <cstdint>
#include <vector>

namespace kavel {

void save_font();
void load_font();
void appe_font();
void neww_font();
void load_pale();
void resetting();

// The palette of the last F5 is watched: when it changes on disk it is loaded again as F5
// would (the tile set never is: it is the editor's own work). reload_changed acts on a change,
// once a pass of the loop.
void watch_palette(const char* name);
void reload_changed();

// The tile file that F1 writes: the whole store with its header.
std::vector<uint8_t> tile_file_bytes(const uint8_t* store = image_buf);
// The work as a tile file: what F1 would write after a B, the block's unstored paint stored.
std::vector<uint8_t> work_file_bytes();

// Ctrl+S: F1 to the name of the last F1 or F2 without asking; with none yet, F1 itself.
void quick_save();

// Rebuilds the buffers for a w x h tile (accepted by formats::tile_fits_block), each slot the
// blank tile.
// On failure (size refused, memory short) every size and buffer stays as it was.
bool rebuild_store(uint16_t w, uint16_t h);

} // namespace kavel
