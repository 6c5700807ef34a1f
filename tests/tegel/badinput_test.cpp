// Bad input of every kind the converter reads: one line on standard error naming the file and
// the problem, status 1, and nothing written.
#include "tests/tegel/fixtures.h"

#include "tools/tegel/png_io.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace tegel_test;

namespace {

// Builds small damaged, oversized or contradictory inputs in memory and checks how the converter
// answers them. The helpers make the raw material (PNG bytes, Tiled XML and JSON text), a table
// pairs each set of files with a command line and the message it must bring, and one loop plays
// the table: write the files, list the folder, run, compare. A new kind of bad input therefore
// needs a new row and no new code. The last test stands apart: its value is extreme but usable, so
// there the run has to succeed.
Bytes text_bytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Appends v with the highest byte first, the order PNG uses for its lengths, sizes and checksums:
// the shifts 24, 16, 8, 0 turn 13 into 00 00 00 0D. The map and tile files of the suite are
// little-endian, so their fixtures go through words() instead.
void put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// A PNG that is only a signature and a valid IHDR chunk of this size (8-bit RGB).
Bytes png_header_only(uint32_t w, uint32_t h) {
    // The eight signature bytes must be exact, or the file would be turned away as no PNG at all
    // before its size is looked at.
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The type letters and the fields are gathered apart from the length, because the checksum
    // covers these 17 bytes and leaves the length out.
    Bytes chunk = {'I', 'H', 'D', 'R'};
    put32(chunk, w);
    put32(chunk, h);
    // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace methods, all 0.
    // With the two sizes of 4 bytes they make up the 13 bytes that the length announces.
    for (uint8_t v : {8, 2, 0, 0, 0}) chunk.push_back(v);
    put32(b, 13);
    b.insert(b.end(), chunk.begin(), chunk.end());
    // The checksum has to be right: with a wrong one the chunk itself would be the error, and the
    // refusal would say nothing about the size. No picture data follows, so the size must be
    // judged from the header alone.
    put32(b, static_cast<uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
    return b;
}

// Makes a sound palette PNG whose size is the thing under test. The pixels run 0 to 6 over and
// over and the 256 palette entries are shades of red, so every index has an entry. At 32 x 16 it
// holds two tiles of 16 x 16, which is what TSX declares.
Bytes indexed_png(uint32_t w, uint32_t h) {
    // The width is widened before the product, so that the multiplication is done in std::size_t
    // and not in 32 bits.
    Bytes px(std::size_t{w} * h);
    for (std::size_t i = 0; i < px.size(); i++) px[i] = static_cast<uint8_t>(i % 7);
    std::vector<tegel::Rgb> pal(256);
    for (int i = 0; i < 256; i++) pal[i] = {static_cast<uint8_t>(i), 0, 0};
    return tegel::write_indexed_png(w, h, px, pal, "x.png");
}

// Makes one row of n opaque pixels, each of its own colour: the low byte of the number goes to
// red, the next to green. Pixel 299 is red 43, green 1. The colours stay distinct up to n = 65536,
// after which red and green repeat. A blue of 100 moves them all away from black and white, so
// that neither a white palette nor an all-black one holds them.
Bytes rgb_png_of_colours(uint32_t n, uint8_t blue = 0) {
    Bytes px;
    for (uint32_t i = 0; i < n; i++)
        px.insert(px.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), blue, 255});
    return tegel::write_rgba_png(n, 1, px, "x.png");
}

// Wraps the cells of one layer named "ground" into a map of 16 x 16 tiles. The layer always says 2
// x 2, whatever map_attrs says, so a case can make the map's own size wrong by itself. The tileset
// text lands ahead of that layer, which lets a case slip further tilesets, layers or object groups
// in through the same argument.
std::string tmx(const std::string& map_attrs, const std::string& data,
                const std::string& tileset = "<tileset firstgid=\"1\" source=\"t.tsx\"/>") {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" " + map_attrs +
           " tilewidth=\"16\" tileheight=\"16\">" + tileset +
           "<layer id=\"1\" name=\"ground\" width=\"2\" height=\"2\"><data encoding=\"csv\">" +
           data + "</data></layer></map>\n";
}

// An outside tileset of two tiles side by side in t.png, 32 x 16 in all. With firstgid 1 its gids
// are 1 and 2, so 3 is the first gid past it.
const char* TSX = "<?xml version=\"1.0\"?><tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\" "
                  "tilecount=\"2\" columns=\"2\"><image source=\"t.png\" width=\"32\" "
                  "height=\"16\"/></tileset>";

// The JSON twin of tmx(), with the layer data passed as raw JSON so that a case can put strings or
// negative numbers there. The extra text is pasted between two members and must end in a comma. It
// comes after "width", so a second "width" in it repeats the key, and the case that does so
// expects the later value to be the one complained about.
std::string tmj(const std::string& layer_data, const std::string& extra = "") {
    return "{\"type\":\"map\",\"orientation\":\"orthogonal\",\"width\":2,\"height\":2,"
           "\"tilewidth\":16,\"tileheight\":16," +
           extra +
           "\"tilesets\":[{\"firstgid\":1,\"source\":\"t.tsx\"}],\"layers\":[{\"type\":"
           "\"tilelayer\","
           "\"name\":\"ground\",\"width\":2,\"height\":2,\"data\":" +
           layer_data + "}]}";
}

// One row of the table: what lies in the folder, what is run and what must be said. The rows are
// filled by position, so a field added in the middle would shift the values of every row.
struct Case {
    std::string label;
    // Name in the folder to contents. It is left empty where the missing file is itself the error.
    std::map<std::string, Bytes> files;
    // The command line after the program's name. File names in it are relative to the case's
    // folder.
    std::vector<std::string> args;
    std::string file;    // the file the message names
    std::string problem; // part of the message
};

} // namespace

// Runs every row in a folder of its own and holds the converter to the same contract each time:
// status 1, one line that begins with the right file name, and a folder that looks as it did
// before. The named file is not always the one on the command line: a broken tileset reached
// through m.tmx must be reported as t.tsx, and a missing picture behind that as t.png.
TEST(BadInput, RefusedWithOneLineAndNothingWritten) {
    const Bytes good_png = indexed_png(32, 16);
    // Half the file keeps the signature and the header, so it still looks like a PNG and breaks
    // off further on.
    Bytes truncated(good_png.begin(), good_png.begin() + static_cast<long>(good_png.size() / 2));
    Bytes corrupt = good_png;
    // The closing IEND chunk takes the last 12 bytes and the checksum of the chunk before it the 4
    // ahead of those, so a byte 20 from the end is still that chunk's data. An exclusive or with a
    // value other than 0 is sure to change it.
    corrupt[corrupt.size() - 20] ^= 0x55; // inside the picture data: its check fails
    const Bytes tsx = text_bytes(TSX);
    // The sound map that several rows start from: gids 1 and 2 are the two tiles of TSX and 0 is
    // an empty cell. Changing the third cell to 3 gives the bad gid, reported as cell (0, 1) since
    // the map is two cells wide.
    const std::string ok_tmx = tmx("width=\"2\" height=\"2\"", "1,2,0,1");

    // The sizes are chosen to pass one limit at a time. A picture of 320 x 240 gives 20 x 15 = 300
    // tiles of 256 bytes, 76800 in all and past 65535. A map of 200 x 200 has 40000 cells though
    // each side is small, while 40000 x 0 has no cells at all, so there a check of the product
    // alone would let the side through. In the two PALETTE-like rows the first pixel is #000064,
    // the blue of 100.
    const std::vector<Case> cases = {
        {"truncated PNG",
         {{"a.png", truncated}},
         {"tiles", "a.png", "--size", "16x16", "-o", "o.pat"},
         "a.png",
         "PNG"},
        {"corrupt PNG",
         {{"a.png", corrupt}},
         {"tiles", "a.png", "--size", "16x16", "-o", "o.pat"},
         "a.png",
         "not a readable PNG"},
        {"not a PNG",
         {{"a.png", text_bytes("GIF89a")}},
         {"tiles", "a.png", "--size", "16x16", "-o", "o.pat"},
         "a.png",
         "not a PNG file"},
        {"huge PNG header",
         {{"a.png", png_header_only(100000, 100000)}},
         {"tiles", "a.png", "--size", "16x16", "-o", "o.pat"},
         "a.png",
         "100000 x 100000 pixels is too large"},
        {"huge PNG as a picture",
         {{"a.png", png_header_only(100000, 100000)}},
         {"picture", "a.png", "-o", "o.pcx"},
         "a.png",
         "too large"},
        {"size not a multiple",
         {{"a.png", indexed_png(40, 16)}},
         {"tiles", "a.png", "--size", "16x16", "-o", "o.pat"},
         "a.png",
         "40 x 16 pixels is not a whole number of 16 x 16 tiles"},
        {"more than 256 colours as a palette",
         {{"a.png", rgb_png_of_colours(300)}},
         {"palette", "a.png", "-o", "o.plt"},
         "a.png",
         "has 300 colours"},
        {"tile size the editor refuses",
         {{"a.png", indexed_png(200, 200)}},
         {"tiles", "a.png", "--size", "200x200", "-o", "o.pat"},
         "a.png",
         "not a size the tile editor takes"},
        {"tile set past 65535 bytes",
         {{"a.png", indexed_png(320, 240)}},
         {"tiles", "a.png", "--size", "16x16", "-o", "o.pat"},
         "a.png",
         "300 tiles of 16 x 16 make 76800 bytes"},
        {"count past the tiles cut",
         {{"a.png", good_png}},
         {"tiles", "a.png", "--size", "16x16", "--count", "3", "-o", "o.pat"},
         "a.png",
         "holds 2 tiles, not 3"},
        {"colour not in the palette",
         {{"a.png", rgb_png_of_colours(3, 100)}, {"p.hex", text_bytes("ffffff\n")}},
         {"tiles", "a.png", "--size", "1x1", "--palette", "p.hex", "-o", "o.pat"},
         "a.png",
         "colour #000064 at (0, 0) is not in the palette"},
        {"colour not in PALETTE.PLT",
         {{"a.png", rgb_png_of_colours(3, 100)}, {"PALETTE.PLT", Bytes(768)}},
         {"tiles", "a.png", "--size", "1x1", "-o", "o.pat"},
         "a.png",
         "3 pixels without a palette colour"},
        {"TMX of a bad size",
         {{"m.tmx", text_bytes(tmx("width=\"two\" height=\"2\"", "1,2,0,1"))},
          {"t.tsx", tsx},
          {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "bad width \"two\""},
        {"TMX of a huge size",
         {{"m.tmx", text_bytes(tmx("width=\"100000\" height=\"100000\"", "1"))},
          {"t.tsx", tsx},
          {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "100000 x 100000 cells is past the map file's limits"},
        {"TMX side past 32767",
         {{"m.tmx", text_bytes(tmx("width=\"40000\" height=\"0\"", ""))},
          {"t.tsx", tsx},
          {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "past the map file's limits"},
        {"TMX of no cells",
         {{"m.tmx", text_bytes(tmx("width=\"0\" height=\"0\"", ""))},
          {"t.tsx", tsx},
          {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map", "--tiles-out", "o.pat"},
         "m.tmx",
         "has no cells"},
        {"gid past the tileset",
         {{"m.tmx", text_bytes(tmx("width=\"2\" height=\"2\"", "1,2,3,1"))},
          {"t.tsx", tsx},
          {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "cell (0, 1) has gid 3, past the tileset \"t\" of 2 tiles"},
        {"bad gid in a map of several layers (the layer warning is not printed)",
         {{"m.tmx",
           text_bytes(
               tmx("width=\"2\" height=\"2\"", "1,2,3,1",
                   "<tileset firstgid=\"1\" source=\"t.tsx\"/><objectgroup name=\"things\"/>"))},
          {"t.tsx", tsx},
          {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "has gid 3"},
        {"a layer that is not there",
         {{"m.tmx", text_bytes(ok_tmx)}, {"t.tsx", tsx}, {"t.png", good_png}},
         {"map", "m.tmx", "--layer", "roof", "-o", "o.map"},
         "m.tmx",
         "has no tile layer \"roof\" (its tile layers, from 1: \"ground\")"},
        {"a cell of a tileset of another tile size",
         {{"m.tmx", text_bytes(tmx("width=\"2\" height=\"2\"", "1,3,0,1",
                                   "<tileset firstgid=\"1\" source=\"t.tsx\"/><tileset "
                                   "firstgid=\"3\" name=\"wide\" tilewidth=\"32\" "
                                   "tileheight=\"16\"><image source=\"t.png\"/></tileset>"))},
          {"t.tsx", tsx},
          {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "cell (1, 0) shows a tile of the tileset \"wide\", whose tiles of 32 x 16 are not the "
         "map's 16 x 16"},
        {"a bad tint colour",
         {{"m.tmx", text_bytes(tmx("width=\"2\" height=\"2\"", "1,2,0,1",
                                   "<tileset firstgid=\"1\" source=\"t.tsx\"/><layer "
                                   "name=\"sky\" tintcolor=\"#ff00zz\"><data "
                                   "encoding=\"csv\">0,0,0,0</data></layer>"))},
          {"t.tsx", tsx},
          {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "layer \"sky\" has a bad tint colour \"#ff00zz\""},
        {"a shifted layer flattened",
         {{"m.tmx", text_bytes(tmx("width=\"2\" height=\"2\"", "1,2,0,1",
                                   "<tileset firstgid=\"1\" source=\"t.tsx\"/><layer "
                                   "name=\"sky\" offsetx=\"3\"><data "
                                   "encoding=\"csv\">1,0,0,0</data></layer>"))},
          {"t.tsx", tsx},
          {"t.png", good_png}},
         {"map", "m.tmx", "--flatten", "-o", "o.map"},
         "m.tmx",
         "layer \"sky\" is drawn shifted off the map's cells, which --flatten cannot draw "
         "(--layer takes it alone)"},
        {"more tiles shown than a tile file holds",
         {{"m.tmx", text_bytes(tmx(
                        "width=\"16\" height=\"16\"",
                        [] {
                            // Lists the gids 1 to 256 once each for a map of 16 x 16 cells. The
                            // picture of 256 x 256 holds just as many tiles, so every gid is valid
                            // and the count of different tiles, one more than 255, is what has to
                            // stop the run.
                            std::string csv;
                            // The comma goes ahead of each number but the first, so the list has
                            // no empty cell at its end to be counted.
                            for (int i = 1; i <= 256; i++)
                                csv += (i > 1 ? "," : "") + std::to_string(i);
                            return csv;
                        }(),
                        "<tileset firstgid=\"1\" name=\"big\" tilewidth=\"16\" "
                        "tileheight=\"16\"><image source=\"big.png\"/></tileset>"))},
          {"big.png", indexed_png(256, 256)}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "needs 256 tiles of 16 x 16 (256 of its tilesets and 0 flipped or drawn from several "
         "layers), past the 255 a tile file holds"},
        {"too few cells",
         {{"m.tmx", text_bytes(tmx("width=\"2\" height=\"2\"", "1,2,0"))},
          {"t.tsx", tsx},
          {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "holds 3 cells, the map has 4"},
        {"broken XML",
         {{"m.tmx", text_bytes(ok_tmx.substr(0, ok_tmx.size() / 2))},
          {"t.tsx", tsx},
          {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "broken XML"},
        {"broken TSX",
         {{"m.tmx", text_bytes(ok_tmx)},
          {"t.tsx", text_bytes("<tileset name=")},
          {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map"},
         "t.tsx",
         "broken XML"},
        {"missing TSX",
         {{"m.tmx", text_bytes(ok_tmx)}, {"t.png", good_png}},
         {"map", "m.tmx", "-o", "o.map"},
         "t.tsx",
         "no such file"},
        {"missing tileset image",
         {{"m.tmx", text_bytes(ok_tmx)}, {"t.tsx", tsx}},
         {"map", "m.tmx", "-o", "o.map", "--tiles-out", "o.pat"},
         "t.png",
         "no such file"},
        {"tileset image too small",
         {{"m.tmx", text_bytes(ok_tmx)}, {"t.tsx", tsx}, {"t.png", indexed_png(16, 16)}},
         {"map", "m.tmx", "-o", "o.map"},
         "t.png",
         "holds 1 tiles of 16 x 16, the tileset says 2"},
        {"infinite map",
         {{"m.tmx", text_bytes(tmx("width=\"2\" height=\"2\" infinite=\"1\"", ""))}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "infinite"},
        {"layer groups nested too deep",
         {{"m.tmx", text_bytes("<map orientation=\"orthogonal\" width=\"1\" height=\"1\" "
                               "tilewidth=\"1\" tileheight=\"1\">" +
                               [] {
                                   // Nested groups built from the inside out: each turn wraps all
                                   // that is there so far in one more pair of tags. The XML stays
                                   // well formed, so the depth must be the complaint and not the
                                   // syntax.
                                   std::string g;
                                   // 5000 levels lie far beyond the 100 that the message names,
                                   // deep enough to show that the limit stops the descent early.
                                   for (int i = 0; i < 5000; i++) g = "<group>" + g + "</group>";
                                   return g;
                               }() +
                               "</map>")}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "nested deeper than 100"},
        {"isometric map",
         {{"m.tmx", text_bytes("<map orientation=\"isometric\"/>")}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "only orthogonal"},
        {"not a map",
         {{"m.tmx", text_bytes("<tileset/>")}},
         {"map", "m.tmx", "-o", "o.map"},
         "m.tmx",
         "no <map> element"},
        {"JSON not an object",
         {{"m.tmj", text_bytes("[1, 2]")}},
         {"map", "m.tmj", "-o", "o.map"},
         "m.tmj",
         "not an object"},
        {"broken JSON",
         {{"m.json", text_bytes(tmj("[1,2,0,1]").substr(0, 50))}},
         {"map", "m.json", "-o", "o.map"},
         "m.json",
         "broken JSON"},
        {"JSON width not a number",
         {{"m.tmj", text_bytes(tmj("[1,2,0,1]", "\"width\":\"ten\","))}},
         {"map", "m.tmj", "-o", "o.map"},
         "m.tmj",
         "\"width\" that is not a whole number"},
        {"JSON layers not a list",
         {{"m.tmj", text_bytes("{\"orientation\":\"orthogonal\",\"width\":1,\"height\":1,"
                               "\"tilewidth\":1,\"tileheight\":1,\"layers\":5}")}},
         {"map", "m.tmj", "-o", "o.map"},
         "m.tmj",
         "\"layers\" is not a list"},
        {"JSON data of strings",
         {{"m.tmj", text_bytes(tmj("[\"1\",2,0,1]"))}, {"t.tsx", tsx}, {"t.png", good_png}},
         {"map", "m.tmj", "-o", "o.map"},
         "m.tmj",
         "not a gid"},
        {"JSON negative gid",
         {{"m.tmj", text_bytes(tmj("[-1,2,0,1]"))}, {"t.tsx", tsx}, {"t.png", good_png}},
         {"map", "m.tmj", "-o", "o.map"},
         "m.tmj",
         "not a gid"},
        {"JSON without a width",
         {{"m.tmj", text_bytes("{\"orientation\":\"orthogonal\"}")}},
         {"map", "m.tmj", "-o", "o.map"},
         "m.tmj",
         "map has no \"width\""},
        {"map file shorter than its header",
         {{"m.map", Bytes{1, 0}}, {"t.pat", tile_file(16, 16, 2)}},
         {"map", "m.map", "--tiles", "t.pat", "-o", "o.tmx"},
         "m.map",
         "shorter than the 4-byte header"},
        {"map file past the limits",
         {{"m.map", words({200, 200})}, {"t.pat", tile_file(16, 16, 2)}},
         {"map", "m.map", "--tiles", "t.pat", "-o", "o.tmx"},
         "m.map",
         "200 x 200 cells, past the map's 32767"},
        {"tile file of no width",
         {{"t.pat", words({0, 16, 2})}},
         {"sheet", "t.pat", "-o", "o.png"},
         "t.pat",
         "tiles of 0 x 16"},
        {"tile file past 65535 bytes",
         {{"t.pat", words({16, 16, 300})}},
         {"sheet", "t.pat", "-o", "o.png"},
         "t.pat",
         "past the 65535 of a tile set"},
        {"palette of the wrong size",
         {{"t.pat", tile_file(16, 16, 2)}, {"p.plt", Bytes(700)}},
         {"sheet", "t.pat", "--palette", "p.plt", "-o", "o.png"},
         "p.plt",
         "700 bytes"},
        {"missing input", {}, {"sheet", "none.pat", "-o", "o.png"}, "none.pat", "no such file"},
        {"PCX of 4 bits",
         {{"p.pcx",
           [] {
               // Room for the 128-byte header and the 769 bytes that a 256-colour PCX keeps at its
               // end, a marker and 3 x 256 colour bytes. The file is thus long enough, and the
               // pixel format is left to be refused.
               Bytes b(128 + 769, 0);
               b[0] = 10;
               b[2] = 1;
               // Bits for each pixel, in the single plane set at byte 65. This is the value the
               // row is about; the next row has 8 here and gets past this check.
               b[3] = 4;
               b[65] = 1;
               return b;
           }()}},
         {"picture", "p.pcx", "-o", "o.png"},
         "p.pcx",
         "the tile editor reads 8 bits in one plane"},
        {"PCX cut short",
         {{"p.pcx",
           [] {
               // The same frame as in the row before, but now with an accepted format and a size
               // that the bytes cannot fill.
               Bytes b(128 + 769, 0);
               b[0] = 10;
               b[2] = 1;
               b[3] = 8;
               b[65] = 1;
               // Bytes 8 and 10 hold the last column and row, counted from 0, so the picture
               // claims 201 x 101 pixels. At 201 bytes a line, set at byte 66, that asks for 20301
               // bytes, while 769 bytes follow the header and a zero among them stands for one
               // pixel.
               b[8] = 200;
               b[10] = 100;
               b[66] = 201;
               return b;
           }()}},
         {"picture", "p.pcx", "-o", "o.png"},
         "p.pcx",
         "ends before the picture is complete"},
        {"output folder missing",
         {{"t.pat", tile_file(16, 16, 2)}, {"PALETTE.PLT", palette_file()}},
         {"sheet", "t.pat", "-o", "nowhere/o.png"},
         "nowhere/o.png",
         "cannot be written"},
        {"one output in two spellings",
         {{"a.png", good_png}},
         {"tiles", "a.png", "--size", "16x16", "--palette-out", "O.PLT", "-o", "o.plt"},
         "o.plt",
         "is named for two of the outputs"},
        {"one existing output in two spellings",
         {{"a.png", good_png}, {"Tree.plt", palette_file()}},
         {"tiles", "a.png", "--size", "16x16", "--palette-out", "tree.plt", "-o", "TREE.PLT"},
         "TREE.PLT",
         "is named for two of the outputs"},
        {"second output folder missing",
         {{"a.png", good_png}},
         {"tiles", "a.png", "--size", "16x16", "--palette-out", "nowhere/p.gpl", "-o", "o.pat"},
         "nowhere/p.gpl",
         "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each row, so that no output or input of an earlier row can satisfy or
        // disturb this one. It is removed at the end of the turn.
        Session s;
        for (const auto& [name, bytes] : c.files) s.write(name, bytes);
        // Taken after the inputs are written and before the run, so that what differs later is the
        // converter's doing.
        const auto before = listing(s);
        const RunResult r = run_tegel(s, c.args);
        EXPECT_EQ(r.status, 1) << r.err;
        // The name is expected as the row spells it, folder part included, as in "nowhere/o.png".
        const std::string head = "tegel: " + c.file + ": ";
        // rfind with a start of 0 can match at the very beginning or not at all, so this asks
        // whether the text starts with head.
        EXPECT_EQ(r.err.rfind(head, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
        // Counting line ends catches a second message or a warning printed ahead of the error. The
        // row with an object group relies on it: its layer warning must not appear once the gid is
        // refused.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // This matters most for the rows with two outputs. Where the second folder is missing, the
        // first output must not be left behind either.
        EXPECT_EQ(listing(s), before) << "nothing is written";
    }
}

// A spacing near 2^32 leaves room for one tile; the sums that find it must not wrap.
TEST(BadInput, HugeTilesetSpacingTakesTheOneTile) {
    // The spacing in this map is 2^32 - 16. Added to a tile width of 16 it makes exactly 2^32,
    // which is 0 in 32 bits, and a step of 0 would ruin any count of tiles across the picture.
    Session s;
    // Without spacing this picture would hold four tiles of 16 x 16. With the huge one just the
    // first fits, and the map uses gid 1 and nothing higher.
    s.write("t.png", indexed_png(32, 32));
    s.write("m.tmx", text_bytes(tmx("width=\"2\" height=\"2\"", "1,1,0,1",
                                    "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" "
                                    "tileheight=\"16\" spacing=\"4294967280\" "
                                    "margin=\"0\"><image source=\"t.png\"/></tileset>")));
    // Both ways of taking layers are run, since each has to find the tile's place in the picture.
    // The second run writes over the outputs of the first.
    for (const char* how : {"--layer", "--flatten"}) {
        std::vector<std::string> args = {"map", "m.tmx", "-o", "o.map", "--tiles-out", "o.pat"};
        // The pointer is turned into a string to compare the text and not the address. --layer
        // needs a value, here the first tile layer counted from 1, while --flatten stands alone.
        if (std::string(how) == "--layer")
            args.insert(args.end(), {"--layer", "1"});
        else
            args.push_back(how);
        const RunResult r = run_tegel(s, args);
        EXPECT_EQ(r.status, 0) << how << ": " << r.err;
        EXPECT_TRUE(s.exists("o.map")) << how;
    }
}
