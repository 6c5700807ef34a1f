// The colour stage: a picture's pixels as palette indices and the palette they index. Colours
// are taken as the display shows them (6 bits a channel); a picture with more than the palette
// has room for is reduced with libimagequant.
#pragma once

#include "tools/tegel/palettes.h"
#include "tools/tegel/png_io.h"

#include <optional>
#include <string>

namespace tegel {

// Whether a palette made of the picture's colours keeps the entries the editors draw with.
// Auto keeps them when the palette written is the editors' start-up palette.
enum class EditorColours { Auto, Keep, Replace };

// What a command asks of the colour stage, as the user gave it.
struct ColourOptions {
    std::optional<std::string> palette;     // match the colours to this palette
    std::optional<std::string> palette_out; // the palette the command writes, if any
    bool nearest = false;                   // the closest entry for a colour the palette lacks
    bool dither = false;                    // dither where colours are reduced or matched closest
    std::optional<uint32_t> colours;        // the picture's own colours take at most this many
    EditorColours editor = EditorColours::Auto;
};

struct Indexed {
    Bytes indices;
    Palette palette;
};

// The colour stage of every command that takes a picture in (tiles, picture, a Tiled map's
// tilesets). The palette: --palette when given; else, for a picture that is not indexed, when
// no palette is written and the editors' entries are not asked about, PALETTE.PLT of the
// current folder when there is one. With a
// palette, an indexed picture keeps its indices and a truecolour one is matched to it (a colour
// it cannot show is refused, or takes the closest entry with nearest). Without one the
// picture's own colours become the palette: an indexed picture keeps its indices and palette
// exactly; otherwise each distinct colour takes an entry in reading order, and more colours than
// there are entries are reduced, with a warning naming both counts. Keeping the editors'
// entries, the picture's colours go into the other entries of the start-up palette (an indexed
// picture whose palette holds the editors' entries already keeps its indices).
Indexed colour_picture(const Picture& pic, const ColourOptions& options, const std::string& name);

// The same with the palettes read: the stage itself.
struct ColourRule {
    std::optional<Palette> palette; // matched onto
    bool nearest = false, dither = false;
    uint32_t colours = 256;
    std::optional<Palette> editors; // the start-up palette whose editor entries stay
};
Indexed colour_stage(const Picture& pic, const ColourRule& rule, const std::string& name);

// A pixel's colour (r, g, b) as the display shows it: its three 6-bit levels in 18 bits.
uint32_t level_key(const uint8_t* rgb);

// The entries KAVEL and DORNE draw with whatever the palette: bevels, faces, text, panel and
// window fills, DORNE's window frame 88-95, frames, grid lines, the palette grid's highlight,
// the press feedback, the mouse cursor's light colour, and 208-215, which DORNE's palette
// cycling rotates.
bool editor_entry(int index);
// How many there are.
int editor_entries();

// Whether a palette of this name is the one the editors start with: PALETTE.PLT, found as the
// programs find it, without regard to case.
bool is_startup_palette(const std::string& name);

// The palette KAVEL and DORNE start with when PALETTE.PLT is the default data's.
Palette default_startup_palette();

} // namespace tegel
