// info: what each file is, its sizes and counts, and what is wrong with it.
#include "tools/tegel/commands.h"

#include "tools/tegel/png_io.h"
#include "tools/tegel/sheet.h"

#include "formats/bytes.h"

#include <iostream>
#include <set>

namespace tegel {

namespace {

const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Only a PNG that is not indexed has its pixels counted. An indexed one is described by its colour
// table size, used or not.
std::string describe_png(const Bytes& bytes, const std::string& name) {
    const Picture pic = read_png(bytes, name);
    std::string s = "PNG, " + size_text(pic.width, pic.height) + " pixels, ";
    if (pic.indexed) return s + "indexed, " + count_text(pic.colormap.size(), "palette colour");
    // Counted as the display shows them, as the colour stage counts them.
    std::vector<bool> seen(1u << 18);
    // A colour counts only the first time its key turns up, so the count is taken before the key
    // is marked. level_key must stay below 1 << 18, the size of seen.
    uint32_t colours = 0;
    // Four bytes make a pixel. Testing i + 3 rather than size - 3 keeps an empty picture from
    // wrapping round to a huge limit.
    for (std::size_t i = 0; i + 3 < pic.pixels.size(); i += 4) {
        const uint32_t key = level_key(&pic.pixels[i]);
        colours += !seen[key];
        seen[key] = true;
    }
    return s + "RGB, " + count_text(colours, "colour") + " as the display shows them" +
           (colours > 256 ? " (more than a palette holds: reduced when it comes in)" : "");
}

// ext picks both the parser and the wording: "plt" gives "palette file", "gpl" gives "palette
// (.gpl)".
std::string describe_palette(const Bytes& bytes, const std::string& ext, const std::string& name) {
    const Palette p = parse_palette(bytes, ext, name);
    std::set<uint32_t> colours;
    // Each colour is packed into one number so that the set drops repeats: r 0x12, g 0x34, b 0x56
    // becomes 0x123456. The colours compared are those shown_colours returns, not the entries as
    // parsed.
    for (const Rgb& c : shown_colours(p)) colours.insert(uint32_t{c.r} << 16 | c.g << 8 | c.b);
    return std::string("palette") + (ext == "plt" ? " file" : " (." + ext + ")") +
           ", 256 colours, " + std::to_string(colours.size()) + " different";
}

std::string describe_tiles(const Bytes& bytes, const std::string& name) {
    const Tiles t = parse_tiles(bytes, name);
    std::string s = "tile file, tiles of " + size_text(t.width, t.height) + ", " +
                    count_text(t.count, "tile") + " (" + std::to_string(bytes.size()) + " bytes)";
    // Six header bytes, then one byte a pixel: 10 tiles of 16 x 16 take 6 + 2560 = 2566 bytes, so
    // a file of 2570 has 4 past its tiles. The sum is made in 64 bits so that a large count cannot
    // overflow it.
    const uint64_t expect = 6 + uint64_t{t.count} * t.width * t.height;
    if (t.missing) s += "; ends before " + count_text(t.missing, "tile") + " of its header's count";
    if (bytes.size() > expect)
        s += "; " + count_text(bytes.size() - expect, "byte") + " past its tiles";
    if (!tile_size_editable(t.width, t.height)) s += "; the tile editor does not take this size";
    if (t.width > TILE_WIDTH_MAX) s += "; the map editor does not take tiles wider than 320";
    return s;
}

std::string describe_map(const Bytes& bytes, const std::string& name) {
    const MapCells m = parse_map(bytes, name);
    uint32_t used = 0, top = 0;
    for (uint16_t v : m.cells) {
        // Cell value 0 is empty and value v stands for tile v - 1, which is why the highest tile
        // is given as top - 1 below.
        used += v != 0;
        top = std::max<uint32_t>(top, v);
    }
    std::string s =
        "map, " + size_text(m.width, m.height) + " cells, " + std::to_string(used) + " painted";
    // With nothing painted top is 0, and top - 1 would wrap round, so the words are left out.
    if (top) s += ", tiles up to " + std::to_string(top - 1);
    // Four header bytes, then two a cell: a 20 x 10 map takes 404 bytes, and one of 400 "ends 4
    // bytes early".
    const uint64_t expect = 4 + 2 * uint64_t{m.width} * m.height;
    if (bytes.size() < expect)
        s += "; ends " + count_text(expect - bytes.size(), "byte") + " early";
    return s;
}

// Faults found after the map has been read go into problems, so the description is still returned.
// A refusal from read_tiled itself passes up to run_info and no line is printed.
std::string describe_tiled(const Bytes& bytes, const std::string& name,
                           std::vector<Refusal>& problems) {
    TiledMap m = read_tiled(bytes, name, load_from_disk);
    std::string s = std::string(extension_of(name) == "tmx" ? "TMX" : "Tiled JSON") + " map, " +
                    size_text(m.width, m.height) + " cells of " +
                    size_text(m.tilewidth, m.tileheight) + ", layer \"" + m.layers.front().name +
                    "\"";
    if (m.layer_names.size() > 1) s += " and " + count_text(m.layer_names.size() - 1, "more layer");
    for (const TiledTileset& t : m.tilesets) s += ", tileset \"" + t.name + "\" (" + t.image + ")";
    // What the suite's map cannot hold, and tileset pictures that are missing or too small.
    for (TiledTileset& t : m.tilesets) try {
            // The picture is dropped; the call is made for its checks, and because it fills in a
            // tile count the tileset left open. Each tileset has its own try, so one bad picture
            // does not hide the next.
            tileset_picture(t, load_from_disk);
        } catch (const Refusal& r) {
            problems.push_back(r);
        }
    try {
        // The cells are thrown away too: only a refusal matters here.
        import_cells(m, {}, name);
    } catch (const Refusal& r) {
        problems.push_back(r);
    }
    return s;
}

// The order of the tests decides. The PNG signature comes before the extension, so a PNG under
// another name is still described as one; guesses from size come last.
std::string describe(const std::string& name, std::vector<Refusal>& problems) {
    const Bytes bytes = read_input(name);
    const std::string ext = extension_of(name);
    // The size test must come first, as std::equal reads eight bytes without looking for the end.
    if (bytes.size() >= 8 && std::equal(PNG_SIGNATURE, PNG_SIGNATURE + 8, bytes.begin()))
        return describe_png(bytes, name);
    if (ext == "tmx" || ext == "tmj" || ext == "json") return describe_tiled(bytes, name, problems);
    if (ext == "tsx") {
        const TiledTileset t = read_tsx(bytes, name);
        return "TSX tileset \"" + t.name + "\", tiles of " + size_text(t.tilewidth, t.tileheight) +
               ", image " + t.image;
    }
    if (ext == "gpl" || ext == "pal" || ext == "hex" || ext == "plt")
        return describe_palette(bytes, ext, name);
    // Under other names a PCX is known by its first byte, 10, and by being longer than a 128-byte
    // header and a 768-byte palette. A .map file is kept out because its first bytes are its width
    // and may hold 10 as well.
    if (ext == "pcx" || (bytes.size() > 128 + 768 && bytes[0] == 10 && ext != "map")) {
        const PcxPicture p = parse_pcx(bytes, name);
        std::string s = "PCX, " + size_text(p.width, p.height) + " pixels, 256 colours";
        if (p.width > 320 || p.height > 200) s += "; the tile editor shows its top-left 320 x 200";
        return s;
    }
    if (ext == "map") return describe_map(bytes, name);
    if (ext == "pat" || ext == "til" || ext == "fnt") return describe_tiles(bytes, name);
    // 768 bytes are 256 colours of three bytes each.
    if (bytes.size() == 768) return describe_palette(bytes, "plt", name);
    // No signature: a map when its size fits the header exactly, else a tile file.
    if (bytes.size() >= 4) {
        // Both words are widened to 64 bits because 2 * w * h can pass 32 bits at the largest
        // sides.
        const uint64_t w = formats::get_word(bytes.data(), bytes.size(), 0),
                       h = formats::get_word(bytes.data(), bytes.size(), 2);
        if (bytes.size() == 4 + 2 * w * h) return describe_map(bytes, name);
    }
    return describe_tiles(bytes, name);
}

} // namespace

// A refusal ends only the file it belongs to; the rest are still described. The result is 1 if any
// file had a problem, else 0.
int run_info(const std::vector<std::string>& files, std::ostream& out) {
    int status = 0;
    for (const std::string& name : files) {
        std::vector<Refusal> problems;
        try {
            // The whole line is made before any of it goes out: a file that cannot be read
            // leaves no half line for the next one to run into.
            const std::string line = name + ": " + describe(name, problems) + "\n";
            out << line;
        } catch (const Refusal& r) {
            problems.push_back(r);
        }
        // Problems follow the file's own line. One may name another file, such as a tileset's
        // picture, so r.file is printed and not name.
        for (const Refusal& r : problems) {
            std::cerr << "tegel: " << r.file << ": " << r.what() << "\n";
            status = 1;
        }
    }
    return status;
}

} // namespace tegel
