/*
 * Names, sizes, reads and writes pattern files; copying is bounded by the bytes present and the
 * room given, not by the header.
 */
#include "formats/hero.h"

#include <algorithm>
#include <cstring>

namespace formats {

std::string hero_file_name(int n) {
    const int k = n + 1;
    return std::string("HERO") + static_cast<char>('0' + k / 10) + static_cast<char>('0' + k % 10) +
           ".IMG";
}

int16_t hero_file_size(int n) {
    // Less the 4 header bytes, these leave 1152, 2560 and 1440 pixel bytes.
    return n < 7 ? 1156 : n < 11 ? 2564 : 1444;
}

HeroHeader parse_hero_header(const uint8_t* data, std::size_t size) {
    return {get_signed_word(data, size, 0), get_signed_word(data, size, 2)};
}

std::size_t copy_hero_pixels(const uint8_t* data, std::size_t size, uint8_t* dst,
                             std::size_t room) {
    // Without this return, a file shorter than its header would make the unsigned subtraction
    // below wrap to a huge count.
    if (size <= HERO_HEADER_BYTES) return 0;
    const std::size_t n = std::min(size - HERO_HEADER_BYTES, room);
    if (n > 0) std::memcpy(dst, data + HERO_HEADER_BYTES, n);
    return n;
}

Bytes encode_hero_file(int16_t width, int16_t height, const uint8_t* pixels) {
    // Both sides are tested before the casts, since a negative one would become a huge size_t.
    const std::size_t n = width > 0 && height > 0
                              ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                              : 0;
    Bytes out;
    out.reserve(HERO_HEADER_BYTES + n);
    put_word(out, static_cast<uint16_t>(width));
    put_word(out, static_cast<uint16_t>(height));
    out.insert(out.end(), pixels, pixels + n);
    return out;
}

} // namespace formats
