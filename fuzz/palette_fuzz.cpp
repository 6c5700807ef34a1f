#include "fuzz/fuzz_file.h"
#include "kit/grplib.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (!write_fuzz_file("fuzz.plt", data, size)) return 0;
    uint8_t palette[768];
    if (read_palette_file("FUZZ.PLT", palette))
        for (uint8_t v : palette)
            if (v > 63) std::abort(); // every value must be a 6-bit DAC level
    return 0;
}
