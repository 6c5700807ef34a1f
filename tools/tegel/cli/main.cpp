// tegel: the suite's tiles, maps, palettes and pictures in and out.
#include "tools/tegel/commands.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace {

using namespace tegel;

// WxH, both 1 or more.
bool parse_size(const std::string& text, uint32_t& w, uint32_t& h) {
    // Splits at the first x. A second one, as in 16x16x2, ends up in the height and fails the
    // digit check; a missing width or height is refused right here.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    const std::string a = text.substr(0, x), b = text.substr(x + 1);
    // Allowing digits alone rules out the signs and blanks std::stoul would accept, and five
    // digits at most keep it from overflowing. Larger limits are not enforced here: 99999 passes.
    for (const std::string* s : {&a, &b})
        if (s->size() > 5 || s->find_first_not_of("0123456789") != std::string::npos) return false;
    w = static_cast<uint32_t>(std::stoul(a));
    h = static_cast<uint32_t>(std::stoul(b));
    // Zero is refused only now, after w and h have been written, so a caller must not use them
    // when this returns false.
    return w > 0 && h > 0;
}

// The options of the colour stage, the same for every command that takes a picture in.
void colour_options(CLI::App* c, ColourOptions& o, std::string& editor) {
    // CLI11 keeps references to o and editor and fills them during parse, so both must outlive
    // that call; main holds them as locals for this reason. The editor word is stored as text and
    // turned into its enum after parsing.
    c->add_option("--palette", o.palette, "palette to match RGB colours to");
    c->add_flag("--nearest", o.nearest, "take the closest palette colour");
    c->add_flag("--dither", o.dither, "dither where colours are reduced or taken closest");
    c->add_option("--colours", o.colours, "the picture's own colours take at most N entries")
        ->check(CLI::Range(1u, 256u));
    c->add_option("--editor-colours", editor,
                  "keep the entries the editors draw with, or replace them too (default: keep "
                  "when writing PALETTE.PLT)")
        ->check(CLI::IsMember({"auto", "keep", "replace"}));
}

// Any word other than keep and replace counts as Auto. The option's IsMember check has already
// turned away misspelled ones, so a new word has to be added in both places.
EditorColours editor_colours(const std::string& word) {
    if (word == "keep") return EditorColours::Keep;
    if (word == "replace") return EditorColours::Replace;
    return EditorColours::Auto;
}

// Shown both as the footer of the help and after every usage error, so a changed option has to be
// changed here by hand as well.
const char* const USAGE = R"(Usage:
  tegel sheet TILES [--palette PLT] [--columns N] [--scale N] -o OUT.png
  tegel tiles IN.png --size WxH [--count N] [--packed] [COLOURS] [--palette-out PLT] -o TILES
  tegel palette IN -o OUT
  tegel map MAP --tiles TILES [--palette PLT] [--encoding csv|base64|zlib|gzip] [--embed]
        -o OUT.tmx | OUT.tmj | OUT.png
  tegel map IN.tmx | IN.tmj | IN.json -o OUT.map [--tiles-out TILES] [--palette-out PLT]
        [--palette PLT] [--nearest] [--layer NAME|N | --flatten] [--used-only]
  tegel picture IN.png | IN.pcx [COLOURS] -o OUT.pcx | OUT.png
  tegel info FILE...
COLOURS: [--palette PLT] [--nearest] [--dither] [--colours N] [--editor-colours keep|replace]
Palettes: .plt .gpl .pal .hex .png; --palette defaults to PALETTE.PLT of this folder.
An RGB picture is matched to --palette (or PALETTE.PLT); with --palette-out and no --palette,
its own colours become the palette written, reduced when there are more than it holds.
--nearest takes the closest palette colour. A palette written as PALETTE.PLT keeps the
entries the editors draw with (--editor-colours replace gives every entry to the picture).
"tegel COMMAND --help" lists every option of a command.
)";

} // namespace

// Declares every command with the variables its options fill, parses once, then runs the one
// command chosen. The exit status is 2 for a wrong command line, 1 when a job refuses or memory
// runs out, and otherwise 0, or whatever run_info returns for info.
int main(int argc, char** argv) {
    CLI::App app{"tegel: tiles, maps, palettes and pictures of the suite in and out", "tegel"};
    app.footer(USAGE);
    // Exactly one command is required, so the chain of tests after parsing has one branch to take.
    app.require_subcommand(1);
    app.fallthrough(false);

    SheetJob sheet;
    auto* c_sheet = app.add_subcommand("sheet", "a tile file as an indexed PNG tile sheet");
    c_sheet->add_option("TILES", sheet.tiles, "tile file")->required();
    c_sheet->add_option("--palette", sheet.palette, "palette (default PALETTE.PLT)");
    c_sheet->add_option("--columns", sheet.columns, "tiles to a row (default 320 div tile width)")
        ->check(CLI::Range(1u, 65535u));
    c_sheet->add_option("--scale", sheet.scale, "enlarge by whole pixels")
        ->check(CLI::Range(1u, 64u));
    c_sheet->add_option("-o,--output", sheet.out, "OUT.png")->required();

    TilesJob tiles;
    // Kept as text while parsing and split by parse_size afterwards, so a bad size gets a message
    // that quotes what was typed.
    std::string tile_size;
    auto* c_tiles = app.add_subcommand("tiles", "cut a PNG into a tile file");
    c_tiles->add_option("IN", tiles.in, "IN.png")->required();
    c_tiles->add_option("--size", tile_size, "tile size WxH")->required();
    c_tiles->add_option("--count", tiles.count, "take the first N tiles")
        ->check(CLI::Range(0u, 65535u));
    c_tiles->add_option("--palette-out", tiles.colour.palette_out,
                        "write the palette used (without --palette: the picture's own colours)");
    c_tiles->add_flag("--packed", tiles.packed,
                      "the tiles in reading order, not the picture's rows as rows of the sheet");
    std::string tiles_editor = "auto";
    colour_options(c_tiles, tiles.colour, tiles_editor);
    c_tiles->add_option("-o,--output", tiles.out, "TILES")->required();

    std::string pal_in, pal_out;
    auto* c_palette = app.add_subcommand("palette", "convert a palette (.plt .gpl .pal .hex .png)");
    c_palette->add_option("IN", pal_in, "palette")->required();
    c_palette->add_option("-o,--output", pal_out, "palette")->required();

    std::string map_in, map_out, encoding = "csv";
    // Optional, so that an option not given can be told from one given; the checks on the map's
    // direction test just that.
    std::optional<std::string> map_tiles, map_palette, tiles_out, palette_out;
    bool embed = false, map_nearest = false, flatten = false, used_only = false;
    std::optional<std::string> map_layer;
    // One command serves both directions, and which one applies is known only from the name in
    // MAP. Options that belong to one direction are therefore declared freely here and checked
    // after parsing.
    auto* c_map = app.add_subcommand("map", "a map out to Tiled or a PNG, or a Tiled map in");
    c_map->add_option("MAP", map_in, "MAP, or IN.tmx | IN.tmj | IN.json")->required();
    // Not marked as required, because only a map going out needs it; the export branch checks for
    // it.
    c_map->add_option("--tiles", map_tiles, "tile file (export)");
    c_map->add_option("--palette", map_palette, "palette (default PALETTE.PLT)");
    c_map->add_option("--encoding", encoding, "layer data: csv, base64, zlib or gzip (export)")
        ->check(CLI::IsMember({"csv", "base64", "zlib", "gzip"}));
    c_map->add_flag("--embed", embed, "TMX: the tileset inside the map, no TSX");
    c_map->add_option("--tiles-out", tiles_out, "write the tile file (import)");
    c_map->add_option("--palette-out", palette_out,
                      "write the palette (import; without --palette: the tileset's own colours)");
    c_map->add_flag("--nearest", map_nearest, "take the closest palette colour (import)");
    c_map->add_option("--layer", map_layer,
                      "take this tile layer, by name or number from 1 (import)");
    c_map->add_flag("--flatten", flatten,
                    "draw all visible tile layers together, each stack of cells a tile (import)");
    c_map->add_flag("--used-only", used_only, "only the tiles the map shows, renumbered (import)");
    c_map->add_option("-o,--output", map_out, "OUT.tmx | OUT.tmj | OUT.png | OUT.map")->required();

    PictureJob picture;
    auto* c_picture =
        app.add_subcommand("picture", "PNG to the PCX the tile editor reads, or back");
    c_picture->add_option("IN", picture.in, "IN.png | IN.pcx")->required();
    std::string picture_editor = "auto";
    colour_options(c_picture, picture.colour, picture_editor);
    c_picture->add_option("-o,--output", picture.out, "OUT.pcx | OUT.png")->required();

    std::vector<std::string> info_files;
    auto* c_info = app.add_subcommand("info", "what files are and what is wrong with them");
    c_info->add_option("FILE", info_files, "files")->required();

    // Returns the exit status, so callers write return usage_error(...) and leave main at once.
    const auto usage_error = [&](const std::string& message) {
        std::cerr << "tegel: " << message << "\n" << USAGE;
        return 2;
    };

    try {
        // Parsing has its own try block, so that CLI11's exceptions become usage errors or help
        // while those of the jobs are handled separately below. The two help exceptions derive
        // from ParseError and must be caught before it, or asking for help would be reported as a
        // mistake with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return usage_error(e.what());
    }

    try {
        // A subcommand converts to true when it was named on the command line.
        if (*c_sheet) {
            run_sheet(sheet);
        } else if (*c_tiles) {
            if (!parse_size(tile_size, tiles.width, tiles.height))
                return usage_error("--size wants WxH, such as 16x16, not \"" + tile_size + "\"");
            // Must happen before the job runs: the parser filled only the word, not the field in
            // the colour options.
            tiles.colour.editor = editor_colours(tiles_editor);
            run_tiles(tiles);
        } else if (*c_palette) {
            run_palette(pal_in, pal_out);
        } else if (*c_map) {
            // The input's name alone decides the direction: a Tiled name is imported, anything
            // else is taken as a suite map to export.
            if (is_tiled_name(map_in)) {
                if (map_tiles) return usage_error("--tiles is for a map going out");
                // chosen_layers looks at flatten first and would pass over the layer without a
                // word, so the pair is turned down here.
                if (map_layer && flatten)
                    return usage_error("--layer takes one layer, --flatten all: not both");
                // The fields are filled by position, and several neighbours share the type
                // std::optional<std::string>. Swapping two of them still compiles but sends a name
                // to the wrong use, so the order must follow the struct.
                run_map_import({map_in, map_out, tiles_out, palette_out, map_palette, map_nearest,
                                map_layer, flatten, used_only});
            } else {
                // Also guards the dereference of map_tiles in the export call below.
                if (!map_tiles) return usage_error("a map going out needs --tiles TILES");
                if (tiles_out || palette_out || map_layer || flatten || used_only)
                    return usage_error("--tiles-out, --palette-out, --layer, --flatten and "
                                       "--used-only are for a Tiled map coming in");
                run_map_export({map_in, *map_tiles, map_out, map_palette,
                                layer_encoding(encoding, map_out), embed});
            }
        } else if (*c_picture) {
            picture.colour.editor = editor_colours(picture_editor);
            run_picture(picture);
        } else if (*c_info) {
            const int status = run_info(info_files, std::cout);
            take_warnings(); // what they say is in the description of each file
            return status;
        }
    } catch (const Refusal& r) {
        // The refusal carries the name of the file it concerns. Returning here skips the loop at
        // the end, so warnings gathered before the refusal are not printed.
        std::cerr << "tegel: " << r.file << ": " << r.what() << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        std::cerr << "tegel: out of memory\n";
        return 1;
    }
    // Warnings are collected while a job runs and printed once it has succeeded; they go to the
    // error stream and leave the exit status at 0.
    for (const std::string& w : take_warnings()) std::cerr << w << "\n";
    return 0;
}
