// Undo and the work kept on quitting: the map editor's state as parts of the history, and the
// map as the recovery file.
#include "dorne/dorne.h"
#include "formats/mapfile.h"
#include "kit/grplib.h"
#include "kit/history.h"
#include "kit/moulib.h"
#include "kit/recovery.h"
#include "platform/pc.h"

#include <algorithm>

namespace dorne {

namespace {

// The map: its size and cells. The scroll position is not part of it.
void save_map(HistoryBytes& out) {
    out.clear();
    history_put_value(out, MX_SIZE);
    history_put_value(out, MY_SIZE);
    history_put(out, MAP_BUFFER.data(), MAP_BUFFER.size() * sizeof(uint16_t));
}

void load_map(const HistoryBytes& in) {
    std::size_t at = 0;
    history_get_value(in, at, MX_SIZE);
    history_get_value(in, at, MY_SIZE);
    init_map_buffer();
    history_get(in, at, MAP_BUFFER.data(), MAP_BUFFER.size() * sizeof(uint16_t));
}

// The tile store with its sizes. The picker's window is not part of it.
void save_tiles(HistoryBytes& out) {
    out.clear();
    history_put_value(out, TX_SIZE);
    history_put_value(out, TY_SIZE);
    history_put_value(out, COUNT);
    history_put_value(out, T_HEADER);
    history_put(out, TILE_BUFFER.data(), TILE_BUFFER.size());
}

void load_tiles(const HistoryBytes& in) {
    std::size_t at = 0;
    history_get_value(in, at, TX_SIZE);
    history_get_value(in, at, TY_SIZE);
    history_get_value(in, at, COUNT);
    history_get_value(in, at, T_HEADER);
    init_tile_buffer();
    history_get(in, at, TILE_BUFFER.data(), TILE_BUFFER.size());
}

// The inside of the board's frame.
constexpr int BOARD_X0 = 1, BOARD_X1 = 216, BOARD_Y0 = 1, BOARD_Y1 = 198;
constexpr int BOARD_W = BOARD_X1 - BOARD_X0 + 1;

std::vector<uint8_t> board_pixels() {
    std::vector<uint8_t> out;
    for (int y = BOARD_Y0; y <= BOARD_Y1; y++)
        out.insert(out.end(), pc_vram + y * SCREEN_W + BOARD_X0,
                   pc_vram + y * SCREEN_W + BOARD_X1 + 1);
    return out;
}

void put_board_pixels(const std::vector<uint8_t>& in) {
    for (int y = BOARD_Y0; y <= BOARD_Y1; y++)
        std::copy_n(in.begin() + (y - BOARD_Y0) * BOARD_W, BOARD_W,
                    pc_vram + y * SCREEN_W + BOARD_X0);
}

// The board as a redraw of the state shows it: the frame's inside cleared, then the cells.
std::vector<uint8_t> board_anew() {
    const std::vector<uint8_t> shown = board_pixels();
    box_fill(BOARD_X0, BOARD_Y0, BOARD_X1, BOARD_Y1, 0);
    draw_board();
    std::vector<uint8_t> anew = board_pixels();
    put_board_pixels(shown);
    return anew;
}

// The board as the screen shows it, kept as what differs from the board drawn anew from the
// state. Painting draws only the brush's cells, so on a map narrower than the board the cells
// that show the same store cell further on keep their old look until the board is drawn, and a
// change of tile size leaves the old layout in the margins; undo and redo show that again.
// Kept with the scroll position and tile size it belongs to.
void save_look(HistoryBytes& out) {
    out.clear();
    history_put_value(out, XPOS);
    history_put_value(out, YPOS);
    history_put_value(out, TX_SIZE);
    history_put_value(out, TY_SIZE);
    const std::vector<uint8_t> shown = board_pixels(), anew = board_anew();
    for (std::size_t i = 0; i < shown.size();) {
        if (shown[i] == anew[i]) {
            i++;
            continue;
        }
        std::size_t end = i;
        while (end < shown.size() && shown[end] != anew[end]) end++;
        history_put_value(out, static_cast<uint32_t>(i));
        history_put_value(out, static_cast<uint32_t>(end - i));
        history_put(out, shown.data() + i, end - i);
        i = end;
    }
}

HistoryBytes look_to_show; // taken by the redraw that follows the load

void load_look(const HistoryBytes& in) {
    look_to_show = in;
}

// Puts a kept look over the board just drawn, when it belongs to the same scroll position and
// tile size.
void show_look() {
    HistoryBytes in;
    in.swap(look_to_show);
    std::size_t at = 0;
    int16_t x = 0, y = 0;
    uint16_t w = 0, h = 0;
    history_get_value(in, at, x);
    history_get_value(in, at, y);
    history_get_value(in, at, w);
    history_get_value(in, at, h);
    if (in.empty() || x != XPOS || y != YPOS || w != TX_SIZE || h != TY_SIZE) return;
    std::vector<uint8_t> board = board_pixels();
    while (at + 8 <= in.size()) {
        uint32_t from = 0, n = 0;
        history_get_value(in, at, from);
        history_get_value(in, at, n);
        if (from > board.size() || n > board.size() - from || n > in.size() - at) return;
        std::copy_n(in.begin() + static_cast<long>(at), n, board.begin() + from);
        at += n;
    }
    put_board_pixels(board);
}

// The display palette (F4); cycling changes it between steps.
constexpr HistoryPart parts[] = {
    {save_map, load_map, false},
    {save_tiles, load_tiles, false},
    {history_save_palette, history_load_palette, true},
    {save_look, load_look, true, true},
};

// The screen as a redraw of the state shows it: the whole screen, the picker at its window,
// the board as the commands left it.
void redraw() {
    hidd_mouse();
    init_screen();
    draw_tile(num);
    information(1);
    show_look();
    show_mouse();
}

std::vector<KeptFile> work() {
    return {{"dorne-recovery.map", map_file_bytes()}};
}

} // namespace

std::vector<uint8_t> map_file_bytes() {
    return formats::encode_map_file(MX_SIZE, MY_SIZE, MAP_BUFFER.data());
}

void undo_setup() {
    history_setup(parts, 4, redraw);
    history_set_save(quick_save);
    recovery_setup("dorne", work, "F2 loads it");
}

} // namespace dorne
