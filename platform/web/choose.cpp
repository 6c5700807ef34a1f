// The backend of the browser build: TEGEL_PLATFORM=headless selects the script backend (the
// tests run the wasm programs under node so), anything else the web page.
#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "platform/web/web_backend.h"

#include <cstdlib>
#include <string>

std::unique_ptr<Backend> make_backend() {
    const char* which = std::getenv("TEGEL_PLATFORM");
    if (which && std::string(which) == "headless") return make_headless_backend();
    return make_web_backend();
}
