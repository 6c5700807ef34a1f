/*
 * Converts between raw mask bytes and row words; cursor_masks takes no size, so its caller must
 * supply all 64 bytes.
 */
#include "formats/cursor.h"

#include <cstring>

namespace formats {

bool read_cursor_file(const uint8_t* data, std::size_t size, uint8_t* masks) {
    if (size < CURSOR_BYTES) return false;
    std::memcpy(masks, data, CURSOR_BYTES);
    return true;
}

CursorMasks cursor_masks(const uint8_t* masks) {
    CursorMasks m;
    for (int i = 0; i < CURSOR_ROWS; i++) {
        m.screen[i] = get_word(masks, CURSOR_BYTES, 2 * static_cast<std::size_t>(i));
        // The cursor mask starts 32 bytes in, after the 16 screen words: i = 3 reads bytes 38 and
        // 39.
        m.cursor[i] = get_word(masks, CURSOR_BYTES, 2 * static_cast<std::size_t>(i + CURSOR_ROWS));
    }
    return m;
}

Bytes encode_cursor_file(const CursorMasks& masks) {
    Bytes out;
    out.reserve(CURSOR_BYTES);
    for (uint16_t w : masks.screen) put_word(out, w);
    for (uint16_t w : masks.cursor) put_word(out, w);
    return out;
}

} // namespace formats
