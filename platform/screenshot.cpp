// The composed picture and test pictures as PNG files (libpng); the browser build has none.
#include "platform/devices.h"
#include "platform/pc.h"

#include <png.h>

#include <cstring>
#include <vector>

// Flattens the composed 0xAARRGGBB picture into packed RGB bytes and has libpng write them, so the
// saved image includes the mouse cursor; outside mode 13h compose_argb gives plain black.
bool write_screenshot_png(const std::string& path) {
    std::vector<uint32_t> argb(SCREEN_BYTES);
    compose_argb(argb.data(), SCREEN_W);
    std::vector<uint8_t> rgb(SCREEN_BYTES * 3);
    for (int i = 0; i < SCREEN_BYTES; i++) {
        // Shifts pick channels by value, whatever the byte order in memory: 0xFF102030 gives 0x10,
        // 0x20, 0x30, and alpha is dropped.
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
