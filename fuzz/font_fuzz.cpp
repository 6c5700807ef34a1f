/*
 * Writes each input out as ENG.FNT, calls read_font, then draws text with eng_put.
 */
#include "fuzz/fuzz_file.h"
#include "kit/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (!write_fuzz_file("ENG.FNT", data, size)) return 0;
    read_font();
    eng_put(0, 0, "THE QUICK BROWN FOX 0123456789 ./=-", 15);
    return 0;
}
