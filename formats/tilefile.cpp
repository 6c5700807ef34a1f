/*
 * Converts between tile file bytes and tile sets in memory, and applies the size limits that go
 * with them. parse_tile_file reads the header, asks tile_set_ok, and only then sizes a zeroed
 * buffer that copy_tile_bytes fills as far as the data goes. The other size functions are plain
 * arithmetic on their arguments and keep no state.
 */
#include "formats/tilefile.h"

#include <algorithm>
#include <cstring>

namespace formats {

bool parse_tile_header(const uint8_t* data, std::size_t size, TileHeader& out) {
    out.width = get_word(data, size, 0);
    out.height = get_word(data, size, 2);
    out.count = get_word(data, size, 4);
    return size >= TILE_HEADER_BYTES;
}

Bytes encode_tile_file(const TileHeader& header, const uint8_t* tiles, std::size_t bytes) {
    Bytes out;
    out.reserve(TILE_HEADER_BYTES + bytes);
    for (uint16_t w : {header.width, header.height, header.count}) put_word(out, w);
    out.insert(out.end(), tiles, tiles + bytes);
    return out;
}

std::size_t copy_tile_bytes(const uint8_t* data, std::size_t size, uint8_t* dst, std::size_t room) {
    if (size <= TILE_HEADER_BYTES) return 0;
    const std::size_t n = std::min(size - TILE_HEADER_BYTES, room);
    // A set with a count of 0 passes tile_set_ok and has no pixels, so dst may be null here; the
    // copy is skipped then.
    if (n > 0) std::memcpy(dst, data + TILE_HEADER_BYTES, n);
    return n;
}

bool tile_fits_block(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > 65535 || height > 65535) return false;
    const uint64_t t = static_cast<uint64_t>(width) * height;
    // 85 x 85 gives 9 * 7225 = 65025 and fits; 86 x 85 gives 65790 and does not.
    return t <= TILE_STORE_MAX && 9 * t <= TILE_STORE_MAX;
}

uint16_t append_fit(uint16_t n, uint16_t at, uint16_t store) {
    // Without this test store - at would go negative and wrap to a large count. With n 10, at 250
    // and store 256, 6 tiles fit.
    if (at >= store) return 0;
    return std::min<uint16_t>(n, static_cast<uint16_t>(store - at));
}

bool tile_set_ok(uint16_t width, uint16_t height, uint16_t count) {
    // The board and the picker divide by the sides.
    if (width == 0 || width > TILE_SHEET_W || height == 0) return false;
    const uint32_t tile = static_cast<uint32_t>(width) * height;
    // The left test must come first: it bounds tile to 65535, so tile * count cannot overflow 32
    // bits.
    return tile <= TILE_STORE_MAX && tile * count <= TILE_STORE_MAX;
}

uint16_t tiles_kept(uint16_t width, uint16_t height, uint16_t count) {
    const uint32_t bytes = static_cast<uint32_t>(width) * height;
    // Also keeps the division below from dividing by 0. A 16 x 16 tile has 256 bytes, so a count
    // of 300 is cut to 65535 / 256 = 255.
    if (bytes == 0 || bytes > TILE_STORE_MAX) return 0;
    return static_cast<uint16_t>(std::min<uint32_t>(count, TILE_STORE_MAX / bytes));
}

bool parse_tile_file(const uint8_t* data, std::size_t size, TileSet& out) {
    TileHeader h;
    if (!parse_tile_header(data, size, h) || !tile_set_ok(h.width, h.height, h.count)) return false;
    TileSet t;
    t.width = h.width;
    t.height = h.height;
    t.count = h.count;
    t.pixels.assign(static_cast<std::size_t>(h.width) * h.height * h.count, 0);
    copy_tile_bytes(data, size, t.pixels.data(), t.pixels.size());
    out = std::move(t);
    return true;
}

} // namespace formats
