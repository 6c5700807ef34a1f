// Fixtures and helpers for the map editor's scripted sessions: small data files, script
// snippets and readers for what the screen dumps show.
#pragma once

#include "tests/support/glyphs.h"
#include "tests/support/script.h"
#include "tests/support/session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dt {

// ---- Data files ----------------------------------------------------------------------------

// Palette file whose byte k is 4k mod 256: after the division by 4 entry e holds
// (3e, 3e+1, 3e+2) mod 64, so the entries 208-215 are all different.
Bytes start_palette();
// Another palette (byte k = 255 - k), for F4.
Bytes other_palette();
// The 6-bit display palette a palette file gives.
Bytes as_dac(const Bytes& file);
// A cursor that is one light 16 x 16 block (screen mask 0, cursor mask all ones).
Bytes block_cursor();
// A tile file: header w, h, count, then `tiles` tiles (default: count), tile n all colour n + 1.
Bytes tile_file(uint16_t w, uint16_t h, uint16_t count, int tiles = -1);
// A map file of the given cells.
Bytes map_file(uint16_t w, uint16_t h, const std::vector<uint16_t>& cells);
// Cell values of a map file (after its 4-byte header).
std::vector<uint16_t> cells_of(const Bytes& map);

// PALETTE.PLT, ENG.FNT (test_font) and MOUSE.FNT in the session folder.
void add_fixtures(const Session& s);

// Runs DORNE headless with the script.
RunResult run_dorne(const Session& s, const std::string& script,
                    const std::map<std::string, std::string>& env = {});

// ---- Script snippets -----------------------------------------------------------------------

using script::click;
using script::dialog;
using script::dump;
using script::move;
using script::passes;
using script::Point;

// Centres of the arrow buttons.
constexpr Point MAP_UP{245, 72}, MAP_DOWN{245, 88}, MAP_LEFT{229, 80}, MAP_RIGHT{261, 80};
constexpr Point PICK_LEFT{284, 72}, PICK_RIGHT{284, 88}, PICK_UP{309, 72}, PICK_DOWN{309, 88};
// A spot on the read-out panel: over nothing that acts.
constexpr Point IDLE{240, 30};

// Where the board and the picker put their cells for one tile size (values from the layout
// tables, not computed by the program's formulas).
struct Layout {
    int tx, ty;   // tile size
    int bx1, by1; // board's first cell
    int tx1, ty1; // picker's first cell
    Point board(int col, int row) const {
        return {bx1 + col * tx + tx / 2, by1 + row * ty + ty / 2};
    }
    Point picker(int col, int row) const {
        return {tx1 + col * tx + tx / 2, ty1 + row * ty + ty / 2};
    }
};
constexpr Layout L16{16, 16, 5, 4, 222, 102};
constexpr Layout L8{8, 8, 1, 4, 222, 102};

// Drags a brush in the picker from cell (c0, r0) to cell (c1, r1) and lets go inside it.
inline std::string select_brush(const Layout& l, int c0, int r0, int c1, int r1) {
    return script::drag({l.picker(c0, r0), l.picker(c1, r1)});
}
// One left (or right) press on board cell (col, row).
inline std::string paint(const Layout& l, int col, int row, const std::string& btn = "left") {
    return script::drag({l.board(col, row)}, btn);
}
// Escape: the normal end.
inline const char* END = "key ESC\n";

// ---- Reading the screen --------------------------------------------------------------------

// Text is read with glyph_at and text_at (tests/support/glyphs.h); ENG.FNT is test_font().

struct Readout {
    std::string xmax, ymax, xp, yp, xpos, ypos, tnum;
};
Readout readout(const Frame& f);

// Every pixel of the outline (x1, y1)-(x2, y2) has the colour.
bool outline_is(const Frame& f, int x1, int y1, int x2, int y2, uint8_t colour);
// Every pixel of the rectangle has the colour.
bool fill_is(const Frame& f, int x1, int y1, int x2, int y2, uint8_t colour);
// An empty board cell at (x, y) of size w x h: black with white at (x + w/2, y + h/2).
bool empty_cell_at(const Frame& f, int x, int y, int w, int h);

} // namespace dt
