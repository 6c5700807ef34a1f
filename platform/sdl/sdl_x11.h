// The window's X connection: a display that goes away ends the program cleanly.
#pragma once

struct SDL_Window;

// Under X, a lost connection keeps the unsaved work and ends the program at once
// (host_display_gone) instead of Xlib's exit, whose handlers wait forever for the display.
void sdl_watch_display(SDL_Window* window);
