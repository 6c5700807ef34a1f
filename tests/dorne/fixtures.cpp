/*
 * Builds the input bytes for scripted dorne sessions, launches the binary and interprets its
 * screen dumps. The builders only return file contents in memory; a test must write them into its
 * session before the run, as add_fixtures does for the start-up set.
 */
#include "tests/dorne/fixtures.h"

#include "formats/bytes.h"

#include <cstdlib>

#ifndef DORNE_PATH
#error "DORNE_PATH must name the dorne binary"
#endif

namespace dt {

Bytes start_palette() {
    Bytes b(768);
    // Entry 208 starts at byte 624: 4 * 624 = 2496 is stored as 192, which as_dac turns into 48.
    for (int k = 0; k < 768; k++) b[k] = static_cast<uint8_t>((4 * k) & 0xFF);
    return b;
}

Bytes other_palette() {
    Bytes b(768);
    for (int k = 0; k < 768; k++) b[k] = static_cast<uint8_t>(255 - (k & 0xFF));
    return b;
}

Bytes as_dac(const Bytes& file) {
    Bytes d(768);
    for (int k = 0; k < 768; k++) d[k] = static_cast<uint8_t>(file.at(k) >> 2);
    return d;
}

Bytes block_cursor() {
    Bytes b(64, 0);
    for (int i = 32; i < 64; i++) b[i] = 0xFF;
    return b;
}

Bytes tile_file(uint16_t w, uint16_t h, uint16_t count, int tiles) {
    // An explicit tiles value leaves the header's count alone, so the two can disagree on purpose.
    if (tiles < 0) tiles = count;
    Bytes b = words({w, h, count});
    // Colours wrap at a byte: tile 255 is filled with 0, and tile 256 with 1 like tile 0.
    for (int n = 0; n < tiles; n++)
        b.insert(b.end(), static_cast<std::size_t>(w) * h, static_cast<uint8_t>(n + 1));
    return b;
}

Bytes map_file(uint16_t w, uint16_t h, const std::vector<uint16_t>& cells) {
    Bytes b = words({w, h});
    for (uint16_t v : cells) formats::put_word(b, v);
    return b;
}

std::vector<uint16_t> cells_of(const Bytes& map) {
    std::vector<uint16_t> c;
    for (std::size_t i = 4; i + 1 < map.size(); i += 2) c.push_back(word_at(map, i));
    return c;
}

void add_fixtures(const Session& s) {
    s.write("PALETTE.PLT", start_palette());
    s.write("ENG.FNT", test_font());
    s.write("MOUSE.FNT", block_cursor());
}

RunResult run_dorne(const Session& s, const std::string& script,
                    const std::map<std::string, std::string>& env) {
    return s.run(DORNE_PATH, script, {}, env);
}

Readout readout(const Frame& f) {
    // Filled by position, so this order must match the fields of Readout.
    return {text_at(f, 262, 4),  text_at(f, 262, 14), text_at(f, 262, 26), text_at(f, 262, 36),
            text_at(f, 290, 26), text_at(f, 290, 36), text_at(f, 262, 48)};
}

bool outline_is(const Frame& f, int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int x = x1; x <= x2; x++)
        if (f.at(x, y1) != colour || f.at(x, y2) != colour) return false;
    for (int y = y1; y <= y2; y++)
        if (f.at(x1, y) != colour || f.at(x2, y) != colour) return false;
    return true;
}

bool fill_is(const Frame& f, int x1, int y1, int x2, int y2, uint8_t colour) {
    // Both corners are inclusive; if x2 < x1 or y2 < y1, nothing is compared and the result is
    // true.
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (f.at(x, y) != colour) return false;
    return true;
}

bool empty_cell_at(const Frame& f, int x, int y, int w, int h) {
    // For an 8 x 8 cell at (1, 4) the one white pixel is (5, 8).
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            if (f.at(i, j) != (i == x + w / 2 && j == y + h / 2 ? 15 : 0)) return false;
    return true;
}

} // namespace dt
