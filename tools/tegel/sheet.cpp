// The tile sheet picture and cutting tiles out of pictures.
#include "tools/tegel/sheet.h"

#include <algorithm>
#include <cstdio>

namespace tegel {

uint32_t sheet_columns(uint16_t tile_width) {
    return tile_width == 0 ? 1 : std::max<uint32_t>(1, 320u / tile_width);
}

Sheet sheet_of(const Tiles& tiles, uint32_t columns, uint32_t scale, const std::string& name) {
    if (tiles.count == 0) refuse(name, "holds no tiles");
    if (columns == 0) refuse(name, "a sheet needs at least one column");
    if (scale == 0) refuse(name, "the scale must be 1 or more");
    const uint32_t tw = tiles.width, th = tiles.height;
    const uint32_t cols = columns;
    const uint32_t rows = (tiles.count + cols - 1) / cols;
    const uint64_t w = uint64_t{cols} * tw * scale, h = uint64_t{rows} * th * scale;
    check_picture_size(w, h, name);
    Sheet s;
    s.width = static_cast<uint32_t>(w);
    s.height = static_cast<uint32_t>(h);
    s.columns = cols;
    s.indices.assign(std::size_t{s.width} * s.height, 0);
    const std::size_t tile_bytes = std::size_t{tw} * th;
    for (uint32_t k = 0; k < tiles.count; k++) {
        const uint8_t* tile = tiles.pixels.data() + k * tile_bytes;
        const std::size_t x0 = std::size_t{k % cols} * tw * scale;
        const std::size_t y0 = std::size_t{k / cols} * th * scale;
        for (std::size_t y = 0; y < std::size_t{th} * scale; y++)
            for (std::size_t x = 0; x < std::size_t{tw} * scale; x++)
                s.indices[(y0 + y) * s.width + x0 + x] = tile[(y / scale) * tw + x / scale];
    }
    return s;
}

namespace {

std::string hex_colour(const uint8_t* p) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p[0], p[1], p[2]);
    return text;
}

uint32_t distance(const Rgb& a, const uint8_t* p) {
    const int dr = a.r - p[0], dg = a.g - p[1], db = a.b - p[2];
    return static_cast<uint32_t>(dr * dr + dg * dg + db * db);
}

} // namespace

Indexed index_picture(const Picture& pic, const std::optional<Palette>& palette, bool nearest,
                      const std::string& name) {
    Indexed out;
    const std::size_t n = std::size_t{pic.width} * pic.height;
    if (pic.indexed) {
        out.indices = pic.pixels;
        if (palette) {
            out.palette = *palette;
        } else {
            std::vector<Rgb> colours;
            for (const Rgba& c : pic.colormap) colours.push_back({c.r, c.g, c.b});
            out.palette = palette_of(colours, name);
        }
        return out;
    }
    if (!palette) {
        const std::vector<Rgb> colours = distinct_colours(pic, name);
        out.palette = palette_of(colours, name);
    } else {
        out.palette = *palette;
    }
    // Colour by colour: the 6-bit levels the window would show the picture's colour with.
    const std::vector<Rgb> shown_pal = shown_colours(out.palette);
    std::vector<int16_t> exact(1u << 18, -1);
    for (int i = 255; i >= 0; i--) {
        const uint8_t* b = out.palette.bytes.data() + 3 * i;
        exact[(b[0] >> 2) << 12 | (b[1] >> 2) << 6 | (b[2] >> 2)] = static_cast<int16_t>(i);
    }
    out.indices.resize(n);
    std::size_t missing = 0;
    std::string first_missing;
    for (std::size_t i = 0; i < n; i++) {
        const uint8_t* p = &pic.pixels[4 * i];
        const uint32_t key = level_of(p[0]) << 12 | level_of(p[1]) << 6 | level_of(p[2]);
        int16_t index = exact[key];
        if (index < 0 && nearest) {
            uint32_t best = UINT32_MAX;
            for (int k = 0; k < 256; k++) {
                const uint32_t d = distance(shown_pal[k], p);
                if (d < best) best = d, index = static_cast<int16_t>(k);
            }
            exact[key] = index; // the same levels find the same entry
        }
        if (index < 0) {
            if (missing++ == 0)
                first_missing = hex_colour(p) + " at (" + std::to_string(i % pic.width) + ", " +
                                std::to_string(i / pic.width) + ")";
            continue;
        }
        out.indices[i] = static_cast<uint8_t>(index);
    }
    if (missing > 0)
        refuse(name, "colour " + first_missing + " is not in the palette (" +
                         std::to_string(missing) +
                         " pixels without a palette colour; --nearest takes the closest)");
    return out;
}

Tiles cut_tiles(const Bytes& indices, uint32_t width, uint32_t height, uint32_t tw, uint32_t th,
                const Cut& cut, bool exact, const std::string& name) {
    if (tw == 0 || th == 0) refuse(name, "tiles of no width or height");
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (exact && (width % tw != 0 || height % th != 0))
        refuse(name, "picture of " + size + " is not a whole number of " + std::to_string(tw) +
                         " x " + std::to_string(th) + " tiles");
    const uint64_t inner_w =
        width > 2 * uint64_t{cut.margin} ? width - 2 * uint64_t{cut.margin} : 0;
    const uint64_t inner_h =
        height > 2 * uint64_t{cut.margin} ? height - 2 * uint64_t{cut.margin} : 0;
    const uint64_t cols =
        inner_w + cut.spacing >= tw ? (inner_w + cut.spacing) / (tw + cut.spacing) : 0;
    const uint64_t rows =
        inner_h + cut.spacing >= th ? (inner_h + cut.spacing) / (th + cut.spacing) : 0;
    if (cols == 0 || rows == 0)
        refuse(name, "picture of " + size + " holds no " + std::to_string(tw) + " x " +
                         std::to_string(th) + " tile");
    Tiles t;
    t.width = static_cast<uint16_t>(tw);
    t.height = static_cast<uint16_t>(th);
    const uint64_t count = cols * rows;
    // Tile sets stay far below this; the bound keeps a huge picture from taking the memory.
    if (count * tw * th > PICTURE_PIXELS_MAX) refuse(name, "too many tiles");
    t.count = static_cast<uint32_t>(count);
    t.pixels.reserve(count * tw * th);
    for (uint64_t r = 0; r < rows; r++)
        for (uint64_t c = 0; c < cols; c++) {
            const uint64_t x0 = cut.margin + c * (tw + cut.spacing);
            const uint64_t y0 = cut.margin + r * (th + cut.spacing);
            for (uint32_t y = 0; y < th; y++) {
                const uint8_t* row = indices.data() + (y0 + y) * width + x0;
                t.pixels.insert(t.pixels.end(), row, row + tw);
            }
        }
    return t;
}

} // namespace tegel
