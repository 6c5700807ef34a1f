// The map editor's loaders over the same bytes: the map file gives a refusal or a map within
// the store's limits that encodes back to the bytes it was read from; the tile file gives a
// refusal or a set the board and the picker can show, holding the file's bytes and no more.
#include "formats/mapfile.h"
#include "formats/tilefile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

void check_map(const uint8_t* data, std::size_t size) {
    formats::MapData m;
    if (!formats::parse_map_file(data, size, m)) return;
    const std::size_t cells = static_cast<std::size_t>(m.width) * m.height;
    if (cells > formats::MAP_CELLS_MAX || m.cells.size() != cells) std::abort();
    const std::vector<uint8_t> back = formats::encode_map_file(m.width, m.height, m.cells.data());
    // What the file holds comes back; what it lacks comes back as 0.
    const std::size_t same = std::min(size, back.size());
    if (std::memcmp(back.data(), data, same) != 0) std::abort();
    for (std::size_t i = same; i < back.size(); i++)
        if (back[i] != 0) std::abort();
}

void check_tiles(const uint8_t* data, std::size_t size) {
    formats::TileSet t;
    if (!formats::parse_tile_file(data, size, t)) return;
    if (t.width == 0 || t.width > 320 || t.height == 0) std::abort();
    const std::size_t bytes = static_cast<std::size_t>(t.width) * t.height * t.count;
    if (bytes > formats::TILE_STORE_MAX || t.pixels.size() != bytes) std::abort();
    const std::size_t have = std::min(size - formats::TILE_HEADER_BYTES, bytes);
    if (have && std::memcmp(t.pixels.data(), data + formats::TILE_HEADER_BYTES, have) != 0)
        std::abort();
    for (std::size_t i = have; i < bytes; i++)
        if (t.pixels[i] != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    check_map(data, size);
    check_tiles(data, size);
    return 0;
}
