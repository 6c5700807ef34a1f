// The whole map as one picture, written in a single pass.
#pragma once

#include "tools/tegel/suite.h"

namespace tegel {

// The map drawn, each cell its tile at the tile's size, empty cells transparent, as a PNG:
// 8-bit indexed (one transparent entry when there are empty cells) when the colours shown
// fit, else 8-bit RGBA. Cells whose tile the set does not hold are drawn empty and counted
// in missing.
struct MapPng {
    Bytes png;
    uint32_t missing = 0;
    bool indexed = false;
};
MapPng map_png(const MapCells& map, const Tiles& tiles, const Palette& palette,
               const std::string& name);

} // namespace tegel
