#pragma once
#include "platform/devices.h"
#include <memory>
std::unique_ptr<Backend> make_sdl_backend();
