// PNG pictures through libpng: indexed pictures keep their indices and palette, the others
// are read as 8-bit RGBA.
#pragma once

#include "tools/tegel/palettes.h"
#include "tools/tegel/tegel.h"

#include <vector>

namespace tegel {

// The largest picture read or written: memory for it stays modest (256 MB of RGBA).
constexpr uint64_t PICTURE_PIXELS_MAX = uint64_t{1} << 26;
constexpr uint32_t PICTURE_SIDE_MAX = 65535;

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct Picture {
    uint32_t width = 0, height = 0;
    bool indexed = false;
    Bytes pixels;               // indices (indexed) or r, g, b, a for each pixel
    std::vector<Rgba> colormap; // indexed: the PNG palette (with tRNS as alpha)
};

// Decodes a PNG; truncated or corrupt data and pictures past the limits are refused.
Picture read_png(const Bytes& bytes, const std::string& name);

// An 8-bit indexed PNG with exactly these palette entries (at most 256).
Bytes write_indexed_png(uint32_t width, uint32_t height, const Bytes& indices,
                        const std::vector<Rgb>& palette, const std::string& name);
// An 8-bit RGBA PNG.
Bytes write_rgba_png(uint32_t width, uint32_t height, const Bytes& rgba, const std::string& name);

// The distinct colours of an RGBA picture in reading order; more than 256 is refused with
// the count.
std::vector<Rgb> distinct_colours(const Picture& pic, const std::string& name);

// Refuses a picture size past the limits, naming what it is for.
void check_picture_size(uint64_t width, uint64_t height, const std::string& name);

} // namespace tegel
