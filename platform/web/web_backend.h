#pragma once

#include "platform/devices.h"

#include <memory>

// The backend of the web page: the picture in the page's canvas, input from the page's events,
// the speaker through Web Audio. Waits hand the page its turn (ASYNCIFY).
std::unique_ptr<Backend> make_web_backend();
