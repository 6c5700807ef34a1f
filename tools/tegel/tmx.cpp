// Tiled's XML formats through pugixml: TMX maps and TSX tilesets.
#include "tools/tegel/tiled.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tegel {

namespace {

// A whole-number attribute; a missing one gives fallback, or is refused when required.
uint32_t number(const pugi::xml_node& node, const char* attr, const std::string& name,
                bool required, uint32_t fallback = 0) {
    const pugi::xml_attribute a = node.attribute(attr);
    if (!a) {
        if (required)
            refuse(name, std::string("<") + node.name() + "> has no " + attr + " attribute");
        return fallback;
    }
    const std::string text = a.value();
    // The tests run in this order so that stoull sees only 1 to 10 digits and can neither throw
    // nor overflow; 4294967296 has 10 digits and falls to the last test. Signs, spaces and an
    // empty value are refused, also for optional attributes.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != text.npos ||
        std::stoull(text) > 0xFFFFFFFFull)
        refuse(name, std::string("<") + node.name() + "> has a bad " + attr + " \"" +
                         text.substr(0, 20) + "\"");
    return static_cast<uint32_t>(std::stoull(text));
}

// load_buffer works on a copy of its own, so the bytes may go after the call. Nodes are only
// handles into the document, so the readers must keep it alive until they are done.
pugi::xml_document parse_xml(const Bytes& bytes, const std::string& name) {
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size());
    if (!r)
        refuse(name, std::string("broken XML (") + r.description() + " at byte " +
                         std::to_string(r.offset) + ")");
    return doc;
}

// The tileset's own attributes and image; folder is where the image path starts from.
TiledTileset tileset_of(const pugi::xml_node& ts, const std::string& folder,
                        const std::string& name) {
    // Shared by read_tsx and the tilesets embedded in a map. firstgid and source keep their
    // defaults for the callers to fill in. pugixml reads a missing attribute as "", so the name
    // needs no test.
    TiledTileset t;
    t.name = ts.attribute("name").value();
    t.tilewidth = number(ts, "tilewidth", name, true);
    t.tileheight = number(ts, "tileheight", name, true);
    t.margin = number(ts, "margin", name, false);
    t.spacing = number(ts, "spacing", name, false);
    // Only a direct child counts: in a tileset of single images each image sits inside a <tile>
    // element and is not found here.
    const pugi::xml_node image = ts.child("image");
    if (!image)
        refuse(name, "tileset \"" + t.name + "\" has no image (a tileset of single images)");
    t.image = image.attribute("source").value();
    if (t.image.empty()) refuse(name, "tileset \"" + t.name + "\" names no image file");
    t.image_path = path_in(folder, t.image);
    t.imagewidth = number(image, "width", name, false);
    t.imageheight = number(image, "height", name, false);
    t.columns = number(ts, "columns", name, false);
    t.tilecount = number(ts, "tilecount", name, false);
    if (!ts.attribute("tilecount")) t.tilecount = UINT32_MAX; // known once the image is read
    return t;
}

// A number with a fraction (opacity, offsets); a missing one gives fallback.
double real(const pugi::xml_node& node, const char* attr, const std::string& name,
            double fallback) {
    const pugi::xml_attribute a = node.attribute(attr);
    if (!a) return fallback;
    const std::string text = a.value();
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "0.5x" leaves end at the x. Empty text
    // needs its own test because end then points at the closing zero. isfinite refuses "inf",
    // "nan" and values too large for a double, which strtod lets through.
    if (text.empty() || *end != '\0' || !std::isfinite(v))
        refuse(name, std::string("<") + node.name() + " name=\"" + node.attribute("name").value() +
                         "\"> has a bad " + attr + " \"" + text.substr(0, 20) + "\"");
    return v;
}

LayerLooks looks_of(const pugi::xml_node& n, const std::string& name) {
    LayerLooks l;
    // Only "0" hides a layer; a missing attribute reads as "" and leaves it shown.
    l.visible = std::string(n.attribute("visible").value()) != "0";
    l.opacity = std::clamp(real(n, "opacity", name, 1), 0.0, 1.0);
    if (n.attribute("tintcolor"))
        l.tint = parse_tint(n.attribute("tintcolor").value(), n.attribute("name").value(), name);
    l.offset_x = real(n, "offsetx", name, 0);
    l.offset_y = real(n, "offsety", name, 0);
    return l;
}

std::vector<uint32_t> layer_cells(const pugi::xml_node& layer, uint64_t cells,
                                  const std::string& name) {
    const std::string lw = std::string("layer \"") + layer.attribute("name").value() + "\"";
    const pugi::xml_node data = layer.child("data");
    if (!data) refuse(name, lw + " has no data");
    // Without this test the code below would find no cells of its own in <data> and blame their
    // number, not the infinite map.
    if (data.child("chunk")) refuse(name, lw + " is in chunks (an infinite map)");
    const std::string encoding = data.attribute("encoding").value();
    if (!encoding.empty())
        return decode_layer(data.child_value(), encoding, data.attribute("compression").value(),
                            cells, name);
    // The oldest form: one <tile gid=""/> a cell.
    std::vector<uint32_t> gids;
    for (const pugi::xml_node& t : data.children("tile")) {
        // Tested before adding, so the list never outgrows the map; too few cells show only after
        // the loop.
        if (gids.size() >= cells)
            refuse(name, "layer data holds more than its " + std::to_string(cells) + " cells");
        // A <tile> without a gid is an empty cell, 0.
        gids.push_back(number(t, "gid", name, false));
    }
    if (gids.size() != cells)
        refuse(name, "layer data holds " + std::to_string(gids.size()) + " cells, the map has " +
                         std::to_string(cells));
    return gids;
}

// Every layer in order, groups opened, and the tile layers' cells.
void collect_layers(const pugi::xml_node& parent, const LayerLooks& group, TiledMap& m,
                    const std::string& name, int depth = 0) {
    if (depth > GROUP_DEPTH_MAX)
        refuse(name, "layer groups nested deeper than " + std::to_string(GROUP_DEPTH_MAX));
    // Children come in file order, and a group's layers land in m where the group stands: a layer
    // a, a group holding b, then a layer c give a, b, c.
    for (const pugi::xml_node& n : parent.children()) {
        const std::string kind = n.name();
        if (kind == "group") {
            collect_layers(n, inside(group, looks_of(n, name)), m, name, depth + 1);
        } else if (kind == "layer") {
            TiledLayer layer;
            layer.name = n.attribute("name").value();
            layer.looks = inside(group, looks_of(n, name));
            layer.gids = layer_cells(n, uint64_t{m.width} * m.height, name);
            add_tile_layer(m, std::move(layer), name);
        } else if (kind == "objectgroup" || kind == "imagelayer") {
            // Only the name is kept, so that layer_names has these layers too. The kinds are
            // listed by name, where the JSON reader takes whatever is left, because elements such
            // as <tileset> and <properties> are also children here and must be passed over.
            m.layer_names.push_back(n.attribute("name").value());
        }
    }
}

std::string xml_text(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, " ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace

// Used for the tilesets of both map formats. firstgid stays 1 until the map's reader sets it;
// source marks the tileset as one from a file of its own.
TiledTileset read_tsx(const Bytes& bytes, const std::string& name) {
    const pugi::xml_document doc = parse_xml(bytes, name);
    const pugi::xml_node ts = doc.child("tileset");
    if (!ts) refuse(name, "not a Tiled tileset (no <tileset> element)");
    TiledTileset t = tileset_of(ts, folder_of(name), name);
    t.source = name;
    return t;
}

// The size is checked before the layers, whose expected cell count comes from it. Tilesets are
// gathered ahead of the layers, wherever they stand in the file.
TiledMap read_tmx(const Bytes& bytes, const std::string& name, const Loader& load) {
    const pugi::xml_document doc = parse_xml(bytes, name);
    const pugi::xml_node map = doc.child("map");
    if (!map) refuse(name, "not a Tiled map (no <map> element)");
    const std::string orientation = map.attribute("orientation").value();
    if (orientation != "orthogonal")
        refuse(name, "map is " + (orientation.empty() ? "of no orientation" : orientation) +
                         ", only orthogonal maps can be read");
    if (std::string(map.attribute("infinite").value()) == "1")
        refuse(name, "map is infinite; give it a fixed size in Tiled (Map > Map Properties)");
    TiledMap m;
    m.width = number(map, "width", name, true);
    m.height = number(map, "height", name, true);
    m.tilewidth = number(map, "tilewidth", name, true);
    m.tileheight = number(map, "tileheight", name, true);
    check_map_size(m.width, m.height, name);

    for (const pugi::xml_node& ts : map.children("tileset")) {
        const uint32_t firstgid = number(ts, "firstgid", name, true);
        TiledTileset t;
        const std::string source = ts.attribute("source").value();
        if (!source.empty()) {
            const std::string path = path_in(folder_of(name), source);
            // A source in a TMX map is read as TSX whatever its extension. Its own path goes
            // along, so that the image is found from the tileset's folder and refusals name the
            // right file.
            t = read_tsx(load(path), path);
        } else {
            t = tileset_of(ts, folder_of(name), name);
        }
        // This number comes from the map, not from the tileset file, and must follow the
        // assignments to t, which overwrite the whole struct.
        t.firstgid = firstgid;
        m.tilesets.push_back(t);
    }

    // The default looks are neutral (shown, opacity 1, white, no offset), so a layer outside any
    // group keeps its own.
    collect_layers(map, LayerLooks{}, m, name);
    check_has_tile_layer(m, name);
    return m;
}

// The extension wins over the content: JSON in a file called .tmx goes to the XML reader and is
// refused there.
TiledMap read_tiled(const Bytes& bytes, const std::string& name, const Loader& load) {
    const std::string ext = extension_of(name);
    if (ext == "tmx") return read_tmx(bytes, name, load);
    if (ext == "tmj" || ext == "json") return read_tmj(bytes, name, load);
    // The first byte that is not blank decides. An empty or blank file runs off the end of the
    // loop and an unknown byte breaks out of it; both reach the refusal, which does not return.
    for (uint8_t c : bytes) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '{') return read_tmj(bytes, name, load);
        if (c == '<' || c == 0xEF) return read_tmx(bytes, name, load); // 0xEF: a UTF-8 mark
        break;
    }
    refuse(name, "neither a TMX (XML) nor a Tiled JSON map");
}

namespace {

// ts is a handle, so what is appended goes into the caller's document although it is passed by
// value. In a map the node already has its firstgid; a TSX gets none, since the map is what places
// a tileset among its gids.
void tileset_attributes(pugi::xml_node ts, const TiledExport& e) {
    ts.append_attribute("name") = e.tileset_name.c_str();
    ts.append_attribute("tilewidth") = e.tiles->width;
    ts.append_attribute("tileheight") = e.tiles->height;
    ts.append_attribute("tilecount") = e.tiles->count;
    ts.append_attribute("columns") = e.columns;
    pugi::xml_node image = ts.append_child("image");
    image.append_attribute("source") = e.image.c_str();
    image.append_attribute("width") = e.image_width;
    image.append_attribute("height") = e.image_height;
}

// Must be called on an empty document, because the declaration has to stand before the root.
// Without it pugixml would write one of its own, with the version but no encoding.
void declare(pugi::xml_document& doc) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
}

// Zlib and gzip data are base64 text too, as packed bytes cannot stand in XML; compression_name
// tells the three apart.
const char* encoding_name(LayerEncoding enc) {
    return enc == LayerEncoding::Csv ? "csv" : "base64";
}

const char* compression_name(LayerEncoding enc) {
    return enc == LayerEncoding::Zlib ? "zlib" : enc == LayerEncoding::Gzip ? "gzip" : "";
}

} // namespace

std::string write_tsx(const TiledExport& e) {
    pugi::xml_document doc;
    declare(doc);
    pugi::xml_node ts = doc.append_child("tileset");
    ts.append_attribute("version") = "1.8";
    tileset_attributes(ts, e);
    return xml_text(doc);
}

// e.map and e.tiles must be set, since both are followed without a test.
std::string write_tmx(const TiledExport& e, const std::string& name) {
    const MapCells& map = *e.map;
    pugi::xml_document doc;
    declare(doc);
    pugi::xml_node m = doc.append_child("map");
    m.append_attribute("version") = "1.8";
    m.append_attribute("orientation") = "orthogonal";
    m.append_attribute("renderorder") = "right-down";
    m.append_attribute("width") = map.width;
    m.append_attribute("height") = map.height;
    m.append_attribute("tilewidth") = e.tiles->width;
    m.append_attribute("tileheight") = e.tiles->height;
    m.append_attribute("infinite") = 0;
    m.append_attribute("nextlayerid") = 2;
    m.append_attribute("nextobjectid") = 1;
    pugi::xml_node ts = m.append_child("tileset");
    // With firstgid 1 a cell's value is its gid (0 empty, 1 the first tile), so the cells go out
    // unchanged.
    ts.append_attribute("firstgid") = 1;
    // With a TSX the map holds just firstgid and the path; the size, count and image are what
    // write_tsx writes.
    if (!e.tsx.empty())
        ts.append_attribute("source") = e.tsx.c_str();
    else
        tileset_attributes(ts, e);
    pugi::xml_node layer = m.append_child("layer");
    layer.append_attribute("id") = 1;
    layer.append_attribute("name") = "map";
    layer.append_attribute("width") = map.width;
    layer.append_attribute("height") = map.height;
    pugi::xml_node data = layer.append_child("data");
    data.append_attribute("encoding") = encoding_name(e.encoding);
    // Csv and plain base64 have an empty compression name, and the attribute is then left out.
    if (*compression_name(e.encoding))
        data.append_attribute("compression") = compression_name(e.encoding);
    const std::vector<uint32_t> gids(map.cells.begin(), map.cells.end());
    // layer_cells gets this text back through child_value(). set_value copies the string, so the
    // temporary may end with the statement.
    data.append_child(pugi::node_pcdata)
        .set_value(encode_layer(gids, map.width, e.encoding, name).c_str());
    return xml_text(doc);
}

} // namespace tegel
