// Tile files and palette loading: the F1 to F5 commands and the store rebuild. The tile file
// parsing works on bytes, so that it can be tried without a screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavel {

// The header of the tile file last written or read: width, height, number of tiles.
extern uint16_t HEADER[3];

constexpr std::size_t TILE_HEADER_BYTES = 6;

void save_font();
void load_font();
void appe_font();
void neww_font();
void load_pale();
void resetting();

// A tile file: the three header words (little-endian) and then the tile bytes.
std::vector<uint8_t> encode_tile_file(const uint16_t header[3], const uint8_t* tiles,
                                      std::size_t bytes);

// The header words of a tile file; false when the data is too short to hold them.
bool parse_tile_header(const uint8_t* data, std::size_t size, uint16_t header[3]);

// Copies the tile bytes that follow the header into dst, at most room bytes. Returns the
// number of bytes copied (fewer when the file ends early).
std::size_t copy_tile_bytes(const uint8_t* data, std::size_t size, uint8_t* dst, std::size_t room);

// How many of a file's n tiles an append at store tile `at` takes: those that fit between
// `at` and the end of a store of `store` tiles.
uint16_t append_fit(uint16_t n, uint16_t at, uint16_t store);

// Rebuilds the buffers for a w x h tile (accepted by tile_size_ok), each slot the blank tile.
// On failure (size refused, memory short) every size and buffer stays as it was.
bool rebuild_store(uint16_t w, uint16_t h);

} // namespace kavel
