// What the viewer sees: the framebuffer through the DAC, with the mouse cursor on top.
#include "platform/devices.h"
#include "platform/mouse_state.h"
#include "platform/pc.h"

#include <cstdio>
#include <cstring>

namespace {

uint8_t last_vram[SCREEN_BYTES];
uint8_t last_dac[768];
uint32_t last_mouse_version = ~0u;
bool have_last = false;

uint32_t argb_of(const uint8_t* dac, uint8_t index) {
    const uint8_t* c = dac + 3 * index;
    return 0xFF000000u | (uint32_t{dac_to_8bit(c[0])} << 16) | (uint32_t{dac_to_8bit(c[1])} << 8) |
           dac_to_8bit(c[2]);
}

// Two pixels a lookup: the colours of every pair of indices, rebuilt when the palette changes.
// Half the lookups and stores of a table of 256, which is what a frame's time goes into.
uint64_t pair_lut[65536];
uint8_t pair_lut_dac[768];
bool pair_lut_valid = false;

void update_pair_lut() {
    const uint8_t* dac = pc_dac();
    if (pair_lut_valid && std::memcmp(pair_lut_dac, dac, sizeof pair_lut_dac) == 0) return;
    uint32_t lut[256];
    for (int i = 0; i < 256; i++) lut[i] = argb_of(dac, static_cast<uint8_t>(i));
    for (int hi = 0; hi < 256; hi++)
        for (int lo = 0; lo < 256; lo++) pair_lut[hi << 8 | lo] = lut[lo] | uint64_t{lut[hi]} << 32;
    std::memcpy(pair_lut_dac, dac, sizeof pair_lut_dac);
    pair_lut_valid = true;
}

} // namespace

void compose_argb(uint32_t* dst, int pitch) {
    if (pc_video_mode() != 0x13) { // text mode: the console lives on standard output
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = 0; x < SCREEN_W; x++) dst[y * pitch + x] = 0xFF000000u;
        return;
    }
    update_pair_lut();
    for (int y = 0; y < SCREEN_H; y++) {
        const uint8_t* src = pc_vram + y * SCREEN_W;
        uint32_t* row = dst + y * pitch;
        for (int x = 0; x < SCREEN_W; x += 2) {
            uint16_t pair; // little-endian: the left pixel is the low byte and lands first
            std::memcpy(&pair, src + x, sizeof pair);
            const uint64_t colours = pair_lut[pair];
            std::memcpy(row + x, &colours, sizeof colours);
        }
    }
    if (!mouse.installed || mouse.visibility != 0) return;

    // Screen mask ANDs, cursor mask XORs the pixel's index: 1/0 keeps it, 0/0 gives 0,
    // 0/1 gives 255, 1/1 inverts.
    const int left = mouse.x / 2 - mouse.hot_x, top = mouse.y - mouse.hot_y;
    for (int r = 0; r < 16; r++) {
        const int y = top + r;
        if (y < 0 || y >= SCREEN_H) continue;
        for (int c = 0; c < 16; c++) {
            const int x = left + c;
            if (x < 0 || x >= SCREEN_W) continue;
            const uint16_t bit = static_cast<uint16_t>(0x8000u >> c);
            const uint8_t and_mask = (mouse.masks[r] & bit) ? 0xFF : 0x00;
            const uint8_t xor_mask = (mouse.masks[16 + r] & bit) ? 0xFF : 0x00;
            const uint8_t index =
                static_cast<uint8_t>((pc_vram[y * SCREEN_W + x] & and_mask) ^ xor_mask);
            dst[y * pitch + x] = static_cast<uint32_t>(pair_lut[index]); // the pair (index, 0)
        }
    }
}

bool picture_changed() {
    const bool changed = !have_last || mouse.version != last_mouse_version ||
                         std::memcmp(last_vram, pc_vram, sizeof last_vram) != 0 ||
                         std::memcmp(last_dac, pc_dac(), sizeof last_dac) != 0;
    if (changed) {
        std::memcpy(last_vram, pc_vram, sizeof last_vram);
        std::memcpy(last_dac, pc_dac(), sizeof last_dac);
        last_mouse_version = mouse.version;
        have_last = true;
    }
    return changed;
}
