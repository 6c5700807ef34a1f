/*
 * Converts between the bytes of a map file and 16-bit cells in memory. parse_map_file chains the
 * others: header words first, then the size rule, and only then a zeroed cell buffer for
 * copy_map_cells to fill, so a refused size allocates nothing. encode_map_file writes the same
 * layout back without checking the size.
 */
#include "formats/mapfile.h"

#include <algorithm>

namespace formats {

bool parse_map_header(const uint8_t* data, std::size_t size, MapHeader& out) {
    out.width = get_word(data, size, 0);
    out.height = get_word(data, size, 2);
    return size >= MAP_HEADER_BYTES;
}

std::size_t copy_map_cells(const uint8_t* data, std::size_t size, uint16_t* dst,
                           std::size_t cells) {
    if (size <= MAP_HEADER_BYTES) return 0;
    const std::size_t have = std::min(size - MAP_HEADER_BYTES, cells * 2);
    for (std::size_t i = 0; i < have; i++) {
        const uint16_t b = data[MAP_HEADER_BYTES + i];
        // ORs each half in, hence the need for a zeroed dst: bytes 34 12 (hex) make 0x0034, then
        // 0x1234.
        dst[i / 2] = static_cast<uint16_t>(dst[i / 2] | (i % 2 ? b << 8 : b));
    }
    // Rounds up so that a half-filled cell counts: 3 bytes reach 2 cells.
    return (have + 1) / 2;
}

Bytes encode_map_file(uint16_t width, uint16_t height, const uint16_t* cells) {
    const std::size_t n = static_cast<std::size_t>(width) * height;
    Bytes b;
    b.reserve(MAP_HEADER_BYTES + 2 * n);
    put_word(b, width);
    put_word(b, height);
    for (std::size_t i = 0; i < n; i++) put_word(b, cells[i]);
    return b;
}

bool map_size_ok(uint16_t width, uint16_t height) {
    // The product is taken in 32 bits, which hold even 65535 x 65535; 181 x 181 = 32761 passes,
    // 182 x 181 = 32942 does not.
    return width <= MAP_CELLS_MAX && height <= MAP_CELLS_MAX &&
           static_cast<uint32_t>(width) * height <= MAP_CELLS_MAX;
}

uint16_t map_cells_kept(uint16_t width, uint16_t height) {
    return static_cast<uint16_t>(std::min(static_cast<uint32_t>(width) * height, MAP_CELLS_MAX));
}

bool parse_map_file(const uint8_t* data, std::size_t size, MapData& out) {
    MapHeader h;
    if (!parse_map_header(data, size, h) || !map_size_ok(h.width, h.height)) return false;
    MapData m;
    m.width = h.width;
    m.height = h.height;
    m.cells.assign(static_cast<std::size_t>(h.width) * h.height, 0);
    copy_map_cells(data, size, m.cells.data(), m.cells.size());
    out = std::move(m);
    return true;
}

} // namespace formats
