// The converter's PNG tile cutter over any bytes: the PNG reader, the colour matching and the
// cutting give a refusal or tiles of the asked size holding only the picture's pixels. Input
// that is no PNG is made into one (sizes and pixels from the bytes), so the cutter is reached
// with every shape of picture.
#include "tools/tegel/colours.h"
#include "tools/tegel/png_io.h"
#include "tools/tegel/sheet.h"

#include <cstdlib>
#include <cstring>

namespace {

tegel::Bytes made_png(const uint8_t* data, std::size_t size) {
    if (size < 4) return {};
    const uint32_t w = 1 + data[0] % 64, h = 1 + data[1] % 64;
    const bool indexed = data[2] & 1;
    tegel::Bytes px(std::size_t{w} * h * (indexed ? 1 : 4));
    const std::size_t rest = size - 4;
    for (std::size_t i = 0; i < px.size(); i++) px[i] = rest ? data[4 + i % rest] : data[3];
    if (indexed) {
        std::vector<tegel::Rgb> pal(256);
        for (int i = 0; i < 256; i++) pal[i] = {static_cast<uint8_t>(i), data[3], 0};
        return tegel::write_indexed_png(w, h, px, pal, "p");
    }
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return tegel::write_rgba_png(w, h, px, "p");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const uint32_t tw = 1 + data[0] % 17, th = 1 + data[1] % 17;
    const bool is_png = size >= 8 && std::memcmp(data, "\x89PNG", 4) == 0;
    try {
        const tegel::Bytes bytes = is_png ? tegel::Bytes(data, data + size) : made_png(data, size);
        const tegel::Picture pic = tegel::read_png(bytes, "p");
        std::optional<tegel::Palette> palette;
        if (data[2] & 2) {
            tegel::Palette p;
            for (int i = 0; i < 768; i++) p.bytes[i] = static_cast<uint8_t>(i * data[3]);
            palette = p;
        }
        tegel::ColourRule rule;
        rule.palette = palette;
        rule.nearest = (data[2] & 4) != 0;
        rule.dither = (data[2] & 64) != 0;
        rule.colours = data[2] & 128 ? 1u + data[3] : 256u;
        const tegel::Indexed ix = tegel::colour_stage(pic, rule, "p");
        if (ix.indices.size() != std::size_t{pic.width} * pic.height) std::abort();
        const tegel::Tiles t = tegel::cut_tiles(ix.indices, pic.width, pic.height, tw, th, "p");
        if (t.width != tw || t.height != th) std::abort();
        if (t.pixels.size() != std::size_t{t.count} * tw * th) std::abort();
    } catch (const tegel::Refusal&) {
    }
    return 0;
}
