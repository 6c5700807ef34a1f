// Undo and the work kept on quitting in the tile editor.
#pragma once

#include <cstdint>

namespace kavel {

// Parts of the history: the store (with the tile size), the block (with its place), the display
// palette, the picture of F6.
constexpr uint32_t PART_STORE = 1, PART_BLOCK = 2, PART_PALETTE = 4, PART_PICTURE = 8;

// Sets up the history and the recovery files "kavel-recovery.pat" and "kavel-recovery.plt".
void undo_setup();

} // namespace kavel
