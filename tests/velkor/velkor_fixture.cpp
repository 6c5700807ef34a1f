/*
 * Builds the data files of the walk test in memory and writes them into a session's folder. The
 * tile, map and hero builders put a header of 16-bit words before the pixels or cells; the palette
 * is bare bytes. Map cells choose a tile and tiles carry colours worked out from their number, so
 * the two halves of a dumped tile lead back to the map cell.
 */
#include "tests/velkor/velkor_fixture.h"

#include "formats/bytes.h"

namespace vfix {

// Tile 65 gets left 23 and right 45; for the 200 tiles written here the halves use 20..29 and
// 40..59, which do not overlap.
uint8_t tile_left(int t) {
    return static_cast<uint8_t>(20 + t / 20);
}
uint8_t tile_right(int t) {
    return static_cast<uint8_t>(40 + t % 20);
}
int cell_row_mod(uint8_t left) {
    return left - 20;
}
int cell_column_mod(uint8_t right) {
    return right - 40;
}

Bytes tile_file(uint16_t tx, uint16_t ty, uint16_t count) {
    Bytes b = words({tx, ty, count});
    for (int t = 0; t < count; t++)
        for (int y = 0; y < ty; y++)
            for (int x = 0; x < tx; x++) b.push_back(x < tx / 2 ? tile_left(t) : tile_right(t));
    return b;
}

// Values start at 1 and stand for the tile one below: cell (25, 13) gives 66, hence tile 65.
uint16_t world_cell(int c, int r) {
    return static_cast<uint16_t>(1 + (r % 10) * 20 + c % 20);
}

Bytes map_file(uint16_t w, uint16_t h, const std::function<uint16_t(int, int)>& cell) {
    Bytes b = words({w, h});
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++) formats::put_word(b, cell(c, r));
    return b;
}

uint8_t hero_colour(int n) {
    return static_cast<uint8_t>(100 + n);
}

Bytes hero_file(int16_t w, int16_t h, std::size_t pixel_bytes, uint8_t colour) {
    Bytes b = words({static_cast<uint16_t>(w), static_cast<uint16_t>(h)});
    b.insert(b.end(), pixel_bytes, colour);
    return b;
}

Bytes palette_file() {
    Bytes b(768);
    for (int i = 0; i < 768; i++) b[i] = static_cast<uint8_t>(i * 7 + i / 3);
    return b;
}

void write_world(const Session& s) {
    s.write("sprite.plt", palette_file());
    s.write("ENG.FNT", test_font());
    s.write("tree.pat", tile_file(16, 16, 200));
    s.write("tree.map", map_file(820, 20, world_cell));
    static const char* const names[] = {"HERO01.IMG", "HERO02.IMG", "HERO03.IMG", "HERO04.IMG",
                                        "HERO05.IMG", "HERO06.IMG", "HERO07.IMG", "HERO08.IMG",
                                        "HERO09.IMG", "HERO10.IMG", "HERO11.IMG", "HERO12.IMG"};
    for (int n = 0; n < 12; n++) {
        if (n < 7)
            s.write(names[n], hero_file(32, 36, 1152, hero_colour(n)));
        else if (n < 11)
            s.write(names[n], hero_file(40, 64, 2560, hero_colour(n)));
        else
            s.write(names[n], hero_file(36, 40, 1440, hero_colour(n)));
    }
}

} // namespace vfix
