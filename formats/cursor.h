// The mouse cursor file "MOUSE.FNT": 64 bytes, the 16 words of the screen mask and then the 16
// words of the cursor mask, one word a row, bit 15 the leftmost pixel. Where the screen mask
// bit is 1 the screen shows through; where it is 0 the cursor bit picks the light (1) or the
// dark (0) colour. The mouse driver takes the 64 bytes as they lie.
#pragma once

#include "formats/bytes.h"

#include <cstddef>
#include <cstdint>

namespace formats {

constexpr std::size_t CURSOR_BYTES = 64;
constexpr int CURSOR_ROWS = 16;

struct CursorMasks {
    uint16_t screen[CURSOR_ROWS] = {};
    uint16_t cursor[CURSOR_ROWS] = {};
};

// The driver's 64 bytes of a cursor file into masks. A file shorter than that is refused
// (half a shape would be garbage) with masks untouched; bytes past the 64th are ignored.
bool read_cursor_file(const uint8_t* data, std::size_t size, uint8_t* masks);

// The two masks of the driver's 64 bytes.
CursorMasks cursor_masks(const uint8_t* masks);

Bytes encode_cursor_file(const CursorMasks& masks);

} // namespace formats
