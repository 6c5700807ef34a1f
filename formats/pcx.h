// PCX pictures of 8 bits a pixel: a 128-byte header, the rows run-length encoded, and at the
// end a 256-entry palette of 8-bit channels (after a 0x0C marker). The tile editor imports the
// top-left 320 x 200 part of any such picture; the encoder writes what it imports.
#pragma once

#include "formats/bytes.h"

#include <cstddef>
#include <cstdint>

namespace formats {

// The header, laid out as in the file (little-endian).
struct pcx_header {
    uint8_t maker;
    uint8_t ver;
    uint8_t code;
    uint8_t bit;
    int16_t x1, y1, x2, y2;
    int16_t mx, my;
    uint8_t palette[48];
    uint8_t mode;
    uint8_t plane;
    int16_t nubi;
    int16_t info;
    int16_t hres, vres;
    uint8_t extra[54];
};
static_assert(sizeof(pcx_header) == 128);

constexpr std::size_t PCX_HEADER_BYTES = 128;
constexpr std::size_t PCX_PALETTE_BYTES = 768;
constexpr int PCX_VIEW_W = 320, PCX_VIEW_H = 200; // the part decoded, laid out as the display
constexpr std::size_t PCX_VIEW_BYTES = PCX_VIEW_W * PCX_VIEW_H;
// Larger files are not read: their top 200 rows would be far beyond any real picture's.
constexpr std::size_t PCX_FILE_MAX = 64u * 1024 * 1024;
constexpr uint16_t PCX_SIDE_MAX = 32767; // x2 and y2 are signed words

// Decodes a whole PCX file held in memory into screen (PCX_VIEW_BYTES, laid out like the
// display) and its palette, the file's last 768 bytes as DAC values (divided by 4), into
// palette (768 bytes; bytes before the start of a very short file give 0). The picture is
// w = x2 - x1 + 1 wide and h = y2 - y1 + 1 high and is placed at the top-left corner; every row
// of the file holds the header's bytes per line, or w bytes when that field is smaller. Only
// the top-left 320 x 200 part is stored. Past the end of the data every byte reads as 255.
// Returns false, with nothing written, for data shorter than the header or a picture of no
// width or height.
bool pcx_decode(const uint8_t* data, std::size_t size, pcx_header& hdr, uint8_t* screen,
                uint8_t* palette);
// The same, a byte at a time: the first decoder, kept as the reference the fast one is compared
// with (tests, differential fuzzing).
bool pcx_decode_reference(const uint8_t* data, std::size_t size, pcx_header& hdr, uint8_t* screen,
                          uint8_t* palette);

// The whole picture of any size, for tools: w x h pixels row by row (w = x2 - x1 + 1,
// h = y2 - y1 + 1; the rows' padding up to the header's bytes per line left out) and the
// file's last 768 bytes as they are (8-bit channels). The rows are one run-length stream, as
// ZSoft's decoders read them: a run may go on into the next row. False, with nothing written,
// for data shorter than the header and palette, a picture of no width or height or of more
// than max_pixels, or pixel data that ends before the picture does.
bool pcx_decode_whole(const uint8_t* data, std::size_t size, std::size_t max_pixels, Bytes& pixels,
                      uint8_t* palette);

// An 8-bit run-length PCX of width x height pixels (row by row) and a palette of 768 bytes of
// 8-bit channels (the palette file's layout). Rows are padded to an even byte count; runs never
// cross a row's end. Empty when a side is 0 or above PCX_SIDE_MAX.
Bytes encode_pcx(uint16_t width, uint16_t height, const uint8_t* pixels, const uint8_t* palette);

} // namespace formats
