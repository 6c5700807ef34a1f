// Small fixture files for the tile editor's file, picture and cutting tests: tile files,
// palette files and PCX pictures built byte by byte, and a scripted KAVEL run.
#pragma once

#include "tests/support/pcx_fixtures.h"
#include "tests/support/script.h"
#include "tests/support/session.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace import_fixtures {

inline const std::string kavel_path = KAVEL_PATH;

// A palette file (8-bit values) whose bytes follow from seed.
inline Bytes palette_file(uint8_t seed) {
    Bytes b(768);
    for (std::size_t i = 0; i < b.size(); i++) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

// The display palette a palette file programs: every byte divided by 4.
inline Bytes programmed(const Bytes& file_bytes) {
    Bytes b(768);
    for (std::size_t i = 0; i < 768; i++) b[i] = static_cast<uint8_t>(file_bytes[i] >> 2);
    return b;
}

// A tile byte that tells its tile and pixel apart (tile k, pixel p).
inline uint8_t tile_byte(std::size_t k, std::size_t p) {
    return static_cast<uint8_t>((k * 37 + p * 11 + 5) & 0xFF);
}

// A tile file: the header words and `tiles` tiles of w x h built from tile_byte (offset by
// `first` in the tile numbering).
inline Bytes tile_file(uint16_t w, uint16_t h, uint16_t n, std::size_t tiles,
                       std::size_t first = 0) {
    Bytes b = words({w, h, n});
    const std::size_t t = std::size_t{w} * h;
    for (std::size_t k = 0; k < tiles; k++)
        for (std::size_t p = 0; p < t; p++) b.push_back(tile_byte(first + k, p));
    return b;
}

// The blank tile of the start-up store (16 x 16).
inline Bytes startup_blank16() {
    Bytes t(256, 0);
    for (int i = 2; i <= 14; i++) {
        t[1 * 16 + i] = 15;
        t[i * 16 + 2] = 15;
        t[i * 16 + 14] = 15;
        t[14 * 16 + i] = 15;
    }
    return t;
}

// The blank tile of a rebuilt store: a frame one pixel inside a square tile.
inline Bytes reset_blank(int w) {
    Bytes t(static_cast<std::size_t>(w) * w, 0);
    for (int i = 1; i <= w - 2; i++) {
        t[static_cast<std::size_t>(1 * w + i)] = 15;
        t[static_cast<std::size_t>(i * w + 1)] = 15;
        t[static_cast<std::size_t>(i * w + w - 2)] = 15;
        t[static_cast<std::size_t>((w - 2) * w + i)] = 15;
    }
    return t;
}

// The tile bytes of a saved file (tile k of tile size t).
inline Bytes tile_of(const Bytes& file, std::size_t k, std::size_t t) {
    const std::size_t at = 6 + k * t;
    if (file.size() < at + t) return {};
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at),
                 file.begin() + static_cast<std::ptrdiff_t>(at + t));
}

// ---- PCX ------------------------------------------------------------------------------------

using pcx_fixtures::pcx_encode;
using pcx_fixtures::pcx_file;
using pcx_fixtures::pcx_header_bytes;
using pcx_fixtures::pcx_picture;

// A font file whose 44 glyphs are solid 8 x 8 blocks, so that text shows as filled cells.
inline Bytes solid_font() {
    return Bytes(352, 0xFF);
}

// Whether code c has a glyph in the font.
inline bool has_glyph(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '.' && c <= '9') || c == '=' || c == '-';
}

// Checks that text drawn at (x, y) with the solid font shows: a cell of colour `color` for
// every character with a glyph, the background `bg` for the others. Returns the first
// mismatch as text, or an empty string.
inline std::string text_mismatch(const Frame& f, int x, int y, const std::string& text,
                                 uint8_t color, uint8_t bg) {
    for (std::size_t n = 0; n < text.size(); n++) {
        const uint8_t want = has_glyph(text[n]) ? color : bg;
        for (int j = 0; j < 8; j++)
            for (int i = 0; i < 8; i++) {
                const int px = x + 8 * static_cast<int>(n) + i, py = y + j;
                if (f.at(px, py) != want)
                    return "pixel (" + std::to_string(px) + ", " + std::to_string(py) + ") is " +
                           std::to_string(f.at(px, py)) + ", expected " + std::to_string(want);
            }
    }
    return {};
}

// ---- Sessions -------------------------------------------------------------------------------

using script::dialog;

inline std::string save_as(const std::string& name) {
    return dialog("F1", name);
}

// Starts KAVEL in the session's folder with its own palette file; the script should end
// with the keys that quit.
inline RunResult run_kavel(const Session& s, const std::string& script,
                           const std::vector<std::string>& args = {},
                           const std::map<std::string, std::string>& env = {}) {
    if (!s.exists("PALETTE.PLT")) s.write("PALETTE.PLT", palette_file(3));
    return s.run(kavel_path, script, args, env);
}

} // namespace import_fixtures
