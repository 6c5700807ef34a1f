// Files changed on disk: the tile file, palette and map DORNE took last, reloaded as their
// F-keys load them, keeping the scroll position, the picker's window and the brush.
#include "dorne/dorne.h"
#include "formats/palette.h"
#include "kit/grplib.h"
#include "kit/history.h"
#include "kit/moulib.h"
#include "kit/recovery.h"
#include "platform/pc.h"

#include <string>
#include <vector>

namespace dorne {

namespace {

std::string names[3]; // as typed for the slot's F-key

// Takes the file's bytes as the slot's F-key would; false when they are refused.
bool reload(int slot, const std::vector<uint8_t>& bytes) {
    switch (slot) {
    case WATCH_TILES: {
        formats::TileSet t;
        if (!formats::parse_tile_file(bytes.data(), bytes.size(), t)) return false;
        if (static_cast<uint16_t>(num) >= t.count) num = 0; // the window's tile is gone
        take_tiles(t);
        return true;
    }
    case WATCH_PALETTE: {
        uint8_t pal[formats::PALETTE_BYTES];
        formats::decode_palette_file(bytes.data(), bytes.size(), pal);
        set_palette(pal);
        return true;
    }
    default: {
        formats::MapData m;
        if (!formats::parse_map_file(bytes.data(), bytes.size(), m)) return false;
        take_map(m);
        return true;
    }
    }
}

constexpr const char* refusal[3] = {"not a tile file", "not a palette file", "not a map file"};
constexpr std::size_t largest[3] = {formats::TILE_FILE_MAX, formats::PALETTE_BYTES,
                                    formats::MAP_FILE_MAX};

} // namespace

void watch_file(int slot, const char* name) {
    names[slot] = name;
    pc_watch(slot, name);
}

void reload_changed() {
    if (button != 0) return; // not in the middle of a stroke
    const int slot = pc_watch_changed();
    if (slot < 0 || slot > WATCH_MAP) return;
    const std::string& name = names[slot];
    if (slot == WATCH_MAP && recovery_unsaved()) {
        pc_watch_report(name + " changed on disk; not reloaded: the map has unsaved changes");
        return;
    }
    std::vector<uint8_t> bytes;
    if (!dos_read_quiet(name.c_str(), largest[slot], bytes, file)) {
        pc_watch_report("could not reload " + name + ": it cannot be opened");
        return;
    }
    history_end();
    history_begin(HISTORY_ALL);
    hidd_mouse();
    const bool ok = reload(slot, bytes);
    show_mouse();
    history_end();
    pc_watch_report(ok ? "reloaded " + name : "could not reload " + name + ": " + refusal[slot]);
}

} // namespace dorne
