/*
 * Installs an Xlib I/O error handler when the window runs on X11, and does nothing elsewhere.
 */
#include "platform/sdl/sdl_x11.h"

#include "platform/devices.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

extern "C" int connection_lost(Display*) {
    host_display_gone();
}

} // namespace

void sdl_watch_display(SDL_Window* window) {
    SDL_SysWMinfo wm;
    // SDL_GetWindowWMInfo needs the version filled in first.
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11)
        XSetIOErrorHandler(connection_lost);
}
