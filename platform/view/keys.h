// Host keys to PC keys: USB usage codes (the scan codes SDL and the page's backend deliver) read
// as a US keyboard. No window library here: both window backends hand over plain numbers.
#pragma once

#include "platform/devices.h"

#include <cstdint>

// The USB keyboard usages the mapping knows (SDL's scan codes carry the same values).
namespace usb {
enum : int {
    A = 4,
    Z = 29,
    NUM_1 = 30,
    NUM_2,
    NUM_3,
    NUM_4,
    NUM_5,
    NUM_6,
    NUM_7,
    NUM_8,
    NUM_9,
    NUM_0,
    RETURN = 40,
    ESCAPE,
    BACKSPACE,
    TAB,
    SPACE,
    MINUS,
    EQUALS,
    LEFTBRACKET,
    RIGHTBRACKET,
    BACKSLASH,
    SEMICOLON = 51,
    APOSTROPHE,
    GRAVE,
    COMMA,
    PERIOD,
    SLASH,
    CAPSLOCK,
    F1 = 58,
    F12 = 69,
    SCROLLLOCK = 71,
    INSERT = 73,
    HOME,
    PAGEUP,
    DELETE,
    END,
    PAGEDOWN,
    RIGHT,
    LEFT,
    DOWN,
    UP,
    NUMLOCKCLEAR,
    KP_DIVIDE,
    KP_MULTIPLY,
    KP_MINUS,
    KP_PLUS,
    KP_ENTER,
    KP_1,
    KP_2,
    KP_3,
    KP_4,
    KP_5,
    KP_6,
    KP_7,
    KP_8,
    KP_9,
    KP_0,
    KP_PERIOD,
    LCTRL = 224,
    LSHIFT,
    LALT,
    LGUI,
    RCTRL,
    RSHIFT,
    RALT,
    COUNT = 512, // every code is below this
};
} // namespace usb

// Modifier bits held with a key (the values of SDL's SDL_Keymod).
namespace keymod {
enum : uint16_t {
    LSHIFT = 0x0001,
    RSHIFT = 0x0002,
    LCTRL = 0x0040,
    RCTRL = 0x0080,
    LALT = 0x0100,
    RALT = 0x0200,
    NUM = 0x1000,
    CAPS = 0x2000,
    SHIFT = LSHIFT | RSHIFT,
    CTRL = LCTRL | RCTRL,
    ALT = LALT | RALT,
};
} // namespace keymod

enum class HostKey {
    None,     // no PC key (e.g. the Windows keys)
    Key,      // a key with BIOS codes
    Modifier, // Shift, Ctrl, Alt and the locks: set 1 bytes only, the BIOS queues nothing
};

// The PC key for the host key sc (a USB usage) with the modifiers mod (keymod bits) held: the
// character with Shift and Caps Lock applied, 0 and the scan code with Ctrl or Alt, the BIOS's
// shifted codes for the function keys, the keypad by Num Lock.
HostKey pc_key_from_host(int sc, uint16_t mod, PcKey& key);
