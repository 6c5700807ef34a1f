// The map file and the tile file as bytes: checking, decoding and encoding, with no screen and
// no global state, so that the loaders can be tested and fuzzed on their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dorne {

constexpr uint32_t MAP_CELLS_MAX = 32767;  // the store's byte count must fit 16 bits
constexpr uint32_t TILE_BYTES_MAX = 65535; // likewise for the tile set
constexpr std::size_t MAP_HEADER_BYTES = 4;
constexpr std::size_t TILE_HEADER_BYTES = 6;

struct MapStore {
    uint16_t width = 0, height = 0;
    std::vector<uint16_t> cells; // width * height, row by row
};

struct TileStore {
    uint16_t width = 0, height = 0, count = 0;
    std::vector<uint8_t> pixels; // count tiles of width * height bytes
};

// A map size the editor can hold: each side and the cell count at most 32767 (sides of 0 give
// a map of no cells).
bool map_size_ok(uint16_t width, uint16_t height);

// A tile size the board and the picker can show, and a set whose bytes fit the store.
bool tile_size_ok(uint16_t width, uint16_t height, uint16_t count);

// Decodes a map file. A file shorter than its header or with a size map_size_ok refuses gives
// false and leaves out untouched. Cells the file does not reach are 0; bytes past the last
// cell are ignored.
bool parse_map_file(const uint8_t* bytes, std::size_t size, MapStore& out);

// The whole map file: header, then the cells little-endian.
std::vector<uint8_t> encode_map_file(uint16_t width, uint16_t height, const uint16_t* cells);

// Decodes a tile file, with the same rules as parse_map_file (tile_size_ok for the header).
bool parse_tile_file(const uint8_t* bytes, std::size_t size, TileStore& out);

// The map resized to dx * dy cells: the top-left part that fits both sizes kept, the rest 0.
std::vector<uint16_t> resize_map(const uint16_t* cells, uint16_t width, uint16_t height,
                                 uint16_t dx, uint16_t dy);

} // namespace dorne
