#include "formats/pcx.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace formats {

static_assert(std::endian::native == std::endian::little, "the header is copied as it lies");

namespace {

// Where decoding stands: the next byte, the picture's geometry and the position in it.
struct PcxDecoder {
    const uint8_t* p;
    const uint8_t* end;
    int32_t stride, rows, cols;
    uint8_t* row; // the screen row of y
    int32_t x = 0, y = 0;
};

// Reads the header and the palette. False, with nothing written, when there is no picture.
bool pcx_start(const uint8_t* data, std::size_t size, pcx_header& hdr, uint8_t* screen,
               uint8_t* palette, PcxDecoder& d) {
    if (size < PCX_HEADER_BYTES) return false;
    pcx_header h;
    std::memcpy(&h, data, PCX_HEADER_BYTES);
    const int32_t width = int32_t{h.x2} - h.x1 + 1;
    const int32_t height = int32_t{h.y2} - h.y1 + 1;
    if (width < 1 || height < 1) return false;
    hdr = h;
    for (std::size_t i = 0; i < PCX_PALETTE_BYTES; i++) {
        const std::size_t from_end = PCX_PALETTE_BYTES - i; // 768 .. 1
        palette[i] = from_end <= size ? static_cast<uint8_t>(data[size - from_end] >> 2) : 0;
    }
    // Encoders pad rows to an even byte count; the padding is not part of the picture.
    d.stride = std::max<int32_t>(h.nubi, width);
    d.rows = std::min<int32_t>(height, PCX_VIEW_H);
    d.cols = std::min<int32_t>(width, PCX_VIEW_W);
    d.p = data + PCX_HEADER_BYTES;
    d.end = data + size;
    d.row = screen;
    return true;
}

// Decodes one byte (a literal) or two (a run) at a time from where d stands to the end of the
// picture. Past the end of its row a run is still stored in full (the row ends only after a
// whole run): columns from the row's end on, up to the screen's edge, but never the padding.
void pcx_decode_bytewise(PcxDecoder& d) {
    if (d.y >= d.rows) return;
    for (;;) {
        const uint8_t b = d.p < d.end ? *d.p++ : 255;
        if (b < 0xC0) {
            if (d.x < d.cols || (d.x >= d.stride && d.x < PCX_VIEW_W)) d.row[d.x] = b;
            d.x++;
        } else {
            const int32_t count = b & 0x3F;
            const uint8_t v = d.p < d.end ? *d.p++ : 255;
            const int32_t stop = d.x + count;
            const int32_t a1 = std::min(stop, d.cols);
            if (d.x < a1) std::memset(d.row + d.x, v, static_cast<std::size_t>(a1 - d.x));
            const int32_t b0 = std::max(d.x, d.stride), b1 = std::min<int32_t>(stop, PCX_VIEW_W);
            if (b0 < b1) std::memset(d.row + b0, v, static_cast<std::size_t>(b1 - b0));
            d.x = stop;
        }
        if (d.x >= d.stride) {
            d.x = 0;
            if (++d.y >= d.rows) break;
            d.row += PCX_VIEW_W;
        }
    }
}

// How many bytes of the 32 at p come before the first count byte (0xC0 and up): 32 when none.
// Eight at a time: a byte's top two bits both set marks it.
int literals_ahead(const uint8_t* p) {
    for (int i = 0; i < 32; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, sizeof w);
        const uint64_t marks = w & (w << 1) & 0x8080808080808080u;
        if (marks) return i + (std::countr_zero(marks) >> 3);
    }
    return 32;
}

// Bytes a step may read ahead: a window of literals, or a run's two bytes.
constexpr std::ptrdiff_t READ_AHEAD = 32;
// A row is built in a buffer with room to store whole windows and runs past its end; only its
// picture columns (and a final run's part past the row's end) go to the screen.
constexpr int ROW_ROOM = PCX_VIEW_W + 64;

// Decodes whole rows a step per literal window or run while the data lasts. Stops at a row's
// start, or inside a row with that row's columns so far on the screen; the rest is bytewise.
void pcx_decode_rows(PcxDecoder& d) {
    uint8_t buf[ROW_ROOM];
    // Kept apart from d: every byte stored could be d itself as far as the compiler knows.
    const int32_t stride = d.stride, cols = d.cols, rows = d.rows;
    const uint8_t* const end = d.end;
    const uint8_t* p = d.p;
    while (d.y < rows) {
        // A row as wide as the screen, with one more below it, is built in place: what a step
        // stores past its end lands at the start of the next row, which is written in full later.
        const bool in_place = cols == PCX_VIEW_W && d.y + 1 < rows;
        uint8_t* const out = in_place ? d.row : buf;
        int32_t x = 0, overflow_end = 0;
        while (x < stride) {
            if (end - p < READ_AHEAD) { // near the end: the row so far, then bytewise
                if (!in_place) std::memcpy(d.row, buf, static_cast<std::size_t>(std::min(x, cols)));
                d.p = p;
                d.x = x;
                return;
            }
            if (p[0] < 0xC0) {
                const int32_t n = std::min<int32_t>(literals_ahead(p), stride - x);
                if (x < PCX_VIEW_W) std::memcpy(out + x, p, 32);
                p += n;
                x += n;
                continue;
            }
            const int32_t stop = x + (p[0] & 0x3F);
            if (x < PCX_VIEW_W) std::memset(out + x, p[1], 64);
            if (stop > stride && stride < PCX_VIEW_W) overflow_end = std::min(stop, PCX_VIEW_W);
            p += 2;
            x = stop;
        }
        if (!in_place) std::memcpy(d.row, buf, static_cast<std::size_t>(cols));
        if (overflow_end > stride)
            std::memcpy(d.row + stride, buf + stride,
                        static_cast<std::size_t>(overflow_end - stride));
        d.row += PCX_VIEW_W;
        d.y++;
    }
    d.p = p;
}

} // namespace

bool pcx_decode(const uint8_t* data, std::size_t size, pcx_header& hdr, uint8_t* screen,
                uint8_t* palette) {
    PcxDecoder d;
    if (!pcx_start(data, size, hdr, screen, palette, d)) return false;
    pcx_decode_rows(d);
    pcx_decode_bytewise(d);
    return true;
}

bool pcx_decode_reference(const uint8_t* data, std::size_t size, pcx_header& hdr, uint8_t* screen,
                          uint8_t* palette) {
    PcxDecoder d;
    if (!pcx_start(data, size, hdr, screen, palette, d)) return false;
    pcx_decode_bytewise(d);
    return true;
}

bool pcx_decode_whole(const uint8_t* data, std::size_t size, std::size_t max_pixels, Bytes& pixels,
                      uint8_t* palette) {
    if (size < PCX_HEADER_BYTES + PCX_PALETTE_BYTES) return false;
    pcx_header h;
    std::memcpy(&h, data, PCX_HEADER_BYTES);
    const int64_t width = int64_t{h.x2} - h.x1 + 1, height = int64_t{h.y2} - h.y1 + 1;
    if (width < 1 || height < 1 || static_cast<uint64_t>(width * height) > max_pixels) return false;
    const std::size_t w = static_cast<std::size_t>(width), rows = static_cast<std::size_t>(height);
    const std::size_t stride = std::max<std::size_t>(static_cast<uint16_t>(h.nubi), w);
    // The pixel data ends where the palette starts.
    const uint8_t* p = data + PCX_HEADER_BYTES;
    const uint8_t* const end = data + size - PCX_PALETTE_BYTES;
    Bytes out(w * rows);
    const std::size_t total = stride * rows;
    std::size_t at = 0; // position in the stream of rows, padding included
    while (at < total) {
        if (p >= end) return false;
        const uint8_t b = *p++;
        std::size_t count = 1;
        uint8_t v = b;
        if (b >= 0xC0) {
            if (p >= end) return false;
            count = b & 0x3F;
            v = *p++;
        }
        for (; count > 0 && at < total; count--, at++)
            if (at % stride < w) out[at / stride * w + at % stride] = v;
    }
    pixels = std::move(out);
    std::memcpy(palette, data + size - PCX_PALETTE_BYTES, PCX_PALETTE_BYTES);
    return true;
}

namespace {

// Runs of up to 63, and a run of one for any byte that would look like a count (0xC0 and up).
void encode_row(Bytes& out, const uint8_t* row, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 63 && row[i + run] == row[i]) ++run;
        const uint8_t v = row[i];
        if (run > 1 || v >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(v);
        i += run;
    }
}

} // namespace

Bytes encode_pcx(uint16_t width, uint16_t height, const uint8_t* pixels, const uint8_t* palette) {
    if (width == 0 || height == 0 || width > PCX_SIDE_MAX || height > PCX_SIDE_MAX) return {};
    const uint16_t stride = static_cast<uint16_t>(width + (width & 1));
    Bytes out(PCX_HEADER_BYTES, 0);
    out[0] = 10; // ZSoft
    out[1] = 5;  // version with a 256-colour palette
    out[2] = 1;  // run-length encoded
    out[3] = 8;  // bits per pixel
    set_word(&out[8], static_cast<uint16_t>(width - 1));
    set_word(&out[10], static_cast<uint16_t>(height - 1));
    set_word(&out[12], width); // resolution: one dot a pixel
    set_word(&out[14], height);
    std::memcpy(&out[16], palette, 48); // the 16-colour header palette: the first sixteen entries
    out[65] = 1;                        // one plane
    set_word(&out[66], stride);         // bytes per line
    set_word(&out[68], 1);              // colour palette
    set_word(&out[70], width);          // screen size
    set_word(&out[72], height);
    Bytes row(stride, 0);
    for (std::size_t y = 0; y < height; ++y) {
        std::memcpy(row.data(), pixels + y * width, width);
        encode_row(out, row.data(), row.size());
    }
    out.push_back(0x0C);
    out.insert(out.end(), palette, palette + PCX_PALETTE_BYTES);
    return out;
}

} // namespace formats
