// The tile sheet picture and cutting tiles out of pictures.
#include "tools/tegel/sheet.h"

#include <algorithm>

namespace tegel {

// Lays a tile set out as one enlarged picture of indices, and cuts such a picture back into tiles.
// Both go row by row, so tile k is at column k % columns and row k / columns. A sheet at scale 1
// cuts back into the same tiles, but blank places in its last row return as extra tiles of index
// 0.
uint32_t sheet_columns(uint16_t tile_width) {
    return tile_width == 0 ? 1 : std::max<uint32_t>(1, 320u / tile_width);
}

Sheet sheet_of(const Tiles& tiles, uint32_t columns, uint32_t scale, const std::string& name) {
    if (tiles.count == 0) refuse(name, "holds no tiles");
    if (columns == 0) refuse(name, "a sheet needs at least one column");
    if (scale == 0) refuse(name, "the scale must be 1 or more");
    const uint32_t tw = tiles.width, th = tiles.height;
    const uint32_t cols = columns;
    // Rounds up: 10 tiles in 4 columns take (10 + 3) / 4 = 3 rows.
    const uint32_t rows = (tiles.count + cols - 1) / cols;
    const uint64_t w = uint64_t{cols} * tw * scale, h = uint64_t{rows} * th * scale;
    // Checked while still 64-bit, before the sizes are narrowed and the picture is allocated.
    check_picture_size(w, h, name);
    Sheet s;
    s.width = static_cast<uint32_t>(w);
    s.height = static_cast<uint32_t>(h);
    s.columns = cols;
    s.indices.assign(std::size_t{s.width} * s.height, 0);
    const std::size_t tile_bytes = std::size_t{tw} * th;
    for (uint32_t k = 0; k < tiles.count; k++) {
        const uint8_t* tile = tiles.pixels.data() + k * tile_bytes;
        // Tile 5 of 16 x 16 in 4 columns at scale 2 starts at x = 32, y = 32.
        const std::size_t x0 = std::size_t{k % cols} * tw * scale;
        const std::size_t y0 = std::size_t{k / cols} * th * scale;
        // Dividing by scale repeats each source pixel: at scale 3, x 0 to 2 read tile column 0 and
        // 3 to 5 read column 1.
        for (std::size_t y = 0; y < std::size_t{th} * scale; y++)
            for (std::size_t x = 0; x < std::size_t{tw} * scale; x++)
                s.indices[(y0 + y) * s.width + x0 + x] = tile[(y / scale) * tw + x / scale];
    }
    return s;
}

Tiles cut_tiles(const Bytes& indices, uint32_t width, uint32_t height, uint32_t tw, uint32_t th,
                const std::string& name) {
    // Must come first, as the remainders below divide by these.
    if (tw == 0 || th == 0) refuse(name, "tiles of no width or height");
    const std::string size = size_text(width, height) + " pixels";
    if (width % tw != 0 || height % th != 0)
        refuse(name,
               "picture of " + size + " is not a whole number of " + size_text(tw, th) + " tiles");
    const uint64_t cols = width / tw, rows = height / th;
    // A side of 0 passes the remainder test, so an empty picture is caught here.
    if (cols == 0 || rows == 0)
        refuse(name, "picture of " + size + " holds no " + size_text(tw, th) + " tile");
    Tiles t;
    t.width = static_cast<uint16_t>(tw);
    t.height = static_cast<uint16_t>(th);
    const uint64_t count = cols * rows;
    // Tile sets stay far below this; the bound keeps a huge picture from taking the memory.
    if (count * tw * th > PICTURE_PIXELS_MAX) refuse(name, "too many tiles");
    t.count = static_cast<uint32_t>(count);
    t.pixels.reserve(count * tw * th);
    for (uint64_t r = 0; r < rows; r++)
        for (uint64_t c = 0; c < cols; c++) {
            const uint64_t x0 = c * tw, y0 = r * th;
            for (uint32_t y = 0; y < th; y++) {
                const uint8_t* row = indices.data() + (y0 + y) * width + x0;
                t.pixels.insert(t.pixels.end(), row, row + tw);
            }
        }
    return t;
}

} // namespace tegel
