#include "dorne/mapfile.h"

#include <algorithm>

namespace dorne {

namespace {

uint16_t word_at(const uint8_t* b, std::size_t i) {
    return static_cast<uint16_t>(b[i] | (b[i + 1] << 8));
}

} // namespace

bool map_size_ok(uint16_t width, uint16_t height) {
    // The scroll position is signed 16-bit, so no side may pass 32767 even in a map of no cells.
    return width <= MAP_CELLS_MAX && height <= MAP_CELLS_MAX &&
           static_cast<uint32_t>(width) * height <= MAP_CELLS_MAX;
}

bool tile_size_ok(uint16_t width, uint16_t height, uint16_t count) {
    // The board and the picker divide by the sides; a row of the sheet needs width <= 320.
    if (width == 0 || width > 320 || height == 0) return false;
    const uint32_t tile = static_cast<uint32_t>(width) * height;
    return tile <= TILE_BYTES_MAX && tile * count <= TILE_BYTES_MAX;
}

bool parse_map_file(const uint8_t* bytes, std::size_t size, MapStore& out) {
    if (size < MAP_HEADER_BYTES) return false;
    const uint16_t w = word_at(bytes, 0), h = word_at(bytes, 2);
    if (!map_size_ok(w, h)) return false;
    MapStore m;
    m.width = w;
    m.height = h;
    m.cells.assign(static_cast<std::size_t>(w) * h, 0);
    // A short file fills what it has, byte by byte as one read would; a last odd byte is the
    // low half of its cell.
    const std::size_t have = std::min(size - MAP_HEADER_BYTES, m.cells.size() * 2);
    for (std::size_t i = 0; i < have; i++) {
        const uint16_t b = bytes[MAP_HEADER_BYTES + i];
        m.cells[i / 2] = static_cast<uint16_t>(m.cells[i / 2] | (i % 2 ? b << 8 : b));
    }
    out = std::move(m);
    return true;
}

std::vector<uint8_t> encode_map_file(uint16_t width, uint16_t height, const uint16_t* cells) {
    const std::size_t n = static_cast<std::size_t>(width) * height;
    std::vector<uint8_t> b;
    b.reserve(MAP_HEADER_BYTES + 2 * n);
    for (uint16_t v : {width, height}) {
        b.push_back(static_cast<uint8_t>(v & 0xFF));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    for (std::size_t i = 0; i < n; i++) {
        b.push_back(static_cast<uint8_t>(cells[i] & 0xFF));
        b.push_back(static_cast<uint8_t>(cells[i] >> 8));
    }
    return b;
}

bool parse_tile_file(const uint8_t* bytes, std::size_t size, TileStore& out) {
    if (size < TILE_HEADER_BYTES) return false;
    const uint16_t w = word_at(bytes, 0), h = word_at(bytes, 2), n = word_at(bytes, 4);
    if (!tile_size_ok(w, h, n)) return false;
    TileStore t;
    t.width = w;
    t.height = h;
    t.count = n;
    t.pixels.assign(static_cast<std::size_t>(w) * h * n, 0);
    const std::size_t have = std::min(size - TILE_HEADER_BYTES, t.pixels.size());
    std::copy(bytes + TILE_HEADER_BYTES, bytes + TILE_HEADER_BYTES + have, t.pixels.begin());
    out = std::move(t);
    return true;
}

std::vector<uint16_t> resize_map(const uint16_t* cells, uint16_t width, uint16_t height,
                                 uint16_t dx, uint16_t dy) {
    std::vector<uint16_t> temp(static_cast<std::size_t>(dx) * dy, 0);
    const uint16_t rows = std::min(dy, height), cols = std::min(dx, width);
    for (std::size_t r = 0; r < rows; r++)
        for (std::size_t c = 0; c < cols; c++) temp[r * dx + c] = cells[r * width + c];
    return temp;
}

} // namespace dorne
