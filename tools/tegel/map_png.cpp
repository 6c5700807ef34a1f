// The map picture: rows drawn straight into the buffer the compressor takes (each row behind
// its filter byte, "none": tiles repeat, so the deflate window finds them unfiltered), then
// compressed once into the one IDAT chunk. libdeflate compresses a whole buffer at a time, so
// the file is written without a pass to learn its size.
#include "tools/tegel/map_png.h"

#include "tools/tegel/png_io.h"

#include <libdeflate.h>

#include <array>
#include <cstring>
#include <memory>

namespace tegel {

namespace {

// libdeflate's default: the file is about as small as zlib's best, at several times its speed.
constexpr int COMPRESSION_LEVEL = 6;

const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void put32(Bytes& out, uint32_t v) {
    out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                           static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

void chunk(Bytes& out, const char* type, const uint8_t* data, std::size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    put32(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

struct Compressor {
    libdeflate_compressor* c = libdeflate_alloc_compressor(COMPRESSION_LEVEL);
    ~Compressor() {
        if (c) libdeflate_free_compressor(c);
    }
};

} // namespace

MapPng map_png(const MapCells& map, const Tiles& tiles, const Palette& palette,
               const std::string& name) {
    if (map.cells.empty()) refuse(name, "map has no cells");
    const uint32_t tw = tiles.width, th = tiles.height;
    check_picture_size(uint64_t{map.width} * tw, uint64_t{map.height} * th, name);
    const uint32_t width = map.width * tw, height = map.height * th;
    const std::size_t tile_bytes = std::size_t{tw} * th;
    MapPng result;

    // The tiles the map shows, and the palette entries they use.
    bool empty = false;
    std::vector<bool> shows(std::size_t{tiles.count} + 1, false);
    for (uint16_t v : map.cells) {
        if (v > tiles.count) result.missing++;
        if (v == 0 || v > tiles.count)
            empty = true;
        else
            shows[v] = true;
    }
    std::array<bool, 256> used{};
    for (uint32_t v = 1; v <= tiles.count; v++)
        if (shows[v])
            for (std::size_t i = 0; i < tile_bytes; i++)
                used[tiles.pixels[(v - 1) * tile_bytes + i]] = true;

    // The PNG's palette: each colour shown once, entry 0 the transparent one when needed.
    const std::vector<Rgb> colours = shown_colours(palette);
    std::vector<Rgb> plte;
    if (empty) plte.push_back({});
    std::array<uint16_t, 256> entry{};
    for (int i = 0; i < 256; i++) {
        if (!used[i]) continue;
        std::size_t k = empty ? 1 : 0;
        while (k < plte.size() && !(plte[k] == colours[i])) k++;
        if (k == plte.size()) plte.push_back(colours[i]);
        entry[i] = static_cast<uint16_t>(k);
    }
    result.indexed = plte.size() <= 256;
    const std::size_t pixel = result.indexed ? 1 : 4;

    // Each tile as its rows go into the picture.
    Bytes drawn(std::size_t{tiles.count} * tile_bytes * pixel);
    for (uint32_t v = 1; v <= tiles.count; v++) {
        if (!shows[v]) continue;
        const uint8_t* from = &tiles.pixels[(v - 1) * tile_bytes];
        uint8_t* to = &drawn[(v - 1) * tile_bytes * pixel];
        for (std::size_t i = 0; i < tile_bytes; i++)
            if (result.indexed) {
                to[i] = static_cast<uint8_t>(entry[from[i]]);
            } else {
                const Rgb& c = colours[from[i]];
                to[4 * i] = c.r;
                to[4 * i + 1] = c.g;
                to[4 * i + 2] = c.b;
                to[4 * i + 3] = 255;
            }
    }

    const std::size_t row = 1 + std::size_t{width} * pixel;
    const std::size_t cell_row = std::size_t{tw} * pixel;
    const std::size_t raw_size = row * height;
    std::unique_ptr<uint8_t[]> raw(new uint8_t[raw_size]);
    for (uint32_t cy = 0; cy < map.height; cy++)
        for (uint32_t y = 0; y < th; y++) {
            uint8_t* out = &raw[(std::size_t{cy} * th + y) * row];
            *out++ = 0; // filter: none
            for (uint32_t cx = 0; cx < map.width; cx++, out += cell_row) {
                const uint16_t v = map.cells[std::size_t{cy} * map.width + cx];
                if (v == 0 || v > tiles.count)
                    std::memset(out, 0, cell_row);
                else
                    std::memcpy(out, &drawn[((v - 1) * tile_bytes + y * tw) * pixel], cell_row);
            }
        }

    Compressor z;
    if (!z.c) refuse(name, "cannot be made into a PNG (no memory to compress it)");
    const std::size_t bound = libdeflate_zlib_compress_bound(z.c, raw_size);
    // Only the pages the compressed data fills are touched.
    std::unique_ptr<uint8_t[]> packed(new uint8_t[bound]);
    const std::size_t packed_size =
        libdeflate_zlib_compress(z.c, raw.get(), raw_size, packed.get(), bound);
    if (packed_size == 0) refuse(name, "cannot be made into a PNG (compression failed)");
    raw.reset();

    Bytes& out = result.png;
    out.reserve(8 + 25 + 12 + 3 * plte.size() + 13 + 12 + packed_size + 12);
    out.insert(out.end(), SIGNATURE, SIGNATURE + 8);
    Bytes ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(result.indexed ? 3 : 6), 0, 0, 0});
    chunk(out, "IHDR", ihdr.data(), ihdr.size());
    if (result.indexed) {
        Bytes rgb;
        for (const Rgb& c : plte) rgb.insert(rgb.end(), {c.r, c.g, c.b});
        chunk(out, "PLTE", rgb.data(), rgb.size());
        const uint8_t clear = 0;
        if (empty) chunk(out, "tRNS", &clear, 1);
    }
    chunk(out, "IDAT", packed.get(), packed_size);
    chunk(out, "IEND", nullptr, 0);
    return result;
}

} // namespace tegel
