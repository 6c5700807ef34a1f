// PCX picture import.
#include "kavel/pcx.h"

#include "kavel/kavel.h"
#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/image.h"
#include "kit/moulib.h"
#include "kit/services.h"
#include "kit/widgets.h"
#include "platform/pc.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace kavel {

namespace {

// The listing shows a name in the width of a DOS name, so that it keeps clear of the size.
constexpr std::size_t LIST_NAME_CHARS = 12;

// Draws over the whole panel, so the shorter name or size shown next leaves no letters of the last
// one.
void listing_panel() {
    box_win(50, 100, 210, 139, 9);
    eng_put(55, 110, "DIRECTOPY LISTING..", 5);
}

// The state-th picture of the folder (counted from 1), or none.
bool find_entry(int32_t state, DosEntry& out) {
    // The folder is searched anew on each call, so state is checked against the present list and
    // not against an earlier count.
    const std::vector<DosEntry> found = dos_find("*.pcx");
    if (state < 1 || static_cast<std::size_t>(state) > found.size()) return false;
    out = found[static_cast<std::size_t>(state) - 1];
    return true;
}

void show_entry(const DosEntry& e) {
    std::string shown = e.name.substr(0, LIST_NAME_CHARS);
    for (char& ch : shown) ch = static_cast<char>(key_upper(static_cast<uint8_t>(ch)));
    eng_put(55, 120, shown.c_str(), 3);
    char size[12];
    number_to_text_u32(e.size, size);
    eng_put(155, 120, size, 3);
}

} // namespace

void read_pcx(const char* name) {
    // One byte past the limit tells a file that is too large.
    std::vector<uint8_t> bytes;
    if (!dos_read_file(name, formats::PCX_FILE_MAX + 1, bytes, file) ||
        bytes.size() > formats::PCX_FILE_MAX)
        return;
    uint8_t pal[formats::PCX_PALETTE_BYTES];
    // A file that does not decode returns here, before the palette is touched.
    if (!formats::pcx_decode(bytes.data(), bytes.size(), header, pcx_screen, pal)) return;
    set_palette(pal);
    play_file("sound.snd");
}

void view_pcxsc(const uint8_t* src, uint8_t* dst) {
    std::memmove(dst, src, SCREEN_BYTES);
}

void read_putpcx() {
    hidd_mouse();
    // Both edges of the saved rectangle count: 210 - 50 + 1 = 161 across, 139 - 100 + 1 = 40 down.
    auto* saved = new (std::nothrow) uint8_t[161 * 40];
    if (!saved) {
        show_mouse();
        return;
    }
    get_image(50, 100, 210, 139, saved);
    listing_panel();

    const auto last = static_cast<int32_t>(std::min<std::size_t>(dos_find("*.pcx").size(), 32767));
    int32_t state = 1;
    DosEntry entry;
    bool shown = find_entry(state, entry);
    bool chosen = false;
    uint8_t ch = 0;
    for (;;) {
        if (shown) show_entry(entry);
        ch = key_read();
        listing_panel();
        // An arrow key arrives as 0 and then 72 (up) or 80 (down); the pass for the 0 only draws
        // the same entry again.
        if (ch == 72) state--;
        if (ch == 80) state++;
        if (ch == 13) {
            chosen = shown;
            break;
        }
        if (state < 1) state = 1;
        // This test must follow the one for 1: in an empty folder last is 0, state ends at 0,
        // find_entry finds nothing and Enter chooses nothing.
        if (state > last) state = last;
        if (ch == 27) break;
        shown = find_entry(state, entry);
        listing_panel();
    }

    put_image(50, 100, 210, 139, saved);
    delete[] saved;
    show_mouse();
    // The picture goes into pcx_screen only; it reaches the screen when F10 next goes from the
    // sheet to picture mode.
    if (ch != 27 && chosen) read_pcx(entry.name.c_str());
}

} // namespace kavel
