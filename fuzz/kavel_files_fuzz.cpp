// The tile editor run through the script contract on two tile files made of any bytes: F2 loads
// the first, which rebuilds the store at its tile size, F3 appends the second at the block
// position, and F10 shows the sheet from the store. Input: two bytes giving the length of the
// first file, then the first file, then the second.
#include "formats/bytes.h"
#include "formats/tilefile.h"
#include "fuzz/fuzz_file.h"
#include "fuzz/headless_run.h"
#include "kavel/kavel.h"
#include "kit/window.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t first = std::min<std::size_t>(formats::get_word(data, size, 0), size - 2);
    fuzz_scratch_folder();
    if (!write_fuzz_file("a", data + 2, first) ||
        !write_fuzz_file("b", data + 2 + first, size - 2 - first))
        return 0;
    // What start-up does not set itself starts as at program load.
    kavel::image_count = 0;
    kavel::image_num = 0;
    kavel::flag = 0;
    const int status = run_headless("key F2\ntype A\nkey ENTER\npasses 2\n"
                                    "key F3\ntype B\nkey ENTER\npasses 2\n"
                                    "key F10\npasses 2\nmove 100 100\npasses 2\n",
                                    [] {
                                        char name[] = "kavel", w[] = "16", h[] = "16";
                                        char* argv[] = {name, w, h, nullptr};
                                        kavel::main_program(3, argv);
                                    });
    if (status != 86) std::abort(); // the editor ends only where the script ends
    // F2 took the first file's tile size when it has one the editor accepts; F3 keeps it.
    formats::TileHeader head;
    if (formats::parse_tile_header(data + 2, first, head) &&
        formats::tile_fits_block(head.width, head.height) &&
        (kavel::X_SIZE != head.width || kavel::Y_SIZE != head.height))
        std::abort();
    std::free(kavel::pcx_screen);
    kavel::pcx_screen = nullptr;
    kavel::free_tiles();
    drop_windows();
    return 0;
}
