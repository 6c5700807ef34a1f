// sheet, tiles, palette and picture: the jobs between the suite's files and pictures.
#include "tools/tegel/commands.h"

#include "tools/tegel/png_io.h"
#include "tools/tegel/sheet.h"

#include <algorithm>

namespace tegel {

// Converts tile sets, palettes and pictures into one another. A job reads its inputs into memory,
// converts them there, hands the encoded bytes to one Outputs and calls commit last, so a refusal
// thrown on the way ends it before anything is put in place. In run_tiles the picture becomes
// palette indices, the indices are cut into tiles, and the tiles may be re-laid in sheet rows and
// trimmed before encoding.
Tiles load_tiles(const std::string& name) {
    Tiles t = parse_tiles(read_input(name), name);
    if (t.missing > 0)
        warn(name, "ends before " + std::to_string(t.missing) + " of its " +
                       std::to_string(t.count) +
                       " tiles; they read as colour 0, as the programs read them");
    return t;
}

void run_sheet(const SheetJob& job) {
    const Tiles tiles = load_tiles(job.tiles);
    const Palette palette = command_palette(job.palette);
    const uint32_t columns = job.columns.value_or(sheet_columns(tiles.width));
    const Sheet sheet = sheet_of(tiles, columns, job.scale, job.tiles);
    Outputs out;
    out.add(job.out, write_indexed_png(sheet.width, sheet.height, sheet.indices,
                                       shown_colours(palette), job.out));
    out.commit();
}

// The 64-bit count carries the whole product in 64 bits. For 16 x 16 tiles, 255 make 65280 bytes
// and pass, while 256 make 65536 and are refused.
void check_tile_set(uint32_t width, uint32_t height, uint64_t count, const std::string& name) {
    if (!tile_size_editable(width, height))
        refuse(name, "tiles of " + size_text(width, height) +
                         " are not a size the tile editor takes (1 to 320 wide, and 9 tiles "
                         "within 65535 bytes)");
    if (count * width * height > TILE_SET_BYTES_MAX)
        refuse(name, std::to_string(count) + " tiles of " + size_text(width, height) + " make " +
                         std::to_string(count * width * height) +
                         " bytes, past the 65535 of a tile set");
}

namespace {

// Tiles cut in reading order from a picture cols tiles wide, laid out as KAVEL's sheet shows
// them: each row of the picture a row of the sheet, padded with blank tiles.
Tiles in_sheet_rows(const Tiles& cut, uint32_t cols) {
    const uint32_t per_row = sheet_columns(cut.width);
    // Relies on cut.count being a whole, non-zero multiple of cols: with no row, rows - 1 would
    // wrap, and a part row would be copied past the end of out.
    const uint32_t rows = cut.count / cols;
    const std::size_t tile_bytes = std::size_t{cut.width} * cut.height;
    Tiles out = cut;
    // The last row is not padded. With 20 tiles to a sheet row, 6 tiles from a picture 3 wide make
    // 1 * 20 + 3 = 23, and tile 4 lands at 1 * 20 + 1 = 21.
    out.count = (rows - 1) * per_row + cols;
    out.pixels.assign(out.count * tile_bytes, 0);
    for (uint32_t k = 0; k < cut.count; k++)
        std::copy_n(cut.pixels.begin() + k * tile_bytes, tile_bytes,
                    out.pixels.begin() + ((k / cols) * per_row + k % cols) * tile_bytes);
    return out;
}

} // namespace

void run_tiles(const TilesJob& job) {
    const Picture pic = read_png(read_input(job.in), job.in);
    // A count of 0 passes the byte test, so this call judges the size alone.
    check_tile_set(job.width, job.height, 0, job.in); // the size, before any cutting
    const Indexed ix = colour_picture(pic, job.colour, job.in);
    Tiles tiles = cut_tiles(ix.indices, pic.width, pic.height, job.width, job.height, job.in);
    const uint32_t cols = pic.width / job.width, per_row = sheet_columns(tiles.width);
    if (!job.packed && cols < per_row) {
        Tiles rows = in_sheet_rows(tiles, cols);
        const uint64_t bytes = uint64_t{rows.count} * job.width * job.height;
        // Padding can push a small set over the limit: one 16 x 16 tile in each of 14 rows, at 20
        // to a sheet row, becomes 13 * 20 + 1 = 261 tiles, or 66816 bytes.
        if (bytes <= TILE_SET_BYTES_MAX)
            tiles = std::move(rows);
        else
            warn(job.in, "its rows of " + std::to_string(cols) + " tiles, padded to the " +
                             std::to_string(per_row) + " of KAVEL's sheet, make " +
                             std::to_string(rows.count) +
                             " tiles, past a tile set's 65535 bytes; taken in reading order");
    } else if (!job.packed && cols > per_row) {
        warn(job.in, "is " + std::to_string(cols) + " tiles wide, more than the " +
                         std::to_string(per_row) +
                         " of a row of KAVEL's sheet; taken in reading order");
    }
    // The count is taken after padding, so blanks count too: with rows of 3 padded to 20, a count
    // of 21 ends at the first tile of the second row.
    if (job.count) {
        if (*job.count > tiles.count)
            refuse(job.in, "holds " + std::to_string(tiles.count) + " tiles, not " +
                               std::to_string(*job.count));
        tiles.count = *job.count;
        tiles.pixels.resize(std::size_t{tiles.count} * job.width * job.height);
    }
    // Measured after the trim, because a set kept in reading order has not had its bytes checked
    // yet and a count may have brought it within the limit.
    check_tile_set(job.width, job.height, tiles.count, job.in);
    Outputs out;
    const std::optional<std::string>& palette_out = job.colour.palette_out;
    if (palette_out)
        out.add(*palette_out, encode_palette(ix.palette, extension_of(*palette_out), *palette_out));
    out.add(job.out, encode_tiles(tiles));
    out.commit();
}

void run_palette(const std::string& in, const std::string& out_name) {
    const Palette p = read_palette(in);
    Outputs out;
    out.add(out_name, encode_palette(p, extension_of(out_name), out_name));
    out.commit();
}

void run_picture(const PictureJob& job) {
    // extension_of gives lower case, so PCX and pcx choose the same branch.
    const std::string in_ext = extension_of(job.in), out_ext = extension_of(job.out);
    Outputs out;
    if (in_ext == "pcx" && out_ext == "png") {
        const PcxPicture pcx = parse_pcx(read_input(job.in), job.in);
        out.add(job.out, write_indexed_png(pcx.width, pcx.height, pcx.pixels,
                                           shown_colours(pcx.palette), job.out));
    } else if (in_ext == "png" && out_ext == "pcx") {
        const Picture pic = read_png(read_input(job.in), job.in);
        const Indexed ix = colour_picture(pic, job.colour, job.in);
        if (pic.width > 320 || pic.height > 200)
            warn(job.in, "is " + size_text(pic.width, pic.height) +
                             " pixels; the tile editor shows its top-left 320 x 200");
        PcxPicture pcx;
        pcx.width = pic.width;
        pcx.height = pic.height;
        pcx.pixels = ix.indices;
        pcx.palette = ix.palette;
        out.add(job.out, encode_pcx(pcx, job.out));
    } else {
        refuse(job.out,
               "picture converts PNG to PCX or PCX to PNG, not ." + in_ext + " to ." + out_ext);
    }
    out.commit();
}

} // namespace tegel
