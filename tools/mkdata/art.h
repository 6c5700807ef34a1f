// Small drawing kit for the generated art: an indexed canvas with a transparent value,
// integer hashing for repeatable randomness, and tileable value noise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkdata {

constexpr int kClear = -1; // transparent canvas pixel
constexpr int kShade = -2; // sprite pixel that darkens what lies under it (cast shadows)

struct Canvas {
    int w = 0, h = 0;
    std::vector<int> px;

    Canvas() = default;
    Canvas(int width, int height, int fill = kClear)
        : w(width), h(height), px(static_cast<std::size_t>(width * height), fill) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    int get(int x, int y) const {
        return inside(x, y) ? px[static_cast<std::size_t>(y * w + x)] : kClear;
    }
    void set(int x, int y, int c) {
        if (inside(x, y)) px[static_cast<std::size_t>(y * w + x)] = c;
    }
    void rect(int x0, int y0, int x1, int y1, int c); // inclusive corners
    void disc(double cx, double cy, double rx, double ry, int c);
    void line(int x0, int y0, int x1, int y1, int c);
    void blit(const Canvas& src, int dx, int dy); // skips transparent pixels
    Canvas crop(int x, int y, int cw, int ch) const;
};

uint32_t hash3(int x, int y, uint32_t seed);
double rnd(int x, int y, uint32_t seed); // [0, 1)
// Value noise in [-1, 1] that repeats every `period` pixels in x and y; `step` divides period.
double tile_noise(double x, double y, int period, int step, uint32_t seed);
// Plain smooth value noise in [-1, 1] on an unbounded lattice of spacing `step`.
double smooth_noise(double x, double y, double step, uint32_t seed);

int clampi(int v, int lo, int hi);

// Shades a height field (0 = nothing there) lit from the top left into a ramp of `levels`
// entries starting at `base`; pixels at the shape's border get the ramp's darkest entry.
void shade_heights(Canvas& dst, const std::vector<double>& height, int w, int h, int ox, int oy,
                   int base, int levels, double texture, uint32_t seed);

// Every transparent pixel that touches a coloured one (4-neighbourhood) becomes `colour`.
void outline(Canvas& c, int colour);

// Palette ramps: the first entry of the ramp holding `index`, and `index` made darker by
// `steps` within its ramp.
int ramp_start(int index);
int darker(int index, int steps);

// Draws `sprite` onto `base` at (dx, dy): transparent pixels are skipped, shade pixels darken.
void compose(Canvas& base, const Canvas& sprite, int dx, int dy);

} // namespace mkdata
