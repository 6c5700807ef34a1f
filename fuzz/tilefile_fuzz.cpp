// The tile file parser over arbitrary bytes: a load takes the header's size only when the
// editor can hold it and reads no more than the store; an append at any position writes
// nothing past the store's end.
#include "formats/tilefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    formats::TileHeader h;
    if (!formats::parse_tile_header(data, size, h)) return 0;
    const uint16_t head[3] = {h.width, h.height, h.count};

    // Load: the store for the file's own tile size.
    if (formats::tile_fits_block(head[0], head[1])) {
        const uint32_t t = uint32_t{head[0]} * head[1];
        std::vector<uint8_t> store((65535 / t) * t);
        const std::size_t got = formats::copy_tile_bytes(data, size, store.data(), store.size());
        if (got > store.size()) std::abort();
    }

    // Append into a 16 x 16 store at every position the block can take, past the end too.
    constexpr uint16_t T = 256, STORE = 65535 / T;
    std::vector<uint8_t> store(std::size_t{STORE} * T);
    for (uint32_t at = 0; at <= 300; at += 37) {
        const uint16_t take = formats::append_fit(head[2], static_cast<uint16_t>(at), STORE);
        if (uint32_t{take} + at > STORE && take > 0) std::abort();
        if (take > 0)
            formats::copy_tile_bytes(data, size, store.data() + at * T, std::size_t{take} * T);
    }
    return 0;
}
