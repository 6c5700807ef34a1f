// The suite's own files as the converter sees them: tile file, map file, palette file and
// PCX picture, read and written through the formats library.
#pragma once

#include "tools/tegel/palettes.h"
#include "tools/tegel/tegel.h"

#include <cstdint>
#include <vector>

namespace tegel {

constexpr uint32_t MAP_SIDE_MAX = 32767;
constexpr uint32_t MAP_CELLS_MAX = 32767;
constexpr uint32_t TILE_SET_BYTES_MAX = 65535;
constexpr uint32_t TILE_WIDTH_MAX = 320;

// A tile set: count tiles of width x height bytes, tile k at k * width * height.
struct Tiles {
    uint16_t width = 0, height = 0;
    uint32_t count = 0;
    Bytes pixels;
    uint32_t missing = 0; // tiles the header counts that the file ended before (read as 0)
};

struct MapCells {
    uint16_t width = 0, height = 0;
    std::vector<uint16_t> cells; // row by row; 0 empty, v tile v - 1
};

struct PcxPicture {
    uint32_t width = 0, height = 0;
    Bytes pixels;
    Palette palette; // 8-bit, as in the file
};

// A tile size the tile editor takes: 1 to 320 wide, and its 3 x 3 block within 65535 bytes.
bool tile_size_editable(uint32_t width, uint32_t height);

Tiles parse_tiles(const Bytes& bytes, const std::string& name);
Bytes encode_tiles(const Tiles& tiles);
MapCells parse_map(const Bytes& bytes, const std::string& name);
Bytes encode_map(const MapCells& map);
Palette parse_plt(const Bytes& bytes, const std::string& name);
Bytes encode_plt(const Palette& p);
PcxPicture parse_pcx(const Bytes& bytes, const std::string& name);
Bytes encode_pcx(const PcxPicture& pic, const std::string& name);

} // namespace tegel
