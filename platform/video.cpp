// Video BIOS mode set, the framebuffer and the VGA DAC.
#include "platform/devices.h"
#include "platform/pc.h"

#include <cstring>

uint8_t pc_vram[SCREEN_BYTES];

namespace {
uint8_t video_mode = 3;
uint8_t dac[768];
unsigned dac_index = 0; // next DAC byte: entry * 3 + channel
} // namespace

void pc_set_video_mode(uint8_t mode) {
    backend(); // a bad script is refused before the program shows anything
    video_mode = mode;
    if (mode == 0x13) std::memset(pc_vram, 0, sizeof pc_vram);
}

uint8_t pc_video_mode() {
    return video_mode;
}

void pc_outp(uint16_t port, uint8_t value) {
    switch (port) {
    case 0x3C8:
        dac_index = value * 3u;
        break;
    case 0x3C9:
        dac[dac_index] = value & 63; // the DAC keeps six bits a channel
        dac_index = (dac_index + 1) % 768;
        break;
    default:
        break; // 0x20 (end of interrupt) needs nothing here
    }
}

void video_power_on() {
    video_mode = 3;
    std::memset(pc_vram, 0, sizeof pc_vram);
    std::memset(dac, 0, sizeof dac);
    dac_index = 0;
}

const uint8_t* pc_dac() {
    return dac;
}
