// Object sprites of the walk-test world, drawn onto transparent canvases with a cast shadow;
// the tile sheet bakes them onto the ground they stand on.
#include "world.h"

#include "mkdata.h"

#include <algorithm>
#include <cmath>

namespace mkdata {

namespace {

// Height map that the leafy, stony and straw sprites are built in before any colour is chosen.
// Cells start at 0, shapes raise them with bump(), stone() or direct writes, and shade() then
// turns the finished heights into ramp colours, so shapes have to be complete before shading.
struct Field {
    int w, h;
    std::vector<double> z;
    Field(int width, int height) : w(width), h(height), z(static_cast<size_t>(width * height), 0) {}
    // Row-major access without a range check; callers keep x in 0..w-1 and y in 0..h-1.
    double& at(int x, int y) { return z[static_cast<size_t>(y * w + x)]; }
    // A dome: union of bumps, so clumps of leaves or stone show as separate rounded lumps.
    void bump(double cx, double cy, double rx, double ry, double height, double lift = 0) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                // q is 1 at the centre and 0 on the rim of the ellipse, so sqrt(q) gives a half
                // ellipsoid. Taking the maximum makes the order of bumps irrelevant. The lift
                // applies inside the ellipse alone, so a lifted bump ends in a step: height 5 with
                // lift 2.5 peaks at 7.5 and is still just above 2.5 at its rim.
                const double q = 1 - dx * dx - dy * dy;
                if (q > 0) at(x, y) = std::max(at(x, y), std::sqrt(q) * height + lift);
            }
    }
};

// Passes the raw height array with its width and height, so the shading relies on the y * w + x
// layout of Field::at.
void shade(Canvas& dst, const Field& f, int ox, int oy, int base, double texture, uint32_t seed) {
    shade_heights(dst, f.z, f.w, f.h, ox, oy, base, 8, texture, seed);
}

// Shadow ellipse on the ground: only where nothing is drawn.
void cast_shadow(Canvas& s, double cx, double cy, double rx, double ry) {
    // Sprites call this last: the kClear test is what keeps the shadow off pixels already drawn.
    // The half-pixel offsets measure from pixel centres.
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1 && s.get(x, y) == kClear) s.set(x, y, kShade);
        }
}

// Trunk columns shaded from the lit left to the dark right.
void trunk(Canvas& s, int x0, int y0, int x1, int y1, uint32_t seed) {
    const int w = x1 - x0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int i = x - x0;
            // Spreads four ramp steps over the width. Columns 13..18 give WOOD + 5, 5, 4, 3, 2, 1,
            // and a two-column trunk gives 5 and 1. The max() avoids a division by zero when the
            // trunk is one column wide. The random dimming below stops at WOOD + 1, so bark stays
            // distinct from the WOOD outline.
            int c = pal::WOOD + 5 - (i * 4) / std::max(1, w - 1);
            if (rnd(x, y, seed) < 0.18) c = std::max(pal::WOOD + 1, c - 1);
            s.set(x, y, c);
        }
}

// Takes the canvas by value, so the caller's copy stays without an outline and the result can go
// straight into blit().
Canvas outlined(Canvas c, int colour) {
    outline(c, colour);
    return c;
}

} // namespace

// Kind 2 is the olive, kind 1 the apple tree, and other values give the plain oak. Stem, crown and
// shadow go onto s in that order, so the crown hides the top of the trunk. The seeds include kind,
// which gives the trees different bark and leaf texture.
Canvas sprite_tree(int kind) {
    Canvas s(32, 32);
    Canvas stem(32, 32);
    trunk(stem, 13, 18, 18, 28, 71 + kind);
    // Pixels beside trunk columns 13..18 widen the foot into roots, lighter on the left to match
    // the trunk's shading.
    stem.set(12, 28, pal::WOOD + 3);
    stem.set(19, 28, pal::WOOD + 1);
    stem.set(12, 27, pal::WOOD + 4);
    s.blit(outlined(stem, pal::WOOD), 0, 0);

    // The trunk starts at row 18, inside the crown, whose lowest bump ends at y = 22 for the olive
    // and 24 for the others. No gap opens between them, and the rows below show bare trunk.
    Field f(32, 27);
    const int base = kind == 2 ? pal::MOSS : pal::LEAF;
    if (kind == 2) { // olive: broad and flat, in loose lumps
        f.bump(16, 13, 13.5, 9, 7);
        f.bump(8, 13, 6.5, 6, 5, 2.5);
        f.bump(24, 13, 6.5, 6, 5, 2.5);
        f.bump(12, 8, 6, 5, 5, 3);
        f.bump(21, 8, 6, 5, 5, 3);
        f.bump(16, 17, 7, 5, 4, 3);
    } else { // oak and apple: a tall round crown of clumps
        // The lifts make the smaller clumps stand out of the main dome. At (9, 15) the dome is
        // about 7.2 high, while the clump centred there reaches 5 + 3.5 = 8.5 and wins the
        // maximum.
        f.bump(16, 12, 13, 12, 9);
        f.bump(9, 15, 6.5, 6.5, 5, 3.5);
        f.bump(23, 15, 6.5, 6.5, 5, 3.5);
        f.bump(12, 7, 6.5, 6, 5, 4.5);
        f.bump(21, 7, 6, 6, 5, 4.5);
        f.bump(16, 18, 7, 5.5, 4, 4);
        f.bump(16, 5, 5, 4.5, 4, 6);
    }
    Canvas crown(32, 32);
    shade(crown, f, 0, 0, base, 0.45, 81 + kind);
    if (kind == 1) { // apples where the crown faces the light
        int placed = 0;
        // Sixty tries at most for seven apples, so the loop ends even if few spots qualify.
        // Candidates lie in columns 5..26 and rows 4..20, which leaves room for the 2 x 2 apple.
        for (int k = 0; k < 60 && placed < 7; ++k) {
            const int x = 5 + static_cast<int>(hash3(k, 1, 91) % 22);
            const int y = 4 + static_cast<int>(hash3(k, 2, 91) % 17);
            // Rejects dark foliage by comparing ramp indices. Pixels of an earlier apple have
            // higher indices than LEAF and pass too, so apples may overlap.
            if (crown.get(x, y) < base + 3 || crown.get(x + 1, y + 1) < base + 2) continue;
            crown.set(x, y, pal::CAPE + 6);
            crown.set(x + 1, y, pal::CAPE + 4);
            crown.set(x, y + 1, pal::CAPE + 4);
            crown.set(x + 1, y + 1, pal::CAPE + 2);
            ++placed;
        }
    }
    s.blit(crown, 0, 0);
    cast_shadow(s, 18, 27.5, 12.5, 4.5);
    return s;
}

Canvas sprite_conifer(int kind) {
    Canvas s(16, 32);
    Canvas stem(16, 32);
    trunk(stem, 7, 25, 8, 29, 101);
    s.blit(outlined(stem, pal::WOOD), 0, 0);
    // The field ends at row 27, so trunk rows 28 and 29 stay visible under the crown.
    Field f(16, 28);
    if (kind == 0) { // pine: tiers of branches widening downwards
        for (int t = 0; t < 4; ++t) {
            // Tiers overlap: the first spans y 0.5..9 and the second starts at 6. The last has a
            // half width of at most 7.25 + 0.7 = 7.95, which just fits the 16-pixel canvas around
            // its axis at x = 8.
            const double apex = 0.5 + t * 5.5, bottom = apex + 8.5 + t;
            const double hwb = 3.2 + t * 1.35;
            for (int y = 0; y < f.h; ++y)
                for (int x = 0; x < f.w; ++x) {
                    const double yy = y + 0.5;
                    if (yy < apex || yy > bottom) continue;
                    // Half width grows linearly from 0.7 at the apex. At y = 8.5 the first tier is
                    // about 3.7 wide to each side and the second about 1.9, and that difference
                    // makes the stepped outline.
                    const double hw = (yy - apex) / (bottom - apex) * hwb + 0.7;
                    const double d = std::fabs(x + 0.5 - 8);
                    if (d < hw) f.at(x, y) = std::max(f.at(x, y), (hw - d) * 1.3 + t * 0.6);
                }
        }
        Canvas crown(16, 32);
        shade(crown, f, 0, 0, pal::PINE, 0.35, 111);
        s.blit(crown, 0, 0);
    } else { // fir: a slim column of rounded clumps
        f.bump(8, 14.5, 6.2, 13.5, 7);
        // Clumps alternate left and right down the column. They peak at 3 + 4.5 = 7.5, a little
        // above the body's 7, so they show as lumps.
        for (int k = 0; k < 5; ++k) f.bump(k % 2 ? 9.5 : 6.5, 5 + k * 4.2, 4.2, 3.6, 3, 4.5);
        Canvas crown(16, 32);
        shade(crown, f, 0, 0, pal::PINE, 0.4, 112);
        s.blit(crown, 0, 0);
    }
    cast_shadow(s, 9.5, 29.5, 6.5, 2.5);
    return s;
}

Canvas sprite_bush(bool berries) {
    Canvas s(16, 16);
    Field f(16, 16);
    f.bump(8, 9.5, 6.2, 5.2, 5);
    f.bump(4.5, 10.5, 3.8, 3.5, 3, 2);
    f.bump(11.5, 10.5, 3.8, 3.5, 3, 2);
    f.bump(6.5, 6.5, 3.8, 3.5, 3, 3);
    f.bump(10, 6.5, 3.6, 3.4, 3, 3);
    shade(s, f, 0, 0, pal::LEAF, 0.45, 121 + berries);
    if (berries) {
        const int spots[6][2] = {{4, 8}, {7, 5}, {10, 9}, {12, 6}, {6, 11}, {9, 12}};
        for (const auto& p : spots) {
            // Skips a berry whose left pixel is no brighter than the darkest leaf. The right pixel
            // is set without a test of its own.
            if (s.get(p[0], p[1]) <= pal::LEAF) continue;
            s.set(p[0], p[1], pal::PINK + 6);
            s.set(p[0] + 1, p[1], pal::PINK + 3);
        }
    }
    cast_shadow(s, 9, 13.5, 7, 2.5);
    return s;
}

namespace {

void stone(Field& f, double cx, double cy, double rx, double ry, double height, uint32_t seed) {
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            // Noise is added before the sign test, so it moves the rim as well as the surface. A
            // noise value of 0.5 adds 0.09 and pushes the rim out to about 1.04 radii, which
            // breaks up the ellipse.
            const double q = 1 - dx * dx - dy * dy + smooth_noise(x, y, 3, seed) * 0.18;
            if (q > 0) f.at(x, y) = std::max(f.at(x, y), std::sqrt(q) * height);
        }
}

} // namespace

Canvas sprite_rock(int kind) {
    Canvas s(16, 16);
    Field f(16, 16);
    if (kind == 0) {
        stone(f, 8, 9.5, 5.8, 4.4, 5, 131);
    } else {
        stone(f, 6, 9.5, 4.4, 3.6, 4, 132);
        stone(f, 11.5, 11.5, 3.2, 2.6, 3, 133);
    }
    shade(s, f, 0, 0, pal::STONE, 0.25, 134 + kind);
    if (kind == 0) {
        // Dark chips at fixed pixels near the stone's centre (8, 9.5). They are set without a
        // test, so they have to move along with the stone.
        s.set(7, 8, pal::STONE + 2);
        s.set(8, 9, pal::STONE + 2);
        s.set(8, 10, pal::STONE + 3);
    }
    cast_shadow(s, 9.5, 12, 7, 3);
    return s;
}

Canvas sprite_boulder() {
    Canvas s(32, 32);
    Field f(32, 32);
    stone(f, 16, 17, 13, 10.5, 9, 141);
    stone(f, 23, 22, 7, 5, 6, 142);
    Canvas rock(32, 32);
    shade(rock, f, 0, 0, pal::STONE, 0.25, 143);
    // A crack and moss on the sunny top.
    const int crack[6][2] = {{13, 12}, {14, 13}, {14, 14}, {15, 15}, {15, 16}, {16, 17}};
    for (const auto& p : crack) rock.set(p[0], p[1], pal::STONE + 1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int c = rock.get(x, y);
            // Moss grows on bright stone in the upper rows where the noise is high. Crack pixels
            // are STONE + 1 and fail the brightness test, so the crack stays open.
            if (c >= pal::STONE + 5 && y < 15 && smooth_noise(x, y, 2.5, 144) > 0.2)
                rock.set(x, y, rnd(x, y, 145) < 0.5 ? pal::MOSS + 4 : pal::MOSS + 5);
        }
    s.blit(rock, 0, 0);
    cast_shadow(s, 18, 26, 14, 5);
    return s;
}

Canvas sprite_stump() {
    Canvas s(16, 16);
    Canvas w(16, 16);
    for (int y = 6; y <= 12; ++y)
        for (int x = 3; x <= 12; ++x) w.set(x, y, pal::WOOD + 4 - (x - 3) * 3 / 9);
    w.set(2, 12, pal::WOOD + 3);
    w.set(13, 12, pal::WOOD + 1);
    for (int y = 3; y <= 9; ++y)
        for (int x = 3; x <= 12; ++x) {
            const double dx = (x + 0.5 - 8) / 5.0, dy = (y + 0.5 - 6) / 3.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 1) continue;
            // Beyond 0.8 of the radius lies the bark. Inside, r * 5 truncates to a ring number
            // whose parity picks the tone: r = 0.3 gives ring 1 and WOOD + 6, r = 0.5 gives ring 2
            // and WOOD + 5.
            int c = r > 0.8 ? pal::WOOD + 3
                            : (static_cast<int>(r * 5) % 2 ? pal::WOOD + 6 : pal::WOOD + 5);
            w.set(x, y, c);
        }
    w.set(8, 6, pal::WOOD + 4);
    s.blit(outlined(w, pal::WOOD), 0, 0);
    cast_shadow(s, 9.5, 13, 6.5, 2.5);
    return s;
}

Canvas sprite_mushrooms() {
    Canvas s(16, 16);
    Canvas m(16, 16);
    // (x, y) is the upper left pixel of the two-wide stalk and r the height of the cap above it.
    auto one = [&m](int x, int y, int r) {
        m.rect(x, y, x + 1, y + 3, pal::PLASTER + 6);
        m.set(x + 1, y + 1, pal::PLASTER + 4);
        for (int j = -r; j <= 0; ++j)
            for (int i = -r - 1; i <= r + 2; ++i) {
                // The 0.5 centres the cap between the stalk's two columns. For r = 2 the top row
                // spans i = -1..2 and the bottom row i = -3..4.
                const double dx = (i - 0.5) / (r + 1.5), dy = j / (r + 0.5);
                if (dx * dx + dy * dy <= 1)
                    m.set(x + i, y + j, j == -r ? pal::CAPE + 5 : pal::CAPE + 4);
            }
        m.set(x - 1, y - r + 1, pal::GREY + 15);
        m.set(x + 2, y - 1, pal::GREY + 15);
    };
    one(4, 8, 2);
    one(10, 11, 3);
    one(12, 5, 1);
    s.blit(outlined(m, pal::CAPE), 0, 0);
    cast_shadow(s, 9, 14, 7, 1.8);
    return s;
}

Canvas sprite_sign() {
    Canvas s(16, 16);
    Canvas w(16, 16);
    w.rect(7, 8, 8, 14, pal::WOOD + 3);
    w.set(8, 9, pal::WOOD + 2);
    w.rect(2, 2, 13, 8, pal::WOOD + 5);
    w.rect(2, 2, 13, 2, pal::WOOD + 6);
    w.rect(2, 8, 13, 8, pal::WOOD + 3);
    // Two rows of marks suggest writing: row 4 has a word gap at x = 7, and row 6 stops at x = 9
    // as a shorter line.
    for (int x = 4; x <= 11; ++x) {
        if (x != 7) w.set(x, 4, pal::WOOD + 2);
        if (x < 10) w.set(x, 6, pal::WOOD + 2);
    }
    s.blit(outlined(w, pal::WOOD), 0, 0);
    cast_shadow(s, 9.5, 15, 4, 1.5);
    return s;
}

Canvas sprite_tall_grass() {
    Canvas s(16, 16);
    for (int k = 0; k < 16; ++k) {
        // The second hash argument acts as a channel, giving blade k independent values: root
        // column 1..14, root row 10..14, length 4..8 and lean -1..1.
        const int bx = 1 + static_cast<int>(hash3(k, 0, 151) % 14);
        const int by = 10 + static_cast<int>(hash3(k, 1, 151) % 5);
        const int len = 4 + static_cast<int>(hash3(k, 2, 151) % 5);
        const int lean = static_cast<int>(hash3(k, 3, 151) % 3) - 1;
        for (int i = 0; i < len; ++i) {
            const int x = bx + (lean * i) / 3, y = by - i;
            // Brightens towards the tip whatever the length: four pixels run GRASS + 2..5, eight
            // pixels end at GRASS + 6.
            const int c = pal::GRASS + 2 + (i * 5) / len;
            s.set(x, y, c);
        }
        s.set(bx, by + 1, pal::GRASS + 1);
    }
    return s;
}

Canvas sprite_flowers(int kind) {
    // petals and hearts are parallel tables indexed by kind, which must be 0..3; nothing checks
    // it.
    constexpr int petals[4] = {pal::CAPE + 5, pal::GOLD + 6, pal::PURPLE + 5, pal::GREY + 15};
    constexpr int hearts[4] = {pal::GOLD + 6, pal::ORANGE + 3, pal::GOLD + 5, pal::GOLD + 5};
    Canvas s(16, 16);
    const int spots[5][2] = {{3, 4}, {11, 3}, {7, 8}, {3, 12}, {12, 11}};
    for (int k = 0; k < 5; ++k) {
        const int x = spots[k][0] + static_cast<int>(hash3(k, kind, 161) % 2);
        const int y = spots[k][1] + static_cast<int>(hash3(k, kind, 162) % 2);
        s.set(x, y + 2, pal::GRASS + 1);
        s.set(x - 1, y + 2, pal::GRASS + 2);
        s.set(x + 1, y + 3, pal::GRASS + 2);
        s.set(x, y - 1, petals[kind]);
        s.set(x - 1, y, petals[kind]);
        s.set(x + 1, y, petals[kind]);
        s.set(x, y + 1, darker(petals[kind], 2));
        s.set(x, y, hearts[kind]);
    }
    return s;
}

Canvas sprite_water_rock() {
    Canvas s(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const double dx = (x + 0.5 - 8) / 6.8, dy = (y + 0.5 - 10.5) / 4.2;
            const double r = dx * dx + dy * dy;
            // r is a squared distance, so the foam starts at about 0.74 of the radius and changes
            // colour at about 0.89. The rock is shaded afterwards and covers the middle.
            if (r <= 1 && r > 0.55) s.set(x, y, r > 0.8 ? pal::WATER + 6 : pal::ICE + 7);
        }
    Field f(16, 16);
    stone(f, 8, 9, 4.8, 3.6, 4, 171);
    shade(s, f, 0, 0, pal::STONE, 0.2, 172);
    return s;
}

Canvas sprite_lilies() {
    Canvas s(16, 16);
    const double pads[3][3] = {{5, 5, 3.6}, {11, 10, 3.2}, {4.5, 12, 2.6}};
    for (int k = 0; k < 3; ++k) {
        // A canvas per pad, so that the notch and the outline affect that pad alone and not the
        // ones already on s.
        Canvas p(16, 16);
        p.disc(pads[k][0], pads[k][1], pads[k][2], pads[k][2] * 0.72, pal::LEAF + 4);
        // the notch of the pad
        p.set(static_cast<int>(pads[k][0]), static_cast<int>(pads[k][1]), pal::LEAF + 3);
        // The notch is cut before outlined() runs, so the outline is worked out from the notched
        // shape.
        p.set(static_cast<int>(pads[k][0]) + 1, static_cast<int>(pads[k][1]) - 1, kClear);
        p.set(static_cast<int>(pads[k][0]) + 2, static_cast<int>(pads[k][1]) - 1, kClear);
        p.set(static_cast<int>(pads[k][0] - 1), static_cast<int>(pads[k][1] - 1), pal::LEAF + 6);
        s.blit(outlined(p, pal::LEAF + 1), 0, 0);
    }
    s.set(11, 9, pal::PINK + 6);
    s.set(10, 10, pal::PINK + 5);
    s.set(12, 10, pal::PINK + 5);
    s.set(11, 10, pal::GOLD + 6);
    s.set(11, 11, pal::PINK + 3);
    return s;
}

Canvas sprite_well() {
    Canvas s(32, 32);
    Canvas w(32, 32);
    // Round stone wall seen from above and in front, dark water inside.
    for (int y = 8; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double dx = (x + 0.5 - 16) / 11.0, dy = (y + 0.5 - 19) / 7.0;
            const double r = dx * dx + dy * dy;
            if (r <= 1) {
                const bool band = ((x / 4 + (y / 3) % 2) % 2) == 0;
                w.set(x, y, band ? pal::STONE + 5 : pal::STONE + 4);
                if (r < 0.45) w.set(x, y, y < 17 ? pal::WATER + 0 : pal::WATER + 1);
            }
            // front face of the wall
            const double fy = (y + 0.5 - 23) / 7.0;
            // The front face is the rim ellipse moved down four rows, drawn where the rim does not
            // cover it. Rows 25..27 are taken even inside the rim, so the wall's lower edge
            // overwrites the rim there.
            if (y >= 19 && y <= 27 && dx * dx + fy * fy <= 1 && (dx * dx + dy * dy > 1 || y > 24)) {
                const bool mortar = (y - 19) % 3 == 2 || ((x + ((y - 19) / 3) * 2) % 5 == 0);
                w.set(x, y, mortar ? pal::STONE + 2 : pal::STONE + 4 - (x > 20 ? 1 : 0));
            }
        }
    // Posts, roof and the bucket rope.
    w.rect(5, 6, 6, 20, pal::WOOD + 4);
    w.rect(25, 6, 26, 20, pal::WOOD + 2);
    w.rect(6, 8, 25, 8, pal::WOOD + 3);
    for (int y = 0; y <= 6; ++y)
        for (int x = 3 + (6 - y) / 2; x <= 28 - (6 - y) / 2; ++x)
            w.set(x, y, (y % 2 == 0) ? pal::ROOF + 3 : pal::ROOF + 5 - ((x + y) % 4 == 0 ? 1 : 0));
    w.rect(15, 9, 15, 13, pal::SEPIA + 3);
    w.rect(14, 14, 17, 16, pal::WOOD + 3);
    w.set(14, 14, pal::WOOD + 5);
    s.blit(outlined(w, pal::GREY + 1), 0, 0);
    cast_shadow(s, 18, 28.5, 13, 3.5);
    return s;
}

Canvas sprite_crops() {
    Canvas s(16, 16);
    for (int row = 0; row < 4; ++row) {
        const int y = 1 + row * 4;
        // Three rows of soil in four; rows 0, 4, 8 and 12 stay untouched, so the ground shows
        // between the beds.
        s.rect(0, y, 15, y + 2, pal::DIRT + 2);
        s.rect(0, y, 15, y, pal::DIRT + 3);
        for (int x = 1; x < 16; x += 4) {
            // Staggers the plants: columns 1, 5, 9, 13 in even rows and 3, 7, 11, 15 in odd ones.
            const int sx = x + (row % 2) * 2;
            s.set(sx, y, pal::GRASS + 6);
            s.set(sx - 1, y + 1, pal::GRASS + 4);
            s.set(sx + 1, y + 1, pal::GRASS + 3);
            s.set(sx, y + 1, pal::GRASS + 2);
        }
    }
    return s;
}

Canvas sprite_haystack() {
    Canvas s(16, 16);
    Field f(16, 16);
    f.bump(8, 10, 6.5, 5.5, 6);
    f.bump(8, 6.5, 4.2, 3.6, 3, 4);
    Canvas hay(16, 16);
    shade(hay, f, 0, 0, pal::GOLD, 0.3, 181);
    for (int k = 0; k < 10; ++k) { // loose straws
        const int x = 3 + static_cast<int>(hash3(k, 0, 182) % 10);
        const int y = 4 + static_cast<int>(hash3(k, 1, 182) % 9);
        // Straws replace hay brighter than its darkest tone, which keeps them off the deepest
        // shading.
        if (hay.get(x, y) > pal::GOLD) hay.set(x, y, pal::GOLD + 2);
    }
    s.blit(hay, 0, 0);
    cast_shadow(s, 9.5, 14, 7.5, 2.2);
    return s;
}

Canvas sprite_log() {
    Canvas s(16, 16);
    Canvas w(16, 16);
    for (int y = 7; y <= 12; ++y)
        for (int x = 1; x <= 12; ++x) {
            const int c = y == 7 ? pal::WOOD + 5 : (y >= 11 ? pal::WOOD + 2 : pal::WOOD + 4);
            // The darkest bark becomes WOOD + 1 at most, one step above the outline colour.
            w.set(x, y, rnd(x, y, 191) < 0.2 ? c - 1 : c);
        }
    // The cut end is drawn after the bark because it overlaps the bark's right end.
    w.disc(13, 10, 2.5, 3.2, pal::WOOD + 6);
    w.set(13, 10, pal::WOOD + 4);
    w.set(12, 8, pal::LEAF + 4); // a sprig of moss
    w.set(5, 7, pal::LEAF + 5);
    s.blit(outlined(w, pal::WOOD), 0, 0);
    cast_shadow(s, 8.5, 13.5, 7.5, 1.8);
    return s;
}

} // namespace mkdata
