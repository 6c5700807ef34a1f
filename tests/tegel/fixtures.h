// Running the converter in a fresh folder, and the files its tests start from.
#pragma once

#include "tests/support/session.h"
#include "tools/tegel/png_io.h"

#include <string>
#include <vector>

namespace tegel_test {

// Runs tegel in the session's folder with these arguments.
RunResult run_tegel(const Session& s, const std::vector<std::string>& args);

// Every file of the folder with its bytes, to show that a command wrote nothing.
std::vector<std::pair<std::string, Bytes>> listing(const Session& s);

// A tile file of count w x h tiles whose pixels are k * 7 + y * w + x (mod 256) for tile k.
Bytes tile_file(uint16_t w, uint16_t h, uint16_t count);
// A map file of w x h cells, cell i = (i * 5) % (top + 1): every value 0..top.
Bytes map_file(uint16_t w, uint16_t h, uint16_t top);
// A palette file with 256 different shown colours (and some bytes not a multiple of 4).
Bytes palette_file();

// A decoded PNG of the session's folder.
tegel::Picture png(const Session& s, const std::string& name);
// A picture's pixels as 8-bit RGBA: an indexed one's through its palette (with tRNS as alpha).
Bytes rgba_of(const tegel::Picture& pic);
// A decoded PNG of the session's folder as RGBA.
tegel::Picture png_rgba(const Session& s, const std::string& name);

// Runs a program of Tiled (tmxrasterizer, tiled) in the folder with QT_QPA_PLATFORM=offscreen.
RunResult tiled_tool(const Session& s, const std::string& tool,
                     const std::vector<std::string>& args);
// Runs ImageMagick's convert in the folder.
RunResult magick(const Session& s, const std::vector<std::string>& args);

} // namespace tegel_test
