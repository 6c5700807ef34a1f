// PCX files built byte by byte for the decoder's tests, with an encoder of the tests' own.
#pragma once

#include "formats/bytes.h"
#include "tests/support/session.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace pcx_fixtures {

// A PCX header for an 8-bit single-plane picture.
inline Bytes pcx_header_bytes(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t nubi) {
    Bytes h(128, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    auto put = [&](std::size_t at, int16_t v) {
        formats::set_word(h.data() + at, static_cast<uint16_t>(v));
    };
    put(4, x1);
    put(6, y1);
    put(8, x2);
    put(10, y2);
    put(12, 72);
    put(14, 72);
    h[65] = 1;
    put(66, nubi);
    put(68, 1);
    return h;
}

// Encodes rows of `stride` bytes each (runs never cross a row), as a PCX encoder does.
inline Bytes pcx_encode(const std::vector<Bytes>& rows) {
    Bytes out;
    for (const Bytes& row : rows) {
        std::size_t i = 0;
        while (i < row.size()) {
            std::size_t n = 1;
            while (i + n < row.size() && row[i + n] == row[i] && n < 63) n++;
            if (n > 1 || row[i] >= 0xC0) {
                out.push_back(static_cast<uint8_t>(0xC0 | n));
                out.push_back(row[i]);
            } else {
                out.push_back(row[i]);
            }
            i += n;
        }
    }
    return out;
}

// A whole PCX file: header, data, the marker 12 and the palette.
inline Bytes pcx_file(const Bytes& header, const Bytes& data, const Bytes& palette) {
    Bytes f = header;
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(12);
    f.insert(f.end(), palette.begin(), palette.end());
    return f;
}

// A w x h picture of pixel(x, y), rows padded to stride with pad, as a PCX file.
inline Bytes pcx_picture(int w, int h, int stride, const std::function<uint8_t(int, int)>& pixel,
                         const Bytes& palette, uint8_t pad = 0) {
    std::vector<Bytes> rows;
    for (int y = 0; y < h; y++) {
        Bytes row;
        for (int x = 0; x < stride; x++) row.push_back(x < w ? pixel(x, y) : pad);
        rows.push_back(row);
    }
    return pcx_file(pcx_header_bytes(0, 0, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1),
                                     static_cast<int16_t>(stride)),
                    pcx_encode(rows), palette);
}

} // namespace pcx_fixtures
