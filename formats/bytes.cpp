/*
 * Builds and splits words with shifts, so the results do not depend on the host's byte order.
 */
#include "formats/bytes.h"

namespace formats {

uint16_t get_word(const uint8_t* data, std::size_t size, std::size_t at) {
    const uint8_t lo = at < size ? data[at] : 0;
    // Testing at < size first keeps at + 1 from wrapping to 0 and reading data[0] for the largest
    // at.
    const uint8_t hi = at < size && at + 1 < size ? data[at + 1] : 0;
    return static_cast<uint16_t>(lo | hi << 8);
}

int16_t get_signed_word(const uint8_t* data, std::size_t size, std::size_t at) {
    return static_cast<int16_t>(get_word(data, size, at));
}

void put_word(Bytes& out, uint16_t w) {
    out.push_back(static_cast<uint8_t>(w & 0xFF));
    out.push_back(static_cast<uint8_t>(w >> 8));
}

void set_word(uint8_t* at, uint16_t w) {
    at[0] = static_cast<uint8_t>(w & 0xFF);
    at[1] = static_cast<uint8_t>(w >> 8);
}

} // namespace formats
