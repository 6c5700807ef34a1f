// Fixtures for the tile editor's editing sessions: a palette, tone files, the start-up blank
// tile and script snippets.
#pragma once

#include "tests/support/glyphs.h"
#include "tests/support/script.h"
#include "tests/support/session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editor_fixtures {

inline const std::string kavel_bin = KAVEL_PATH;

inline Bytes test_palette() {
    Bytes p(768);
    for (int i = 0; i < 256; i++) {
        p[3 * i] = static_cast<uint8_t>(i);
        p[3 * i + 1] = static_cast<uint8_t>(255 - i);
        p[3 * i + 2] = static_cast<uint8_t>(i * 7);
    }
    return p;
}

// Twenty tones of value t, multiplier m, on and off times.
inline Bytes tone_file(int8_t t, int8_t m, uint8_t on, uint8_t off) {
    Bytes b(20, static_cast<uint8_t>(t));
    b.push_back(static_cast<uint8_t>(m));
    b.push_back(on);
    b.push_back(off);
    return b;
}

// The start-up blank tile: a frame placed for 16 x 16, cut to the tile.
inline uint8_t blank_px(int w, int h, int x, int y) {
    (void)h;
    for (int i = 2; i <= w - 2; i++) {
        if ((x == i && y == 1) || (x == 2 && y == i) || (x == 14 && y == i) || (x == i && y == 14))
            return 15;
    }
    return 0;
}

// A pixel that must show a colour, and what it belongs to.
struct Probe {
    int x, y, color;
    const char* what;
};

// The probes that do not show their colour, one line each; empty when all do.
inline std::string probe_mismatches(const Frame& f, const std::vector<Probe>& probes) {
    std::string out;
    for (const Probe& p : probes)
        if (f.at(p.x, p.y) != p.color)
            out += std::string(p.what) + " at (" + std::to_string(p.x) + "," + std::to_string(p.y) +
                   ") is " + std::to_string(f.at(p.x, p.y)) + ", want " + std::to_string(p.color) +
                   "\n";
    return out;
}

// A session folder with the test font (read back with tests/support/glyphs.h) and the test
// palette.
inline void prepare(const Session& s) {
    s.write("ENG.FNT", test_font());
    s.write("PALETTE.PLT", test_palette());
}

using script::click;
using script::dump;
using script::move;

inline const std::string closing_text = "    256 COLOR TILE EDITOR VER 0.5\n"
                                        "---------------------------------------\n";

// The 16 x 16 editor: canvas cells from (3, 3) in steps of 4, the actual-size view's centre
// tile at (274, 32).
struct Layout {
    int X = 16, Y = 16, tt = 4, rr = 4, x1 = 3, y1 = 3, ix = 274, iy = 32;
    // Inside of the cell of canvas column n, row m.
    int cell_x(int n) const { return x1 + n * tt + 1; }
    int cell_y(int m) const { return y1 + m * rr + 1; }
    // Pixel (px, py) of block tile (r, c) in the actual-size view.
    int view_x(int c, int px) const { return ix + (c - 1) * X + px; }
    int view_y(int r, int py) const { return iy + (r - 1) * Y + py; }
    // Canvas cell of pixel (px, py) of block tile (r, c).
    uint8_t canvas(const Frame& f, int r, int c, int px, int py) const {
        return f.at(cell_x(c * X + px), cell_y(r * Y + py));
    }
    uint8_t view(const Frame& f, int r, int c, int px, int py) const {
        return f.at(view_x(c, px), view_y(r, py));
    }
};

// Icon centres and palette swatches of the editor screen.
constexpr int STORE_X = 216, STORE_Y = 46, CLEAR_X = 231, CLEAR_Y = 46;
constexpr int UP_X = 246, UP_Y = 46, DOWN_X = 246, DOWN_Y = 62;
constexpr int LEFT_X = 231, LEFT_Y = 78, RIGHT_X = 246, RIGHT_Y = 78;
inline int swatch_x(int index) {
    return 221 + 5 * (index % 16) + 2;
}
inline int swatch_y(int index) {
    return 101 + 5 * (index / 16) + 2;
}

} // namespace editor_fixtures
