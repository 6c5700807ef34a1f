// MOULIB: the mouse driver's services as the editors use them.
#pragma once

#include <cstdint>

// Pointer column (0-319), row (0-199) and button bits (bit 0 left, bit 1 right) as of the last
// get_mouse_pos.
extern int16_t mx, my, button;

int16_t init_mouse();
void show_mouse();
void hidd_mouse();
void get_mouse_pos();
void set_mouse_pos(uint16_t x, uint16_t y);
void set_mouse_scr(uint16_t x, uint16_t y);
// Installs the 64-byte cursor file's masks; a file that is missing or short keeps the cursor.
void set_mouse_cur(const char* name, uint16_t xpos, uint16_t ypos);
