// The programs' icons, cut from the demo world: KAVEL four tiles magnified with their seams,
// DORNE a patch of the map with its cell grid, VELKOR the hero standing on the world.
#include "mkdata.h"

#include "formats/bytes.h"

#include <png.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace mkdata {

namespace {

// Four map cells of 16 pixels. The 16s and 32s below rely on this value.
constexpr int kIcon = 64;

// Starts with all bytes 0, which is fully transparent. put() drops pixels outside the icon, so
// callers may draw over the edge.
struct Image {
    std::vector<uint8_t> rgba = std::vector<uint8_t>(kIcon * kIcon * 4, 0);
    void put(int x, int y, const Rgb& c, uint8_t a = 255) {
        if (x < 0 || y < 0 || x >= kIcon || y >= kIcon) return;
        uint8_t* p = &rgba[static_cast<size_t>((y * kIcon + x) * 4)];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = a;
    }
};

unsigned word(const Bytes& b, size_t at) {
    return formats::get_word(b.data(), b.size(), at);
}

// Called by libpng for each piece of output; the io pointer is the Bytes that png_bytes()
// registered.
void write_png(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Each pixel as a scale x scale block: the art stays crisp at the sizes a web app asks for.
Bytes png_bytes(const Image& img, int scale) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns 0 at first. An error in a later libpng call comes back here with another
    // value, so this branch serves failed creation and failed encoding alike.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode an icon");
    }
    png_set_write_fn(png, &out, write_png, nullptr);
    const int side = kIcon * scale;
    png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(side) * 4);
    for (int y = 0; y < side; y++) {
        // Dividing by the scale repeats rows and columns: at scale 3, output rows 3, 4 and 5 all
        // read source row 1.
        const uint8_t* from = img.rgba.data() + static_cast<size_t>((y / scale) * kIcon * 4);
        for (int x = 0; x < side; x++) std::copy_n(from + (x / scale) * 4, 4, row.begin() + x * 4);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Pixel (x, y) of tile t of a tile file.
uint8_t tile_pixel(const Bytes& tiles, unsigned t, int x, int y) {
    // Width and height are the words at 0 and 2, and the pixels start at byte 6, tile after tile.
    // t counts from 0, and at() throws when the file is too short.
    const unsigned w = word(tiles, 0), h = word(tiles, 2);
    return tiles.at(6 + t * w * h + static_cast<unsigned>(y) * w + static_cast<unsigned>(x));
}

// The 4 x 4 cells of the walk test's rows (5 to 13) with the most different tiles.
void best_patch(const Bytes& map, unsigned& col, unsigned& row) {
    const unsigned w = word(map, 0);
    size_t best = 0;
    // The last start is row 10, whose patch ends on row 13.
    for (unsigned r = 5; r + 4 <= 14; r++)
        for (unsigned c = 0; c + 4 <= w; c++) {
            std::set<unsigned> seen;
            for (unsigned i = 0; i < 4; i++)
                for (unsigned j = 0; j < 4; j++)
                    seen.insert(word(map, 4 + 2 * ((r + i) * w + c + j)));
            // A patch with an empty cell (0) is passed over, and among equals the first one stays.
            // If none qualifies, col and row keep the caller's values.
            if (seen.count(0) == 0 && seen.size() > best) best = seen.size(), col = c, row = r;
        }
}

// The map patch at 1:1, 64 x 64 pixels.
Image world_patch(const Bytes& tiles, const Bytes& map, const Palette& pal) {
    Image img;
    unsigned col = 0, row = 0;
    best_patch(map, col, row);
    const unsigned w = word(map, 0);
    for (int y = 0; y < kIcon; y++)
        for (int x = 0; x < kIcon; x++) {
            // Dividing by 16 picks the cell, the remainder the pixel inside its tile: x = 37 is
            // pixel 5 of the third cell. Cells are two bytes each after a 4-byte header.
            const unsigned v = word(map, 4 + 2 * ((row + static_cast<unsigned>(y / 16)) * w + col +
                                                  static_cast<unsigned>(x / 16)));
            // The map stores tile numbers plus one, keeping 0 for an empty cell.
            img.put(x, y, pal[tile_pixel(tiles, v - 1, x % 16, y % 16)]);
        }
    return img;
}

Image kavel_icon(const Bytes& tiles, const Bytes& map, const Palette& pal) {
    // The 2 x 2 tiles of the patch with the most colours, twice as large, as on the canvas.
    const Image patch = world_patch(tiles, map, pal);
    int best_x = 0, best_y = 0;
    size_t most = 0;
    // A 32-pixel window moved one cell at a time fits the 64-pixel patch at 0, 16 and 32, giving
    // nine candidates.
    for (int cy = 0; cy < 3; cy++)
        for (int cx = 0; cx < 3; cx++) {
            std::set<uint32_t> colours;
            for (int y = 0; y < 32; y++)
                for (int x = 0; x < 32; x++) {
                    const uint8_t* p =
                        &patch.rgba[static_cast<size_t>(((cy * 16 + y) * kIcon + cx * 16 + x) * 4)];
                    // Packs red, green and blue into one number, so the set's size is the count of
                    // different colours.
                    colours.insert(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
                }
            if (colours.size() > most) most = colours.size(), best_x = cx * 16, best_y = cy * 16;
        }
    Image img;
    for (int y = 0; y < kIcon; y++)
        for (int x = 0; x < kIcon; x++) {
            // Halving the coordinates shows each patch pixel as a 2 x 2 block, so a tile becomes
            // 32 pixels wide and the seams fall at 32.
            const uint8_t* p =
                &patch.rgba[static_cast<size_t>(((best_y + y / 2) * kIcon + best_x + x / 2) * 4)];
            img.put(x, y, Rgb{p[0], p[1], p[2]});
        }
    for (int i = 0; i < kIcon; i++) { // the seams between the tiles
        img.put(i, 32, pal[255]);
        img.put(32, i, pal[255]);
    }
    return img;
}

Image dorne_icon(const Bytes& tiles, const Bytes& map, const Palette& pal) {
    Image img = world_patch(tiles, map, pal);
    // Lines lie on the last row and column of each cell: 15, 31, 47 and 63. The right and bottom
    // edges get one, the left and top edges do not.
    for (int i = 0; i < kIcon; i++)
        for (int k = 15; k < kIcon; k += 16) {
            img.put(i, k, pal[255]);
            img.put(k, i, pal[255]);
        }
    return img;
}

Image velkor_icon(const Bytes& tiles, const Bytes& map, const Bytes& hero, const Palette& pal) {
    Image img = world_patch(tiles, map, pal);
    // A hero file has width and height as words, then its pixels from byte 4.
    const int hw = static_cast<int>(word(hero, 0)), hh = static_cast<int>(word(hero, 2));
    // Centred, with four rows left free below. A 32 x 36 pattern goes to (16, 24).
    const int x0 = (kIcon - hw) / 2, y0 = kIcon - hh - 4;
    for (int y = 0; y < hh; y++)
        for (int x = 0; x < hw; x++) {
            const uint8_t v = hero.at(4 + static_cast<size_t>(y * hw + x));
            if (v != 0) img.put(x0 + x, y0 + y, pal[v]); // colour 0 is transparent
        }
    return img;
}

} // namespace

// scale divides the pixel coordinates, so it must be at least 1. Each icon comes out 64 x scale
// pixels wide and high.
std::vector<NamedFile> icon_files(int scale) {
    const Palette pal = world_palette();
    const Bytes tiles = tile_file(), map = map_file();
    // Pattern 0 is the first walk frame.
    const Bytes hero = hero_files().at(0).data;
    return {
        {"tegel-kavel.png", png_bytes(kavel_icon(tiles, map, pal), scale)},
        {"tegel-dorne.png", png_bytes(dorne_icon(tiles, map, pal), scale)},
        {"tegel-velkor.png", png_bytes(velkor_icon(tiles, map, hero, pal), scale)},
    };
}

} // namespace mkdata
