// The backend of tests and fuzz targets: always the script backend, never a window.
#include "platform/devices.h"
#include "platform/headless/headless.h"

std::unique_ptr<Backend> make_backend() {
    return make_headless_backend();
}
