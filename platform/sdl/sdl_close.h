// The question before the window closes with unsaved work: a native message box, outside the
// 320 x 200 picture.
#pragma once

#include "platform/devices.h"

#include <SDL.h>

// Asks whether to keep the work in place and quit, quit without keeping it, or go back. context
// is the SDL_Window the box belongs to (or null). A box that cannot be shown keeps the work.
CloseAnswer sdl_ask_close(void* context, const char* place);
