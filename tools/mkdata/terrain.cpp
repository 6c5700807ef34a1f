// Ground tiles: grass, dirt and water textures that repeat every tile, and the transitions
// between them, drawn from the terrain at the four corners of a cell.
#include "world.h"

#include "mkdata.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mkdata {

namespace {

// The remainder in C++ keeps the sign of v, so adding kTile and reducing again brings negatives
// back into 0..kTile-1: -3 gives 13.
int wrap16(int v) {
    return ((v % kTile) + kTile) % kTile;
}

// Signed distance between a pixel and a point on the 16-pixel torus.
int torus_delta(int a, int b) {
    // The result lies in -8..7 and goes the short way round: a = 1 with b = 15 gives 2, not -14. A
    // tuft or pebble that crosses one edge of the tile therefore carries on at the opposite edge.
    return wrap16(a - b + 8) - 8;
}

// Layers are painted in order and later ones win: noise base, stray specks, the clump of variant
// 2, tufts, then the flowers of variant 3. Variant 1 differs by its tufts only, and other values
// give plain grass.
int grass_pixel(int x, int y, int variant) {
    x = wrap16(x);
    y = wrap16(y);
    const double n = tile_noise(x, y, 16, 8, 11) * 0.6 + tile_noise(x, y, 16, 4, 12) * 0.4;
    int c = pal::GRASS + 3 + static_cast<int>(std::lround(n * 1.1));
    const double r = rnd(x, y, 13);
    if (r < 0.07)
        c = pal::GRASS + 2;
    else if (r > 0.95)
        c = pal::GRASS + 5;
    if (variant == 2) { // a sunlit clump in the middle, clear of the edges so it never shows a seam
        const double dx = x + 0.5 - 8, dy = y + 0.5 - 8;
        const double r = std::sqrt(dx * dx + dy * dy) + tile_noise(x, y, 16, 4, 14) * 1.5;
        // The cap at GRASS + 5 keeps the clump below the GRASS + 6 of the blade tips, which are
        // drawn over it afterwards.
        if (r < 5.0 && rnd(x, y, 15) < 0.65) c = std::min(c + 1, pal::GRASS + 5);
    }
    // Tufts: a dark "v" with light blade tips, placed the same way in every copy.
    const int tufts = variant == 1 ? 7 : 4;
    for (int k = 0; k < tufts; ++k) {
        // Variant 1 feeds its own second argument to the hash, so its seven tufts are placed
        // independently and are not the plain four plus three more.
        const int tx = static_cast<int>(hash3(k, variant == 1 ? 1 : 0, 21) % 16);
        const int ty = static_cast<int>(hash3(k, variant == 1 ? 1 : 0, 22) % 16);
        const int dx = torus_delta(x, tx), dy = torus_delta(y, ty);
        if (dy == 0 && (dx == -1 || dx == 1)) c = pal::GRASS + 6;
        if (dy == 1 && dx == 0) c = pal::GRASS + 1;
        if (dy == 1 && (dx == -1 || dx == 1)) c = pal::GRASS + 2;
    }
    if (variant == 3) { // dots of tiny flowers
        for (int k = 0; k < 4; ++k) {
            const int tx = static_cast<int>(hash3(k, 3, 23) % 16);
            const int ty = static_cast<int>(hash3(k, 3, 24) % 16);
            const int dx = torus_delta(x, tx), dy = torus_delta(y, ty);
            const int petal = k % 2 ? pal::GREY + 15 : pal::GOLD + 6;
            // The centre is tested before the petals. Petals go to the left, right and top
            // neighbours only, since dy != 1 leaves out the pixel below.
            if (dx == 0 && dy == 0)
                c = k % 2 ? pal::GOLD + 5 : pal::ORANGE + 4;
            else if (std::abs(dx) + std::abs(dy) == 1 && dy != 1)
                c = petal;
        }
    }
    return c;
}

// Built like grass_pixel: noise base, specks, then details measured on the torus so they wrap
// across edges. The variant also enters the pebble hash, so each variant has its own layout as
// well as its own count.
int dirt_pixel(int x, int y, int variant) {
    x = wrap16(x);
    y = wrap16(y);
    const double n = tile_noise(x, y, 16, 4, 31) * 0.7 + tile_noise(x, y, 16, 2, 32) * 0.3;
    int c = pal::DIRT + 4 + static_cast<int>(std::lround(n * 0.9));
    const double r = rnd(x, y, 33);
    if (r < 0.06)
        c = pal::DIRT + 2;
    else if (r > 0.95)
        c = pal::DIRT + 6;
    const int pebbles = variant == 1 ? 6 : 2;
    for (int k = 0; k < pebbles; ++k) {
        const int tx = static_cast<int>(hash3(k, variant, 34) % 16);
        const int ty = static_cast<int>(hash3(k, variant, 35) % 16);
        const int dx = torus_delta(x, tx), dy = torus_delta(y, ty);
        // A pebble is two pixels wide, lighter on the left, with a dark pair of pixels beneath it
        // as its shadow.
        if (dy == 0 && (dx == 0 || dx == 1)) c = dx == 0 ? pal::STONE + 6 : pal::STONE + 5;
        if (dy == 1 && (dx == 0 || dx == 1)) c = pal::DIRT + 2;
    }
    return c;
}

int water_pixel(int x, int y) {
    x = wrap16(x);
    y = wrap16(y);
    // Diagonal ripple bands through the eight shimmer entries; the wobble keeps them from
    // looking ruled. Both terms repeat every 16 pixels, so tiles join without seams.
    const double wob = tile_noise(x, y, 16, 8, 41) * 2.2 + tile_noise(x, y, 16, 4, 42) * 0.8;
    // Without the wobble, 16 pixels in x add 16 / 2 = 8 phases and 16 in y add 32 / 2 = 16. Both
    // are whole rounds of the eight entries, so the bands meet at the tile edges. Changing the
    // slope or the divisor must keep this true.
    const int phase = static_cast<int>(std::floor((x + 2 * y + wob) / 2.0));
    // The phase can be negative when the wobble is, so it is folded as in wrap16: -1 becomes entry
    // 7.
    return pal::SHIMMER + ((phase % 8) + 8) % 8;
}

// Weight of a corner at distance d (in tiles): zero from one tile on, so that along a shared
// edge only the edge's own two corners count and neighbouring tiles agree there.
double falloff(double d) {
    // Halfway along an edge each end has d = 0.5 and weighs 0.75 * 0.75 = 0.5625. The test on t
    // matters because squaring a negative t would give far corners weight again.
    const double t = 1.0 - d * d;
    return t > 0 ? t * t : 0.0;
}

// Picks the terrain of one pixel by letting the corners vote. Corners are ordered top left, top
// right, bottom left, bottom right, matching cu and cv. Corners of the same kind add up their
// falloff weights, and the kind with the largest sum wins.
char classify(const std::string& corners, int x, int y) {
    const double u = (x + 0.5) / kTile, v = (y + 0.5) / kTile;
    const double cu[4] = {0, 1, 0, 1}, cv[4] = {0, 0, 1, 1};
    const char kinds[3] = {kGrass, kDirt, kWater};
    double best = -1e9;
    char pick = corners[0];
    for (int k = 0; k < 3; ++k) {
        double s = 0;
        bool present = false;
        for (int c = 0; c < 4; ++c)
            if (corners[static_cast<size_t>(c)] == kinds[k]) {
                present = true;
                s += falloff(std::hypot(u - cu[c], v - cv[c]));
            }
        // A kind found at no corner is skipped before noise is added, so noise alone can't bring a
        // foreign terrain into the tile.
        if (!present) continue;
        // The noise shifts each kind's score by its own pattern, which makes the border between
        // two terrains ragged instead of a smooth curve.
        s += 0.13 *
             (tile_noise(x, y, 16, 4, 51 + k) * 0.75 + tile_noise(x, y, 16, 2, 61 + k) * 0.25);
        if (s > best) best = s, pick = kinds[k];
    }
    return pick;
}

} // namespace

Canvas terrain_tile(const std::string& corners) {
    // classify reads corners[0] to corners[3] without checking, so the length is enforced here.
    if (corners.size() != 4) throw std::logic_error("terrain tile needs four corners");
    Canvas t(kTile, kTile);
    // The lookups below reach at most two pixels outside the tile, and at() has no range check, so
    // a wider search needs a wider margin. Margin pixels are classified from this cell's own
    // corners, not from the neighbouring cell's.
    char cls[22][22]; // the tile and three pixels around it
    for (int y = -3; y < 19; ++y)
        for (int x = -3; x < 19; ++x) cls[y + 3][x + 3] = classify(corners, x, y);
    auto at = [&cls](int x, int y) { return cls[y + 3][x + 3]; };
    auto near = [&](int x, int y, char k, int r) {
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i)
                if (at(x + i, y + j) == k) return true;
        return false;
    };
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const char k = at(x, y);
            int c = 0;
            // Branch order sets priority: bank shade from land up to two pixels above comes first,
            // then the ring touching land, then the second ring. Radius 2 includes radius 1, so
            // swapping those tests would lose the inner ring.
            if (k == kWater) {
                auto land = [&](int i, int j) { return at(i, j) != kWater; };
                if (land(x, y - 1) || land(x, y - 2))
                    c = pal::WATER + 2; // shade under the bank
                else if (near(x, y, kGrass, 1) || near(x, y, kDirt, 1))
                    c = pal::WATER + 6;
                else if (near(x, y, kGrass, 2) || near(x, y, kDirt, 2))
                    c = pal::WATER + 5;
                else
                    c = water_pixel(x, y);
            } else if (k == kDirt) {
                // Water below is tested first, so a dirt pixel lying between grass and water is
                // drawn as bank.
                if (at(x, y + 1) == kWater || at(x, y + 2) == kWater)
                    c = pal::DIRT + 2; // bank
                else if (at(x, y - 1) == kGrass)
                    c = pal::DIRT + 2; // grass edge casts a lip
                else if (near(x, y, kGrass, 1))
                    c = pal::DIRT + 3;
                else
                    c = dirt_pixel(x, y, 0);
            } else {
                // Grass directly above water is painted in dirt colours, two pixels deep, to show
                // the cut face of the bank. Pixels away from any border use variant 0, so they
                // continue the pattern of the plain grass tile.
                if (at(x, y + 1) == kWater)
                    c = pal::DIRT + 2; // earth face of the bank
                else if (at(x, y + 2) == kWater)
                    c = pal::DIRT + 3;
                else if (near(x, y, kWater, 1))
                    c = pal::GRASS + 1;
                else if (at(x, y + 1) == kDirt)
                    c = pal::GRASS + 2;
                else if (near(x, y, kDirt, 1))
                    c = pal::GRASS + 5;
                else
                    c = grass_pixel(x, y, 0);
            }
            t.set(x, y, c);
        }
    return t;
}

Canvas grass_tile(int variant) {
    Canvas t(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) t.set(x, y, grass_pixel(x, y, variant));
    return t;
}

Canvas dirt_tile(int variant) {
    Canvas t(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) t.set(x, y, dirt_pixel(x, y, variant));
    return t;
}

Canvas water_tile() {
    Canvas t(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) t.set(x, y, water_pixel(x, y));
    return t;
}

// Paints ground under a sprite and cuts the result into tiles, returned row by row from the top
// left. Corners are grid points, not cells, so a sprite of w by h tiles needs h + 1 strings of w +
// 1 letters; a 48 x 48 sprite takes four strings of four.
std::vector<Canvas> bake(const Canvas& sprite, const std::vector<std::string>& corners) {
    const int w = sprite.w / kTile, h = sprite.h / kTile;
    if (static_cast<int>(corners.size()) != h + 1) throw std::logic_error("stamp corner rows");
    for (const std::string& row : corners)
        if (static_cast<int>(row.size()) != w + 1) throw std::logic_error("stamp corner columns");
    Canvas ground(sprite.w, sprite.h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Neighbouring cells share grid points, so their transitions meet. With rows "gggg"
            // and "gddg" as the last two, the middle cell reads "ggdd": grass above, dirt below.
            const std::string c = {corners[static_cast<size_t>(j)][static_cast<size_t>(i)],
                                   corners[static_cast<size_t>(j)][static_cast<size_t>(i + 1)],
                                   corners[static_cast<size_t>(j + 1)][static_cast<size_t>(i)],
                                   corners[static_cast<size_t>(j + 1)][static_cast<size_t>(i + 1)]};
            Canvas t;
            if (c == "gggg")
                t = grass_tile(0);
            else if (c == "dddd")
                t = dirt_tile(0);
            else if (c == "wwww")
                t = water_tile();
            else
                t = terrain_tile(c);
            ground.blit(t, i * kTile, j * kTile);
        }
    // The sprite goes on only after the whole ground is laid, since a later ground blit would
    // cover parts of it.
    compose(ground, sprite, 0, 0);
    std::vector<Canvas> out;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.push_back(ground.crop(i * kTile, j * kTile, kTile, kTile));
    return out;
}

} // namespace mkdata
