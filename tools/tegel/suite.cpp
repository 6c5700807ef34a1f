// The suite's own files through the formats library, with the reasons a file is refused.
#include "tools/tegel/suite.h"

#include "formats/mapfile.h"
#include "formats/palette.h"
#include "formats/pcx.h"
#include "formats/tilefile.h"
#include "tools/tegel/png_io.h"

#include <cstring>

namespace tegel {

// Moves tile, map, palette and PCX files between raw bytes and the converter's structs, leaving
// the layouts to the formats library and wording the refusals here. The parsers check lengths and
// header sizes before they allocate or copy. Short tile and map files are accepted, with the loss
// counted or warned about, while a palette must have its exact length and a PCX must be complete.
// The encoders do not check that the pixel or cell data matches the stated sizes; callers must see
// to that.
bool tile_size_editable(uint32_t width, uint32_t height) {
    return formats::tile_fits_block(width, height);
}

Tiles parse_tiles(const Bytes& bytes, const std::string& name) {
    formats::TileHeader h;
    if (!formats::parse_tile_header(bytes.data(), bytes.size(), h))
        refuse(name, "not a tile file (" + std::to_string(bytes.size()) +
                         " bytes, shorter than the 6-byte header)");
    // Besides being meaningless, a zero side would make tile_bytes 0 and the division below fail.
    if (h.width == 0 || h.height == 0)
        refuse(name,
               "not a tile file (its header gives tiles of " + size_text(h.width, h.height) + ")");
    // Three 16-bit numbers can multiply to almost 2^48, so the product is widened before it is
    // compared.
    const uint64_t bytes_needed = uint64_t{h.count} * h.width * h.height;
    if (bytes_needed > formats::TILE_STORE_MAX)
        refuse(name, "not a tile file (its header gives " + std::to_string(h.count) + " tiles of " +
                         size_text(h.width, h.height) + ", " + std::to_string(bytes_needed) +
                         " bytes, past the 65535 of a tile set)");
    Tiles t;
    t.width = h.width;
    t.height = h.height;
    t.count = h.count;
    // Zeroed at full size first, so that whatever the file lacks reads as index 0.
    t.pixels.assign(bytes_needed, 0);
    const std::size_t got =
        formats::copy_tile_bytes(bytes.data(), bytes.size(), t.pixels.data(), t.pixels.size());
    const std::size_t tile_bytes = std::size_t{h.width} * h.height;
    // Only whole tiles count as present. With 10 tiles of 256 bytes and 1000 bytes copied, 1000 /
    // 256 = 3 are present and 7 missing, though the part of the fourth that was read is kept.
    t.missing = static_cast<uint32_t>(h.count - got / tile_bytes);
    return t;
}

Bytes encode_tiles(const Tiles& tiles) {
    // The header holds the count in 16 bits, so tiles.count must not exceed 65535.
    const formats::TileHeader h{tiles.width, tiles.height, static_cast<uint16_t>(tiles.count)};
    return formats::encode_tile_file(h, tiles.pixels.data(),
                                     std::size_t{tiles.count} * tiles.width * tiles.height);
}

MapCells parse_map(const Bytes& bytes, const std::string& name) {
    formats::MapHeader h;
    if (!formats::parse_map_header(bytes.data(), bytes.size(), h))
        refuse(name, "not a map file (" + std::to_string(bytes.size()) +
                         " bytes, shorter than the 4-byte header)");
    // Tested before the whole file is parsed, so that the refusal can quote the size the header
    // gives.
    if (!formats::map_size_ok(h.width, h.height))
        refuse(name, "not a map file (its header gives " + size_text(h.width, h.height) +
                         " cells, past the map's 32767)");
    formats::MapData m;
    if (!formats::parse_map_file(bytes.data(), bytes.size(), m)) refuse(name, "not a map file");
    // Two bytes a cell after the header: 100 x 80 cells need 4 + 16000 = 16004 bytes. A shorter
    // file only gets a warning; extra bytes pass without one.
    const uint64_t expect = formats::MAP_HEADER_BYTES + 2 * uint64_t{h.width} * h.height;
    if (bytes.size() < expect)
        warn(name, "ends " + count_text(expect - bytes.size(), "byte") +
                       " early; the missing cells are empty, as the programs read them");
    return {m.width, m.height, std::move(m.cells)};
}

Bytes encode_map(const MapCells& map) {
    return formats::encode_map_file(map.width, map.height, map.cells.data());
}

Palette parse_plt(const Bytes& bytes, const std::string& name) {
    // The copy below takes a fixed 768 bytes, so the length must match first. The bytes are kept
    // as stored, without rounding to shown colours.
    if (bytes.size() != formats::PALETTE_BYTES)
        refuse(name, "not a palette file (" + std::to_string(bytes.size()) +
                         " bytes; a palette file has 768)");
    Palette p;
    std::memcpy(p.bytes.data(), bytes.data(), p.bytes.size());
    return p;
}

Bytes encode_plt(const Palette& p) {
    uint8_t dac[formats::PALETTE_BYTES];
    // The library's encoder is given dac levels, not the stored 8-bit values, so each byte is
    // converted first.
    for (std::size_t i = 0; i < sizeof dac; i++) dac[i] = formats::dac_from_8bit(p.bytes[i]);
    return formats::encode_palette_file(dac);
}

PcxPicture parse_pcx(const Bytes& bytes, const std::string& name) {
    // Also makes sure that the header copy below stays inside the input.
    if (bytes.size() < formats::PCX_HEADER_BYTES + formats::PCX_PALETTE_BYTES)
        refuse(name, "not a PCX picture (too short for its header and palette)");
    formats::pcx_header h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.maker != 10) refuse(name, "not a PCX picture (no ZSoft mark)");
    if (h.bit != 8 || h.plane != 1)
        refuse(name, "PCX of " + std::to_string(h.bit) + " bits in " + std::to_string(h.plane) +
                         " planes; the tile editor reads 8 bits in one plane");
    if (h.code != 1) refuse(name, "PCX without run-length encoding");
    // Both corners belong to the picture: x1 = 0 and x2 = 319 give 320. The signed 32-bit sum
    // turns reversed corners into a value below 1 instead of a huge width.
    const int32_t w = int32_t{h.x2} - h.x1 + 1, ht = int32_t{h.y2} - h.y1 + 1;
    if (w < 1 || ht < 1) refuse(name, "PCX picture of no width or height");
    // Runs before decoding, so a header with a huge size is refused before memory is taken for its
    // pixels.
    check_picture_size(static_cast<uint64_t>(w), static_cast<uint64_t>(ht), name);
    PcxPicture pic;
    uint8_t palette[formats::PCX_PALETTE_BYTES];
    if (!formats::pcx_decode_whole(bytes.data(), bytes.size(), PICTURE_PIXELS_MAX, pic.pixels,
                                   palette))
        refuse(name, "PCX picture data ends before the picture is complete");
    pic.width = static_cast<uint32_t>(w);
    pic.height = static_cast<uint32_t>(ht);
    // The file's palette is taken over unrounded, as 8-bit values.
    std::memcpy(pic.palette.bytes.data(), palette, sizeof palette);
    return pic;
}

Bytes encode_pcx(const PcxPicture& pic, const std::string& name) {
    // Must precede the casts to 16 bits, which would silently cut a larger side.
    if (pic.width > formats::PCX_SIDE_MAX || pic.height > formats::PCX_SIDE_MAX)
        refuse(name, "picture too large for PCX (at most 32767 a side)");
    return formats::encode_pcx(static_cast<uint16_t>(pic.width), static_cast<uint16_t>(pic.height),
                               pic.pixels.data(), pic.palette.bytes.data());
}

} // namespace tegel
