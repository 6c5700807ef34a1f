// map: the suite's map file out to Tiled (TMX, Tiled JSON) or a picture, and Tiled maps in.
#include "tools/tegel/commands.h"

#include "tools/tegel/map_png.h"
#include "tools/tegel/png_io.h"
#include "tools/tegel/sheet.h"

#include <filesystem>
#include <iostream>

namespace tegel {

// Goes by the extension alone; the file is not opened. describe and run_map_export spell out the
// same three, so a new one has to be added there too.
bool is_tiled_name(const std::string& name) {
    const std::string ext = extension_of(name);
    return ext == "tmx" || ext == "tmj" || ext == "json";
}

// Gives the readers a Loader for the files a map refers to, so they need not know that these come
// from disk.
Bytes load_from_disk(const std::string& path) {
    return read_input(path);
}

// Everything to be written is collected in Outputs, and commit comes last, so any refusal on the
// way ends the job before that point.
void run_map_export(const MapExportJob& job) {
    const MapCells map = parse_map(read_input(job.map), job.map);
    const Tiles tiles = load_tiles(job.tiles);
    const Palette palette = command_palette(job.palette);
    const std::string ext = extension_of(job.out);
    if (ext != "tmx" && ext != "tmj" && ext != "json" && ext != "png")
        refuse(job.out, "unknown map format \"." + ext + "\" (use .tmx, .tmj or .png)");
    if (map.cells.empty()) refuse(job.map, "map has no cells");
    if (tiles.count == 0) refuse(job.tiles, "holds no tiles");

    Outputs out;
    uint32_t missing = 0;
    if (ext == "png") {
        MapPng pic = map_png(map, tiles, palette, job.out);
        missing = pic.missing;
        out.add(job.out, std::move(pic.png));
    } else {
        // Cells whose tile the set does not hold would point past the tileset: left empty.
        MapCells cells = map;
        for (uint16_t& v : cells.cells)
            if (v > tiles.count) {
                v = 0;
                missing++;
            }
        const Sheet sheet = sheet_of(tiles, sheet_columns(tiles.width), 1, job.tiles);
        const std::string folder = folder_of(job.out), stem = stem_of(job.out);
        TiledExport e;
        // e keeps pointers to cells and tiles, so both must outlive the write calls below.
        e.map = &cells;
        e.tiles = &tiles;
        e.tileset_name = stem_of(job.tiles);
        // The map names its neighbours as they are on disk: Tiled takes names exactly.
        const auto on_disk = [&](const std::string& name) {
            return std::filesystem::path(output_path(folder + name)).filename().string();
        };
        e.image = on_disk(stem + "-tiles.png");
        e.image_width = sheet.width;
        e.image_height = sheet.height;
        e.columns = sheet.columns;
        e.encoding = job.encoding;
        out.add(folder + e.image, write_indexed_png(sheet.width, sheet.height, sheet.indices,
                                                    shown_colours(palette), folder + e.image));
        if (ext == "tmx") {
            if (!job.embed) {
                // e.tsx is set before either writer runs, as both work from e. With embed it is
                // left unset and no tileset file is added.
                e.tsx = on_disk(stem + ".tsx");
                const std::string tsx = write_tsx(e);
                out.add(folder + e.tsx, Bytes(tsx.begin(), tsx.end()));
            }
            const std::string text = write_tmx(e, job.out);
            out.add(job.out, Bytes(text.begin(), text.end()));
        } else {
            const std::string text = write_tmj(e, job.out);
            out.add(job.out, Bytes(text.begin(), text.end()));
        }
    }
    // A warning only: the export still goes ahead with those cells empty.
    if (missing > 0)
        warn(job.map, std::to_string(missing) + " cells refer to tiles past the " +
                          std::to_string(tiles.count) + " of " + job.tiles + "; written empty");
    out.commit();
}

// Reads a tileset's picture and checks that it holds the tiles claimed. It may also change t, by
// filling in the count.
Picture tileset_picture(TiledTileset& t, const Loader& load) {
    const std::string where = t.source.empty() ? "" : " (tileset " + t.source + ")";
    const Picture pic = read_png(load(t.image_path), t.image_path);
    // Must come before the divisions below, where a tile size and spacing of 0 would divide by
    // zero.
    if (t.tilewidth == 0 || t.tileheight == 0)
        refuse(t.source.empty() ? t.image_path : t.source, "tileset of tiles of no size");
    // The sides are unsigned, so margins wider than the picture would wrap to a huge size; they
    // give 0 instead.
    const uint64_t inner_w = pic.width > 2 * uint64_t{t.margin} ? pic.width - 2 * t.margin : 0;
    const uint64_t inner_h = pic.height > 2 * uint64_t{t.margin} ? pic.height - 2 * t.margin : 0;
    // Spacing lies between tiles but not after the last, so one more is added before dividing: 67
    // pixels with tiles of 16 and spacing 1 give (67 + 1) / 17 = 4.
    const uint64_t cols = (inner_w + t.spacing) / (uint64_t{t.tilewidth} + t.spacing);
    const uint64_t rows = (inner_h + t.spacing) / (uint64_t{t.tileheight} + t.spacing);
    // UINT32_MAX marks a count not given, and every whole tile that fits is taken. This has to
    // precede the check, which it would otherwise fail.
    if (t.tilecount == UINT32_MAX) t.tilecount = static_cast<uint32_t>(cols * rows);
    if (t.tilecount > cols * rows)
        refuse(t.image_path, "holds " + std::to_string(cols * rows) + " tiles of " +
                                 size_text(t.tilewidth, t.tileheight) + ", the tileset says " +
                                 std::to_string(t.tilecount) + where);
    return pic;
}

void run_map_import(const MapImportJob& job) {
    if (extension_of(job.out) != "map" && !job.out.empty())
        warn(job.out, "is written as a suite map file");
    TiledMap tm = read_tiled(read_input(job.in), job.in, load_from_disk);
    // Pictures of every tileset are read, so that a missing one is found now.
    std::vector<Picture> pictures;
    // Pictures go in the order of tm.tilesets, since one index is used for both lists below. The
    // call also settles open tile counts before import_cells is given the map.
    for (TiledTileset& t : tm.tilesets) pictures.push_back(tileset_picture(t, load_from_disk));
    const TiledImport im = import_cells(tm, {job.layer, job.flatten, job.used_only}, job.in);
    Outputs out;
    if (job.tiles_out || job.palette_out) {
        if (im.tilesets.empty()) refuse(job.in, "map has no tileset to take tiles from");
        // Both branches below colour their picture with the same options.
        const auto colours = [&](const Picture& pic, const std::string& name) {
            ColourOptions colour;
            colour.palette = job.palette;
            colour.palette_out = job.palette_out;
            colour.nearest = job.nearest;
            return colour_picture(pic, colour, name);
        };
        Tiles tiles;
        tiles.width = static_cast<uint16_t>(tm.tilewidth);
        tiles.height = static_cast<uint16_t>(tm.tileheight);
        tiles.count = static_cast<uint32_t>(im.tiles.size());
        Indexed ix;
        // The two ways differ in order. A plain import turns the one picture into indices first
        // and then cuts tiles from it; otherwise the tiles are drawn from their pictures first and
        // coloured together, so that they share one palette.
        if (im.plain) {
            // One tileset's tiles, flipped at most: an indexed picture keeps its indices.
            const uint32_t k = im.tilesets.front();
            ix = colours(pictures[k], tm.tilesets[k].image_path);
            tiles.pixels = plain_tiles(tm, im, pictures[k].width, ix.indices);
        } else {
            ix = colours(drawn_tiles(tm, im, pictures), job.in);
            // The indices become tile pixels as they are, so drawn_tiles must give each tile's
            // pixels in one run, tile after tile.
            tiles.pixels = std::move(ix.indices);
        }
        if (job.tiles_out) {
            const TiledTileset& t = tm.tilesets[im.tilesets.front()];
            // A refusal names the tileset's own file when a single outside tileset supplied the
            // tiles, else the map.
            check_tile_set(tiles.width, tiles.height, tiles.count,
                           im.tilesets.size() == 1 && !t.source.empty() ? t.source : job.in);
            out.add(*job.tiles_out, encode_tiles(tiles));
        }
        // ix.palette is the one the tile indices refer to, so tiles and palette written together
        // agree.
        if (job.palette_out)
            out.add(*job.palette_out,
                    encode_palette(ix.palette, extension_of(*job.palette_out), *job.palette_out));
    }
    out.add(job.out, encode_map(im.cells));
    out.commit();
}

} // namespace tegel
