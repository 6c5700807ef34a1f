// The tile sheet of the walk-test world ("tree.pat"). Multi-tile objects sit as blocks on the
// 20-wide sheet, so that the map editor's picker can take each one as a brush.
#include "world.h"

#include "mkdata.h"

#include "formats/tilefile.h"

#include <stdexcept>

namespace mkdata {

namespace {

const std::vector<std::string> kGrassCell = {"gg", "gg"};
const std::vector<std::string> kWaterCell = {"ww", "ww"};

// Corner rows for a w by h block standing on a single terrain; the extra one each way is there
// because bake wants grid points.
std::vector<std::string> all(char t, int w, int h) {
    return std::vector<std::string>(static_cast<size_t>(h + 1),
                                    std::string(static_cast<size_t>(w + 1), t));
}

// Bit b of the mask turns corner b from grass to the other terrain, in the order classify uses.
// Mask 12 sets bits 2 and 3, so with dirt it gives "ggdd", the lower half.
std::string mask_corners(int mask, char other) {
    std::string c = "gggg";
    for (int b = 0; b < 4; ++b)
        if (mask & (1 << b)) c[static_cast<size_t>(b)] = other;
    return c;
}

// The masks of a 5 x 3 transition block: a round patch (3 x 3), a round hole (2 x 2) and
// the two diagonals.
constexpr int kBlobBlock[3][5] = {{8, 12, 4, 7, 11}, {10, 15, 5, 13, 14}, {2, 3, 1, 6, 9}};

// Collects tiles by slot number, row * kSheetColumns + col. The two vectors grow together, and
// used tells a filled slot from one that resizing merely created.
struct Sheet {
    std::vector<Canvas> slots;
    std::vector<bool> used;

    // Slots may be filled in any order, but each only once. col has to stay below kSheetColumns,
    // because a larger value lands in the next row.
    void put(int col, int row, const Canvas& t) {
        const size_t i = static_cast<size_t>(row * kSheetColumns + col);
        if (t.w != kTile || t.h != kTile) throw std::logic_error("tile of the wrong size");
        if (slots.size() <= i) slots.resize(i + 1), used.resize(i + 1, false);
        if (used[i]) throw std::logic_error("two tiles in one sheet slot");
        slots[i] = t;
        used[i] = true;
    }
    // Bakes the sprite onto its ground and stores the pieces as a block whose top left tile is at
    // col, row. The returned Stamp records the block's place, size and ground corners.
    Stamp stamp(int col, int row, const Canvas& sprite, std::vector<std::string> corners) {
        Stamp s;
        s.col = col;
        s.row = row;
        s.w = sprite.w / kTile;
        s.h = sprite.h / kTile;
        s.corners = corners;
        const std::vector<Canvas> tiles = bake(sprite, corners);
        for (int j = 0; j < s.h; ++j)
            for (int i = 0; i < s.w; ++i)
                put(col + i, row + j, tiles[static_cast<size_t>(j * s.w + i)]);
        return s;
    }
};

// Lays out the whole sheet and records where everything went. The positions are fixed by hand, so
// moving or resizing an object means rearranging its neighbours: an overlap throws in put, a hole
// throws in the check at the end.
World build() {
    World w;
    Sheet sh;
    // Row 0: ground variants and small things.
    for (int v = 0; v < 4; ++v) {
        sh.put(v, 0, grass_tile(v));
        w.grass[v] = v;
    }
    for (int k = 0; k < 4; ++k) w.flowers[k] = sh.stamp(4 + k, 0, sprite_flowers(k), kGrassCell);
    w.tall_grass = sh.stamp(8, 0, sprite_tall_grass(), kGrassCell);
    w.bush = sh.stamp(9, 0, sprite_bush(false), kGrassCell);
    w.berry_bush = sh.stamp(10, 0, sprite_bush(true), kGrassCell);
    w.rock = sh.stamp(11, 0, sprite_rock(0), kGrassCell);
    w.rocks = sh.stamp(12, 0, sprite_rock(1), kGrassCell);
    w.stump = sh.stamp(13, 0, sprite_stump(), kGrassCell);
    w.mushrooms = sh.stamp(14, 0, sprite_mushrooms(), kGrassCell);
    w.sign = sh.stamp(15, 0, sprite_sign(), kGrassCell);
    sh.put(16, 0, dirt_tile(0));
    sh.put(17, 0, dirt_tile(1));
    // In row 0 the slot number equals the column, so these numbers must follow the put calls
    // above.
    w.dirt[0] = 16;
    w.dirt[1] = 17;
    sh.put(18, 0, water_tile());
    w.water = 18;
    w.lilies = sh.stamp(19, 0, sprite_lilies(), kWaterCell);

    // Rows 1-3: transitions, two houses, a fenced garden bed.
    w.dirt_mask[0] = w.water_mask[0] = w.grass[0];
    // The block holds each mask from 1 to 15 once, which together with mask 0 above fills both
    // tables. Dirt takes columns 0-4 and water 5-9: mask 8, first in the block, lands in slots 20
    // and 25.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 5; ++i) {
            const int m = kBlobBlock[j][i];
            sh.put(i, 1 + j, terrain_tile(mask_corners(m, kDirt)));
            sh.put(5 + i, 1 + j, terrain_tile(mask_corners(m, kWater)));
            w.dirt_mask[m] = (1 + j) * kSheetColumns + i;
            w.water_mask[m] = (1 + j) * kSheetColumns + 5 + i;
        }
    // The "dd" in the last row puts dirt at the two bottom corners of cell 1, the door_cell of
    // both houses, so a path can join at the door.
    w.house_a = sh.stamp(10, 1, sprite_house(0), {"gggg", "gggg", "gggg", "gddg"});
    w.house_b = sh.stamp(13, 1, sprite_house(1), {"ggggg", "ggggg", "ggggg", "gddgg"});
    w.fence_box = sh.stamp(17, 1, sprite_fence_box(), all(kGrass, 3, 3));

    // Rows 4-6: the bridge and the larger plants and things.
    w.bridge = sh.stamp(0, 4, sprite_bridge(), {"gwwwwg", "dwwwwd", "dwwwwd", "gwwwwg"});
    w.oak = sh.stamp(5, 4, sprite_tree(0), all(kGrass, 2, 2));
    w.apple = sh.stamp(7, 4, sprite_tree(1), all(kGrass, 2, 2));
    w.olive = sh.stamp(9, 4, sprite_tree(2), all(kGrass, 2, 2));
    w.pine = sh.stamp(11, 4, sprite_conifer(0), all(kGrass, 1, 2));
    w.fir = sh.stamp(12, 4, sprite_conifer(1), all(kGrass, 1, 2));
    w.boulder = sh.stamp(13, 4, sprite_boulder(), all(kGrass, 2, 2));
    w.well = sh.stamp(15, 4, sprite_well(), all(kGrass, 2, 2));
    w.fence_left = sh.stamp(17, 4, sprite_fence_end(true), kGrassCell);
    w.fence_right = sh.stamp(18, 4, sprite_fence_end(false), kGrassCell);
    w.water_rock = sh.stamp(19, 4, sprite_water_rock(), kWaterCell);
    w.crops = sh.stamp(17, 5, sprite_crops(), kGrassCell);
    w.haystack = sh.stamp(18, 5, sprite_haystack(), kGrassCell);
    w.log = sh.stamp(19, 5, sprite_log(), kGrassCell);

    // Blocks reach down to row 6, where only the bridge's five tiles stand, so the sheet ends at 6
    // * 20 + 5 = 125 slots and each of them must be filled.
    for (size_t i = 0; i < sh.slots.size(); ++i)
        if (!sh.used[i]) throw std::logic_error("gap in the tile sheet");
    if (sh.slots.size() > 255) throw std::logic_error("too many tiles");
    w.tiles = sh.slots;
    // Rejects special values such as negative ones left over from drawing, and lets tile_file
    // narrow each pixel to a byte without loss.
    for (const Canvas& t : w.tiles)
        for (int p : t.px)
            if (p < 16 || p > 255) throw std::logic_error("tile pixel outside the world colours");
    return w;
}

} // namespace

// Built on the first call and kept until the program ends, so callers share one instance and may
// hold the reference. An exception from build passes to the caller, and the next call tries again.
const World& world() {
    static const World w = build();
    return w;
}

// Writes the tiles in slot order, so the indices stored in World are also the tile numbers in the
// file. The limit of 255 tiles in build keeps the count within uint16_t.
Bytes tile_file() {
    const World& w = world();
    Bytes pixels;
    for (const Canvas& t : w.tiles)
        for (int p : t.px) pixels.push_back(static_cast<uint8_t>(p));
    return formats::encode_tile_file({kTile, kTile, static_cast<uint16_t>(w.tiles.size())},
                                     pixels.data(), pixels.size());
}

} // namespace mkdata
