// The browser build has no libpng: the page saves screenshots through the canvas (F12), and a
// headless script's "shot" is refused.
#include "platform/devices.h"

#include <cstdio>

bool write_screenshot_png(const std::string& path) {
    std::fprintf(stderr, "tegel: %s: this build writes no PNG files\n", path.c_str());
    return false;
}
