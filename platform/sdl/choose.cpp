// The backend of the programs: TEGEL_PLATFORM=headless selects the script backend of the
// tests, anything else a real window.
#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_backend.h"

#include <cstdlib>
#include <string>

std::unique_ptr<Backend> make_backend() {
    const char* which = std::getenv("TEGEL_PLATFORM");
    if (which && std::string(which) == "headless") return make_headless_backend();
    return make_sdl_backend();
}
