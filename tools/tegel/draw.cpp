// The whole map drawn as DORNE's board draws its cells, without the board's window.
#include "tools/tegel/sheet.h"

namespace tegel {

// Paints a map cell by cell into one RGBA picture, looking each tile pixel up in the palette's
// shown colours. Cells that hold 0 or a number past the tile set keep the zero fill and so stay
// fully transparent; the latter are also counted in missing for the caller.
MapPicture draw_map(const MapCells& map, const Tiles& tiles, const Palette& palette,
                    const std::string& name) {
    const uint32_t tw = tiles.width, th = tiles.height;
    if (map.cells.empty()) refuse(name, "map has no cells");
    // Multiplied in 64 bits, so the check sees the true size before the 32-bit products below.
    check_picture_size(uint64_t{map.width} * tw, uint64_t{map.height} * th, name);
    MapPicture pic;
    pic.width = map.width * tw;
    pic.height = map.height * th;
    pic.rgba.assign(std::size_t{pic.width} * pic.height * 4, 0);
    const std::vector<Rgb> colours = shown_colours(palette);
    const std::size_t tile_bytes = std::size_t{tw} * th;
    for (uint32_t cy = 0; cy < map.height; cy++)
        for (uint32_t cx = 0; cx < map.width; cx++) {
            const uint16_t v = map.cells[std::size_t{cy} * map.width + cx];
            if (v == 0) continue;
            if (v > tiles.count) {
                pic.missing++;
                continue;
            }
            // Cells number tiles from 1: with 16 x 16 tiles, 3 starts at byte 512.
            const uint8_t* tile = tiles.pixels.data() + (v - 1) * tile_bytes;
            for (uint32_t y = 0; y < th; y++) {
                uint8_t* out = &pic.rgba[((std::size_t{cy} * th + y) * pic.width + cx * tw) * 4];
                for (uint32_t x = 0; x < tw; x++) {
                    const Rgb& c = colours[tile[y * tw + x]];
                    *out++ = c.r;
                    *out++ = c.g;
                    *out++ = c.b;
                    *out++ = 255;
                }
            }
        }
    return pic;
}

} // namespace tegel
