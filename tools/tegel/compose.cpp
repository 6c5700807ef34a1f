// The tiles of a Tiled map as Tiled draws them: flipped, and layers blended one over the other
// with the arithmetic of Qt's raster painter, which Tiled draws with (premultiplied 8-bit
// channels, source over, the layer's opacity as a constant alpha).
#include "tools/tegel/tiled.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tegel {

namespace {

// Qt's 8-bit multiply: x * a / 255, rounded.
uint32_t mul255(uint32_t x, uint32_t a) {
    const uint32_t t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// The top-left pixel of a tile in its tileset's picture. In 64 bits, as the tileset's count was
// checked: a margin or spacing near 2^32 must not wrap the sums.
void tile_origin(const TiledTileset& t, uint32_t picture_width, uint32_t tile, uint32_t& x0,
                 uint32_t& y0) {
    const uint64_t margin = t.margin, spacing = t.spacing;
    const uint64_t inner = picture_width > 2 * margin ? picture_width - 2 * margin : 0;
    const uint64_t columns = std::max<uint64_t>(1, (inner + spacing) / (t.tilewidth + spacing));
    x0 = static_cast<uint32_t>(margin + tile % columns * (t.tilewidth + spacing));
    y0 = static_cast<uint32_t>(margin + tile / columns * (t.tileheight + spacing));
}

Rgba pixel_of(const Picture& pic, uint32_t x, uint32_t y) {
    const std::size_t i = std::size_t{y} * pic.width + x;
    if (pic.indexed) return pic.colormap[pic.pixels[i]];
    const uint8_t* p = &pic.pixels[4 * i];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

Bytes plain_tiles(const TiledMap& map, const TiledImport& im, uint32_t picture_width,
                  const Bytes& indices) {
    const uint32_t tw = map.tilewidth, th = map.tileheight;
    Bytes out;
    out.reserve(im.tiles.size() * tw * th);
    for (const Stack& st : im.tiles) {
        const Piece& p = st.front();
        uint32_t x0 = 0, y0 = 0;
        tile_origin(map.tilesets[p.tileset], picture_width, p.tile, x0, y0);
        for (uint32_t y = 0; y < th; y++)
            for (uint32_t x = 0; x < tw; x++) {
                uint32_t sx = 0, sy = 0;
                flipped_source(x, y, tw, th, p.flips, sx, sy);
                out.push_back(indices[std::size_t{y0 + sy} * picture_width + x0 + sx]);
            }
    }
    return out;
}

Picture drawn_tiles(const TiledMap& map, const TiledImport& im,
                    const std::vector<Picture>& pictures) {
    const uint32_t tw = map.tilewidth, th = map.tileheight;
    Picture out;
    out.width = tw;
    out.height = static_cast<uint32_t>(im.tiles.size() * th);
    out.pixels.reserve(std::size_t{out.width} * out.height * 4);
    std::vector<uint32_t> x0, y0; // each piece's tile in its picture
    for (const Stack& st : im.tiles) {
        x0.assign(st.size(), 0);
        y0.assign(st.size(), 0);
        for (std::size_t k = 0; k < st.size(); k++)
            tile_origin(map.tilesets[st[k].tileset], pictures[st[k].tileset].width, st[k].tile,
                        x0[k], y0[k]);
        for (uint32_t y = 0; y < th; y++)
            for (uint32_t x = 0; x < tw; x++) {
                uint32_t d[4] = {0, 0, 0, 0}; // premultiplied r, g, b, a
                Rgba lowest;
                for (std::size_t k = 0; k < st.size(); k++) {
                    const Piece& p = st[k];
                    uint32_t sx = 0, sy = 0;
                    flipped_source(x, y, tw, th, p.flips, sx, sy);
                    Rgba c = pixel_of(pictures[p.tileset], x0[k] + sx, y0[k] + sy);
                    if (k == 0) lowest = c;
                    uint32_t alpha = 255;
                    if (p.layer != NO_LAYER) {
                        // Tiled multiplies the tile by the tint; the tint's alpha is opacity.
                        const LayerLooks& l = map.layers[p.layer].looks;
                        c.r = static_cast<uint8_t>(mul255(c.r, l.tint.r));
                        c.g = static_cast<uint8_t>(mul255(c.g, l.tint.g));
                        c.b = static_cast<uint8_t>(mul255(c.b, l.tint.b));
                        alpha =
                            mul255(static_cast<uint32_t>(std::lround(l.opacity * 255)), l.tint.a);
                    }
                    const uint32_t sa = mul255(c.a, alpha);
                    const uint32_t s[4] = {mul255(mul255(c.r, c.a), alpha),
                                           mul255(mul255(c.g, c.a), alpha),
                                           mul255(mul255(c.b, c.a), alpha), sa};
                    for (int ch = 0; ch < 4; ch++) d[ch] = s[ch] + mul255(d[ch], 255 - sa);
                }
                // Tiles hold no see-through pixels: the colour as it is where anything covers.
                if (d[3] == 0) {
                    out.pixels.insert(out.pixels.end(), {lowest.r, lowest.g, lowest.b, 255});
                    continue;
                }
                for (int ch = 0; ch < 3; ch++)
                    out.pixels.push_back(static_cast<uint8_t>(
                        std::min<uint32_t>(255, (d[ch] * 255 + d[3] / 2) / d[3])));
                out.pixels.push_back(255);
            }
    }
    return out;
}

} // namespace tegel
