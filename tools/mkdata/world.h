// The walk-test world: the tile sheet of "tree.pat" and what the map generator needs to know
// about it. Terrain is described at the cell corners (grass, dirt, water); a cell shows the
// tile made for its four corners. Multi-cell objects are stamps: a block of tiles on the sheet
// plus the corner terrain they were drawn on, which the map must reproduce around them.
#pragma once

#include "art.h"

#include <string>
#include <vector>

namespace mkdata {

enum Terrain : char { kGrass = 'g', kDirt = 'd', kWater = 'w' };

constexpr int kTile = 16;
constexpr int kSheetColumns = 20; // the tile sheet is 320 pixels wide

struct Stamp {
    int col = 0, row = 0;             // top-left tile on the sheet
    int w = 1, h = 1;                 // in cells
    std::vector<std::string> corners; // h + 1 rows of w + 1 terrain letters
    int tile(int dx, int dy) const { return (row + dy) * kSheetColumns + col + dx; }
};

struct World {
    std::vector<Canvas> tiles; // 16 x 16, fully opaque

    int grass[4] = {}; // plain, tufts, light patch, dots of flowers
    Stamp flowers[4];  // red, yellow, violet, white
    int dirt[2] = {};  // plain, pebbles
    int water = 0;
    // Transition tiles by corner mask (bit 0 top left, 1 top right, 2 bottom left, 3 bottom
    // right; a set bit is dirt or water, a clear one grass). Mask 0 is plain grass.
    int dirt_mask[16] = {};
    int water_mask[16] = {};

    Stamp tall_grass, bush, berry_bush, rock, rocks, stump, mushrooms, sign;
    Stamp water_rock, lilies;
    Stamp oak, apple, olive, pine, fir, boulder, well;
    Stamp house_a, house_b, bridge;
    Stamp fence_box; // 3 x 3: corners, rails, posts round a garden bed; gate at bottom middle
    Stamp fence_left, fence_right; // ends of a rail running left-right
    Stamp crops, haystack, log;
};

const World& world();

// The tile for four corner terrains, drawn the same way wherever it is needed (terrain.cpp).
Canvas terrain_tile(const std::string& corners); // TL, TR, BL, BR
Canvas grass_tile(int variant); // 0 plain, 1 tufts, 2 light patch, 3 dots of flowers
Canvas dirt_tile(int variant);  // 0 plain, 1 pebbles
Canvas water_tile();
// Bakes a sprite covering w x h cells onto the terrain its corners describe.
std::vector<Canvas> bake(const Canvas& sprite, const std::vector<std::string>& corners);

// Object sprites (objects.cpp); sizes in pixels are multiples of the tile size.
Canvas sprite_tree(int kind);    // 0 oak, 1 apple, 2 olive: 32 x 32
Canvas sprite_conifer(int kind); // 0 pine, 1 fir: 16 x 32
Canvas sprite_bush(bool berries);
Canvas sprite_rock(int kind); // 0 one stone, 1 a pair
Canvas sprite_boulder();      // 32 x 32
Canvas sprite_stump();
Canvas sprite_mushrooms();
Canvas sprite_sign();
Canvas sprite_tall_grass();
Canvas sprite_flowers(int kind);
Canvas sprite_water_rock();
Canvas sprite_lilies();
Canvas sprite_well();          // 32 x 32
Canvas sprite_house(int kind); // 0: 48 x 48 tiled roof, 1: 64 x 48 slate roof
Canvas sprite_bridge();        // 80 x 48
Canvas sprite_fence_box();     // 48 x 48
Canvas sprite_fence_end(bool left);
Canvas sprite_crops();
Canvas sprite_haystack();
Canvas sprite_log();

} // namespace mkdata
