// The browser build has no libpng: the page saves screenshots through the canvas (F12), and a
// headless script's "shot" is refused.
#include "platform/devices.h"

#include <cstdio>

bool write_rgb_png(const std::string& path, const uint8_t*) {
    std::fprintf(stderr, "tegel: %s: this build writes no PNG files\n", path.c_str());
    return false;
}

bool write_screenshot_png(const std::string& path) {
    return write_rgb_png(path, nullptr);
}
