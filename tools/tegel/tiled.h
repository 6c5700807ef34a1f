// Tiled maps: what the converter reads from and writes to TMX and Tiled JSON, and how their
// cells become the suite's map cells.
#pragma once

#include "tools/tegel/png_io.h"
#include "tools/tegel/suite.h"
#include "tools/tegel/tegel.h"

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tegel {

constexpr uint32_t GID_FLIP_BITS = 0xF0000000u; // horizontal, vertical, diagonal, hexagonal
// A cell's flips as Tiled stores them in a gid's top bits; the diagonal flip (a swap of x and
// y) comes first, then the horizontal and the vertical one. The hexagonal bit means nothing
// on an orthogonal map.
constexpr uint8_t FLIP_H = 4, FLIP_V = 2, FLIP_D = 1;
constexpr int GID_FLIP_SHIFT = 29;
// The most cells of all tile layers together: a map of the largest size with 512 layers.
constexpr uint64_t LAYER_CELLS_MAX = uint64_t{1} << 24;
// Groups of layers in groups: Tiled's own maps stay far below; the bound keeps the reading's
// recursion small whatever a file holds.
constexpr int GROUP_DEPTH_MAX = 100;

struct TiledTileset {
    uint32_t firstgid = 1;
    std::string name;
    uint32_t tilewidth = 0, tileheight = 0, tilecount = 0, columns = 0;
    uint32_t margin = 0, spacing = 0;
    std::string image;      // as written in the file, relative to the file that names it
    std::string image_path; // where it is, for reading
    uint32_t imagewidth = 0, imageheight = 0;
    std::string source; // the TSX (or JSON tileset) file it came from, empty when embedded
};

// The looks a layer's attributes give; a layer's looks include those of the groups around
// it: shown only when it and every group is, opacity and tint multiplied, offsets added.
struct LayerLooks {
    bool visible = true;
    double opacity = 1;
    Rgba tint{255, 255, 255, 255};
    double offset_x = 0, offset_y = 0;
};
LayerLooks inside(const LayerLooks& group, const LayerLooks& own);
// Tiled's tint colour, "#AARRGGBB" or "#RRGGBB".
Rgba parse_tint(const std::string& text, const std::string& layer, const std::string& name);

struct TiledLayer {
    std::string name;
    LayerLooks looks;
    std::vector<uint32_t> gids; // width * height, row by row
};

struct TiledMap {
    uint32_t width = 0, height = 0, tilewidth = 0, tileheight = 0;
    std::vector<TiledTileset> tilesets;
    std::vector<TiledLayer> layers;       // the tile layers, bottom to top
    std::vector<std::string> layer_names; // every layer (tile, object, image), bottom to top
    std::vector<std::size_t> layer_at;    // each tile layer's place in layer_names
};

// Adds a tile layer read; refuses when the layers together hold too many cells.
void add_tile_layer(TiledMap& map, TiledLayer layer, const std::string& name);
// Refuses a map without a tile layer.
void check_has_tile_layer(const TiledMap& map, const std::string& name);

// How a layer's cells are written.
enum class LayerEncoding { Csv, Base64, Zlib, Gzip };
LayerEncoding layer_encoding(const std::string& name, const std::string& file);

// Gives a file's bytes by its path; refuses when it cannot.
using Loader = std::function<Bytes(const std::string& path)>;
Bytes load_from_disk(const std::string& path);

// name is the map's path: external tilesets and images are found beside it.
TiledMap read_tmx(const Bytes& bytes, const std::string& name, const Loader& load);
TiledMap read_tmj(const Bytes& bytes, const std::string& name, const Loader& load);
// TSX: a tileset file on its own; JSON tilesets are read by read_tmj's loader.
TiledTileset read_tsx(const Bytes& bytes, const std::string& name);
// Reads by the extension (.tmx, .tmj, .json), else by content: '<' starts XML, '{' JSON.
TiledMap read_tiled(const Bytes& bytes, const std::string& name, const Loader& load);

// The layer's cells as numbers, from the text of a layer's data.
std::vector<uint32_t> decode_layer(const std::string& text, const std::string& encoding,
                                   const std::string& compression, uint64_t cells,
                                   const std::string& name);
std::string encode_layer(const std::vector<uint32_t>& gids, uint32_t width, LayerEncoding enc,
                         const std::string& name);

// Refuses a map size past the map file's limits.
void check_map_size(uint64_t width, uint64_t height, const std::string& name);

// Which tile layers become the suite's map: the first; one named, or numbered from 1 among the
// tile layers; or (flatten) every visible one, drawn together. used_only takes only the tiles
// the map shows, renumbered, which happens anyway when the tilesets do not fit a tile file.
struct LayerChoice {
    std::optional<std::string> layer;
    bool flatten = false, used_only = false;
};

// A tile as a cell shows it: a tile of a tileset, flipped, in a layer's looks (NO_LAYER: as
// it is).
constexpr uint32_t NO_LAYER = UINT32_MAX;
struct Piece {
    uint32_t tileset = 0, tile = 0; // index into the map's tilesets, and the tile in it
    uint8_t flips = 0;              // FLIP_H | FLIP_V | FLIP_D
    uint32_t layer = NO_LAYER;      // index into the map's tile layers
    auto operator<=>(const Piece&) const = default;
};
using Stack = std::vector<Piece>; // bottom to top

// A Tiled map as the suite's map and the tiles its cells show: tile v - 1 of the tile file
// (cell value v) draws tiles[v - 1]. A tile of the tilesets shown plain keeps its number (the
// tilesets the cells use one after the other, in firstgid order) unless only the used ones
// are taken; flipped tiles and stacks of several layers come after them, in the order the map
// first shows them. Warns about what it changes; refuses what a map and a tile file cannot hold.
struct TiledImport {
    MapCells cells;
    std::vector<Stack> tiles;
    std::vector<uint32_t> tilesets; // the tilesets the tiles come from, in firstgid order
    bool plain = true;              // every tile one tileset's tile, flipped at most
};
TiledImport import_cells(const TiledMap& map, const LayerChoice& choice, const std::string& name);

// The tiles of a plain import from its one tileset's picture as palette indices (indices,
// picture_width wide), tile after tile.
Bytes plain_tiles(const TiledMap& map, const TiledImport& im, uint32_t picture_width,
                  const Bytes& indices);
// The tiles of an import drawn as Tiled draws them: each stack's tiles one over the other, with
// their layers' opacity and tint. A picture one tile wide, tile after tile downwards; where
// nothing covers a pixel it has the colour of the lowest tile's pixel.
Picture drawn_tiles(const TiledMap& map, const TiledImport& im,
                    const std::vector<Picture>& pictures);

// Where a flipped tile's pixel (x, y) comes from in the tile as drawn in the tileset.
inline void flipped_source(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint8_t flips,
                           uint32_t& sx, uint32_t& sy) {
    sx = flips & FLIP_H ? w - 1 - x : x;
    sy = flips & FLIP_V ? h - 1 - y : y;
    if (flips & FLIP_D) std::swap(sx, sy);
}

// What an export writes: the map, its tileset (the tile sheet picture beside it).
struct TiledExport {
    const MapCells* map = nullptr;
    const Tiles* tiles = nullptr;
    std::string tileset_name;
    std::string image; // relative to the map (and to the TSX, which lies beside it)
    uint32_t image_width = 0, image_height = 0, columns = 0;
    std::string tsx; // relative name of the TSX, empty to embed the tileset
    LayerEncoding encoding = LayerEncoding::Csv;
};
std::string write_tmx(const TiledExport& e, const std::string& name);
std::string write_tsx(const TiledExport& e);
std::string write_tmj(const TiledExport& e, const std::string& name);

} // namespace tegel
