// "SAMPLE.PCX": a 320 x 200 sheet of tile-sized motifs on the 16-pixel grid, for the tile
// editor's picture import and cutting. Textures come in 2 x 2 blocks to show that they repeat
// without seams; below them the world's objects, a few items and ground transitions, and a
// caption in the suite's own font.
#include "art.h"
#include "mkdata.h"
#include "world.h"

#include "formats/font.h"
#include "formats/pcx.h"

#include <cmath>
#include <stdexcept>

namespace mkdata {

namespace {

// Remainder in 0..n-1 for positive n. C++ % keeps the sign of v, so wrap(-3, 16) needs the extra +
// n to become 13.
int wrap(int v, int n) {
    return ((v % n) + n) % n;
}

using Tex = int (*)(int x, int y); // colour of pixel (x, y), both 0..15

// Odd courses shift by half a brick. Wrapping bx at 16 gives a brick cut by the tile's edge the
// same number on both sides, so its tone matches. This needs bw and bh to divide 16.
int bricks(int x, int y, int ramp, int bw, int bh) {
    const int row = y / bh;
    const int bx = wrap(x + (row % 2) * (bw / 2), 16);
    if (y % bh == bh - 1 || bx % bw == bw - 1) return pal::STONE + 3; // mortar
    // Base tone is ramp + 3..5; the edge and grain steps widen that to ramp + 1..6, so callers
    // choose ramp with that span in mind.
    int c = ramp + 4 + static_cast<int>(hash3(bx / bw, row, 601) % 3) - 1;
    if (y % bh == 0) ++c;                           // lit top edge
    if (bx % bw == bw - 2 || y % bh == bh - 2) --c; // shaded lower and right edges
    if (rnd(x, y, 602) < 0.08) --c;
    return c;
}
int t_red_bricks(int x, int y) {
    return bricks(x, y, pal::BRICK, 8, 4);
}
int t_grey_blocks(int x, int y) {
    // Repeats the joint test of bricks() for 8 x 8 blocks, so exactly the mortar drops from STONE
    // + 3 to STONE + 2. Without it the joints would share a tone with the block faces, which use
    // the same ramp.
    return bricks(x, y, pal::STONE, 8, 8) +
           (y % 8 == 7 || wrap(x + (y / 8 % 2) * 4, 16) % 8 == 7 ? -1 : 0);
}
int t_sand_bricks(int x, int y) {
    // One brick fills the tile's width, and odd courses run across the seam.
    return bricks(x, y, pal::SAND - 2, 16, 4);
}

// Rounded stones in a wrapping cell pattern.
int cobbles(int x, int y, int ramp, uint32_t seed) {
    // Finds the nearest and second nearest of seven stone centres. Trying nine copies of each, 16
    // pixels apart, makes distances agree across the tile's edges, and the copies share one id and
    // therefore one tone.
    double best = 1e9, second = 1e9;
    int id = 0;
    for (int k = 0; k < 7; ++k) {
        const double cx = rnd(k, 0, seed) * 16, cy = rnd(k, 1, seed) * 16;
        for (int oy = -16; oy <= 16; oy += 16)
            for (int ox = -16; ox <= 16; ox += 16) {
                const double dx = x + 0.5 - cx - ox, dy = y + 0.5 - cy - oy;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < best)
                    second = best, best = d, id = k;
                else if (d < second)
                    second = d;
            }
    }
    // Near zero where two stones are equally close, so small values mark the joint and values from
    // 1 to 2 the stone's darker rim.
    const double edge = second - best;
    if (edge < 1.0) return ramp + 1;
    int c = ramp + 4 + static_cast<int>(hash3(id, 0, seed + 1) % 2);
    if (edge < 2.0) c -= 1;
    // light from the upper left on each stone
    const double cx = rnd(id, 0, seed) * 16, cy = rnd(id, 1, seed) * 16;
    // Offset to the closest copy of the centre, in -8..7. For x = 15 and a centre at 1, 14 becomes
    // -2, since the copy at 17 is nearer; the light then continues over the seam.
    const double dx = wrap(static_cast<int>(std::lround(x - cx)) + 8, 16) - 8;
    const double dy = wrap(static_cast<int>(std::lround(y - cy)) + 8, 16) - 8;
    if (dx + dy < -3) ++c;
    if (dx + dy > 3) --c;
    return c;
}
int t_cobbles(int x, int y) {
    return cobbles(x, y, pal::STONE, 611);
}
int t_brown_cobbles(int x, int y) {
    return cobbles(x, y, pal::DIRT, 613);
}
int t_flagstones(int x, int y) {
    const int c = cobbles(x, y, pal::STONE, 615);
    // STONE + 1 identifies a joint because the stones themselves come out of cobbles() at STONE +
    // 2..6. Changing the tone steps there can break this test. Joints turn to grass and stones go
    // up one step.
    return c == pal::STONE + 1 ? pal::GRASS + 2 + (rnd(x, y, 616) < 0.4) : c + 1;
}

int t_planks(int x, int y) {
    const int row = y / 4;
    if (y % 4 == 3) return pal::WOOD + 1;
    // Puts the plank ends at columns 0, 5, 10 and 15 in the four rows, so they don't line up.
    const int joint = (row * 5) % 16;
    if (x == joint) return pal::WOOD + 1;
    int c = pal::WOOD + 4 + static_cast<int>(hash3(row, 0, 621) % 2);
    if (y % 4 == 0) ++c;
    // x / 3 gives three neighbouring pixels the same random value, which draws the grain as short
    // strokes along the plank.
    if (rnd(x / 3, y, 622) < 0.2) --c; // grain
    return c;
}
int t_dark_planks(int x, int y) {
    if (x % 4 == 3) return pal::HAIR + 0;
    int c = pal::HAIR + 3 + static_cast<int>(hash3(x / 4, 0, 623) % 2);
    if (x % 4 == 0) ++c;
    if (rnd(x, y / 3, 624) < 0.2) --c;
    // Same staggering as in t_planks, turned upright: the joints fall on rows 0, 5, 10 and 15. It
    // comes last so that grain cannot alter a joint.
    if (y == (x / 4) * 5 % 16) c = pal::HAIR + 1;
    return c;
}
int t_parquet(int x, int y) {
    const int bx = x / 4, by = y / 4;
    // Neighbouring 4 x 4 blocks alternate direction, and along picks the axis on which the dark
    // joint falls.
    const bool across = (bx + by) % 2 == 0;
    const int along = across ? x % 4 : y % 4;
    if (along == 3) return pal::WOOD + 2;
    return pal::WOOD + 5 - (across ? 0 : 1) - (rnd(x, y, 625) < 0.15);
}

int t_grass(int x, int y) {
    // Requests a whole tile and reads one pixel of it, to fit the per-pixel Tex signature.
    return grass_tile(1).get(x, y);
}
int t_dirt(int x, int y) {
    return dirt_tile(1).get(x, y);
}
int t_water(int x, int y) {
    return water_tile().get(x, y);
}

int t_sand(int x, int y) {
    const double n = tile_noise(x, y, 16, 4, 631);
    // Ripples repeat every four rows, bent by the noise. With n = 0 and x < 5, row 0 is a light
    // crest, row 2 a dark trough and row 4 a crest again.
    const int ripple = wrap(y * 2 + static_cast<int>(std::lround(n * 3)) + x / 5, 8);
    int c = pal::SAND + 3 + (ripple == 0) - (ripple == 4);
    if (rnd(x, y, 632) < 0.05) c = pal::SAND + 1;
    return c;
}
int t_lava(int x, int y) {
    const double n = tile_noise(x, y, 16, 8, 641) * 0.7 + tile_noise(x, y, 16, 4, 642) * 0.3;
    // High noise is dark crust, a narrow band below it a dim glowing edge, and the rest brightens
    // as n falls: n = -0.35 gives FIRE + 6.
    if (n > 0.25) return pal::GREY + 2 + (n > 0.45) + (rnd(x, y, 643) < 0.2);
    if (n > 0.15) return pal::FIRE + 2;
    return pal::FIRE + 4 + static_cast<int>(std::lround((0.15 - n) * 4));
}
int t_ice(int x, int y) {
    const double n = tile_noise(x, y, 16, 8, 651);
    int c = pal::ICE + 5 + (n > 0.2) - (n < -0.3);
    // Later lines win: two dark cracks are laid over the base, then a highlight one pixel right of
    // the diagonal crack, which also covers the second crack where they cross.
    if (wrap(x - y, 16) == 0 && y < 9) c = pal::ICE + 3;
    if (wrap(x + y * 2, 16) == 3 && x > 6) c = pal::ICE + 3;
    if (wrap(x - y, 16) == 1 && y < 9) c = pal::ICE + 7;
    return c;
}
int t_snow(int x, int y) {
    const double n = tile_noise(x, y, 16, 4, 661) * 0.6 + tile_noise(x, y, 16, 8, 663) * 0.4;
    int c = pal::GREY + 14 + (n > 0.25);
    if (n < -0.3) c = pal::SKY + 6;
    // Has to follow the -0.3 test, because values under -0.55 pass that one too.
    if (n < -0.55) c = pal::SKY + 5;
    if (rnd(x, y, 662) < 0.04) c = pal::SKY + 5;
    return c;
}
int t_roof_tiles(int x, int y) {
    const int row = y / 4, sx = wrap(x + (row % 2) * 3, 6), ry = y % 4;
    // The dark corners in row 2 of a course round off the lower end of a tile above the full
    // shadow line in row 3.
    if (ry == 3 || (ry == 2 && (sx == 0 || sx == 5))) return pal::ROOF + 2;
    return pal::ROOF + (ry == 0 ? 5 : 4) + (sx == 1 && ry == 0);
}
int t_slates(int x, int y) {
    const int row = y / 4, sx = wrap(x + (row % 2) * 4, 8), ry = y % 4;
    if (ry == 0) return pal::STEEL + 2;
    if (sx == 0) return pal::STEEL + 3;
    // Hashing the wrapped slate number gives a slate cut by the edge one tone: in odd courses
    // columns 0..3 and 12..15 both belong to slate 0.
    return pal::STEEL + 5 - (ry == 3) - (hash3(wrap(x + (row % 2) * 4, 16) / 8, row, 671) % 3 == 0);
}
int t_thatch(int x, int y) {
    const int row = y / 8;
    // The hash depends on the column and the course, not on y, so a straw keeps its tone down the
    // course until the dark rows 6 and 7 override it.
    const int stroke = wrap(x * 3 + static_cast<int>(hash3(x, row, 681) % 3), 5);
    int c = pal::GOLD + 3 + (stroke == 0) - (stroke == 3);
    if (y % 8 == 7) c = pal::GOLD + 1;
    if (y % 8 == 6) c = pal::GOLD + 2;
    return c;
}
int t_hedge(int x, int y) {
    // Tileable clumps: distance to wrapped clump centres, lit from the upper left.
    double best = 1e9;
    // Vector from the nearest clump centre to the pixel. A negative sum means upper left, the lit
    // side: (-3, -2) gives -5 and so LEAF + 6.
    double bx = 0, by = 0;
    for (int k = 0; k < 6; ++k) {
        const double cx = rnd(k, 0, 691) * 16, cy = rnd(k, 1, 691) * 16;
        for (int oy = -16; oy <= 16; oy += 16)
            for (int ox = -16; ox <= 16; ox += 16) {
                const double dx = x + 0.5 - cx - ox, dy = y + 0.5 - cy - oy;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < best) best = d, bx = dx, by = dy;
            }
    }
    int c = pal::LEAF + 4;
    if (bx + by < -2) c = pal::LEAF + 5;
    if (bx + by < -4) c = pal::LEAF + 6;
    if (bx + by > 2) c = pal::LEAF + 3;
    // Comes after the lighting tests so that gaps far from any centre stay dark.
    if (best > 4.5) c = pal::LEAF + 1;
    if (rnd(x, y, 692) < 0.08) c = std::max(pal::LEAF + 1, c - 1);
    return c;
}
int t_checker(int x, int y) {
    const bool dark = ((x / 8) + (y / 8)) % 2 == 1;
    int c = dark ? pal::GREY + 5 : pal::PLASTER + 6;
    const double vein = tile_noise(x, y, 16, 4, 701);
    // Marks where the noise passes through zero, which traces thin veins. The light squares then
    // get a plain edge over their veins, while dark squares keep theirs.
    if (std::fabs(vein) < 0.06) c = dark ? pal::GREY + 7 : pal::PLASTER + 4;
    if (x % 8 == 0 || y % 8 == 0) c = dark ? c : pal::PLASTER + 5;
    return c;
}
int t_carpet(int x, int y) {
    // Folds each axis about the middle: columns 7 and 8 both give 1, columns 0 and 15 both give 8.
    // The diamond patterns from dx + dy are therefore symmetric.
    const int dx = std::abs(wrap(x, 16) - 8 + (x >= 8 ? 1 : 0)),
              dy = std::abs(wrap(y, 16) - 8 + (y >= 8 ? 1 : 0));
    if (dx + dy == 6) return pal::GOLD + 5;
    if (dx + dy == 2) return pal::GOLD + 4;
    if (dx + dy < 2) return pal::ORANGE + 5;
    if (x % 8 == 0 && y % 8 == 0) return pal::GOLD + 6;
    return pal::CAPE + 3 + ((x + y) % 4 == 0);
}
int t_metal(int x, int y) {
    const int px = x % 8, py = y % 8;
    // Tested before the light edge, so corners shared by both edges are dark.
    if (px == 7 || py == 7) return pal::STEEL + 1;
    if (px == 0 || py == 0) return pal::STEEL + 6;
    if (px == 2 && py == 2) return pal::STEEL + 7; // rivet
    if (px == 3 && py == 3) return pal::STEEL + 2;
    return pal::STEEL + 4 + (px + py < 6);
}
int t_grate(int x, int y) {
    // Upright bars are tested first and so pass in front of the crossbars.
    if (x % 4 == 0) return pal::STEEL + 5;
    if (x % 4 == 1) return pal::STEEL + 3;
    if (y % 8 == 0) return pal::STEEL + 4;
    return y % 8 == 1 ? pal::GREY + 1 : pal::GREY + 0;
}
int t_mossy_wall(int x, int y) {
    int c = bricks(x, y, pal::STONE, 8, 8);
    const double m = tile_noise(x, y, 16, 4, 711);
    // Mortar is recognised by its colour, so block pixels that happen to be STONE + 3 stay bare as
    // well.
    if (m > 0.25 && c != pal::STONE + 3) c = pal::MOSS + 3 + (rnd(x, y, 712) < 0.4);
    return c;
}
int t_books(int x, int y) {
    const int shelf = y / 8, ry = y % 8;
    if (ry == 7 || ry == 6) return ry == 7 ? pal::WOOD + 1 : pal::WOOD + 4;
    // Books are two pixels wide and the lower shelf is shifted by three. The modulo keeps the
    // index inside spines and joins the book split by the edge: on that shelf columns 15 and 0 are
    // both book 1.
    const int book = (x + shelf * 3) / 2 % 8;
    constexpr int spines[8] = {pal::CAPE + 3,   pal::TUNIC + 4, pal::LEAF + 4, pal::GOLD + 4,
                               pal::PURPLE + 4, pal::BRICK + 4, pal::TEAL + 1, pal::CAPE + 5};
    // Number of empty rows above the book, 0..2. The gold band at row 3 is below that, so no book
    // loses it.
    const int tall = static_cast<int>(hash3(book, shelf, 721) % 3);
    if (ry < tall) return pal::WOOD + 0;
    int c = spines[book];
    if ((x + shelf * 3) % 2 == 1) c = darker(c, 1);
    if (ry == 3) c = pal::GOLD + 6;
    return c;
}
int t_crystal(int x, int y) {
    const int dx = wrap(x, 8), dy = wrap(y, 8);
    const int d = std::abs(dx - 4) + std::abs(dy - 4);
    if (d >= 4) return pal::PURPLE + 1;
    // Tone falls with the distance from the facet's centre at (4, 4), from PURPLE + 6 to PURPLE +
    // 3, with one step more in the upper left quarter.
    return pal::PURPLE + 6 - d + (dx < 4 && dy < 4);
}
int t_tiles(int x, int y) {
    if (x % 8 == 7 || y % 8 == 7) return pal::TEAL + 0;
    if (x % 8 == 0 || y % 8 == 0) return pal::TEAL + 4;
    return pal::TEAL + 2 + ((x % 8) + (y % 8) < 5);
}
int t_flower_bed(int x, int y) {
    int c = pal::DIRT + 2 + (rnd(x, y, 731) < 0.3);
    // Position inside a 4 x 4 cell, with every second column of cells moved by two rows. The heart
    // is at (1, 1), petals on its four sides and a leaf at (2, 2).
    const int fx = wrap(x, 4), fy = wrap(y + (x / 4 % 2) * 2, 4);
    constexpr int colours[4] = {pal::CAPE + 5, pal::GOLD + 6, pal::PURPLE + 5, pal::PINK + 6};
    const int kind = (x / 4 + y / 4) % 4;
    if (fx == 1 && fy == 1)
        c = pal::GOLD + 5;
    else if ((fx == 1 && (fy == 0 || fy == 2)) || ((fx == 0 || fx == 2) && fy == 1))
        c = colours[kind];
    else if (fx == 2 && fy == 2)
        c = pal::LEAF + 4;
    return c;
}
int t_soil(int x, int y) {
    int c = pal::DIRT + 2 + (y % 4 == 0) - (y % 4 == 3);
    // A seedling is two pixels tall, light above dark, every four columns and shifted by two in
    // alternate furrows.
    if (y % 4 == 1 && wrap(x + (y / 4) * 2, 4) == 0) c = pal::LEAF + 5;
    if (y % 4 == 2 && wrap(x + (y / 4) * 2, 4) == 0) c = pal::LEAF + 3;
    return c;
}

// The order fixes the place on the sheet, ten textures to a row. The count is repeated in the loop
// in picture(), so both change together.
constexpr Tex kTextures[30] = {
    t_red_bricks, t_grey_blocks, t_sand_bricks, t_mossy_wall, t_cobbles, t_brown_cobbles,
    t_flagstones, t_planks,      t_dark_planks, t_parquet,    t_grass,   t_dirt,
    t_sand,       t_water,       t_lava,        t_ice,        t_snow,    t_hedge,
    t_flower_bed, t_soil,        t_roof_tiles,  t_slates,     t_thatch,  t_checker,
    t_carpet,     t_tiles,       t_metal,       t_grate,      t_books,   t_crystal,
};

// Items for a dungeon or a shop, drawn on flagstones.
Canvas item(int k) {
    // Later shapes cover earlier ones, and the outline comes last so that it follows the finished
    // silhouette. Any k outside 0..8 gives the gem.
    Canvas c(16, 16);
    switch (k) {
    case 0: // chest
        c.rect(2, 6, 13, 13, pal::WOOD + 4);
        c.rect(2, 4, 13, 7, pal::WOOD + 5);
        c.rect(2, 8, 13, 8, pal::GOLD + 4);
        c.rect(7, 7, 8, 10, pal::GOLD + 6);
        c.rect(3, 12, 12, 13, pal::WOOD + 3);
        break;
    case 1: // barrel
        c.disc(8, 9, 5.5, 6, pal::WOOD + 4);
        c.rect(4, 4, 11, 4, pal::WOOD + 6);
        c.rect(3, 6, 12, 6, pal::STEEL + 3);
        c.rect(3, 12, 12, 12, pal::STEEL + 3);
        c.rect(5, 5, 5, 14, pal::WOOD + 5);
        c.rect(11, 5, 11, 14, pal::WOOD + 2);
        break;
    case 2: // crate
        c.rect(2, 3, 13, 14, pal::WOOD + 5);
        c.rect(3, 4, 12, 13, pal::WOOD + 4);
        c.line(3, 4, 12, 13, pal::WOOD + 6);
        c.line(3, 5, 11, 13, pal::WOOD + 3);
        break;
    case 3: // pot
        c.disc(8, 10, 5, 4.5, pal::BRICK + 4);
        c.rect(6, 4, 10, 6, pal::BRICK + 3);
        c.rect(5, 3, 11, 3, pal::BRICK + 5);
        c.set(6, 8, pal::BRICK + 6);
        c.set(5, 9, pal::BRICK + 6);
        break;
    case 4: // torch
        c.rect(7, 8, 8, 14, pal::WOOD + 3);
        c.disc(7.9, 5.5, 2.8, 4, pal::FIRE + 4);
        c.disc(7.9, 6.2, 1.6, 2.4, pal::FIRE + 6);
        c.set(7, 6, pal::FIRE + 7);
        break;
    case 5: // coins
        for (int i = 0; i < 3; ++i) {
            const double x = 5 + i * 3.2, y = 10 - (i % 2) * 3;
            c.disc(x, y, 3, 2.4, pal::GOLD + 4);
            c.set(static_cast<int>(x) - 1, static_cast<int>(y) - 1, pal::GOLD + 7);
        }
        break;
    case 6: // key
        c.disc(5, 6, 3, 3, pal::GOLD + 5);
        // Punches the hole in the key's bow before the outline is made.
        c.set(5, 6, kClear);
        c.rect(7, 6, 13, 7, pal::GOLD + 4);
        c.rect(11, 8, 11, 9, pal::GOLD + 4);
        c.rect(13, 8, 13, 10, pal::GOLD + 4);
        break;
    case 7: // heart
        c.disc(5.5, 6.5, 3, 3, pal::CAPE + 4);
        c.disc(10.5, 6.5, 3, 3, pal::CAPE + 4);
        for (int y = 7; y <= 13; ++y) c.rect(3 + (y - 7), y, 12 - (y - 7), y, pal::CAPE + 4);
        c.set(5, 5, pal::CAPE + 7);
        c.set(4, 6, pal::CAPE + 6);
        break;
    case 8: // potion
        c.disc(8, 10, 4.5, 4.5, pal::TEAL + 3);
        c.rect(7, 3, 9, 6, pal::ICE + 6);
        c.rect(6, 2, 10, 2, pal::WOOD + 4);
        c.set(6, 8, pal::TEAL + 7);
        break;
    default: // gem
        for (int y = 4; y <= 12; ++y) {
            // Widens from columns 6..9 at row 4 to 3..12 at row 7, then narrows to 7..8 at row 11.
            const int half = y < 7 ? 2 + (y - 4) : 12 - y;
            c.rect(8 - half, y, 7 + half, y, y < 7 ? pal::PURPLE + 6 : pal::PURPLE + 4);
        }
        c.set(6, 6, pal::GREY + 15);
        break;
    }
    outline(c, pal::GREY);
    return c;
}

Canvas picture() {
    // Twenty columns by twelve rows of 16-pixel cells take 192 lines; the remaining eight hold the
    // caption.
    Canvas pic(320, 200, pal::GREY + 2);
    auto tile = [&pic](int col, int row, const Canvas& t) { pic.blit(t, col * 16, row * 16); };
    // Rows 0-5: thirty textures, each shown four times.
    for (int i = 0; i < 30; ++i) {
        Canvas t(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) t.set(x, y, kTextures[i](x, y));
        // Each texture takes 2 x 2 cells. Number 13, water, lands at column 6, row 2, which is
        // pixel (96, 32).
        const int col = (i % 10) * 2, row = (i / 10) * 2;
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) tile(col + k, row + j, t);
    }
    // Rows 6-10: the world's objects, baked on grass like the tiles.
    auto put = [&](int col, int row, const Canvas& sprite, char ground = kGrass) {
        const int w = sprite.w / 16, h = sprite.h / 16;
        // One ground letter per cell corner, so a 2 x 2 cell sprite needs three strings of three.
        // Sprite sizes have to be multiples of 16, and the baked parts are read back row by row.
        std::vector<std::string> corners(static_cast<size_t>(h + 1),
                                         std::string(static_cast<size_t>(w + 1), ground));
        const std::vector<Canvas> parts = bake(sprite, corners);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                tile(col + i, row + j, parts[static_cast<size_t>(j * w + i)]);
    };
    // Positions are cells set by hand, and nothing checks for overlap. A 32 x 32 sprite at row 6
    // ends at row 7, so the small ones below start at row 8.
    put(0, 6, sprite_house(1));
    put(4, 6, sprite_house(0));
    put(7, 6, sprite_fence_box());
    put(10, 6, sprite_bridge(), kWater);
    put(15, 6, sprite_tree(0));
    put(17, 6, sprite_boulder());
    put(19, 6, sprite_conifer(0));
    put(15, 8, sprite_bush(false));
    put(16, 8, sprite_bush(true));
    put(17, 8, sprite_rock(0));
    put(18, 8, sprite_rock(1));
    put(19, 8, sprite_stump());
    put(0, 9, sprite_tree(1));
    put(2, 9, sprite_tree(2));
    put(4, 9, sprite_well());
    put(6, 9, sprite_conifer(1));
    for (int k = 0; k < 4; ++k) put(7 + k, 9, sprite_flowers(k));
    put(11, 9, sprite_tall_grass());
    put(12, 9, sprite_mushrooms());
    put(13, 9, sprite_sign());
    put(14, 9, sprite_log());
    put(15, 9, sprite_haystack());
    put(16, 9, sprite_crops());
    put(17, 9, sprite_lilies(), kWater);
    put(18, 9, sprite_water_rock(), kWater);
    put(19, 9, sprite_fence_end(true));
    put(7, 10, sprite_fence_end(false));
    tile(8, 10, dirt_tile(0));
    tile(9, 10, grass_tile(3));
    for (int k = 0; k < 10; ++k) {
        Canvas floor(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) floor.set(x, y, darker(cobbles(x, y, pal::STONE, 741), 2));
        floor.blit(item(k), 0, 0);
        tile(10 + k, 10, floor);
    }
    // Row 11: ground transitions.
    constexpr int masks[10] = {8, 12, 4, 10, 5, 2, 3, 1, 7, 14};
    for (int i = 0; i < 10; ++i) {
        std::string d = "gggg", w = "gggg";
        for (int b = 0; b < 4; ++b)
            if (masks[i] & (1 << b))
                d[static_cast<size_t>(b)] = kDirt, w[static_cast<size_t>(b)] = kWater;
        tile(i, 11, terrain_tile(d));
        tile(10 + i, 11, terrain_tile(w));
    }
    // Caption in the last eight rows.
    const char* caption = "TEGEL SAMPLE SHEET - 16X16 MOTIFS";
    const auto& font = font_glyphs();
    // 33 is the caption's length, so it has to change with the text. It gives x0 = 28, and the
    // letters span columns 28..291.
    const int x0 = (320 - 8 * 33) / 2;
    for (int n = 0; caption[n]; ++n) {
        const int g = formats::font_glyph(caption[n]);
        // A character without a glyph leaves its cell blank; n still advances, so the spacing
        // holds.
        if (g < 0) continue;
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 8; ++k)
                if (font[static_cast<size_t>(8 * g + i)] & (0x80 >> k))
                    pic.set(x0 + 8 * n + k, 192 + i, pal::GREY + 15);
    }
    // Catches leftover marker values, which the cast to a byte in pcx_file() would otherwise turn
    // into ordinary palette indices.
    for (int p : pic.px)
        if (p < 0 || p > 255) throw std::logic_error("unfinished pixel in the sample picture");
    return pic;
}

} // namespace

Bytes pcx_file() {
    const Canvas pic = picture();
    Bytes pixels;
    // Lossless, because picture() throws if a pixel lies outside 0..255.
    for (int p : pic.px) pixels.push_back(static_cast<uint8_t>(p));
    // This local hides the pal namespace for the rest of the function.
    const Bytes pal = palette_bytes(editor_palette());
    return formats::encode_pcx(static_cast<uint16_t>(pic.w), static_cast<uint16_t>(pic.h),
                               pixels.data(), pal.data());
}

} // namespace mkdata
