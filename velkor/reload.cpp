/*
 * Swaps changed data files into the running walk test. watch_world registers each file under a
 * slot number; reload_changed, called once a frame, asks the platform for a changed slot, reads
 * that file and passes its bytes to take. Tile, map and hero bytes are checked there before their
 * loaders run, because those loaders free the old store first. Success or failure is reported by
 * file name.
 */
#include "velkor/reload.h"

#include "velkor/hero.h"
#include "velkor/velkor.h"
#include "velkor/world.h"

#include "formats/hero.h"
#include "formats/mapfile.h"
#include "formats/palette.h"
#include "formats/tilefile.h"
#include "kit/grplib.h"
#include "kit/reload.h"
#include "platform/pc.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace velkor {

namespace {

// Slots from WATCH_HERO up are hero patterns, so slot 5 is pattern 2; WATCH_HERO must stay the
// highest of these.
constexpr int WATCH_PALETTE = 0, WATCH_TILES = 1, WATCH_MAP = 2, WATCH_HERO = 3;

std::string slot_name(int slot) {
    switch (slot) {
    case WATCH_PALETTE:
        return PALETTE_FILE;
    case WATCH_TILES:
        return TILE_FILE;
    case WATCH_MAP:
        return MAP_FILE;
    default:
        return formats::hero_file_name(slot - WATCH_HERO);
    }
}

std::size_t largest(int slot) {
    switch (slot) {
    case WATCH_PALETTE:
        return formats::PALETTE_BYTES;
    case WATCH_TILES:
        return formats::TILE_FILE_MAX;
    case WATCH_MAP:
        return formats::MAP_FILE_MAX;
    default:
        // Raised to 0 before the cast, since a negative int16_t would become a huge size_t.
        return static_cast<std::size_t>(
            std::max<int16_t>(0, formats::hero_file_size(slot - WATCH_HERO)));
    }
}

// The view's column stays, brought back when the new map (or tile width) leaves it past the
// last full view.
void clamp_view() {
    const int columns = TX_SIZE ? (SCX - SBX) / TX_SIZE : 0;
    // With 16-pixel tiles the 256-pixel window holds 16 columns, so a map 100 wide limits XPOS to
    // 84; a map narrower than the view gives 0.
    const int last = std::max(0, static_cast<int>(MX_SIZE) - columns);
    XPOS = static_cast<int16_t>(std::clamp(static_cast<int>(XPOS), 0, last));
}

// Takes the bytes of the slot's file; nullptr when taken, else why not.
const char* take(int slot, const std::vector<uint8_t>& b) {
    switch (slot) {
    case WATCH_PALETTE:
        return reload_take_palette(b);
    case WATCH_TILES: {
        formats::TileHeader h;
        // A header can parse and still keep no tile, for example with a width of 0.
        if (!formats::parse_tile_header(b.data(), b.size(), h) ||
            formats::tiles_kept(h.width, h.height, h.count) == 0)
            return "not a tile file";
        load_tile_bytes(b.data(), b.size());
        clamp_view();
        return nullptr;
    }
    case WATCH_MAP: {
        formats::MapHeader h;
        if (!formats::parse_map_header(b.data(), b.size(), h)) return "not a map file";
        load_map_bytes(b.data(), b.size());
        clamp_view();
        return nullptr;
    }
    default: {
        const int n = slot - WATCH_HERO;
        // Only the header must be complete: pixels the file lacks stay 0, which is transparent.
        if (b.size() < formats::HERO_HEADER_BYTES) return "not a hero pattern";
        set_pattern_bytes(static_cast<int16_t>(n), b.data(), b.size(), formats::hero_file_size(n));
        return nullptr;
    }
    }
}

} // namespace

void watch_world() {
    for (int slot = 0; slot < WATCH_HERO + formats::HERO_FILES; slot++)
        pc_watch(slot, slot_name(slot).c_str());
}

void reload_changed() {
    const int slot = pc_watch_changed();
    if (slot < 0 || slot >= WATCH_HERO + formats::HERO_FILES) return;
    const std::string name = slot_name(slot);
    std::vector<uint8_t> bytes;
    std::FILE* stream = nullptr;
    const char* why = dos_read_quiet(name.c_str(), largest(slot), bytes, stream)
                          ? take(slot, bytes)
                          : "it cannot be opened";
    pc_report(why ? "could not reload " + name + ": " + why + "; the old one stays"
                  : "reloaded " + name);
}

} // namespace velkor
