/*
 * Converts the 768 palette bytes between 8-bit file channels and 6-bit DAC values, one channel at
 * a time.
 */
#include "formats/palette.h"

namespace formats {

void decode_palette_file(const uint8_t* data, std::size_t size, uint8_t* dac) {
    for (std::size_t i = 0; i < PALETTE_BYTES; i++) dac[i] = i < size ? dac_from_8bit(data[i]) : 0;
}

Bytes encode_palette_file(const uint8_t* dac) {
    Bytes out(PALETTE_BYTES);
    // The mask drops the bits above 63, so a 64 is written as 0.
    for (std::size_t i = 0; i < PALETTE_BYTES; i++)
        out[i] = dac_to_8bit(static_cast<uint8_t>(dac[i] & 63));
    return out;
}

} // namespace formats
