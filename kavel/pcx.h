// PCX picture import: the listing of the folder's pictures, the decoder and the copy of the
// picture to the screen. The decoder works on the file's bytes, so it can be tried without a
// screen.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavel {

// The 128-byte header of a PCX file, laid out as in the file (little-endian).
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

// The header of the last PCX file decoded.
extern pcx_header header;

constexpr std::size_t PCX_HEADER_BYTES = 128;
constexpr std::size_t PCX_PALETTE_BYTES = 768;

// Decodes a whole PCX file held in memory into screen (320 x 200 bytes, laid out like the
// display) and its palette, the file's last 768 bytes divided by 4, into palette (768 bytes;
// bytes before the start of a very short file give 0). The picture is w = x2 - x1 + 1 wide and
// h = y2 - y1 + 1 high and is placed at the top-left corner; every row of the file holds the
// header's bytes per line, or w bytes when that field is smaller. Only the top-left 320 x 200
// part is stored. Past the end of the data every byte reads as 255. Returns false, with
// nothing written, for data shorter than the header or a picture of no width or height.
bool pcx_decode(const uint8_t* data, std::size_t size, pcx_header& hdr, uint8_t* screen,
                uint8_t* palette);

void read_putpcx();
void read_pcx(const char* name);
void view_pcxsc(const uint8_t* src, uint8_t* dst);

} // namespace kavel
