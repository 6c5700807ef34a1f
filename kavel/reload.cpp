// The palette of the last F5, loaded again when it changes on disk.
#include "kit/reload.h"
#include "formats/palette.h"
#include "kavel/files.h"
#include "kit/moulib.h"
#include "platform/pc.h"

#include <string>

namespace kavel {

namespace {

constexpr int WATCH_PALETTE = 0;
std::string palette_name; // as typed for F5

} // namespace

void watch_palette(const char* name) {
    palette_name = name;
    pc_watch(WATCH_PALETTE, name);
}

void reload_changed() {
    if (button != 0) return; // not in the middle of a stroke
    if (pc_watch_changed() == WATCH_PALETTE)
        reload_file(palette_name, formats::PALETTE_BYTES, reload_take_palette);
}

} // namespace kavel
