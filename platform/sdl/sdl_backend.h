#pragma once

#include "platform/devices.h"

#include <memory>

// The real-window backend: an SDL2 window showing the framebuffer, mouse and keyboard from its
// events, the speaker through SDL audio. The window opens on the first sync or wait.
std::unique_ptr<Backend> make_sdl_backend();
