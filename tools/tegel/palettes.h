// Palettes: the suite's palette file and the text and picture formats palettes travel in.
#pragma once

#include "tools/tegel/tegel.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tegel {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The 768 bytes of the suite's palette file; the programs divide each by 4.
struct Palette {
    std::array<uint8_t, 768> bytes{};
};

// The colour the window shows for an index.
Rgb shown(const Palette& p, int index);
// All 256 shown colours.
std::vector<Rgb> shown_colours(const Palette& p);

// The file byte for a channel so that the window shows it as close to v as 6 bits allow
// (exactly v when v is a colour the window can show).
uint8_t stored_channel(uint8_t v);
// The 6-bit level the window would take for an 8-bit value, as stored_channel picks it.
uint8_t level_of(uint8_t v);

// A palette of these colours in order, the rest black. More than 256 is refused.
Palette palette_of(const std::vector<Rgb>& colours, const std::string& file);

// Reads a palette by the name's extension: .plt, .gpl, .pal (JASC or RIFF), .hex, .png.
Palette read_palette(const std::string& name);
Palette parse_palette(const Bytes& bytes, const std::string& ext, const std::string& name);
// Writes a palette in the format of the name's extension.
Bytes encode_palette(const Palette& p, const std::string& ext, const std::string& name);

// The palette a command draws with: the one named, else PALETTE.PLT of the current folder.
Palette command_palette(const std::optional<std::string>& name);

} // namespace tegel
