// The motif that travels the road, the three programs' screen places it passes through, and
// the script snippets that move it along.
#pragma once

#include "tests/support/script.h"
#include "tests/support/session.h"

#include <cstdint>
#include <string>

namespace road {

// A tree on grass, one letter a pixel; the letters are palette indices (colour_of).
constexpr const char* ART[16] = {
    "................", "......gggg......", "....gggggggg....", "...ggLLgggggg...",
    "..ggLLggggggdd..", "..gLLgggggggdd..", "..ggggggggggdd..", "...gggggggggd...",
    "....ggggggddd...", "......gtdg......", ".......tt.......", ".......tt.......",
    ".......tt.......", "......tttt......", ".....tttttt.....", "................",
};
// The grass is the back colour the block is cleared to; the others are painted.
constexpr uint8_t GRASS = 50;
constexpr char PAINTED[] = "gLdt";

inline uint8_t colour_of(char c) {
    switch (c) {
    case 'g':
        return 62; // leaf
    case 'L':
        return 63; // light leaf
    case 'd':
        return 59; // dark leaf
    case 't':
        return 98; // wood
    default:
        return GRASS;
    }
}

inline uint8_t motif(int x, int y) {
    return colour_of(ART[y][x]);
}

inline Bytes motif_tile() {
    Bytes t;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) t.push_back(motif(x, y));
    return t;
}

using script::click;
using script::dialog;
using script::move;

// ---- KAVEL, 16 x 16 tiles: canvas cells of 4 pixels from (3, 3), the palette grid from
// (221, 101) in steps of 5, the icons at (210, 40) and on.

inline int canvas_x(int column) {
    return 3 + 4 * column + 2;
}
inline int canvas_y(int row) {
    return 3 + 4 * row + 2;
}
inline int swatch_x(int index) {
    return 221 + 5 * (index % 16) + 2;
}
inline int swatch_y(int index) {
    return 101 + 5 * (index / 16) + 2;
}
constexpr int STORE_X = 216, STORE_Y = 46, CLEAR_X = 231, CLEAR_Y = 46;

// Picks the back colour, clears the block to it, then paints each colour of the motif into
// block tile 0 (store tile 0) with one held stroke over its cells, and stores the block.
inline std::string kavel_paint_motif() {
    std::string s = click(swatch_x(GRASS), swatch_y(GRASS), "right") + click(CLEAR_X, CLEAR_Y);
    for (const char* c = PAINTED; *c; c++) {
        const uint8_t index = colour_of(*c);
        s += click(swatch_x(index), swatch_y(index));
        bool down = false;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                if (ART[y][x] != *c) continue;
                s += move(canvas_x(x), canvas_y(y));
                if (!down) s += "press left\n";
                down = true;
                s += "passes 1\n";
            }
        s += "release left\npasses 1\n";
    }
    return s + click(STORE_X, STORE_Y);
}

// ---- DORNE, 16 x 16 tiles: board cells from (5, 4), picker cells from (222, 102).

inline int board_x(int col) {
    return 5 + 16 * col + 8;
}
inline int board_y(int row) {
    return 4 + 16 * row + 8;
}
inline int picker_x(int col) {
    return 222 + 16 * col + 8;
}
inline int picker_y(int row) {
    return 102 + 16 * row + 8;
}
constexpr int MAP_DOWN_X = 245, MAP_DOWN_Y = 88;

// Where the run of motif cells is painted: board row 11 after one step down, map row 12.
constexpr int RUN_ROW = 12, RUN_FIRST = 3, RUN_LAST = 12;

// A brush of sheet tile 0 (press on it, drag to the cell below and right of it), one step of
// the board down, then one held stroke along the run.
inline std::string dorne_paint_run() {
    std::string s = move(picker_x(0), picker_y(0)) + "passes 2\npress left\npasses 1\n" +
                    move(picker_x(1), picker_y(1)) + "passes 1\nrelease left\npasses 1\n";
    s += click(MAP_DOWN_X, MAP_DOWN_Y);
    s += move(board_x(RUN_FIRST), board_y(RUN_ROW - 1)) + "passes 1\npress left\n";
    for (int c = RUN_FIRST; c <= RUN_LAST; c++)
        s += move(board_x(c), board_y(RUN_ROW - 1)) + "passes 1\n";
    return s + "release left\npasses 1\n";
}

} // namespace road
