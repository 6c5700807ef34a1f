// The map editor run through the script contract on a tile file and a map file made of any
// bytes: F3 loads the tile set, F2 the map, and the board and the picker are drawn from both,
// scrolled and pointed at. Input: two bytes giving the length of the tile file, then the tile
// file, then the map file.
#include "dorne/dorne.h"
#include "formats/bytes.h"
#include "formats/mapfile.h"
#include "formats/tilefile.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/headless_run.h"
#include "kit/window.h"

#include <cstdlib>

namespace {

// A palette where every entry is its own colour, so that start-up goes on.
bool write_palette() {
    uint8_t pal[768];
    for (int i = 0; i < 768; i++) pal[i] = static_cast<uint8_t>(i);
    return write_fuzz_file("PALETTE.PLT", pal, sizeof pal);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t first = std::min<std::size_t>(formats::get_word(data, size, 0), size - 2);
    fuzz_scratch_folder();
    if (!write_palette() || !write_fuzz_file("t", data + 2, first) ||
        !write_fuzz_file("m", data + 2 + first, size - 2 - first))
        return 0;
    // What start-up does not set itself starts as at program load.
    dorne::MX_SIZE = dorne::MY_SIZE = 100;
    dorne::TX_SIZE = dorne::TY_SIZE = 16;
    dorne::COUNT = 0;
    dorne::XPOS = dorne::YPOS = 0;
    dorne::num = 0;
    dorne::TILE_NUM = 0;
    const int status = run_headless("key F3\ntype T\nkey ENTER\npasses 2\n"
                                    "key F2\ntype M\nkey ENTER\npasses 2\n"
                                    "move 100 100\npasses 2\nmove 250 150\npasses 2\n",
                                    [] {
                                        char name[] = "dorne";
                                        char* argv[] = {name, nullptr};
                                        dorne::main_program(1, argv);
                                    });
    if (status != 86) std::abort(); // the editor ends only where the script ends
    // Each file the loaders accept was loaded: its sizes are the editor's now.
    formats::TileSet t;
    if (formats::parse_tile_file(data + 2, first, t) &&
        (dorne::TX_SIZE != t.width || dorne::TY_SIZE != t.height || dorne::COUNT != t.count))
        std::abort();
    formats::MapData m;
    if (formats::parse_map_file(data + 2 + first, size - 2 - first, m) &&
        (dorne::MX_SIZE != m.width || dorne::MY_SIZE != m.height))
        std::abort();
    drop_windows();
    return 0;
}
