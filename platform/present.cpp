#include "platform/present.h"

#include "platform/convert.h"
#include "platform/mouse_state.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr ScreenRect whole_screen{0, 0, SCREEN_W, SCREEN_H};

ScreenRect united(const ScreenRect& a, const ScreenRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

long area(const ScreenRect& r) {
    return long{r.w} * r.h;
}

// Adds r to the n areas in list, keeping them apart: an area that overlaps another takes it in,
// and when the list is full r joins the area that grows least by it.
void add_area(ScreenRect* list, int& n, ScreenRect r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (;;) {
        int joined = -1;
        for (int i = 0; i < n && joined < 0; i++)
            if (overlap(list[i], r)) joined = i;
        if (joined < 0 && n == MAX_CHANGED_AREAS) {
            long least = 0;
            for (int i = 0; i < n; i++) {
                const long growth = area(united(list[i], r)) - area(list[i]);
                if (joined < 0 || growth < least) joined = i, least = growth;
            }
        }
        if (joined < 0) break;
        r = united(list[joined], r);
        list[joined] = list[--n];
    }
    list[n++] = r;
}

// The columns [x0, x1) where two rows differ; false when they are equal. Rows are scanned 32
// bytes at a time from each end; within a word, the first differing byte is read off the
// difference's lowest or highest set bit, as a loop per byte would cost more than the scan.
static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");
constexpr int ROW_WORDS = SCREEN_W / 8;
static_assert(SCREEN_W % 32 == 0);

uint64_t word_difference(const uint8_t* now, const uint8_t* was, int i) {
    uint64_t a, b;
    std::memcpy(&a, now + 8 * i, sizeof a);
    std::memcpy(&b, was + 8 * i, sizeof b);
    return a ^ b;
}

uint64_t group_difference(const uint8_t* now, const uint8_t* was, int i) {
    return word_difference(now, was, i) | word_difference(now, was, i + 1) |
           word_difference(now, was, i + 2) | word_difference(now, was, i + 3);
}

bool changed_columns(const uint8_t* now, const uint8_t* was, int& x0, int& x1) {
    int i = 0;
    while (i < ROW_WORDS && group_difference(now, was, i) == 0) i += 4;
    if (i == ROW_WORDS) return false;
    uint64_t d;
    while ((d = word_difference(now, was, i)) == 0) i++;
    x0 = 8 * i + std::countr_zero(d) / 8;
    int j = ROW_WORDS - 4;
    while (group_difference(now, was, j) == 0) j -= 4;
    j += 3;
    while ((d = word_difference(now, was, j)) == 0) j--;
    x1 = 8 * j + 8 - std::countl_zero(d) / 8;
    return true;
}

// Rows are first compared in blocks: most of them are equal, and one call of memcmp over a
// block costs far less than one a row.
constexpr int BLOCK_ROWS = 8;
static_assert(SCREEN_H % BLOCK_ROWS == 0);

// Takes in the framebuffer's changes: runs of changed rows become one area each.
void framebuffer_changes(ShownPicture& s, ScreenRect* list, int& n) {
    ScreenRect band; // the run of changed rows so far
    int band_x1 = 0;
    const auto close_band = [&] {
        if (band.h == 0) return;
        band.w = band_x1 - band.x;
        add_area(list, n, band);
        band = {};
    };
    for (int y = 0; y < SCREEN_H; y++) {
        uint8_t* was = s.vram + y * SCREEN_W;
        const uint8_t* now = pc_vram + y * SCREEN_W;
        if (y % BLOCK_ROWS == 0 && std::memcmp(was, now, BLOCK_ROWS * SCREEN_W) == 0) {
            y += BLOCK_ROWS - 1;
            close_band();
            continue;
        }
        int x0 = 0, x1 = 0;
        if (!changed_columns(now, was, x0, x1)) {
            close_band();
            continue;
        }
        // Word by word: a changed span is mostly a few words, and a string copy's start-up
        // would cost more than the whole span.
        for (int i = x0 / 8; i < (x1 + 7) / 8; i++) {
            uint64_t w;
            std::memcpy(&w, now + 8 * i, sizeof w);
            std::memcpy(was + 8 * i, &w, sizeof w);
        }
        if (band.h == 0) {
            band = {x0, y, 0, 0};
            band_x1 = x1;
        }
        band.x = std::min(band.x, x0);
        band_x1 = std::max(band_x1, x1);
        band.h = y + 1 - band.y;
    }
    close_band();
}

} // namespace

CursorLook cursor_look() {
    CursorLook look;
    if (!mouse.installed || mouse.visibility != 0 || pc_video_mode() != 0x13) return look;
    look.shown = true;
    look.left = mouse.x / 2 - mouse.hot_x;
    look.top = mouse.y - mouse.hot_y;
    std::copy(std::begin(mouse.masks), std::end(mouse.masks), look.masks);
    return look;
}

ScreenRect cursor_area(const CursorLook& look) {
    if (!look.shown) return {};
    const int x0 = std::max(look.left, 0), y0 = std::max(look.top, 0);
    const int x1 = std::min(look.left + 16, SCREEN_W), y1 = std::min(look.top + 16, SCREEN_H);
    if (x0 >= x1 || y0 >= y1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void draw_cursor(const CursorLook& look, const uint8_t* vram, const uint32_t* lut, uint32_t* dst,
                 int pitch, const ScreenRect& clip) {
    const ScreenRect a = cursor_area(look);
    const int x0 = std::max(a.x, clip.x), x1 = std::min(a.x + a.w, clip.x + clip.w);
    const int y0 = std::max(a.y, clip.y), y1 = std::min(a.y + a.h, clip.y + clip.h);
    if (x0 >= x1) return;
    // Screen mask ANDs, cursor mask XORs the pixel's index: 1/0 keeps it, 0/0 gives 0,
    // 0/1 gives 255, 1/1 inverts. Only the pixels a mask changes are visited: dst already holds
    // the others' colours. Bit 15 is the leftmost column.
    const unsigned clip_bits = (0xFFFFu >> (x0 - look.left)) & (0xFFFFu << (look.left + 16 - x1));
    for (int y = y0; y < y1; y++) {
        const unsigned and_bits = look.masks[y - look.top],
                       xor_bits = look.masks[16 + y - look.top];
        const uint8_t* from = vram + y * SCREEN_W;
        uint32_t* to = dst + y * pitch;
        for (unsigned bits = (~and_bits | xor_bits) & clip_bits; bits != 0; bits &= bits - 1) {
            const int bit = std::countr_zero(bits);
            const int x = look.left + 15 - bit;
            const uint32_t and_mask = 0xFFu & (0u - ((and_bits >> bit) & 1u));
            const uint32_t xor_mask = 0xFFu & (0u - ((xor_bits >> bit) & 1u));
            to[x] = lut[(uint32_t{from[x]} & and_mask) ^ xor_mask];
        }
    }
}

int present_changes(ShownPicture& s, ScreenRect* out) {
    const uint8_t mode = pc_video_mode();
    const CursorLook cursor = cursor_look();
    const bool redo = !s.valid || mode != s.mode || std::memcmp(s.dac, pc_dac(), sizeof s.dac) != 0;
    if (!redo && mode != 0x13) return 0; // the text console lives on standard output
    int n = 0;
    if (redo) {
        s.valid = true;
        s.mode = mode;
        std::memcpy(s.dac, pc_dac(), sizeof s.dac);
        std::memcpy(s.vram, pc_vram, sizeof s.vram);
        palette_argb(s.dac, s.lut);
        if (mode != 0x13) std::fill(std::begin(s.argb), std::end(s.argb), 0xFF000000u);
        out[n++] = whole_screen;
    } else {
        framebuffer_changes(s, out, n);
        if (!(cursor == s.cursor)) {
            add_area(out, n, cursor_area(s.cursor));
            add_area(out, n, cursor_area(cursor));
        }
    }
    s.cursor = cursor;
    if (mode != 0x13) return n;
    for (int i = 0; i < n; i++) {
        const ScreenRect& r = out[i];
        const int at = r.y * SCREEN_W + r.x;
        convert_indices(s.vram + at, SCREEN_W, s.argb + at, SCREEN_W, r.w, r.h, s.lut);
        draw_cursor(cursor, s.vram, s.lut, s.argb, SCREEN_W, r);
    }
    return n;
}
