// What the viewer sees: the framebuffer through the DAC, with the mouse cursor on top.
#include "platform/convert.h"
#include "platform/devices.h"
#include "platform/pc.h"
#include "platform/present.h"

#include <cstdio>
#include <cstring>

void compose_argb(uint32_t* dst, int pitch) {
    if (pc_video_mode() != 0x13) { // text mode: the console lives on standard output
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = 0; x < SCREEN_W; x++) dst[y * pitch + x] = 0xFF000000u;
        return;
    }
    uint32_t lut[256];
    palette_argb(pc_dac(), lut);
    convert_indices(pc_vram, SCREEN_W, dst, pitch, SCREEN_W, SCREEN_H, lut);
    draw_cursor(cursor_look(), pc_vram, lut, dst, pitch, ScreenRect{0, 0, SCREEN_W, SCREEN_H});
}
