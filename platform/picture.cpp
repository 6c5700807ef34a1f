// What the viewer sees: the framebuffer through the DAC, with the mouse cursor on top.
#include "platform/convert.h"
#include "platform/devices.h"
#include "platform/pc.h"
#include "platform/present.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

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

bool write_screenshot_png(const std::string& path) {
    std::vector<uint32_t> argb(SCREEN_BYTES);
    compose_argb(argb.data(), SCREEN_W);
    std::vector<uint8_t> rgb(SCREEN_BYTES * 3);
    for (int i = 0; i < SCREEN_BYTES; i++) {
        rgb[3 * i] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(argb[i]);
    }
    return write_rgb_png(path, rgb.data());
}

bool write_rgb_png(const std::string& path, const uint8_t* rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_W;
    image.height = SCREEN_H;
    image.format = PNG_FORMAT_RGB;
    const bool ok =
        png_image_write_to_file(&image, path.c_str(), 0, rgb, SCREEN_W * 3, nullptr) != 0;
    png_image_free(&image);
    return ok;
}
