// Host keys to PC keys: SDL scan codes read as a US keyboard.
#pragma once

#include "platform/devices.h"

#include <SDL.h>

#include <cstdint>

enum class HostKey {
    None,     // no PC key (e.g. the Windows keys)
    Key,      // a key with BIOS codes
    Modifier, // Shift, Ctrl, Alt and the locks: set 1 bytes only, the BIOS queues nothing
};

// The PC key for a host key with the modifiers mod (SDL_Keymod bits) held: the character with
// Shift and Caps Lock applied, 0 and the scan code with Ctrl or Alt, the BIOS's shifted codes
// for the function keys, the keypad by Num Lock.
HostKey pc_key_from_sdl(SDL_Scancode sc, uint16_t mod, PcKey& key);
