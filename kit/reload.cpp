/*
 * Reads a file again and hands its bytes to a callback that applies them, reporting the outcome
 * either way.
 */
#include "kit/reload.h"

#include "formats/palette.h"
#include "kit/grplib.h"
#include "kit/history.h"
#include "kit/moulib.h"
#include "platform/pc.h"

#include <cstdio>

void reload_file(const std::string& name, std::size_t max, ReloadTake take) {
    std::vector<uint8_t> bytes;
    std::FILE* stream = nullptr;
    if (!dos_read_quiet(name.c_str(), max, bytes, stream)) {
        pc_report("could not reload " + name + ": it cannot be opened");
        return;
    }
    // Ends whatever step was open before starting one for the reload; a failed read has already
    // returned, so it touches neither the history nor the pointer.
    history_end();
    history_begin(HISTORY_ALL);
    hidd_mouse();
    const char* why = take(bytes);
    show_mouse();
    history_end();
    pc_report(why ? "could not reload " + name + ": " + why : "reloaded " + name);
}

const char* reload_take_palette(const std::vector<uint8_t>& bytes) {
    uint8_t pal[formats::PALETTE_BYTES];
    formats::decode_palette_file(bytes.data(), bytes.size(), pal);
    set_palette(pal);
    return nullptr;
}
