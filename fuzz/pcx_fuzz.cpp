// The PCX decoder over arbitrary bytes: whatever the header says, nothing may be written
// outside the 320 x 200 picture or the palette, and the fast decoder gives exactly what the
// reference (the first, bytewise decoder) gives.
#include "formats/pcx.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly sized heap blocks, so that a write past either end is caught; an old picture
    // that is not all one value, so that a byte written where none should be shows.
    std::vector<uint8_t> screen(64000), palette(768, 0);
    for (std::size_t i = 0; i < screen.size(); i++) screen[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> ref_screen = screen, ref_palette = palette;
    formats::pcx_header hdr{}, ref_hdr{};
    const bool ok = formats::pcx_decode(data, size, hdr, screen.data(), palette.data());
    const bool ref_ok =
        formats::pcx_decode_reference(data, size, ref_hdr, ref_screen.data(), ref_palette.data());
    if (ok != ref_ok || screen != ref_screen || palette != ref_palette ||
        std::memcmp(&hdr, &ref_hdr, sizeof hdr) != 0)
        std::abort();
    return 0;
}
