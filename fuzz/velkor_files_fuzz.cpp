// VELKOR's tile file and map file readers and the world view drawn from them. Input: the
// tile file's length (2 bytes), XPOS (2 bytes), the tile file, then the map file.
#include "formats/mapfile.h"
#include "formats/tilefile.h"
#include "velkor/pages.h"
#include "velkor/world.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool paged = velkor::page_on();
    if (!paged || size < 4) return 0;
    const std::size_t tile_len = std::min<std::size_t>(formats::get_word(data, size, 0), size - 4);
    const uint16_t xpos = formats::get_word(data, size, 2);
    const uint8_t* tiles = data + 4;
    velkor::load_tile_bytes(tiles, tile_len);
    velkor::load_map_bytes(tiles + tile_len, size - 4 - tile_len);

    // The stores never exceed what 16-bit sizes allow.
    if (static_cast<uint32_t>(velkor::TILE_SIZE) * velkor::COUNT > formats::TILE_STORE_MAX)
        std::abort();
    if (velkor::MAP_SIZE > formats::MAP_CELLS_MAX) std::abort();

    velkor::YPOS = 5;
    for (int16_t x : {int16_t{0}, static_cast<int16_t>(xpos % 801), int16_t{800}}) {
        velkor::XPOS = x;
        velkor::game_board();
    }
    return 0;
}
