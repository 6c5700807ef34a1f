#include "mkdata.h"

#include <stdexcept>

namespace mkdata {

namespace {

// An upward arrow whose tip is the hot spot, column 8 of row 0. '#' dark outline, 'o' light
// body, '.' leaves the screen as it is.
// clang-format off
constexpr const char* kPointer[16] = {
    "........#.......",
    ".......#o#......",
    "......#ooo#.....",
    ".....#ooooo#....",
    "....#ooooooo#...",
    "...#ooooooooo#..",
    "..#ooooooooooo#.",
    "..#####ooo#####.",
    "......#ooo#.....",
    "......#ooo#.....",
    "......#ooo#.....",
    "......#ooo#.....",
    "......#ooo#.....",
    "......#####.....",
    "................",
    "................",
};
// clang-format on

} // namespace

Bytes cursor_file() {
    Bytes out;
    // Screen mask: 1 keeps the pixel under the cursor.
    for (const char* row : kPointer) {
        uint16_t w = 0;
        for (int c = 0; c < 16; ++c) {
            if (row[c] != '.' && row[c] != '#' && row[c] != 'o')
                throw std::logic_error("bad cursor row");
            if (row[c] == '.') w = static_cast<uint16_t>(w | (0x8000 >> c));
        }
        put16(out, w);
    }
    // Cursor mask: with a clear screen bit, 1 draws the light colour and 0 the dark one.
    for (const char* row : kPointer) {
        uint16_t w = 0;
        for (int c = 0; c < 16; ++c)
            if (row[c] == 'o') w = static_cast<uint16_t>(w | (0x8000 >> c));
        put16(out, w);
    }
    return out;
}

} // namespace mkdata
