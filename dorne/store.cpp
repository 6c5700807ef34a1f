// The map and tile stores and the six file commands (F1-F6) with their dialogs.
#include "dorne/dorne.h"
#include "formats/mapfile.h"
#include "formats/tilefile.h"
#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/moulib.h"
#include "kit/recovery.h"
#include "kit/services.h"
#include "kit/window.h"
#include "platform/pc.h"

#include <algorithm>
#include <string>

namespace dorne {

namespace {

constexpr std::size_t NAME_BYTES = 20;

std::string work_name; // the name of the last F1 or F2, for Ctrl+S

// One prompt and one name in a window of its own; true when the answer is not empty.
bool ask_name(int16_t x1, int16_t x2, int16_t px, const char* prompt, char* name) {
    open_window(x1, 80, x2, 122);
    eng_put(px, 90, prompt, 0);
    eng_get(px, 105, name, 0, NAME_BYTES);
    close_window();
    return name[0] != 0;
}

bool ask_file_name(const char* prompt, char* name) {
    return ask_name(30, 180, 40, prompt, name);
}

// Whether the file just read was taken; when not, its report says why instead of "loaded".
bool taken(bool ok, const char* why) {
    if (!ok) dos_refuse_loaded(why);
    return ok;
}

} // namespace

std::vector<uint16_t> resize_map(const uint16_t* cells, uint16_t width, uint16_t height,
                                 uint16_t dx, uint16_t dy) {
    std::vector<uint16_t> temp(static_cast<std::size_t>(dx) * dy, 0);
    const uint16_t rows = std::min(dy, height), cols = std::min(dx, width);
    for (std::size_t r = 0; r < rows; r++)
        for (std::size_t c = 0; c < cols; c++) temp[r * dx + c] = cells[r * width + c];
    return temp;
}

void init_map_buffer() {
    MAP_SIZE = static_cast<uint16_t>(MX_SIZE * MY_SIZE);
    MAP_BUFFER.assign(MAP_SIZE, 0);
}

void init_tile_buffer() {
    TILE_SIZE = static_cast<uint16_t>(TX_SIZE * TY_SIZE);
    TILE_BUFFER.assign(static_cast<std::size_t>(TILE_SIZE) * COUNT, 0);
}

namespace {

void save_named(const char* name) {
    M_HEADER[0] = MX_SIZE;
    M_HEADER[1] = MY_SIZE;
    // The whole file at once: a failed save leaves the old file as it was.
    const std::vector<uint8_t> bytes =
        formats::encode_map_file(M_HEADER[0], M_HEADER[1], MAP_BUFFER.data());
    // Only a save that succeeded makes the work count as saved.
    if (dos_save(name, bytes.data(), bytes.size())) {
        recovery_saved(bytes);
        work_name = name;
        watch_file(WATCH_MAP, name); // the map's file is now this one, as saved
    }
}

} // namespace

void save_mapp() {
    hidd_mouse();
    char name[NAME_BYTES] = {};
    if (ask_file_name("SAVE FILE NAME", name)) save_named(name);
    show_mouse();
}

void quick_save() {
    if (work_name.empty())
        save_mapp();
    else
        save_named(work_name.c_str());
}

void load_mapp() {
    hidd_mouse();
    char name[NAME_BYTES] = {};
    std::vector<uint8_t> bytes;
    formats::MapData m;
    if (ask_file_name("LOAD FILE NAME", name) &&
        dos_read_file(name, formats::MAP_FILE_MAX, bytes, file) &&
        taken(formats::parse_map_file(bytes.data(), bytes.size(), m), "not a map file")) {
        take_map(m);
        recovery_taken(0, name);
        work_name = name;
        watch_file(WATCH_MAP, name);
    }
    show_mouse();
}

void take_map(const formats::MapData& m) {
    M_HEADER[0] = m.width;
    M_HEADER[1] = m.height;
    MX_SIZE = M_HEADER[0];
    MY_SIZE = M_HEADER[1];
    init_map_buffer();
    information(1);
    std::copy(m.cells.begin(), m.cells.end(), MAP_BUFFER.begin());
    draw_board();
    recovery_loaded();
}

void load_tile() {
    hidd_mouse();
    char name[NAME_BYTES] = {};
    std::vector<uint8_t> bytes;
    formats::TileSet t;
    if (ask_file_name("TILE FILE NAME", name) &&
        dos_read_file(name, formats::TILE_FILE_MAX, bytes, file) &&
        taken(formats::parse_tile_file(bytes.data(), bytes.size(), t), "not a tile file")) {
        num = 0;
        TILE_NUM = 0;
        take_tiles(t);
        watch_file(WATCH_TILES, name);
    }
    show_mouse();
}

void take_tiles(const formats::TileSet& t) {
    T_HEADER[0] = t.width;
    T_HEADER[1] = t.height;
    T_HEADER[2] = t.count;
    TX_SIZE = T_HEADER[0];
    TY_SIZE = T_HEADER[1];
    COUNT = T_HEADER[2];
    init_tile_buffer();
    information(1);
    std::copy(t.pixels.begin(), t.pixels.end(), TILE_BUFFER.begin());
    draw_board();
    draw_tile(num);
    // The board's cells have just taken the new size: find the pointer's cell in them, so
    // that a press in the next pass paints the cell under the pointer and no other.
    information(1);
}

void load_pale() {
    hidd_mouse();
    char name[NAME_BYTES] = {};
    uint8_t pal[768];
    if (ask_name(25, 181, 35, "PALETTE FILE NAME", name) && read_palette_file(name, pal)) {
        set_palette(pal);
        watch_file(WATCH_PALETTE, name);
    }
    show_mouse();
}

void neww_mapp() {
    hidd_mouse();
    uint16_t w = 0, h = 0;
    if (ask_sizes(w, h) && formats::map_size_ok(w, h)) {
        MX_SIZE = w;
        MY_SIZE = h;
        init_map_buffer();
        recovery_taken(0, nullptr); // the work comes from no file now
        pc_unwatch(WATCH_MAP);
        information(1);
        draw_board();
    }
    show_mouse();
}

void edit_mapp() {
    hidd_mouse();
    uint16_t dx = 0, dy = 0;
    if (ask_sizes(dx, dy) && formats::map_size_ok(dx, dy)) {
        const std::vector<uint16_t> temp = resize_map(MAP_BUFFER.data(), MX_SIZE, MY_SIZE, dx, dy);
        MX_SIZE = dx;
        MY_SIZE = dy;
        init_map_buffer();
        std::copy(temp.begin(), temp.end(), MAP_BUFFER.begin());
        information(1);
        draw_board();
    }
    show_mouse();
}

} // namespace dorne
