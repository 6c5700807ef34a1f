// The map file, written by the map editor and read by it and the walk test: two words (width
// and height in cells), then the cells row by row, one word each: 0 an empty cell, k tile
// k - 1 of the tile set. A map holds at most MAP_CELLS_MAX cells (its byte count is 16-bit), so
// no reader takes more of a file than MAP_FILE_MAX bytes.
#pragma once

#include "formats/bytes.h"

#include <cstddef>
#include <cstdint>

namespace formats {

constexpr std::size_t MAP_HEADER_BYTES = 4;
constexpr uint32_t MAP_CELLS_MAX = 32767;
constexpr std::size_t MAP_FILE_MAX = MAP_HEADER_BYTES + 2 * MAP_CELLS_MAX;

struct MapHeader {
    uint16_t width = 0, height = 0;
};

// The header of a map file. Bytes a short file lacks read as 0; false when size is shorter
// than the header.
bool parse_map_header(const uint8_t* data, std::size_t size, MapHeader& out);

// Fills dst (cells cells, zero beforehand) with the cells after the header, byte by byte as
// one read would: a last odd byte is the low half of its cell. Returns the cells reached.
std::size_t copy_map_cells(const uint8_t* data, std::size_t size, uint16_t* dst, std::size_t cells);

// The whole file: header, then the width * height cells.
Bytes encode_map_file(uint16_t width, uint16_t height, const uint16_t* cells);

// ---- What each reader accepts ------------------------------------------------------------

// The map editor's sizes: each side and the cell count at most MAP_CELLS_MAX (sides of 0 give
// a map of no cells). Its scroll position is signed 16-bit, so no side may pass 32767 even in
// a map of no cells.
bool map_size_ok(uint16_t width, uint16_t height);

// The walk test keeps the first MAP_CELLS_MAX cells of a larger map; the rest show as
// background like cells past the end of the map.
uint16_t map_cells_kept(uint16_t width, uint16_t height);

// A map as the map editor takes it.
struct MapData {
    uint16_t width = 0, height = 0;
    std::vector<uint16_t> cells; // width * height, row by row
};

// Decodes a map file by the map editor's rule. A file shorter than its header or with a size
// map_size_ok refuses gives false and leaves out untouched. Cells the file does not reach are
// 0; bytes past the last cell are ignored.
bool parse_map_file(const uint8_t* data, std::size_t size, MapData& out);

} // namespace formats
