/*
 * Passes each input, written out as MOUSE.FNT, to set_mouse_cur after a one-time init_mouse.
 */
#include "fuzz/fuzz_file.h"
#include "kit/moulib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (!write_fuzz_file("MOUSE.FNT", data, size)) return 0;
    static const bool mouse = init_mouse() != 0;
    (void)mouse;
    set_mouse_cur("MOUSE.FNT", 8, 0);
    return 0;
}
