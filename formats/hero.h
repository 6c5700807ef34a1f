// The hero pattern files "HERO01.IMG" to "HERO12.IMG" of the walk test: width and height
// (signed words), then height rows of width bytes, each a palette index, 0 transparent. The
// walk test does not trust the header for the size: it takes each file as its fixed size
// (hero_file_size) and reads no more.
#pragma once

#include "formats/bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace formats {

constexpr std::size_t HERO_HEADER_BYTES = 4;
constexpr int HERO_FILES = 12; // seven walking frames, four attacking, one jumping

struct HeroHeader {
    int16_t width = 0, height = 0;
};

// "HERO01.IMG" for n = 0 up to "HERO12.IMG".
std::string hero_file_name(int n);

// The total size (header included) the walk test takes file n as.
int16_t hero_file_size(int n);

// The header of a pattern file; bytes a short file lacks read as 0.
HeroHeader parse_hero_header(const uint8_t* data, std::size_t size);

// Copies the pixel bytes after the header into dst, at most room of them; returns how many.
std::size_t copy_hero_pixels(const uint8_t* data, std::size_t size, uint8_t* dst, std::size_t room);

// The whole file: the header, then width * height pixels.
Bytes encode_hero_file(int16_t width, int16_t height, const uint8_t* pixels);

} // namespace formats
