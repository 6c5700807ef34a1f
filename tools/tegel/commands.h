// The converter's jobs, one a subcommand. Each reads its inputs, checks everything, and only
// then writes all its outputs; a problem is a Refusal and nothing is written.
#pragma once

#include "tools/tegel/colours.h"
#include "tools/tegel/png_io.h"
#include "tools/tegel/tiled.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tegel {

struct SheetJob {
    std::string tiles, out;
    std::optional<std::string> palette;
    std::optional<uint32_t> columns;
    uint32_t scale = 1;
};
void run_sheet(const SheetJob& job);

struct TilesJob {
    std::string in, out;
    uint32_t width = 0, height = 0;
    std::optional<uint32_t> count;
    ColourOptions colour; // its palette_out is the palette written
    bool packed = false;  // the tiles in reading order, not the picture's rows
};
void run_tiles(const TilesJob& job);

void run_palette(const std::string& in, const std::string& out);

struct MapExportJob {
    std::string map, tiles, out;
    std::optional<std::string> palette;
    LayerEncoding encoding = LayerEncoding::Csv;
    bool embed = false; // TMX: the tileset inside the map instead of a TSX beside it
};
void run_map_export(const MapExportJob& job);

struct MapImportJob {
    std::string in, out;
    std::optional<std::string> tiles_out, palette_out, palette;
    bool nearest = false;
    std::optional<std::string> layer; // a tile layer by name or number from 1
    bool flatten = false;             // all visible tile layers drawn together
    bool used_only = false;           // only the tiles the map shows, renumbered
};
void run_map_import(const MapImportJob& job);

// Whether a map argument names a Tiled map (import) rather than a suite map (export).
bool is_tiled_name(const std::string& name);

struct PictureJob {
    std::string in, out;
    ColourOptions colour;
};
void run_picture(const PictureJob& job);

// What each file is; problems go to standard error. Returns the exit status.
int run_info(const std::vector<std::string>& files, std::ostream& out);

// A tileset's picture, checked against what the tileset says of it; fills in the tile count
// when the tileset leaves it out.
Picture tileset_picture(TiledTileset& t, const Loader& load);

// Refuses a tile size the tile editor does not take and a set past a tile file's 65535 bytes.
void check_tile_set(uint32_t width, uint32_t height, uint64_t count, const std::string& name);

// The tile file of a name, with a warning when it ends before its header's count.
Tiles load_tiles(const std::string& name);

} // namespace tegel
