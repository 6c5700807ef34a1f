// The tile file, written by the tile editor and read by all three programs: three words
// (width, height, number of tiles), then the tiles one after another, each row by row, one
// palette index a pixel. Every store of tiles holds at most TILE_STORE_MAX bytes, so no reader
// takes more of a file than TILE_FILE_MAX bytes. The programs differ in what they refuse; each
// rule is here.
#pragma once

#include "formats/bytes.h"

#include <cstddef>
#include <cstdint>

namespace formats {

constexpr std::size_t TILE_HEADER_BYTES = 6;
constexpr uint32_t TILE_STORE_MAX = 65535; // sizes are 16-bit
constexpr std::size_t TILE_FILE_MAX = TILE_HEADER_BYTES + TILE_STORE_MAX;
constexpr uint16_t TILE_SHEET_W = 320; // a row of the tile sheet: no tile shown is wider

struct TileHeader {
    uint16_t width = 0, height = 0, count = 0;
};

// The header of a tile file. Bytes a short file lacks read as 0; false when size is shorter
// than the header.
bool parse_tile_header(const uint8_t* data, std::size_t size, TileHeader& out);

// The whole file: the header, then bytes bytes of tiles.
Bytes encode_tile_file(const TileHeader& header, const uint8_t* tiles, std::size_t bytes);

// Copies the tile bytes after the header into dst, at most room of them. Returns how many were
// copied (fewer when the file ends early, none when it holds no more than the header).
std::size_t copy_tile_bytes(const uint8_t* data, std::size_t size, uint8_t* dst, std::size_t room);

// ---- What each reader accepts ------------------------------------------------------------

// The tile editor's sizes (command line, new set, loaded header alike): neither side 0, the
// tile within 16 bits and the 3 x 3 block of tiles within TILE_STORE_MAX bytes. The count is
// not looked at: a load reads as far as the store goes.
bool tile_fits_block(uint32_t width, uint32_t height);

// How many of a file's n tiles an append at store tile `at` takes: those that fit between
// `at` and the end of a store of `store` tiles.
uint16_t append_fit(uint16_t n, uint16_t at, uint16_t store);

// The map editor's sets: a tile its board and picker can show (width 1..TILE_SHEET_W, height
// at least 1) and a whole set within TILE_STORE_MAX bytes.
bool tile_set_ok(uint16_t width, uint16_t height, uint16_t count);

// The walk test keeps what it can of any header: no tiles for a tile of no bytes or of more
// than the store, else the first count tiles that fit the store.
uint16_t tiles_kept(uint16_t width, uint16_t height, uint16_t count);

// A tile set as the map editor takes it.
struct TileSet {
    uint16_t width = 0, height = 0, count = 0;
    Bytes pixels; // count tiles of width * height bytes
};

// Decodes a tile file by the map editor's rule. A file shorter than its header or with a size
// tile_set_ok refuses gives false and leaves out untouched. Bytes the file lacks are 0; bytes
// past the last tile are ignored.
bool parse_tile_file(const uint8_t* data, std::size_t size, TileSet& out);

} // namespace formats
