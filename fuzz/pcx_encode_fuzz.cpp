// The PCX encoder over any picture up to a little larger than the screen: what it writes
// decodes back to the picture's top-left 320 x 200 part, with nothing written beside it.
#include "formats/bytes.h"
#include "formats/pcx.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The first four input bytes choose the size and the rest become pixels; a failed decode or any
// mismatch aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    // The remainder plus one gives widths 1 to 400 and heights 1 to 240, so neither is zero and
    // both can exceed the view.
    const auto w = static_cast<uint16_t>(1 + formats::get_word(data, size, 0) % 400);
    const auto h = static_cast<uint16_t>(1 + formats::get_word(data, size, 2) % 240);
    std::vector<uint8_t> pixels(std::size_t{w} * h), palette(768);
    // Input too short for the picture is filled out with the low byte of the pixel's index.
    for (std::size_t i = 0; i < pixels.size(); i++)
        pixels[i] = 4 + i < size ? data[4 + i] : static_cast<uint8_t>(i);
    for (std::size_t i = 0; i < palette.size(); i++) palette[i] = static_cast<uint8_t>(i * 3);

    const formats::Bytes file = formats::encode_pcx(w, h, pixels.data(), palette.data());
    // The 0xEE fill marks pixels the decoder must leave alone when the picture is smaller than the
    // view.
    std::vector<uint8_t> screen(formats::PCX_VIEW_BYTES, 0xEE), got(768);
    formats::pcx_header hdr{};
    if (!formats::pcx_decode(file.data(), file.size(), hdr, screen.data(), got.data()))
        std::abort();
    for (int y = 0; y < formats::PCX_VIEW_H; y++)
        for (int x = 0; x < formats::PCX_VIEW_W; x++) {
            const uint8_t want =
                x < w && y < h
                    ? pixels[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)]
                    : 0xEE;
            if (screen[static_cast<std::size_t>(y * formats::PCX_VIEW_W + x)] != want) std::abort();
        }
    // The palette comes back as 6-bit levels: entry 85 goes in as 255 and returns as 63.
    for (std::size_t i = 0; i < 768; i++)
        if (got[i] != palette[i] >> 2) std::abort();
    return 0;
}
