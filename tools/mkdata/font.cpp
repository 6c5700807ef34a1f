/*
 * Turns glyphs drawn as text into a font of 44 glyphs of 8 bytes, one byte per row. build packs
 * the 40 drawn glyphs with row_bits and derives four arrows from one picture; font_glyphs keeps
 * that result, and font_file copies it out as plain bytes. A wrong character in a picture raises
 * std::logic_error when the font is first asked for.
 */
#include "mkdata.h"

#include <stdexcept>

namespace mkdata {

namespace {

// Capitals seven pixels high with two-pixel stems, one blank row below and one blank column
// to the right for spacing. Order: A-Z, full stop, slash, 0-9, equals, minus; the four arrows
// are derived from the up arrow.
// Eight lines per band, glyphs side by side in the order above.
// clang-format off
constexpr const char* kBands[] = {
    // A-H
    "..XXX... XXXXXX.. .XXXXX.. XXXXX... XXXXXXX. XXXXXXX. .XXXXX.. XX...XX.",
    ".XX.XX.. XX...XX. XX...XX. XX..XX.. XX...... XX...... XX...XX. XX...XX.",
    "XX...XX. XX...XX. XX...... XX...XX. XX...... XX...... XX...... XX...XX.",
    "XX...XX. XXXXXX.. XX...... XX...XX. XXXXXX.. XXXXXX.. XX.XXXX. XXXXXXX.",
    "XXXXXXX. XX...XX. XX...... XX...XX. XX...... XX...... XX...XX. XX...XX.",
    "XX...XX. XX...XX. XX...XX. XX..XX.. XX...... XX...... XX...XX. XX...XX.",
    "XX...XX. XXXXXX.. .XXXXX.. XXXXX... XXXXXXX. XX...... .XXXXXX. XX...XX.",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // I-P
    "XXXXXX.. ...XXXX. XX...XX. XX...... XX...XX. XX...XX. .XXXXX.. XXXXXX..",
    "..XX.... .....XX. XX..XX.. XX...... XXX.XXX. XXX..XX. XX...XX. XX...XX.",
    "..XX.... .....XX. XX.XX... XX...... XXXXXXX. XXXX.XX. XX...XX. XX...XX.",
    "..XX.... .....XX. XXXX.... XX...... XX.X.XX. XX.XXXX. XX...XX. XXXXXX..",
    "..XX.... XX...XX. XX.XX... XX...... XX...XX. XX..XXX. XX...XX. XX......",
    "..XX.... XX...XX. XX..XX.. XX...... XX...XX. XX...XX. XX...XX. XX......",
    "XXXXXX.. .XXXXX.. XX...XX. XXXXXXX. XX...XX. XX...XX. .XXXXX.. XX......",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // Q-X
    ".XXXXX.. XXXXXX.. .XXXXX.. XXXXXX.. XX...XX. XX...XX. XX...XX. XX...XX.",
    "XX...XX. XX...XX. XX...XX. ..XX.... XX...XX. XX...XX. XX...XX. XX...XX.",
    "XX...XX. XX...XX. XX...... ..XX.... XX...XX. XX...XX. XX...XX. .XX.XX..",
    "XX...XX. XXXXXX.. .XXXXX.. ..XX.... XX...XX. XX...XX. XX.X.XX. ..XXX...",
    "XX.X.XX. XX.XX... .....XX. ..XX.... XX...XX. .XX.XX.. XXXXXXX. .XX.XX..",
    "XX..XX.. XX..XX.. XX...XX. ..XX.... XX...XX. ..XXX... XXX.XXX. XX...XX.",
    ".XXX.XX. XX...XX. .XXXXX.. ..XX.... .XXXXX.. ...X.... XX...XX. XX...XX.",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // Y Z . / 0 1 2 3
    "XX..XX.. XXXXXXX. ........ ......X. .XXXXX.. ..XX.... .XXXXX.. .XXXXX..",
    "XX..XX.. .....XX. ........ .....XX. XX...XX. .XXX.... XX...XX. XX...XX.",
    "XX..XX.. ....XX.. ........ ....XX.. XX..XXX. ..XX.... .....XX. .....XX.",
    ".XXXX... ...XX... ........ ...XX... XX.X.XX. ..XX.... ...XXX.. ..XXXX..",
    "..XX.... ..XX.... ........ ..XX.... XXX..XX. ..XX.... .XXX.... .....XX.",
    "..XX.... .XX..... ..XX.... .XX..... XX...XX. ..XX.... XX...... XX...XX.",
    "..XX.... XXXXXXX. ..XX.... XX...... .XXXXX.. XXXXXX.. XXXXXXX. .XXXXX..",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 4-9 = -
    "...XXX.. XXXXXXX. ..XXXX.. XXXXXXX. .XXXXX.. .XXXXX.. ........ ........",
    "..XXXX.. XX...... .XX..... .....XX. XX...XX. XX...XX. ........ ........",
    ".XX.XX.. XXXXXX.. XX...... ....XX.. XX...XX. XX...XX. XXXXXXX. ........",
    "XX..XX.. .....XX. XXXXXX.. ...XX... .XXXXX.. .XXXXXX. ........ XXXXXX..",
    "XXXXXXX. .....XX. XX...XX. ..XX.... XX...XX. .....XX. XXXXXXX. ........",
    "....XX.. XX...XX. XX...XX. ..XX.... XX...XX. ....XX.. ........ ........",
    "....XX.. .XXXXX.. .XXXXX.. ..XX.... .XXXXX.. .XXXX... ........ ........",
    "........ ........ ........ ........ ........ ........ ........ ........",
};
// clang-format on

// Symmetric about the cell's centre line, so that it sits centred on an icon button.
constexpr const char* kArrowUp[8] = {"...XX...", "..XXXX..", ".XXXXXX.", "XXXXXXXX",
                                     "...XX...", "...XX...", "...XX...", "...XX..."};

// Packs eight characters with the leftmost in the top bit, so "..XX...." gives 0x30. It reads no
// further than eight, so row may point into the middle of a longer line.
uint8_t row_bits(const char* row) {
    uint8_t b = 0;
    for (int k = 0; k < 8; ++k) {
        // This also catches a band line whose spacing has slipped, because the blank between two
        // glyphs then lands inside a glyph.
        if (row[k] != 'X' && row[k] != '.') throw std::logic_error("bad glyph row");
        if (row[k] == 'X') b = static_cast<uint8_t>(b | (0x80 >> k));
    }
    return b;
}

// Glyph g occupies bytes 8 * g to 8 * g + 7, top row first. The drawn glyphs are 0 to 39 and the
// arrows 40 to 43, which makes 44 * 8 = 352 bytes.
std::array<uint8_t, 352> build() {
    std::array<uint8_t, 352> f{};
    constexpr int kBandCount = sizeof kBands / sizeof kBands[0] / 8;
    // Ties the table to the 40 glyphs read below: 5 bands of 8. Adding a band moves the arrows and
    // changes the array size as well.
    static_assert(kBandCount == 5);
    for (int g = 0; g < 40; ++g) {
        const int band = g / 8, slot = g % 8;
        for (int i = 0; i < 8; ++i) f[8 * g + i] = row_bits(kBands[band * 8 + i] + 9 * slot);
    }
    bool up[8][8];
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) up[r][c] = kArrowUp[r][c] == 'X';
    // Only ever adds bits, so it relies on f starting out as zeros.
    auto put = [&f](int g, int r, int c) { f[8 * g + r] |= static_cast<uint8_t>(0x80 >> c); };
    // Each target pixel looks up its source in the up arrow. The tip at row 0, column 3 lands at
    // row 7, column 3 for down, row 3, column 0 for left and row 3, column 7 for right.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            if (up[r][c]) put(40, r, c);     // up
            if (up[7 - r][c]) put(41, r, c); // down: upside down
            if (up[c][r]) put(42, r, c);     // left: mirrored across the diagonal
            if (up[7 - c][r]) put(43, r, c); // right: the left arrow mirrored
        }
    return f;
}

} // namespace

const std::array<uint8_t, 352>& font_glyphs() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. If build throws, nothing is kept and the next call tries again.
    static const std::array<uint8_t, 352> f = build();
    return f;
}

Bytes font_file() {
    const auto& f = font_glyphs();
    // The caller gets its own copy of the 352 bytes, with no header or length in front.
    return Bytes(f.begin(), f.end());
}

} // namespace mkdata
