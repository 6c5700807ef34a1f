// Tile layer data: CSV, base64, and base64 with zlib or gzip compression; and what a layer's
// groups add to it.
#include "tools/tegel/tiled.h"

#include <sodium.h>
#include <zlib.h>

#include <cstring>

namespace tegel {

namespace {

// Tiled writes base64 with padding and may wrap it in blanks and line breaks.
Bytes from_base64(const std::string& text, const std::string& name) {
    // Four characters decode to three bytes. The extra 3 covers what the division drops: 10
    // characters get 2 * 3 + 3 = 9 bytes of room.
    Bytes out(text.size() / 4 * 3 + 3);
    std::size_t n = 0;
    // The blanks listed are skipped wherever they stand. With a null end pointer, libsodium fails
    // unless it has used up the whole text, so trailing rubbish is refused as well.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &n, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        refuse(name, "layer data is not base64");
    out.resize(n);
    return out;
}

std::string to_base64(const Bytes& bytes) {
    // The length libsodium gives counts a terminating zero: 3 bytes need 5 characters here, of
    // which 4 are kept.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1); // the terminating zero
    return out;
}

// Inflates zlib or gzip data of exactly `expect` bytes; anything longer is refused as it comes,
// so a small file cannot make a huge buffer.
Bytes inflate_exact(const Bytes& in, bool gzip, std::size_t expect, const std::string& name) {
    z_stream z;
    // Zeroed allocator fields make zlib use its own allocator, and inflateInit2 also reads next_in
    // and avail_in, so they must not be left unset.
    std::memset(&z, 0, sizeof z);
    // Adding 16 to the window bits makes zlib expect a gzip wrapper; without it, a zlib one.
    if (inflateInit2(&z, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK)
        refuse(name, "cannot start decompressing");
    // The spare byte tells a full layer from one that runs over. For 4 cells expect is 16 and the
    // buffer 17: 16 bytes reach the end of the stream, while 20 fill the buffer and stop short of
    // it.
    Bytes out(expect + 1);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // All the input is there, so one call must finish the stream; any result but Z_STREAM_END is a
    // failure.
    const int rc = inflate(&z, Z_FINISH);
    const std::size_t got = out.size() - z.avail_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        // Z_BUF_ERROR can mean no more room or no more input. Only a full output buffer means too
        // many cells; data cut short falls through to the next message.
        if (got > expect || (rc == Z_BUF_ERROR && z.avail_out == 0))
            refuse(name, "layer data holds more than its " + std::to_string(expect / 4) + " cells");
        refuse(name, std::string("layer data is not valid ") + (gzip ? "gzip" : "zlib") + " data" +
                         (z.msg ? std::string(" (") + z.msg + ")" : ""));
    }
    // A stream that ends early comes back short, and one of expect + 1 bytes can come back whole.
    // decode_layer's size checks refuse both.
    out.resize(got);
    return out;
}

Bytes deflate_all(const Bytes& in, bool gzip, const std::string& name) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        refuse(name, "cannot compress");
    // deflateBound needs the stream already set up, since the wrapper and settings count. With
    // that much room a single Z_FINISH call can complete.
    Bytes out(deflateBound(&z, static_cast<uLong>(in.size())) + 32);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    // The stream is freed before the result is judged, because refuse does not come back and would
    // leave it allocated.
    deflateEnd(&z);
    if (rc != Z_STREAM_END) refuse(name, "cannot compress");
    return out;
}

} // namespace

// One name covers both encoding and compression: "zlib" and "gzip" mean compressed data that
// encode_layer then puts into base64.
LayerEncoding layer_encoding(const std::string& name, const std::string& file) {
    if (name == "csv") return LayerEncoding::Csv;
    if (name == "base64") return LayerEncoding::Base64;
    if (name == "zlib") return LayerEncoding::Zlib;
    if (name == "gzip") return LayerEncoding::Gzip;
    refuse(file, "unknown layer encoding \"" + name + "\" (csv, base64, zlib or gzip)");
}

// Gives exactly `cells` numbers or refuses, so callers can index the result by cell. The two
// base64 paths share the byte-to-number step; CSV fills the list itself.
std::vector<uint32_t> decode_layer(const std::string& text, const std::string& encoding,
                                   const std::string& compression, uint64_t cells,
                                   const std::string& name) {
    std::vector<uint32_t> gids;
    if (encoding == "csv") {
        if (!compression.empty()) refuse(name, "CSV layer data cannot be compressed");
        std::size_t start = 0;
        for (;;) {
            std::size_t comma = text.find(',', start);
            if (comma == std::string::npos) comma = text.size();
            const std::size_t a = text.find_first_not_of(" \t\r\n", start);
            const std::size_t b = text.find_last_not_of(" \t\r\n", comma - 1);
            // The searches for a and b can run outside the field, so both are compared with its
            // bounds. In "1,,2" the second field has start, comma and a all at 2, and a >= comma
            // makes it empty. A comma at 0 is tested by itself because comma - 1 wraps round
            // there.
            const bool empty = a == std::string::npos || a >= comma || comma == 0 || b < a;
            if (empty) {
                // Tiled-style text may end in a comma or a line break, so an empty last field ends
                // the list. Empty text ends here too, with no cells, and is left to the count
                // check.
                if (comma == text.size()) break; // nothing after the last comma
                refuse(name, "layer data has an empty CSV field");
            }
            const std::string token = text.substr(a, b - a + 1);
            // Ten digits are enough for 4294967295 and few enough that stoull cannot overflow.
            // What still lies past 32 bits, such as 9999999999, is caught next.
            if (token.size() > 10 || token.find_first_not_of("0123456789") != std::string::npos)
                refuse(name, "layer data has a CSV field that is not a number: \"" +
                                 token.substr(0, 12) + "\"");
            const uint64_t v = std::stoull(token);
            if (v > 0xFFFFFFFFull) refuse(name, "layer data holds a number past 32 bits");
            // Tested before the number is added, so overlong text is refused at the first extra
            // cell.
            if (gids.size() >= cells)
                refuse(name, "layer data holds more than its " + count_text(cells, "cell"));
            gids.push_back(static_cast<uint32_t>(v));
            if (comma == text.size()) break;
            start = comma + 1;
        }
    } else if (encoding == "base64") {
        Bytes raw = from_base64(text, name);
        if (compression == "zlib" || compression == "gzip")
            raw = inflate_exact(raw, compression == "gzip", cells * 4, name);
        else if (compression == "zstd")
            refuse(name, "zstd compressed layer data is not supported (save it with zlib or gzip)");
        else if (!compression.empty())
            refuse(name, "unknown layer compression \"" + compression + "\"");
        // The loop below reads four bytes at a time and would run off the end of a ragged buffer.
        if (raw.size() % 4 != 0) refuse(name, "layer data is not a whole number of cells");
        // Stops one past `cells`, which is enough for the count check to fail without building a
        // huge list. Numbers are stored low byte first: 05 01 00 80 gives 0x80000105. The top byte
        // is widened to unsigned before its shift, as it may set bit 31.
        for (std::size_t i = 0; i < raw.size() && gids.size() <= cells; i += 4)
            gids.push_back(raw[i] | raw[i + 1] << 8 | raw[i + 2] << 16 |
                           uint32_t{raw[i + 3]} << 24);
    } else {
        refuse(name, "unknown layer encoding \"" + encoding + "\"");
    }
    if (gids.size() != cells)
        refuse(name, "layer data holds " + count_text(gids.size(), "cell") + ", the map has " +
                         count_text(cells, "cell"));
    return gids;
}

// The reverse of decode_layer. For CSV, width must not be 0 when there are cells, since it sets
// where the lines break.
std::string encode_layer(const std::vector<uint32_t>& gids, uint32_t width, LayerEncoding enc,
                         const std::string& name) {
    if (enc == LayerEncoding::Csv) {
        std::string out = "\n";
        for (std::size_t i = 0; i < gids.size(); i++) {
            out += std::to_string(gids[i]);
            // Commas stand between numbers, also at a line's end, but not after the last: 1 2 3 4
            // at width 2 gives "1,2," and "3,4" on lines of their own.
            if (i + 1 < gids.size()) out += ',';
            if ((i + 1) % width == 0) out += '\n';
        }
        return out;
    }
    Bytes raw;
    // Low byte first, whatever the machine's own order, to match decode_layer.
    for (uint32_t g : gids)
        raw.insert(raw.end(), {static_cast<uint8_t>(g), static_cast<uint8_t>(g >> 8),
                               static_cast<uint8_t>(g >> 16), static_cast<uint8_t>(g >> 24)});
    if (enc != LayerEncoding::Base64) raw = deflate_all(raw, enc == LayerEncoding::Gzip, name);
    return to_base64(raw);
}

void check_map_size(uint64_t width, uint64_t height, const std::string& name) {
    // The sides are tested before the product, so width * height is only worked out once both are
    // small and cannot overflow.
    if (width > MAP_SIDE_MAX || height > MAP_SIDE_MAX || width * height > MAP_CELLS_MAX)
        refuse(name, "map of " + std::to_string(width) + " x " + std::to_string(height) +
                         " cells is past the map file's limits (" + std::to_string(MAP_CELLS_MAX) +
                         " cells, 32767 a side)");
}

// What a layer looks like within its group: hidden if either is, opacity and tint multiplied,
// offsets added. The result is of the same type, so it can serve as the group for the next level
// down.
LayerLooks inside(const LayerLooks& group, const LayerLooks& own) {
    const auto times = [](uint8_t a, uint8_t b) {
        // Adding 127 rounds to the nearest value: 200 * 200 / 255 is 156.9 and gives 157, not 156.
        // A factor of 255 leaves the other unchanged.
        return static_cast<uint8_t>((a * b + 127) / 255);
    };
    LayerLooks l;
    l.visible = group.visible && own.visible;
    l.opacity = group.opacity * own.opacity;
    l.tint = {times(group.tint.r, own.tint.r), times(group.tint.g, own.tint.g),
              times(group.tint.b, own.tint.b), times(group.tint.a, own.tint.a)};
    l.offset_x = group.offset_x + own.offset_x;
    l.offset_y = group.offset_y + own.offset_y;
    return l;
}

Rgba parse_tint(const std::string& text, const std::string& layer, const std::string& name) {
    const std::string hex = text.empty() || text[0] != '#' ? text : text.substr(1);
    // With only six or eight hex digits let through, stoul below can neither fail nor pass 32
    // bits. Empty text is refused here as well.
    if ((hex.size() != 6 && hex.size() != 8) ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        refuse(name, "layer \"" + layer + "\" has a bad tint colour \"" + text.substr(0, 12) +
                         "\" (#AARRGGBB or #RRGGBB)");
    const uint32_t v = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    // Alpha comes first in the eight-digit form: #80FF0000 is red at alpha 0x80. Six digits mean
    // opaque.
    const uint8_t a = hex.size() == 8 ? static_cast<uint8_t>(v >> 24) : 255;
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
            a};
}

void add_tile_layer(TiledMap& map, TiledLayer layer, const std::string& name) {
    // The layer about to be added is counted too: a 100 x 100 map holding 3 layers is tested as
    // 40000 cells. The test precedes any change, so a refused layer leaves the map as it was.
    if (uint64_t{map.width} * map.height * (map.layers.size() + 1) > LAYER_CELLS_MAX)
        refuse(name,
               "tile layers of more than " + std::to_string(LAYER_CELLS_MAX) + " cells together");
    // The index is taken before the name goes in, so it is the place that name is about to get.
    // The layer is moved last, once its name has been copied.
    map.layer_at.push_back(map.layer_names.size());
    map.layer_names.push_back(layer.name);
    map.layers.push_back(std::move(layer));
}

// Code that takes layers.front(), as describe_tiled does, relies on this holding.
void check_has_tile_layer(const TiledMap& map, const std::string& name) {
    if (map.layers.empty()) refuse(name, "map has no tile layer");
}

} // namespace tegel
