// Tiled's JSON map format through nlohmann-json. Every value is checked for its type, so a
// file of the wrong shape is refused with what is wrong instead of an exception's text.
#include "tools/tegel/tiled.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tegel {

using nlohmann::json;

namespace {

// Gives null for a missing key and also when obj is no object. A key that holds a JSON null still
// gives a pointer, so it counts as present and fails the callers' type checks. The pointer leads
// into obj and lasts only as long as the document does.
const json* member(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

uint32_t number(const json& obj, const char* key, const std::string& what, const std::string& name,
                bool required, uint32_t fallback = 0) {
    const json* v = member(obj, key);
    if (!v) {
        if (required) refuse(name, what + " has no \"" + key + "\"");
        return fallback;
    }
    // The parser marks whole numbers without a minus sign as unsigned, so -1 and 16.0 are both
    // refused, and so is a bad value under an optional key. The value is compared in 64 bits
    // before the cast: 4294967296 is refused instead of wrapping to 0.
    if (!v->is_number_unsigned() || v->get<uint64_t>() > 0xFFFFFFFFull)
        refuse(name, what + " has a \"" + key + "\" that is not a whole number");
    return static_cast<uint32_t>(v->get<uint64_t>());
}

std::string text(const json& obj, const char* key, const std::string& what, const std::string& name,
                 bool required) {
    const json* v = member(obj, key);
    if (!v) {
        if (required) refuse(name, what + " has no \"" + key + "\"");
        return "";
    }
    if (!v->is_string()) refuse(name, what + " has a \"" + key + "\" that is not text");
    return v->get<std::string>();
}

json parse_json(const Bytes& bytes, const std::string& name) {
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // next line turns into a refusal.
    json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) refuse(name, "broken JSON");
    if (!doc.is_object()) refuse(name, "not a Tiled JSON file (not an object)");
    return doc;
}

// Serves tilesets inside a map and those in a file of their own; folder is where the image path
// starts, name the file a refusal is about. firstgid and source keep their defaults here, and
// read_tmj fills them in.
TiledTileset tileset_of(const json& ts, const std::string& folder, const std::string& name) {
    TiledTileset t;
    const std::string what = "tileset";
    t.name = text(ts, "name", what, name, false);
    t.tilewidth = number(ts, "tilewidth", what, name, true);
    t.tileheight = number(ts, "tileheight", what, name, true);
    t.margin = number(ts, "margin", what, name, false);
    t.spacing = number(ts, "spacing", what, name, false);
    t.image = text(ts, "image", what, name, false);
    if (t.image.empty())
        refuse(name, "tileset \"" + t.name + "\" has no image (a tileset of single images)");
    t.image_path = path_in(folder, t.image);
    t.imagewidth = number(ts, "imagewidth", what, name, false);
    t.imageheight = number(ts, "imageheight", what, name, false);
    t.columns = number(ts, "columns", what, name, false);
    // UINT32_MAX stands for a count the file does not give, which keeps it apart from a tilecount
    // of 0.
    t.tilecount = number(ts, "tilecount", what, name, false, UINT32_MAX);
    return t;
}

// A number with a fraction (opacity, offsets); a missing one gives fallback.
double real(const json& obj, const char* key, const std::string& what, const std::string& name,
            double fallback) {
    const json* v = member(obj, key);
    if (!v) return fallback;
    // Whole numbers pass too, so an opacity written as 1 is fine. There is no test for infinity as
    // in the XML reader: JSON has no way to write it, and the parser rejects numbers too large for
    // a double.
    if (!v->is_number()) refuse(name, what + " has a \"" + key + "\" that is not a number");
    return v->get<double>();
}

// The layer's own looks, without those of its groups; collect_layers joins the two with inside().
// Missing keys leave the defaults of LayerLooks.
LayerLooks looks_of(const json& l, const std::string& what, const std::string& name) {
    LayerLooks looks;
    if (const json* v = member(l, "visible")) {
        if (!v->is_boolean()) refuse(name, what + " has a \"visible\" that is not true or false");
        looks.visible = v->get<bool>();
    }
    // An opacity out of range is pulled in, not refused: 1.5 becomes 1 and -0.2 becomes 0.
    looks.opacity = std::clamp(real(l, "opacity", what, name, 1), 0.0, 1.0);
    const std::string tint = text(l, "tintcolor", what, name, false);
    if (!tint.empty()) looks.tint = parse_tint(tint, text(l, "name", what, name, false), name);
    looks.offset_x = real(l, "offsetx", what, name, 0);
    looks.offset_y = real(l, "offsety", what, name, 0);
    return looks;
}

std::vector<uint32_t> layer_cells(const json& layer, uint64_t cells, const std::string& lw,
                                  const std::string& name) {
    // Tested first because a layer in chunks could otherwise be refused for its missing "data",
    // which would not tell the user that the map is infinite.
    if (member(layer, "chunks")) refuse(name, lw + " is in chunks (an infinite map)");
    const json* data = member(layer, "data");
    if (!data) refuse(name, lw + " has no \"data\"");
    if (data->is_string()) {
        // Cells in CSV form are a JSON list and take the path below, so text can only be base64,
        // compressed or not.
        const std::string encoding = text(layer, "encoding", lw, name, false);
        if (encoding != "base64") refuse(name, lw + " has data as text without base64 encoding");
        return decode_layer(data->get<std::string>(), encoding,
                            text(layer, "compression", lw, name, false), cells, name);
    }
    if (!data->is_array()) refuse(name, lw + " has \"data\" that is neither a list nor text");
    if (data->size() != cells)
        refuse(name, "layer data holds " + std::to_string(data->size()) + " cells, the map has " +
                         std::to_string(cells));
    std::vector<uint32_t> gids;
    for (const json& v : *data) {
        // The full 32 bits are allowed because the top bits hold the flips: 2147483649 is gid 1
        // with the horizontal flip. The flips stay in the number here.
        if (!v.is_number_unsigned() || v.get<uint64_t>() > 0xFFFFFFFFull)
            refuse(name, "layer data holds something that is not a gid");
        gids.push_back(static_cast<uint32_t>(v.get<uint64_t>()));
    }
    return gids;
}

// Every layer in order, groups opened, and the tile layers' cells.
void collect_layers(const json& layers, const LayerLooks& group, TiledMap& m,
                    const std::string& name, int depth = 0) {
    if (!layers.is_array()) refuse(name, "\"layers\" is not a list");
    // The map's own list has depth 0, so 100 groups inside one another are read and the 101st is
    // refused.
    if (depth > GROUP_DEPTH_MAX)
        refuse(name, "layer groups nested deeper than " + std::to_string(GROUP_DEPTH_MAX));
    for (const json& l : layers) {
        if (!l.is_object()) refuse(name, "a layer is not an object");
        const std::string type = text(l, "type", "a layer", name, true);
        const std::string layer_name = text(l, "name", "a layer", name, false);
        const std::string what = "layer \"" + layer_name + "\"";
        if (type == "group") {
            // A group without "layers" adds nothing. The looks passed down already include the
            // outer groups: a layer of opacity 0.5 in a group of 0.5 ends up with 0.25.
            const json* sub = member(l, "layers");
            if (sub)
                collect_layers(*sub, inside(group, looks_of(l, what, name)), m, name, depth + 1);
        } else if (type == "tilelayer") {
            TiledLayer layer;
            layer.name = layer_name;
            layer.looks = inside(group, looks_of(l, what, name));
            // Widened before multiplying, since 65536 x 65536 would be 0 in 32 bits.
            layer.gids = layer_cells(l, uint64_t{m.width} * m.height, what, name);
            add_tile_layer(m, std::move(layer), name);
        } else {
            // Other kinds leave only their name, which keeps layer_names in the order of the whole
            // map; groups leave none.
            m.layer_names.push_back(layer_name);
        }
    }
}

// firstgid 1 makes a cell's value its gid: 0 is an empty cell and 5 is tile 4 of the tileset, so
// write_tmj can write the cells unchanged.
json tileset_json(const TiledExport& e) {
    return json{{"columns", e.columns},
                {"firstgid", 1},
                {"image", e.image},
                {"imageheight", e.image_height},
                {"imagewidth", e.image_width},
                {"margin", 0},
                {"name", e.tileset_name},
                {"spacing", 0},
                {"tilecount", e.tiles->count},
                {"tileheight", e.tiles->height},
                {"tilewidth", e.tiles->width}};
}

} // namespace

// The size is checked before any layer is read, since collect_layers takes the cell count it
// expects from m.width and m.height.
TiledMap read_tmj(const Bytes& bytes, const std::string& name, const Loader& load) {
    const json doc = parse_json(bytes, name);
    const std::string what = "map";
    const std::string type = text(doc, "type", what, name, false);
    if (!type.empty() && type != "map") refuse(name, "a Tiled " + type + ", not a map");
    const std::string orientation = text(doc, "orientation", what, name, true);
    if (orientation != "orthogonal")
        refuse(name, "map is " + orientation + ", only orthogonal maps can be read");
    const json* infinite = member(doc, "infinite");
    if (infinite && infinite->is_boolean() && infinite->get<bool>())
        refuse(name, "map is infinite; give it a fixed size in Tiled (Map > Map Properties)");
    TiledMap m;
    m.width = number(doc, "width", what, name, true);
    m.height = number(doc, "height", what, name, true);
    m.tilewidth = number(doc, "tilewidth", what, name, true);
    m.tileheight = number(doc, "tileheight", what, name, true);
    check_map_size(m.width, m.height, name);

    if (const json* tilesets = member(doc, "tilesets")) {
        if (!tilesets->is_array()) refuse(name, "\"tilesets\" is not a list");
        for (const json& ts : *tilesets) {
            if (!ts.is_object()) refuse(name, "a tileset is not an object");
            const uint32_t firstgid = number(ts, "firstgid", "a tileset", name, true);
            const std::string source = text(ts, "source", "a tileset", name, false);
            TiledTileset t;
            if (!source.empty()) {
                const std::string path = path_in(folder_of(name), source);
                const Bytes file = load(path);
                // A JSON map may name an XML tileset, so the extension decides; extension_of gives
                // it in lower case, so .TSX counts too.
                if (extension_of(path) == "tsx") {
                    t = read_tsx(file, path);
                } else {
                    // The image is looked up from the tileset file's folder, not the map's: with
                    // the source "sets/a.tsj" an image "a.png" is sought in "sets/". Refusals name
                    // the tileset file as well.
                    t = tileset_of(parse_json(file, path), folder_of(path), path);
                    t.source = path;
                }
            } else {
                t = tileset_of(ts, folder_of(name), name);
            }
            // Set last, because the assignments above replace the whole of t, and its firstgid
            // would otherwise stay at the default 1.
            t.firstgid = firstgid;
            m.tilesets.push_back(t);
        }
    }

    const json* layers = member(doc, "layers");
    if (!layers) refuse(name, "map has no \"layers\"");
    collect_layers(*layers, LayerLooks{}, m, name);
    check_has_tile_layer(m, name);
    return m;
}

// e.map and e.tiles must be set, since both are followed without a test.
std::string write_tmj(const TiledExport& e, const std::string& name) {
    const MapCells& map = *e.map;
    json layer = {{"height", map.height},
                  {"id", 1},
                  {"name", "map"},
                  {"opacity", 1},
                  {"type", "tilelayer"},
                  {"visible", true},
                  {"width", map.width},
                  {"x", 0},
                  {"y", 0}};
    // Cells as Tiled writes them: one map row a line, filled in after the rest is laid out.
    const char* const CELLS = "@cells@";
    if (e.encoding == LayerEncoding::Csv) {
        layer["data"] = CELLS;
    } else {
        const std::vector<uint32_t> gids(map.cells.begin(), map.cells.end());
        layer["data"] = encode_layer(gids, map.width, e.encoding, name);
        layer["encoding"] = "base64";
        // Plain base64 leaves the key out, which layer_cells reads back as no compression.
        if (e.encoding != LayerEncoding::Base64)
            layer["compression"] = e.encoding == LayerEncoding::Zlib ? "zlib" : "gzip";
    }
    json tileset = e.tsx.empty() ? tileset_json(e) : json{{"firstgid", 1}, {"source", e.tsx}};
    const json doc = {{"compressionlevel", -1},
                      {"height", map.height},
                      {"infinite", false},
                      {"layers", json::array({layer})},
                      {"nextlayerid", 2},
                      {"nextobjectid", 1},
                      {"orientation", "orthogonal"},
                      {"renderorder", "right-down"},
                      {"tileheight", e.tiles->height},
                      {"tilesets", json::array({tileset})},
                      {"tilewidth", e.tiles->width},
                      {"type", "map"},
                      {"version", "1.8"},
                      {"width", map.width}};
    std::string text = doc.dump(1);
    // The quotes belong to the mark, so a whole JSON string gives way to a list. Objects are
    // dumped with their keys sorted, so in CSV form the layer's data stands before the tilesets
    // and the first match is the right one, whatever the tileset is called.
    const std::string mark = std::string("\"") + CELLS + "\"";
    const auto at = text.find(mark);
    if (at != std::string::npos) {
        std::string rows = "[";
        for (std::size_t i = 0; i < map.cells.size(); i++) {
            // A map 3 wide with the cells 1 to 6 gives the lines "1, 2, 3, " and "4, 5, 6": a row
            // keeps its comma at the end and only the last cell has none. The four spaces here and
            // the three before the closing bracket match the depth dump(1) has reached.
            if (i % map.width == 0) rows += "\n    ";
            rows += std::to_string(map.cells[i]);
            if (i + 1 < map.cells.size()) rows += ", ";
        }
        rows += "\n   ]";
        text.replace(at, mark.size(), rows);
    }
    return text + "\n";
}

} // namespace tegel
