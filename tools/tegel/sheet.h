// Tile sets as pictures: the tile sheet as KAVEL shows it, and tiles cut out of a picture.
#pragma once

#include "tools/tegel/palettes.h"
#include "tools/tegel/png_io.h"
#include "tools/tegel/suite.h"

#include <optional>

namespace tegel {

// Tiles side by side, columns to a row, the last row padded with index 0; each pixel
// enlarged scale times.
struct Sheet {
    uint32_t width = 0, height = 0, columns = 0;
    Bytes indices;
};
Sheet sheet_of(const Tiles& tiles, uint32_t columns, uint32_t scale, const std::string& name);
// KAVEL's sheet: 320 div the tile width to a row.
uint32_t sheet_columns(uint16_t tile_width);

// Cuts tiles of tw x th in row order. The picture's size must be a multiple of the tile size.
Tiles cut_tiles(const Bytes& indices, uint32_t width, uint32_t height, uint32_t tw, uint32_t th,
                const std::string& name);

} // namespace tegel
