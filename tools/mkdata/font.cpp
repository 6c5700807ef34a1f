#include "mkdata.h"

#include <stdexcept>

namespace mkdata {

namespace {

// Capitals seven pixels high with two-pixel stems, one blank row below and one blank column
// to the right for spacing. Order: A-Z, full stop, slash, 0-9, equals, minus; the four arrows
// are derived from the up arrow.
constexpr const char* kGlyphs[40][8] = {
    {"..XXX...", ".XX.XX..", "XX...XX.", "XX...XX.", "XXXXXXX.", "XX...XX.", "XX...XX.", "........"},
    {"XXXXXX..", "XX...XX.", "XX...XX.", "XXXXXX..", "XX...XX.", "XX...XX.", "XXXXXX..", "........"},
    {".XXXXX..", "XX...XX.", "XX......", "XX......", "XX......", "XX...XX.", ".XXXXX..", "........"},
    {"XXXXX...", "XX..XX..", "XX...XX.", "XX...XX.", "XX...XX.", "XX..XX..", "XXXXX...", "........"},
    {"XXXXXXX.", "XX......", "XX......", "XXXXXX..", "XX......", "XX......", "XXXXXXX.", "........"},
    {"XXXXXXX.", "XX......", "XX......", "XXXXXX..", "XX......", "XX......", "XX......", "........"},
    {".XXXXX..", "XX...XX.", "XX......", "XX.XXXX.", "XX...XX.", "XX...XX.", ".XXXXXX.", "........"},
    {"XX...XX.", "XX...XX.", "XX...XX.", "XXXXXXX.", "XX...XX.", "XX...XX.", "XX...XX.", "........"},
    {"XXXXXX..", "..XX....", "..XX....", "..XX....", "..XX....", "..XX....", "XXXXXX..", "........"},
    {"...XXXX.", ".....XX.", ".....XX.", ".....XX.", "XX...XX.", "XX...XX.", ".XXXXX..", "........"},
    {"XX...XX.", "XX..XX..", "XX.XX...", "XXXX....", "XX.XX...", "XX..XX..", "XX...XX.", "........"},
    {"XX......", "XX......", "XX......", "XX......", "XX......", "XX......", "XXXXXXX.", "........"},
    {"XX...XX.", "XXX.XXX.", "XXXXXXX.", "XX.X.XX.", "XX...XX.", "XX...XX.", "XX...XX.", "........"},
    {"XX...XX.", "XXX..XX.", "XXXX.XX.", "XX.XXXX.", "XX..XXX.", "XX...XX.", "XX...XX.", "........"},
    {".XXXXX..", "XX...XX.", "XX...XX.", "XX...XX.", "XX...XX.", "XX...XX.", ".XXXXX..", "........"},
    {"XXXXXX..", "XX...XX.", "XX...XX.", "XXXXXX..", "XX......", "XX......", "XX......", "........"},
    {".XXXXX..", "XX...XX.", "XX...XX.", "XX...XX.", "XX.X.XX.", "XX..XX..", ".XXX.XX.", "........"},
    {"XXXXXX..", "XX...XX.", "XX...XX.", "XXXXXX..", "XX.XX...", "XX..XX..", "XX...XX.", "........"},
    {".XXXXX..", "XX...XX.", "XX......", ".XXXXX..", ".....XX.", "XX...XX.", ".XXXXX..", "........"},
    {"XXXXXX..", "..XX....", "..XX....", "..XX....", "..XX....", "..XX....", "..XX....", "........"},
    {"XX...XX.", "XX...XX.", "XX...XX.", "XX...XX.", "XX...XX.", "XX...XX.", ".XXXXX..", "........"},
    {"XX...XX.", "XX...XX.", "XX...XX.", "XX...XX.", ".XX.XX..", "..XXX...", "...X....", "........"},
    {"XX...XX.", "XX...XX.", "XX...XX.", "XX.X.XX.", "XXXXXXX.", "XXX.XXX.", "XX...XX.", "........"},
    {"XX...XX.", "XX...XX.", ".XX.XX..", "..XXX...", ".XX.XX..", "XX...XX.", "XX...XX.", "........"},
    {"XX..XX..", "XX..XX..", "XX..XX..", ".XXXX...", "..XX....", "..XX....", "..XX....", "........"},
    {"XXXXXXX.", ".....XX.", "....XX..", "...XX...", "..XX....", ".XX.....", "XXXXXXX.", "........"},
    // full stop, slash
    {"........", "........", "........", "........", "........", "..XX....", "..XX....", "........"},
    {"......X.", ".....XX.", "....XX..", "...XX...", "..XX....", ".XX.....", "XX......", "........"},
    // digits
    {".XXXXX..", "XX...XX.", "XX..XXX.", "XX.X.XX.", "XXX..XX.", "XX...XX.", ".XXXXX..", "........"},
    {"..XX....", ".XXX....", "..XX....", "..XX....", "..XX....", "..XX....", "XXXXXX..", "........"},
    {".XXXXX..", "XX...XX.", ".....XX.", "...XXX..", ".XXX....", "XX......", "XXXXXXX.", "........"},
    {".XXXXX..", "XX...XX.", ".....XX.", "..XXXX..", ".....XX.", "XX...XX.", ".XXXXX..", "........"},
    {"...XXX..", "..XXXX..", ".XX.XX..", "XX..XX..", "XXXXXXX.", "....XX..", "....XX..", "........"},
    {"XXXXXXX.", "XX......", "XXXXXX..", ".....XX.", ".....XX.", "XX...XX.", ".XXXXX..", "........"},
    {"..XXXX..", ".XX.....", "XX......", "XXXXXX..", "XX...XX.", "XX...XX.", ".XXXXX..", "........"},
    {"XXXXXXX.", ".....XX.", "....XX..", "...XX...", "..XX....", "..XX....", "..XX....", "........"},
    {".XXXXX..", "XX...XX.", "XX...XX.", ".XXXXX..", "XX...XX.", "XX...XX.", ".XXXXX..", "........"},
    {".XXXXX..", "XX...XX.", "XX...XX.", ".XXXXXX.", ".....XX.", "....XX..", ".XXXX...", "........"},
    // equals, minus
    {"........", "........", "XXXXXXX.", "........", "XXXXXXX.", "........", "........", "........"},
    {"........", "........", "........", "XXXXXX..", "........", "........", "........", "........"},
};

// Symmetric about the cell's centre line, so that it sits centred on an icon button.
constexpr const char* kArrowUp[8] = {"...XX...", "..XXXX..", ".XXXXXX.", "XXXXXXXX",
                                     "...XX...", "...XX...", "...XX...", "...XX..."};

uint8_t row_bits(const char* row) {
    uint8_t b = 0;
    for (int k = 0; k < 8; ++k) {
        if (row[k] != 'X' && row[k] != '.') throw std::logic_error("bad glyph row");
        if (row[k] == 'X') b = static_cast<uint8_t>(b | (0x80 >> k));
    }
    return b;
}

std::array<uint8_t, 352> build() {
    std::array<uint8_t, 352> f{};
    for (int g = 0; g < 40; ++g)
        for (int i = 0; i < 8; ++i) f[8 * g + i] = row_bits(kGlyphs[g][i]);
    bool up[8][8];
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) up[r][c] = kArrowUp[r][c] == 'X';
    auto put = [&f](int g, int r, int c) { f[8 * g + r] |= static_cast<uint8_t>(0x80 >> c); };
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
    static const std::array<uint8_t, 352> f = build();
    return f;
}

Bytes font_file() {
    const auto& f = font_glyphs();
    return Bytes(f.begin(), f.end());
}

} // namespace mkdata
