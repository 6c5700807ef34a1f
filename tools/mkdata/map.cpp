// The walk-test map ("tree.map"): a long strip of countryside along a road, drawn with the
// tiles of tiles.cpp. Terrain is laid out on the cell corners first (road, rivers, ponds,
// house yards), then objects are stamped where their ground fits, then every other cell takes
// the ground tile of its corners.
#include "world.h"

#include "mkdata.h"

#include "formats/mapfile.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace mkdata {

namespace {

constexpr int kMapW = 840; // the walk test scrolls to column 800 and shows 16 columns
constexpr int kMapH = 20;  // it shows rows 5..13; the rest is there for the map editor
constexpr int kRoadTop = 13, kRoadBottom = 14; // corner rows that are always road

struct Gen {
    const World& wd = world();
    std::vector<std::string> v; // corner terrain, (kMapH + 1) rows of kMapW + 1
    std::vector<int> cell;      // tile per cell, -1 while open

    Gen() : v(kMapH + 1, std::string(kMapW + 1, kGrass)), cell(kMapW * kMapH, -1) {}

    char& at(int x, int y) { return v[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
    bool corner_ok(int x, int y) const { return x >= 0 && y >= 0 && x <= kMapW && y <= kMapH; }
    int& tile(int x, int y) { return cell[static_cast<size_t>(y * kMapW + x)]; }

    bool fits(const Stamp& s, int x, int y) {
        if (x < 0 || y < 0 || x + s.w > kMapW || y + s.h > kMapH) return false;
        for (int j = 0; j < s.h; ++j)
            for (int i = 0; i < s.w; ++i)
                if (tile(x + i, y + j) >= 0) return false;
        for (int j = 0; j <= s.h; ++j)
            for (int i = 0; i <= s.w; ++i)
                if (at(x + i, y + j) != s.corners[static_cast<size_t>(j)][static_cast<size_t>(i)])
                    return false;
        return true;
    }
    // Places a stamp, taking its ground into the corner terrain.
    void force(const Stamp& s, int x, int y) {
        for (int j = 0; j <= s.h; ++j)
            for (int i = 0; i <= s.w; ++i)
                at(x + i, y + j) = s.corners[static_cast<size_t>(j)][static_cast<size_t>(i)];
        if (!fits(s, x, y))
            throw std::logic_error("stamp overlaps another at column " + std::to_string(x));
        place(s, x, y);
    }
    void place(const Stamp& s, int x, int y) {
        for (int j = 0; j < s.h; ++j)
            for (int i = 0; i < s.w; ++i) tile(x + i, y + j) = s.tile(i, j);
    }
    bool try_place(const Stamp& s, int x, int y) {
        if (!fits(s, x, y)) return false;
        place(s, x, y);
        return true;
    }
};

// A river crossing the road at corner column a (four corners of water under the bridge),
// winding above and below.
void river(Gen& g, int a, uint32_t seed) {
    std::vector<int> left(kMapH + 1, a), width(kMapH + 1, 4);
    for (int y = 10; y >= 0; --y) {
        const int step = static_cast<int>(hash3(y, 0, seed) % 5) - 2; // -2..2, mostly small
        left[y] = std::max(a - 4, std::min(a + 4, left[y + 1] + (step / 2)));
        width[y] = 3 + static_cast<int>(hash3(y, 1, seed) % 3);
    }
    for (int y = 17; y <= kMapH; ++y) {
        const int step = static_cast<int>(hash3(y, 2, seed) % 5) - 2;
        left[y] = std::max(a - 4, std::min(a + 4, left[y - 1] + (step / 2)));
        width[y] = 3 + static_cast<int>(hash3(y, 3, seed) % 3);
    }
    for (int y = 0; y <= kMapH; ++y)
        for (int i = 0; i < width[y]; ++i) g.at(left[y] + i, y) = kWater;
    g.force(g.wd.bridge, a - 1, 12);
}

void pond(Gen& g, double cx, double cy, double rx, double ry, uint32_t seed) {
    for (int y = 0; y <= kMapH; ++y)
        for (int x = 0; x <= kMapW; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy + smooth_noise(x, y, 2.5, seed) * 0.25 < 1) g.at(x, y) = kWater;
        }
}

// A house facing the road with a short path from its door down to the road.
void house(Gen& g, int x, bool big) {
    const Stamp& s = big ? g.wd.house_b : g.wd.house_a;
    g.force(s, x, 8);
    for (int y = 11; y <= kRoadTop; ++y) g.at(x + 1, y) = g.at(x + 2, y) = kDirt;
}

// A fenced garden: corners, rails, posts, crops inside, a gate in the bottom run.
void garden(Gen& g, int x, int y, int w, int h) {
    const Stamp& b = g.wd.fence_box;
    auto piece = [&](int i, int j) {
        const int bi = i == 0 ? 0 : (i == w - 1 ? 2 : 1);
        const int bj = j == 0 ? 0 : (j == h - 1 ? 2 : 1);
        if (bj == 2 && bi == 1 && i != w / 2) return b.tile(1, 0); // plain rail beside the gate
        if (bj == 1 && bi == 1) return g.wd.crops.tile(0, 0);
        return b.tile(bi, bj);
    };
    for (int j = 0; j <= h; ++j)
        for (int i = 0; i <= w; ++i)
            if (g.at(x + i, y + j) != kGrass) throw std::logic_error("garden on open ground only");
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (g.tile(x + i, y + j) >= 0) throw std::logic_error("garden overlaps");
            g.tile(x + i, y + j) = piece(i, j);
        }
}

// A run of fence along the road side, where the ground is open grass.
void fence(Gen& g, int x, int y, int n) {
    for (int i = 0; i < n; ++i)
        if (!g.fits(g.wd.fence_left, x + i, y)) return;
    for (int i = 0; i < n; ++i)
        g.tile(x + i, y) = i == 0       ? g.wd.fence_left.tile(0, 0)
                           : i == n - 1 ? g.wd.fence_right.tile(0, 0)
                                        : g.wd.fence_box.tile(1, 0); // a plain stretch of rail
}

struct Zone {
    int from, to;
    double trees, rocks, flowers;
};

// Density of things along the strip: forests, rocky ground, meadows.
constexpr Zone kZones[] = {
    {0, 60, 0.10, 0.03, 0.10},    {60, 80, 0.14, 0.04, 0.06},   {80, 135, 0.55, 0.03, 0.03},
    {135, 170, 0.08, 0.03, 0.14}, {170, 215, 0.06, 0.16, 0.04}, {215, 280, 0.10, 0.03, 0.10},
    {280, 320, 0.16, 0.05, 0.06}, {320, 385, 0.05, 0.02, 0.30}, {385, 465, 0.50, 0.05, 0.04},
    {465, 510, 0.10, 0.03, 0.12}, {510, 560, 0.18, 0.06, 0.06}, {560, 620, 0.10, 0.03, 0.10},
    {620, 710, 0.45, 0.06, 0.04}, {710, 780, 0.12, 0.08, 0.10}, {780, 816, 0.10, 0.03, 0.10},
    {816, 840, 0.60, 0.03, 0.03},
};

const Zone& zone(int x) {
    for (const Zone& z : kZones)
        if (x >= z.from && x < z.to) return z;
    return kZones[0];
}

void decorate(Gen& g) {
    const World& w = g.wd;
    // Trees first, big before small; the road's edge rows stay light so the road reads.
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            const Zone& z = zone(x);
            double p = z.trees > 0.4 ? 0.9 : z.trees;
            if (y >= 10 && y <= 15) p *= 0.35;
            if (rnd(x, y, 301) >= p) continue;
            const uint32_t kind = hash3(x, y, 302) % 10;
            const Stamp& s = kind < 4   ? w.oak
                             : kind < 6 ? w.pine
                             : kind < 7 ? w.fir
                             : kind < 9 ? w.olive
                                        : w.apple;
            g.try_place(s, x, y);
        }
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            const Zone& z = zone(x);
            const double r = rnd(x, y, 311);
            if (r < z.rocks) {
                const uint32_t k = hash3(x, y, 312) % 6;
                const Stamp& s = k == 0 ? w.boulder : k < 3 ? w.rock : k < 5 ? w.rocks : w.stump;
                g.try_place(s, x, y);
            } else if (r < z.rocks + 0.06) {
                const uint32_t k = hash3(x, y, 313) % 8;
                const Stamp& s = k < 3   ? w.bush
                                 : k < 4 ? w.berry_bush
                                 : k < 6 ? w.tall_grass
                                 : k < 7 ? w.mushrooms
                                         : w.log;
                g.try_place(s, x, y);
            }
        }
    // Flowers in drifts rather than evenly.
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            const double drift = smooth_noise(x, y, 5, 321) * 0.5 + 0.5;
            if (rnd(x, y, 322) >= zone(x).flowers * 2.2 * drift * drift) continue;
            const int kind = static_cast<int>(smooth_noise(x, y, 7, 323) * 2 + 2) & 3;
            g.try_place(w.flowers[kind], x, y);
        }
    // Lily pads and stones in open water.
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            const double r = rnd(x, y, 331);
            if (r < 0.05)
                g.try_place(w.water_rock, x, y);
            else if (r < 0.14)
                g.try_place(w.lilies, x, y);
        }
}

void ground(Gen& g) {
    const World& w = g.wd;
    for (int y = 0; y < kMapH; ++y)
        for (int x = 0; x < kMapW; ++x) {
            if (g.tile(x, y) >= 0) continue;
            const char c[4] = {g.at(x, y), g.at(x + 1, y), g.at(x, y + 1), g.at(x + 1, y + 1)};
            int dirt = 0, water = 0;
            for (int b = 0; b < 4; ++b) {
                if (c[b] == kDirt) dirt |= 1 << b;
                if (c[b] == kWater) water |= 1 << b;
            }
            if (dirt && water)
                throw std::logic_error("road meets water outside a bridge at column " +
                                       std::to_string(x) + ", row " + std::to_string(y));
            int t;
            if (dirt == 15)
                t = rnd(x, y, 341) < 0.22 ? w.dirt[1] : w.dirt[0];
            else if (dirt)
                t = w.dirt_mask[dirt];
            else if (water == 15)
                t = w.water;
            else if (water)
                t = w.water_mask[water];
            else {
                const double r = rnd(x, y, 343);
                t = r < 0.12   ? w.grass[2]
                    : r < 0.4  ? w.grass[1]
                    : r < 0.48 ? w.grass[3]
                               : w.grass[0];
            }
            g.tile(x, y) = t;
        }
}

std::vector<int> build() {
    Gen g;
    // The road, wider here and there.
    for (int x = 0; x <= kMapW; ++x) {
        for (int y = kRoadTop; y <= kRoadBottom; ++y) g.at(x, y) = kDirt;
        if (smooth_noise(x, 0, 7, 401) > 0.3) g.at(x, kRoadTop - 1) = kDirt;
        if (smooth_noise(x, 0, 6, 402) > 0.25) g.at(x, kRoadBottom + 1) = kDirt;
    }
    // Keep the road's edges plain where bridges, houses and gardens meet it.
    auto calm = [&g](int from, int to) {
        for (int x = std::max(0, from); x <= std::min(kMapW, to); ++x) {
            g.at(x, kRoadTop - 1) = kGrass;
            g.at(x, kRoadBottom + 1) = kGrass;
        }
    };
    const int rivers[] = {62, 300, 522, 742};
    const int houses[][2] = {{2, 0},   {21, 1},  {36, 0},  {232, 1}, {247, 0},
                             {572, 0}, {586, 1}, {603, 0}, {790, 1}, {806, 0}};
    for (int a : rivers) calm(a - 4, a + 8);
    for (const auto& h : houses) calm(h[0] - 1, h[0] + 5);
    calm(6, 16);
    calm(41, 52);
    calm(252, 258);
    calm(261, 271);
    calm(607, 626);
    calm(795, 816);

    uint32_t seed = 500;
    for (int a : rivers) river(g, a, seed++);
    pond(g, 152, 6, 6.5, 2.6, 511);
    pond(g, 486, 6.5, 9, 2.8, 512);
    pond(g, 198, 18.5, 8, 2.2, 513);
    pond(g, 676, 2.5, 7, 2.4, 514);

    for (const auto& h : houses) house(g, h[0], h[1] != 0);
    garden(g, 6, 8, 5, 3);
    garden(g, 252, 8, 4, 3);
    garden(g, 608, 8, 4, 3);
    garden(g, 810, 8, 5, 3);
    garden(g, 104, 16, 7, 3);
    garden(g, 356, 16, 6, 3);
    g.force(g.wd.well, 28, 6);
    g.force(g.wd.well, 240, 5);
    g.force(g.wd.well, 597, 5);
    g.try_place(g.wd.sign, 13, 11);
    g.try_place(g.wd.sign, 58, 11);
    g.try_place(g.wd.sign, 296, 11);
    g.try_place(g.wd.sign, 799, 11);
    fence(g, 42, 11, 9);
    fence(g, 262, 11, 8);
    fence(g, 615, 11, 10);
    fence(g, 420, 15, 6);
    g.try_place(g.wd.haystack, 112, 15);
    g.try_place(g.wd.haystack, 114, 15);
    g.try_place(g.wd.haystack, 363, 15);

    decorate(g);
    ground(g);
    return g.cell;
}

} // namespace

Bytes map_file() {
    std::vector<uint16_t> cells;
    for (int t : build()) cells.push_back(static_cast<uint16_t>(t + 1)); // 0 is an empty cell
    return formats::encode_map_file(kMapW, kMapH, cells.data());
}

} // namespace mkdata
