/*
 * Turns a host key code and its modifiers into a PC key by trying the letter range, the function
 * keys and a set of tables. Characters and named keys are looked up by pc_key_from_char and
 * pc_key_from_name, and the modifiers then adjust the result; keypad and modifier keys are built
 * straight from their table rows. No code stands in two tables, so the order of the lookups does
 * not affect the result.
 */
#include "platform/view/keys.h"

#include <cctype>

namespace {

struct CharKey {
    int sc;
    char plain, shifted;
};

// The shifted column is the US layout's. Caps Lock plays no part here, as it does for letters.
constexpr CharKey char_keys[] = {
    {usb::NUM_1, '1', '!'},       {usb::NUM_2, '2', '@'},        {usb::NUM_3, '3', '#'},
    {usb::NUM_4, '4', '$'},       {usb::NUM_5, '5', '%'},        {usb::NUM_6, '6', '^'},
    {usb::NUM_7, '7', '&'},       {usb::NUM_8, '8', '*'},        {usb::NUM_9, '9', '('},
    {usb::NUM_0, '0', ')'},       {usb::MINUS, '-', '_'},        {usb::EQUALS, '=', '+'},
    {usb::LEFTBRACKET, '[', '{'}, {usb::RIGHTBRACKET, ']', '}'}, {usb::SEMICOLON, ';', ':'},
    {usb::APOSTROPHE, '\'', '"'}, {usb::GRAVE, '`', '~'},        {usb::BACKSLASH, '\\', '|'},
    {usb::COMMA, ',', '<'},       {usb::PERIOD, '.', '>'},       {usb::SLASH, '/', '?'},
};

struct NamedKey {
    int sc;
    // Handed to pc_key_from_name, so it must be a spelling that function knows.
    const char* name;
};

constexpr NamedKey named_keys[] = {
    {usb::RETURN, "ENTER"},  {usb::ESCAPE, "ESC"},  {usb::BACKSPACE, "BACKSPACE"},
    {usb::TAB, "TAB"},       {usb::SPACE, "SPACE"}, {usb::UP, "UP"},
    {usb::DOWN, "DOWN"},     {usb::LEFT, "LEFT"},   {usb::RIGHT, "RIGHT"},
    {usb::HOME, "HOME"},     {usb::END, "END"},     {usb::PAGEUP, "PGUP"},
    {usb::PAGEDOWN, "PGDN"}, {usb::INSERT, "INS"},  {usb::DELETE, "DEL"},
};

struct ModifierKey {
    int sc;
    uint8_t scan;
    bool grey;
};

// The left and right Ctrl share scan code 0x1D and the two Alts 0x38; only grey tells them apart.
// The Shift keys have a code each.
constexpr ModifierKey modifier_keys[] = {
    {usb::LSHIFT, 0x2A, false},   {usb::RSHIFT, 0x36, false},       {usb::LCTRL, 0x1D, false},
    {usb::RCTRL, 0x1D, true},     {usb::LALT, 0x38, false},         {usb::RALT, 0x38, true},
    {usb::CAPSLOCK, 0x3A, false}, {usb::NUMLOCKCLEAR, 0x45, false}, {usb::SCROLLLOCK, 0x46, false},
};

// Keypad digits and point: the character with Num Lock, else the cursor key of that place
// (without the grey prefix, as the keypad sends it).
struct PadKey {
    int sc;
    char digit;
    // Serves as the second code too when the key acts as a cursor key.
    uint8_t scan;
};

constexpr PadKey pad_keys[] = {
    {usb::KP_7, '7', 0x47}, {usb::KP_8, '8', 0x48},      {usb::KP_9, '9', 0x49},
    {usb::KP_4, '4', 0x4B}, {usb::KP_5, '5', 0x4C},      {usb::KP_6, '6', 0x4D},
    {usb::KP_1, '1', 0x4F}, {usb::KP_2, '2', 0x50},      {usb::KP_3, '3', 0x51},
    {usb::KP_0, '0', 0x52}, {usb::KP_PERIOD, '.', 0x53},
};

struct PadOp {
    int sc;
    uint8_t ascii, scan;
    bool grey;
};

// Enter and the slash have the scan codes of their main keyboard twins, so grey marks the
// keypad's.
constexpr PadOp pad_ops[] = {
    {usb::KP_ENTER, 13, 0x1C, true},      {usb::KP_DIVIDE, '/', 0x35, true},
    {usb::KP_MULTIPLY, '*', 0x37, false}, {usb::KP_MINUS, '-', 0x4A, false},
    {usb::KP_PLUS, '+', 0x4E, false},
};

// F1..F12 with a modifier: the BIOS's second codes for Shift, Ctrl and Alt.
uint8_t function_second(int n, uint16_t mod) {
    // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift. Ctrl+F3 gives 0x5E + 2
    // = 0x60.
    if (n <= 10) {
        if (mod & keymod::ALT) return static_cast<uint8_t>(0x68 + n - 1);
        if (mod & keymod::CTRL) return static_cast<uint8_t>(0x5E + n - 1);
        if (mod & keymod::SHIFT) return static_cast<uint8_t>(0x54 + n - 1);
        return static_cast<uint8_t>(0x3B + n - 1);
    }
    // F11 and F12 have their own run of codes, two for each modifier: Alt+F12 gives 0x8B + 1 =
    // 0x8C.
    const int i = n - 11;
    if (mod & keymod::ALT) return static_cast<uint8_t>(0x8B + i);
    if (mod & keymod::CTRL) return static_cast<uint8_t>(0x89 + i);
    if (mod & keymod::SHIFT) return static_cast<uint8_t>(0x87 + i);
    return static_cast<uint8_t>(0x85 + i);
}

// Ctrl or Alt with a character key: 0 and the scan code, a code no meaning of the programs uses
// (the BIOS's Ctrl+H would read as Backspace). Ctrl alone makes Z and Y undo and redo.
void apply_ctrl_alt(PcKey& key, uint16_t mod) {
    // Ctrl together with Alt is treated as Alt, in the branch below.
    if ((mod & keymod::CTRL) && !(mod & keymod::ALT)) {
        key_apply_ctrl(key, (mod & keymod::SHIFT) != 0);
    } else if (mod & (keymod::CTRL | keymod::ALT)) {
        key.ascii = 0;
        // Reads the scan code already in key, so the character lookup must have filled it before
        // this function is called.
        key.bios_second = key.scan;
    }
}

} // namespace

HostKey pc_key_from_host(int sc, uint16_t mod, PcKey& key) {
    const bool shift = (mod & keymod::SHIFT) != 0;

    if (sc >= usb::A && sc <= usb::Z) {
        char c = static_cast<char>('a' + (sc - usb::A));
        // Shift and Caps Lock cancel out: with both on, the letter stays small.
        if (shift != ((mod & keymod::CAPS) != 0)) c = static_cast<char>(std::toupper(c));
        if (!pc_key_from_char(c, key)) return HostKey::None;
        apply_ctrl_alt(key, mod);
        return HostKey::Key;
    }
    for (const CharKey& k : char_keys)
        if (k.sc == sc) {
            if (!pc_key_from_char(shift ? k.shifted : k.plain, key)) return HostKey::None;
            apply_ctrl_alt(key, mod);
            return HostKey::Key;
        }
    if (sc >= usb::F1 && sc <= usb::F12) {
        // Counts on the usages from F1 to F12 being consecutive: F12 is 69, so n is 1 + (69 - 58)
        // = 12, the last name.
        const int n = 1 + (sc - usb::F1);
        static const char* const names[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                            "F7", "F8", "F9", "F10", "F11", "F12"};
        if (!pc_key_from_name(names[n - 1], key)) return HostKey::None;
        // The name lookup knows nothing of the modifiers, so its second code is replaced after it.
        key.bios_second = function_second(n, mod);
        return HostKey::Key;
    }
    // The modifiers are not consulted here: Ctrl+Left gives the same key as Left.
    for (const NamedKey& k : named_keys)
        if (k.sc == sc) return pc_key_from_name(k.name, key) ? HostKey::Key : HostKey::None;
    for (const PadKey& k : pad_keys)
        if (k.sc == sc) {
            // A digit needs Num Lock on and Shift up. Keypad 7 is then '7' with scan code 0x47;
            // otherwise it has no character and 0x47 stands in both code fields.
            if ((mod & keymod::NUM) && !shift)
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
            // The key carries only its scan code and the grey mark; the result Modifier tells the
            // caller that there is no character to queue.
            key = PcKey{0, k.scan, k.grey, 0};
            return HostKey::Modifier;
        }
    // Codes in no table, such as the Windows keys, end here with key left as the caller passed it.
    return HostKey::None;
}
