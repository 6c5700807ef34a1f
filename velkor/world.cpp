// Tile and map stores and the world view. Sizes come from file headers, so every product is
// checked against the store it describes before anything is read or drawn.
#include "velkor/world.h"

#include "velkor/pages.h"

#include "formats/mapfile.h"
#include "formats/tilefile.h"

#include <new>

namespace velkor {

void init_tile_buffer() {
    delete[] TILE_BUFFER;
    // A tile of no pixels, or of more than the store can hold, leaves no tiles at all; a
    // count whose tiles overrun the store keeps the tiles that fit.
    const uint32_t bytes = static_cast<uint32_t>(TX_SIZE) * TY_SIZE;
    TILE_SIZE = bytes <= formats::TILE_STORE_MAX ? static_cast<uint16_t>(bytes) : 0;
    COUNT = formats::tiles_kept(TX_SIZE, TY_SIZE, COUNT);
    TILE_BUFFER = new (std::nothrow) uint8_t[static_cast<std::size_t>(TILE_SIZE) * COUNT]();
    if (!TILE_BUFFER) COUNT = 0;
}

void init_map_buffer() {
    delete[] MAP_BUFFER;
    // Cells past the store's limit are cut off: they show as background like any cell past
    // the end of the map.
    MAP_SIZE = formats::map_cells_kept(MX_SIZE, MY_SIZE);
    MAP_BUFFER = new (std::nothrow) uint16_t[MAP_SIZE]();
    if (!MAP_BUFFER) MAP_SIZE = 0;
}

void load_tile_bytes(const uint8_t* data, std::size_t n) {
    formats::TileHeader h;
    formats::parse_tile_header(data, n, h); // a short header reads as 0
    T_HEADER[0] = h.width;
    T_HEADER[1] = h.height;
    T_HEADER[2] = h.count;
    TX_SIZE = T_HEADER[0];
    TY_SIZE = T_HEADER[1];
    COUNT = T_HEADER[2];
    init_tile_buffer();
    if (TILE_BUFFER)
        formats::copy_tile_bytes(data, n, TILE_BUFFER, static_cast<std::size_t>(TILE_SIZE) * COUNT);
}

void load_map_bytes(const uint8_t* data, std::size_t n) {
    formats::MapHeader h;
    formats::parse_map_header(data, n, h); // a short header reads as 0
    M_HEADER[0] = h.width;
    M_HEADER[1] = h.height;
    MX_SIZE = M_HEADER[0];
    MY_SIZE = M_HEADER[1];
    init_map_buffer();
    if (MAP_BUFFER) formats::copy_map_cells(data, n, MAP_BUFFER, MAP_SIZE);
}

void free_world() {
    delete[] MAP_BUFFER;
    MAP_BUFFER = nullptr;
    MAP_SIZE = 0;
    delete[] TILE_BUFFER;
    TILE_BUFFER = nullptr;
    COUNT = 0;
}

void game_board() {
    const uint16_t wide = SCX - SBX, high = SCY - SBY;
    tt = TX_SIZE ? wide / TX_SIZE : 0;
    rr = TY_SIZE ? high / TY_SIZE : 0;
    mm = (wide - tt * TX_SIZE) / 2;
    nn = (high - rr * TY_SIZE) / 2;
    if (!page[1] || !TILE_BUFFER) return;
    // Exactly tt columns and rr rows: with an odd margin the test x < SCX - mm would admit one
    // more column (or row) that runs out of the window, for tall tiles past the page's end.
    for (uint16_t i = 0; i < rr; i++) {
        const int y = SBY + nn + i * TY_SIZE;
        // Cell numbers are not cut to 16 bits: a cell past the end of the map is background.
        const long first = (static_cast<long>(YPOS) + i) * MX_SIZE + XPOS;
        for (uint16_t j = 0; j < tt; j++) {
            const int x = SBX + mm + j * TX_SIZE;
            const long cell = first + j;
            if (cell < 0 || cell >= MAP_SIZE) continue;
            const uint16_t v = MAP_BUFFER[cell];
            if (v == 0 || v > COUNT) continue; // empty, or no such tile
            copy_image(static_cast<int16_t>(x), static_cast<int16_t>(y),
                       static_cast<int16_t>(x + TX_SIZE - 1), static_cast<int16_t>(y + TY_SIZE - 1),
                       TILE_BUFFER + static_cast<std::size_t>(v - 1) * TILE_SIZE, page[1]);
        }
    }
}

} // namespace velkor
