// The PCX decoder over arbitrary bytes: whatever the header says, nothing may be written
// outside the 320 x 200 picture or the palette.
#include "formats/pcx.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly sized heap blocks, so that a write past either end is caught.
    std::vector<uint8_t> screen(64000, 0);
    std::vector<uint8_t> palette(768, 0);
    formats::pcx_header hdr{};
    formats::pcx_decode(data, size, hdr, screen.data(), palette.data());
    return 0;
}
