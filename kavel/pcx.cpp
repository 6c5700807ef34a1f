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
#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace kavel {

pcx_header header{};

namespace {

static_assert(std::endian::native == std::endian::little, "the header is copied as it lies");

// Larger files are not read: their top 200 rows would be far beyond any real picture's.
constexpr long PCX_FILE_MAX = 64L * 1024 * 1024;

// The listing shows a name in the width of a DOS name, so that it keeps clear of the size.
constexpr std::size_t LIST_NAME_CHARS = 12;

void listing_panel() {
    box_win(50, 100, 210, 139, 9);
    eng_put(55, 110, "DIRECTOPY LISTING..", 5);
}

// The state-th picture of the folder (counted from 1), or none.
bool find_entry(int32_t state, DosEntry& out) {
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

bool pcx_decode(const uint8_t* data, std::size_t size, pcx_header& hdr, uint8_t* screen,
                uint8_t* palette) {
    if (size < PCX_HEADER_BYTES) return false;
    pcx_header h;
    std::memcpy(&h, data, PCX_HEADER_BYTES);
    const int32_t width = int32_t{h.x2} - h.x1 + 1;
    const int32_t height = int32_t{h.y2} - h.y1 + 1;
    if (width < 1 || height < 1) return false;
    // Encoders pad rows to an even byte count; the padding is not part of the picture.
    const int32_t stride = std::max<int32_t>(h.nubi, width);
    hdr = h;

    for (std::size_t i = 0; i < PCX_PALETTE_BYTES; i++) {
        const std::size_t from_end = PCX_PALETTE_BYTES - i; // 768 .. 1
        palette[i] = from_end <= size ? static_cast<uint8_t>(data[size - from_end] >> 2) : 0;
    }

    const int32_t rows = std::min<int32_t>(height, SCREEN_H);
    const int32_t cols = std::min<int32_t>(width, SCREEN_W);
    // Past the end of its row a run is still stored in full (the row ends only after a whole
    // run): columns from the row's end on, up to the screen's edge, but never the padding.
    const uint8_t* p = data + PCX_HEADER_BYTES;
    const uint8_t* const end = data + size;
    uint8_t* row = screen;
    int32_t x = 0, y = 0;
    for (;;) {
        const uint8_t b = p < end ? *p++ : 255;
        if (b < 0xC0) {
            if (x < cols || (x >= stride && x < SCREEN_W)) row[x] = b;
            x++;
        } else {
            const int32_t count = b & 0x3F;
            const uint8_t v = p < end ? *p++ : 255;
            const int32_t stop = x + count;
            const int32_t a1 = std::min(stop, cols);
            if (x < a1) std::memset(row + x, v, static_cast<std::size_t>(a1 - x));
            const int32_t b0 = std::max(x, stride), b1 = std::min<int32_t>(stop, SCREEN_W);
            if (b0 < b1) std::memset(row + b0, v, static_cast<std::size_t>(b1 - b0));
            x = stop;
        }
        if (x >= stride) {
            x = 0;
            if (++y >= rows) break;
            row += SCREEN_W;
        }
    }
    return true;
}

void read_pcx(const char* name) {
    file = dos_open_read(name);
    if (!file) return;
    std::vector<uint8_t> bytes;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= PCX_FILE_MAX && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const std::size_t n = std::fread(bytes.data() + got, 1, bytes.size() - got, file);
            if (n == 0) break;
            got += n;
        }
        bytes.resize(got);
    }
    std::fclose(file);
    file = nullptr;
    if (!ok) return;

    uint8_t pal[PCX_PALETTE_BYTES];
    if (!pcx_decode(bytes.data(), bytes.size(), header, pcx_screen, pal)) return;
    set_palette(pal);
    play_file("sound.snd");
}

void view_pcxsc(const uint8_t* src, uint8_t* dst) {
    std::memmove(dst, src, SCREEN_BYTES);
}

void read_putpcx() {
    hidd_mouse();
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
        if (ch == 72) state--;
        if (ch == 80) state++;
        if (ch == 13) {
            chosen = shown;
            break;
        }
        if (state < 1) state = 1;
        if (state > last) state = last;
        if (ch == 27) break;
        shown = find_entry(state, entry);
        listing_panel();
    }

    put_image(50, 100, 210, 139, saved);
    delete[] saved;
    show_mouse();
    if (ch != 27 && chosen) read_pcx(entry.name.c_str());
}

} // namespace kavel
