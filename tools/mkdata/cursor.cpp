#include "mkdata.h"

#include "formats/cursor.h"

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
    formats::CursorMasks m;
    for (int r = 0; r < formats::CURSOR_ROWS; ++r) {
        const char* row = kPointer[r];
        for (int c = 0; c < 16; ++c) {
            if (row[c] != '.' && row[c] != '#' && row[c] != 'o')
                throw std::logic_error("bad cursor row");
            const auto bit = static_cast<uint16_t>(0x8000 >> c);
            // Screen mask: 1 keeps the pixel under the cursor.
            if (row[c] == '.') m.screen[r] = static_cast<uint16_t>(m.screen[r] | bit);
            // Cursor mask: with a clear screen bit, 1 draws the light colour, 0 the dark one.
            if (row[c] == 'o') m.cursor[r] = static_cast<uint16_t>(m.cursor[r] | bit);
        }
    }
    return formats::encode_cursor_file(m);
}

} // namespace mkdata
