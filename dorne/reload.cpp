// Files changed on disk: the tile file, palette and map DORNE took last, reloaded as their
// F-keys load them, keeping the scroll position, the picker's window and the brush.
#include "kit/reload.h"
#include "dorne/dorne.h"
#include "formats/palette.h"
#include "kit/moulib.h"
#include "kit/recovery.h"
#include "platform/pc.h"

#include <string>

namespace dorne {

namespace {

std::string names[3]; // as typed for the slot's F-key

const char* take_tile_file(const std::vector<uint8_t>& bytes) {
    formats::TileSet t;
    if (!formats::parse_tile_file(bytes.data(), bytes.size(), t)) return "not a tile file";
    if (static_cast<uint16_t>(num) >= t.count) num = 0; // the window's first tile is gone
    take_tiles(t);
    return nullptr;
}

const char* take_map_file(const std::vector<uint8_t>& bytes) {
    formats::MapData m;
    if (!formats::parse_map_file(bytes.data(), bytes.size(), m)) return "not a map file";
    take_map(m);
    return nullptr;
}

} // namespace

void watch_file(int slot, const char* name) {
    names[slot] = name;
    pc_watch(slot, name);
}

void reload_changed() {
    if (button != 0) return; // not in the middle of a stroke
    switch (const int slot = pc_watch_changed()) {
    case WATCH_TILES:
        reload_file(names[slot], formats::TILE_FILE_MAX, take_tile_file);
        break;
    case WATCH_PALETTE:
        reload_file(names[slot], formats::PALETTE_BYTES, reload_take_palette);
        break;
    case WATCH_MAP:
        if (recovery_unsaved())
            pc_report(names[slot] + " changed on disk; not reloaded: the map has unsaved changes");
        else
            reload_file(names[slot], formats::MAP_FILE_MAX, take_map_file);
        break;
    default:
        break;
    }
}

} // namespace dorne
