// The host's turns: the one backend of this executable, created on first use and shut down
// once, and platform_sync, through which every turn the program gives the host passes.
#include "platform/devices.h"

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<Backend> chosen;
bool shut_down = false;
bool starting = true;

} // namespace

Backend& backend() {
    if (!chosen) {
        chosen = make_backend();
        std::atexit(backend_shutdown);
    }
    return *chosen;
}

void backend_shutdown() {
    if (chosen && !shut_down) {
        shut_down = true;
        chosen->shutdown();
    }
}

void platform_sync(Sync kind) {
    report_flush(); // the program took the file it opened: an input call follows its checks
    if (kind != Sync::Install) starting = false;
    backend().sync(kind);
    host_after_sync();
}

bool in_startup() {
    return starting;
}
