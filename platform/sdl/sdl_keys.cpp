/*
 * Turns an SDL scan code and modifier bits into a PcKey, with no state kept between calls.
 * pc_key_from_sdl tries letters, other characters, function keys, named keys, the keypad and the
 * modifiers in turn, and the first match decides. Character and named keys get their codes from
 * pc_key_from_char and pc_key_from_name, while the keypad and modifier tables carry their own.
 * Ctrl and Alt are applied to a character key after its lookup.
 */
#include "platform/sdl/sdl_keys.h"

#include <cctype>

namespace {

struct CharKey {
    SDL_Scancode sc;
    char plain, shifted;
};

constexpr CharKey char_keys[] = {
    {SDL_SCANCODE_1, '1', '!'},           {SDL_SCANCODE_2, '2', '@'},
    {SDL_SCANCODE_3, '3', '#'},           {SDL_SCANCODE_4, '4', '$'},
    {SDL_SCANCODE_5, '5', '%'},           {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'},           {SDL_SCANCODE_8, '8', '*'},
    {SDL_SCANCODE_9, '9', '('},           {SDL_SCANCODE_0, '0', ')'},
    {SDL_SCANCODE_MINUS, '-', '_'},       {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_SEMICOLON, ';', ':'},   {SDL_SCANCODE_APOSTROPHE, '\'', '"'},
    {SDL_SCANCODE_GRAVE, '`', '~'},       {SDL_SCANCODE_BACKSLASH, '\\', '|'},
    {SDL_SCANCODE_COMMA, ',', '<'},       {SDL_SCANCODE_PERIOD, '.', '>'},
    {SDL_SCANCODE_SLASH, '/', '?'},
};

struct NamedKey {
    SDL_Scancode sc;
    const char* name;
};

constexpr NamedKey named_keys[] = {
    {SDL_SCANCODE_RETURN, "ENTER"},
    {SDL_SCANCODE_ESCAPE, "ESC"},
    {SDL_SCANCODE_BACKSPACE, "BACKSPACE"},
    {SDL_SCANCODE_TAB, "TAB"},
    {SDL_SCANCODE_SPACE, "SPACE"},
    {SDL_SCANCODE_UP, "UP"},
    {SDL_SCANCODE_DOWN, "DOWN"},
    {SDL_SCANCODE_LEFT, "LEFT"},
    {SDL_SCANCODE_RIGHT, "RIGHT"},
    {SDL_SCANCODE_HOME, "HOME"},
    {SDL_SCANCODE_END, "END"},
    {SDL_SCANCODE_PAGEUP, "PGUP"},
    {SDL_SCANCODE_PAGEDOWN, "PGDN"},
    {SDL_SCANCODE_INSERT, "INS"},
    {SDL_SCANCODE_DELETE, "DEL"},
};

// Left and right Ctrl share a scan code, as do left and right Alt, and differ only in grey.
struct ModifierKey {
    SDL_Scancode sc;
    uint8_t scan;
    bool grey;
};

constexpr ModifierKey modifier_keys[] = {
    {SDL_SCANCODE_LSHIFT, 0x2A, false},     {SDL_SCANCODE_RSHIFT, 0x36, false},
    {SDL_SCANCODE_LCTRL, 0x1D, false},      {SDL_SCANCODE_RCTRL, 0x1D, true},
    {SDL_SCANCODE_LALT, 0x38, false},       {SDL_SCANCODE_RALT, 0x38, true},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false},   {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false},
};

// Keypad digits and point: the character with Num Lock, else the cursor key of that place
// (without the grey prefix, as the keypad sends it).
struct PadKey {
    SDL_Scancode sc;
    char digit;
    uint8_t scan;
};

constexpr PadKey pad_keys[] = {
    {SDL_SCANCODE_KP_7, '7', 0x47},      {SDL_SCANCODE_KP_8, '8', 0x48},
    {SDL_SCANCODE_KP_9, '9', 0x49},      {SDL_SCANCODE_KP_4, '4', 0x4B},
    {SDL_SCANCODE_KP_5, '5', 0x4C},      {SDL_SCANCODE_KP_6, '6', 0x4D},
    {SDL_SCANCODE_KP_1, '1', 0x4F},      {SDL_SCANCODE_KP_2, '2', 0x50},
    {SDL_SCANCODE_KP_3, '3', 0x51},      {SDL_SCANCODE_KP_0, '0', 0x52},
    {SDL_SCANCODE_KP_PERIOD, '.', 0x53},
};

struct PadOp {
    SDL_Scancode sc;
    uint8_t ascii, scan;
    bool grey;
};

constexpr PadOp pad_ops[] = {
    {SDL_SCANCODE_KP_ENTER, 13, 0x1C, true},      {SDL_SCANCODE_KP_DIVIDE, '/', 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, '*', 0x37, false}, {SDL_SCANCODE_KP_MINUS, '-', 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, '+', 0x4E, false},
};

// F1..F12 with a modifier: the BIOS's second codes for Shift, Ctrl and Alt.
uint8_t function_second(int n, uint16_t mod) {
    // Alt is tested before Ctrl and Ctrl before Shift, so Ctrl+Alt+F1 gives the Alt code 0x68.
    // Each group is a run of ten: Shift+F3 is 0x54 + 3 - 1 = 0x56.
    if (n <= 10) {
        if (mod & KMOD_ALT) return static_cast<uint8_t>(0x68 + n - 1);
        if (mod & KMOD_CTRL) return static_cast<uint8_t>(0x5E + n - 1);
        if (mod & KMOD_SHIFT) return static_cast<uint8_t>(0x54 + n - 1);
        return static_cast<uint8_t>(0x3B + n - 1);
    }
    // F11 and F12 lie outside those runs, in pairs by modifier: Ctrl+F12 has i = 1 and gives 0x8A.
    const int i = n - 11;
    if (mod & KMOD_ALT) return static_cast<uint8_t>(0x8B + i);
    if (mod & KMOD_CTRL) return static_cast<uint8_t>(0x89 + i);
    if (mod & KMOD_SHIFT) return static_cast<uint8_t>(0x87 + i);
    return static_cast<uint8_t>(0x85 + i);
}

// Ctrl or Alt with a character key: 0 and the scan code, a code no meaning of the programs uses
// (the BIOS's Ctrl+H would read as Backspace). Ctrl alone makes Z and Y undo and redo.
void apply_ctrl_alt(PcKey& key, uint16_t mod) {
    // Ctrl with Alt also held takes the second branch, so it does not undo or redo. That branch
    // copies key.scan, so the key must be filled before the call; with neither held it stays as it
    // was.
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT)) {
        key_apply_ctrl(key, (mod & KMOD_SHIFT) != 0);
    } else if (mod & (KMOD_CTRL | KMOD_ALT)) {
        key.ascii = 0;
        key.bios_second = key.scan;
    }
}

} // namespace

HostKey pc_key_from_sdl(SDL_Scancode sc, uint16_t mod, PcKey& key) {
    const bool shift = (mod & KMOD_SHIFT) != 0;

    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        char c = static_cast<char>('a' + (sc - SDL_SCANCODE_A));
        // Shift and Caps Lock cancel out: with both on, the A key stays 'a'.
        if (shift != ((mod & KMOD_CAPS) != 0)) c = static_cast<char>(std::toupper(c));
        if (!pc_key_from_char(c, key)) return HostKey::None;
        apply_ctrl_alt(key, mod);
        return HostKey::Key;
    }
    for (const CharKey& k : char_keys)
        if (k.sc == sc) {
            // Caps Lock has no say here: with it on, the 1 key still gives '1' until Shift makes
            // it '!'.
            if (!pc_key_from_char(shift ? k.shifted : k.plain, key)) return HostKey::None;
            apply_ctrl_alt(key, mod);
            return HostKey::Key;
        }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        const int n = 1 + (sc - SDL_SCANCODE_F1);
        static const char* const names[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                            "F7", "F8", "F9", "F10", "F11", "F12"};
        if (!pc_key_from_name(names[n - 1], key)) return HostKey::None;
        // Must follow the lookup, as it overrides the second code for the modifiers held.
        key.bios_second = function_second(n, mod);
        return HostKey::Key;
    }
    // The modifiers are not looked at for these keys, so Shift+Tab gives the same PcKey as Tab.
    for (const NamedKey& k : named_keys)
        if (k.sc == sc) return pc_key_from_name(k.name, key) ? HostKey::Key : HostKey::None;
    for (const PadKey& k : pad_keys)
        if (k.sc == sc) {
            // With Num Lock, keypad 7 gives '7', scan code 0x47 and no second code; with Shift
            // held or Num Lock off it gives character 0 and 0x47 for both codes. Shift without Num
            // Lock does not bring the digit back.
            if ((mod & KMOD_NUM) && !shift)
                key = PcKey{static_cast<uint8_t>(k.digit), k.scan, false, 0};
            else
                key = PcKey{0, k.scan, false, k.scan};
            return HostKey::Key;
        }
    for (const PadOp& k : pad_ops)
        if (k.sc == sc) {
            key = PcKey{k.ascii, k.scan, k.grey, 0};
            return HostKey::Key;
        }
    for (const ModifierKey& k : modifier_keys)
        if (k.sc == sc) {
            key = PcKey{0, k.scan, k.grey, 0};
            return HostKey::Modifier;
        }
    // Reached only when nothing above matched, so key is still as the caller passed it.
    return HostKey::None;
}
