// Undo and the work kept on quitting: the map editor's state as parts of the history, and the
// map as the recovery file.
#include "dorne/dorne.h"
#include "formats/mapfile.h"
#include "kit/history.h"
#include "kit/moulib.h"
#include "kit/recovery.h"
#include "platform/pc.h"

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

// The display palette (F4); cycling changes it between steps.
constexpr HistoryPart parts[] = {
    {save_map, load_map, false},
    {save_tiles, load_tiles, false},
    {history_save_palette, history_load_palette, true},
};

// The screen as a redraw of the state shows it: the whole screen, the picker at its window.
void redraw() {
    hidd_mouse();
    init_screen();
    draw_tile(num);
    information(1);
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
    history_setup(parts, 3, redraw);
    recovery_setup("dorne", work, "F2 loads it");
}

} // namespace dorne
