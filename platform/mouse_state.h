// The mouse driver's state, shared by the driver and the picture composer.
#pragma once

#include <cstdint>

struct MouseState {
    bool installed = false;
    int visibility = -1;  // visible only at 0
    int x = 320, y = 100; // driver units: x in half pixels
    int min_x = 0, max_x = 639, min_y = 0, max_y = 199;
    uint16_t buttons = 0;
    uint16_t masks[32] = {}; // screen mask rows 0-15, cursor mask rows 16-31
    int hot_x = 0, hot_y = 0;
    uint32_t version = 0;         // bumped whenever the cursor may look different
    int wheel_x = 0, wheel_y = 0; // wheel notches not yet taken (right, towards the user)
};

extern MouseState mouse;
