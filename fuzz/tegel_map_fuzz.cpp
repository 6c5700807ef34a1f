// The converter's Tiled map reader (TMX, TSX and Tiled JSON) over any bytes: a refusal or a
// map whose cells fit the map file; never a crash, a hang or a read outside the input. The
// input is the map, and also the tileset file and picture it may name.
#include "tools/tegel/png_io.h"
#include "tools/tegel/tiled.h"

#include <cstdlib>

namespace {

void check(const tegel::TiledMap& m) {
    const uint64_t cells = uint64_t{m.width} * m.height;
    if (cells > tegel::MAP_CELLS_MAX) std::abort();
    for (const tegel::TiledLayer& l : m.layers)
        if (l.gids.size() != cells) std::abort();
    for (bool flatten : {false, true}) try {
            const tegel::TiledImport im =
                tegel::import_cells(m, {std::nullopt, flatten, false}, "m");
            if (im.cells.cells.size() != cells) std::abort();
            for (uint16_t v : im.cells.cells)
                if (v > im.tiles.size()) std::abort();
        } catch (const tegel::Refusal&) {
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const tegel::Bytes bytes(data, data + size);
    // A tileset file named by the map is the same bytes; a picture is read as PNG.
    const tegel::Loader load = [&](const std::string& path) {
        if (tegel::extension_of(path) == "png") tegel::read_png(bytes, path);
        return bytes;
    };
    for (int reader = 0; reader < 3; reader++) {
        try {
            if (reader == 0) check(tegel::read_tmx(bytes, "m.tmx", load));
            if (reader == 1) check(tegel::read_tmj(bytes, "m.tmj", load));
            if (reader == 2) tegel::read_tsx(bytes, "t.tsx");
        } catch (const tegel::Refusal&) {
        }
    }
    return 0;
}
