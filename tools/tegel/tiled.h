// Tiled maps: what the converter reads from and writes to TMX and Tiled JSON, and how their
// cells become the suite's map cells.
#pragma once

#include "tools/tegel/suite.h"
#include "tools/tegel/tegel.h"

#include <functional>
#include <string>
#include <vector>

namespace tegel {

constexpr uint32_t GID_FLIP_BITS = 0xF0000000u; // horizontal, vertical, diagonal, hexagonal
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

struct TiledMap {
    uint32_t width = 0, height = 0, tilewidth = 0, tileheight = 0;
    std::vector<TiledTileset> tilesets;
    std::string layer;                     // the name of the tile layer read
    std::vector<std::string> other_layers; // layers left out
    std::vector<uint32_t> gids;            // width * height, row by row
};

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

// The names of the layers besides the one taken (all layer names in order, taken its index).
std::vector<std::string> layers_left_out(const std::vector<std::string>& all, std::size_t taken);

// Map cells from a Tiled map: its size within the map file's limits, every gid within its
// one tileset and without flip bits, the map's tile size that of the tileset. tileset, when
// given, is set to the index of the tileset the cells use (the first when none is used).
MapCells cells_of(const TiledMap& map, const std::string& name, std::size_t* tileset = nullptr);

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
