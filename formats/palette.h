// The palette file: exactly 768 bytes, no header: 256 entries of red, green, blue, 8 bits a
// channel. The display's DAC takes 6 bits a channel (0-63): every reader divides each byte by
// 4. The palette block at the end of a PCX picture is read the same way.
#pragma once

#include "formats/bytes.h"

#include <cstddef>
#include <cstdint>

namespace formats {

constexpr std::size_t PALETTE_BYTES = 768; // the file, and the DAC buffer of 6-bit values

// An 8-bit channel as the DAC takes it, and a DAC value as the window shows it (exactly:
// 0 -> 0, 63 -> 255; the first of the two undoes the second).
constexpr uint8_t dac_from_8bit(uint8_t v) {
    return static_cast<uint8_t>(v >> 2);
}
constexpr uint8_t dac_to_8bit(uint8_t c) {
    return static_cast<uint8_t>((c * 255 + 31) / 63);
}

// The DAC values (PALETTE_BYTES of them, 0-63) of a palette file of size bytes. Entries a
// short file does not reach are black; bytes past the 768th are ignored.
void decode_palette_file(const uint8_t* data, std::size_t size, uint8_t* dac);

// A palette file from 6-bit DAC values, each channel as the window shows it; reading it back
// gives the same DAC values.
Bytes encode_palette_file(const uint8_t* dac);

} // namespace formats
