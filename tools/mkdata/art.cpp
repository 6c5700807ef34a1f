/*
 * Draws shapes on indexed canvases, makes repeatable noise, and turns height fields into shaded
 * palette pixels. Randomness flows from hash3 through rnd into both noise functions and the grain
 * of shade_heights, and depends only on the arguments, so equal input gives equal art. Pixels are
 * written through Canvas::set, which ignores positions outside the canvas, so shapes may overhang
 * its edges. Sprites may carry the negative values kClear and kShade, which compose resolves
 * against the canvas below with the help of darker.
 */
#include "art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mkdata {

// Corners must be given in ascending order; if x1 < x0 or y1 < y0 nothing is drawn.
void Canvas::rect(int x0, int y0, int x1, int y1, int c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) set(x, y, c);
}

void Canvas::disc(double cx, double cy, double rx, double ry, int c) {
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry));
         ++y)
        for (int x = static_cast<int>(std::floor(cx - rx));
             x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            // Tests the pixel's centre, hence the 0.5. With cx = 2 and rx = 2, columns 0 to 3 have
            // dx from -0.75 to 0.75 and can be set, while column 4 has 1.25 and stays out.
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) set(x, y, c);
        }
}

// Bresenham's line with dy held negative, so one error term serves all directions. From (0,0) to
// (3,1) it sets (0,0), (1,0), (2,1) and (3,1).
void Canvas::line(int x0, int y0, int x1, int y1, int c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        // Tested after the pixel is set, so the end point is included and a line of zero length
        // still draws one pixel.
        if (x0 == x1 && y0 == y1) break;
        // Both tests below need the error from before either step, so it is saved here; both may
        // pass, which gives a diagonal step.
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Canvas::blit(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            // Only kClear is skipped. A kShade pixel is copied as it is, so it can still take
            // effect in a later compose.
            const int c = src.get(x, y);
            if (c != kClear) set(x + dx, y + dy, c);
        }
}

Canvas Canvas::crop(int x, int y, int cw, int ch) const {
    // The area may reach past this canvas; get returns kClear there, so the overhang becomes
    // transparent.
    Canvas out(cw, ch);
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i) out.set(i, j, get(x + i, y + j));
    return out;
}

// Unsigned arithmetic wraps in a defined way, also for negative x and y. Changing a constant or a
// step changes everything drawn from this hash.
uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double rnd(int x, int y, uint32_t seed) {
    // Dividing by 2^32 keeps even the largest hash below 1, and a double holds every 32-bit value
    // exactly.
    return hash3(x, y, seed) / 4294967296.0;
}

namespace {
double fade(double t) {
    return t * t * (3 - 2 * t);
}
// The second modulo handles negative v: wrap(-1, 4) goes through -1 and 3 to 3. n must be
// positive.
int wrap(int v, int n) {
    return ((v % n) + n) % n;
}
} // namespace

double tile_noise(double x, double y, int period, int step, uint32_t seed) {
    // The number of lattice cells per period. With period 64 and step 16 it is 4, so x = 70 falls
    // in cell 4, which wraps to cell 0 and equals x = 6. A step larger than period would give 0
    // and break wrap.
    const int n = period / step;
    const double gx = x / step, gy = y / step;
    const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    const double fx = fade(gx - ix), fy = fade(gy - iy);
    auto v = [&](int i, int j) { return rnd(wrap(i, n), wrap(j, n), seed) * 2 - 1; };
    const double a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * fx;
    const double b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * fx;
    return a + (b - a) * fy;
}

double smooth_noise(double x, double y, double step, uint32_t seed) {
    const double gx = x / step, gy = y / step;
    // floor rather than a plain cast keeps the fraction within 0 to 1 for negative coordinates.
    const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    const double fx = fade(gx - ix), fy = fade(gy - iy);
    auto v = [&](int i, int j) { return rnd(i, j, seed) * 2 - 1; };
    const double a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * fx;
    const double b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * fx;
    return a + (b - a) * fy;
}

int clampi(int v, int lo, int hi) {
    // If lo exceeds hi, lo wins.
    return std::max(lo, std::min(hi, v));
}

void shade_heights(Canvas& dst, const std::vector<double>& height, int w, int h, int ox, int oy,
                   int base, int levels, double texture, uint32_t seed) {
    // Heights outside the field count as 0, so a shape that touches the field's edge gets its
    // border there.
    auto H = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0;
        return height[static_cast<size_t>(y * w + x)];
    };
    const double lx = -0.55, ly = -0.65, lz = 0.52; // light from the upper left, a bit above
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double z = H(x, y);
            if (z <= 0) continue;
            const bool edge =
                H(x - 1, y) <= 0 || H(x + 1, y) <= 0 || H(x, y - 1) <= 0 || H(x, y + 1) <= 0;
            if (edge) {
                dst.set(ox + x, oy + y, base);
                continue;
            }
            // Half the height difference across the pixel, left minus right, so a surface rising
            // to the right faces left, towards the light.
            const double nx = (H(x - 1, y) - H(x + 1, y)) * 0.5;
            const double ny = (H(x, y - 1) - H(x, y + 1)) * 0.5;
            const double len = std::sqrt(nx * nx + ny * ny + 1.0);
            double lit = (nx * lx + ny * ly + lz) / len; // roughly -1 .. 1
            lit += (rnd(x + ox, y + oy, seed) - 0.5) * texture;
            // Level 0 is kept for the border. A flat spot has lit = 0.52, so without texture and
            // with 8 levels it gets 1 + 0.67 * 7 = 5.69, rounded to 6. levels must be at least 2
            // for the clamp to stay inside the ramp.
            const int level = clampi(static_cast<int>(std::lround(1 + (lit + 0.15) * (levels - 1))),
                                     1, levels - 1);
            dst.set(ox + x, oy + y, base + level);
        }
}

void outline(Canvas& c, int colour) {
    // Neighbours are read from a copy; otherwise fresh outline pixels would count as solid and the
    // outline would spread.
    const Canvas src = c;
    auto solid = [&src](int x, int y) { return src.get(x, y) >= 0; };
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (src.get(x, y) == kClear &&
                (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
                c.set(x, y, colour);
}

int ramp_start(int index) {
    if (index < 16) return index;
    if (index >= 248) return 248;
    // Ramps of eight start at 16: index 45 gives 16 + 29 / 8 * 8 = 40.
    return 16 + (index - 16) / 8 * 8;
}

int darker(int index, int steps) {
    if (index >= 208 && index < 216) return 104 + 2; // shimmering water: a fixed shadow blue
    // Must come before the general case, which would split these 16 entries into two ramps of
    // eight. Index 25 with 2 steps gives 21, and 17 stops at 16.
    if (index >= 16 && index < 32) return std::max(16, index - 2 * steps); // 16-step grey ramp
    // Indices below 16 are their own ramp start and stay unchanged, which also holds for kClear,
    // so a shadow over a transparent pixel leaves it transparent.
    return std::max(ramp_start(index), index - steps);
}

void compose(Canvas& base, const Canvas& sprite, int dx, int dy) {
    for (int y = 0; y < sprite.h; ++y)
        for (int x = 0; x < sprite.w; ++x) {
            const int c = sprite.get(x, y);
            if (c == kClear || !base.inside(x + dx, y + dy)) continue;
            if (c == kShade)
                base.set(x + dx, y + dy, darker(base.get(x + dx, y + dy), 2));
            else
                base.set(x + dx, y + dy, c);
        }
}

} // namespace mkdata
