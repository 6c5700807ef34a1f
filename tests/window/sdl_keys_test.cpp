// Host keys as the PC sees them, on a US layout.
#include "platform/view/keys.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

// One row pairs a host key and a mask of SDL modifier bits with the result expected for it. An
// ascii of 0 means the key gives no character, and second then holds the code that identifies it.
struct KeyCase {
    SDL_Scancode sc;
    uint16_t mod;
    HostKey kind;
    uint8_t ascii, scan;
    bool grey;
    uint8_t second; // BIOS second code when ascii is 0
};

// Walks a table of host keys through pc_key_from_host and compares the fields it fills in. A new
// key or modifier rule needs only a new row.
TEST(SdlKeys, MapsToBiosCodesAndScanCodes) {
    // The modifiers change the character or the second code but not the scan code: F1 is 0x3B with
    // or without Shift, while its second code goes from 59 to 0x54. Caps Lock and Shift together
    // cancel out, so A gives 'a' again. Up and keypad 8 without Num Lock agree in scan code 0x48
    // and second code 72, and only grey tells them apart.
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, KMOD_NONE, HostKey::Key, 'a', 0x1E, false, 0},
        {SDL_SCANCODE_A, KMOD_LSHIFT, HostKey::Key, 'A', 0x1E, false, 0},
        {SDL_SCANCODE_A, KMOD_CAPS, HostKey::Key, 'A', 0x1E, false, 0},
        {SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, HostKey::Key, 'a', 0x1E, false, 0},
        {SDL_SCANCODE_Z, KMOD_NONE, HostKey::Key, 'z', 0x2C, false, 0},
        {SDL_SCANCODE_1, KMOD_NONE, HostKey::Key, '1', 0x02, false, 0},
        {SDL_SCANCODE_1, KMOD_LSHIFT, HostKey::Key, '!', 0x02, false, 0},
        {SDL_SCANCODE_0, KMOD_NONE, HostKey::Key, '0', 0x0B, false, 0},
        {SDL_SCANCODE_1, KMOD_CAPS, HostKey::Key, '1', 0x02, false, 0}, // caps: letters only
        {SDL_SCANCODE_PERIOD, KMOD_NONE, HostKey::Key, '.', 0x34, false, 0},
        {SDL_SCANCODE_SLASH, KMOD_LSHIFT, HostKey::Key, '?', 0x35, false, 0},
        {SDL_SCANCODE_EQUALS, KMOD_NONE, HostKey::Key, '=', 0x0D, false, 0},
        {SDL_SCANCODE_MINUS, KMOD_NONE, HostKey::Key, '-', 0x0C, false, 0},
        {SDL_SCANCODE_RETURN, KMOD_NONE, HostKey::Key, 13, 0x1C, false, 0},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, HostKey::Key, 27, 0x01, false, 0},
        {SDL_SCANCODE_BACKSPACE, KMOD_NONE, HostKey::Key, 8, 0x0E, false, 0},
        {SDL_SCANCODE_TAB, KMOD_NONE, HostKey::Key, 9, 0x0F, false, 0},
        {SDL_SCANCODE_SPACE, KMOD_NONE, HostKey::Key, 32, 0x39, false, 0},
        {SDL_SCANCODE_F1, KMOD_NONE, HostKey::Key, 0, 0x3B, false, 59},
        {SDL_SCANCODE_F10, KMOD_NONE, HostKey::Key, 0, 0x44, false, 68},
        {SDL_SCANCODE_F11, KMOD_NONE, HostKey::Key, 0, 0x57, false, 0x85},
        {SDL_SCANCODE_F1, KMOD_LSHIFT, HostKey::Key, 0, 0x3B, false, 0x54},
        {SDL_SCANCODE_F2, KMOD_LCTRL, HostKey::Key, 0, 0x3C, false, 0x5F},
        {SDL_SCANCODE_F10, KMOD_LALT, HostKey::Key, 0, 0x44, false, 0x71},
        {SDL_SCANCODE_UP, KMOD_NONE, HostKey::Key, 0, 0x48, true, 72},
        {SDL_SCANCODE_DOWN, KMOD_NONE, HostKey::Key, 0, 0x50, true, 80},
        {SDL_SCANCODE_LEFT, KMOD_NONE, HostKey::Key, 0, 0x4B, true, 75},
        {SDL_SCANCODE_RIGHT, KMOD_LSHIFT, HostKey::Key, 0, 0x4D, true, 77},
        {SDL_SCANCODE_HOME, KMOD_NONE, HostKey::Key, 0, 0x47, true, 71},
        {SDL_SCANCODE_END, KMOD_NONE, HostKey::Key, 0, 0x4F, true, 79},
        {SDL_SCANCODE_PAGEUP, KMOD_NONE, HostKey::Key, 0, 0x49, true, 73},
        {SDL_SCANCODE_PAGEDOWN, KMOD_NONE, HostKey::Key, 0, 0x51, true, 81},
        {SDL_SCANCODE_INSERT, KMOD_NONE, HostKey::Key, 0, 0x52, true, 82},
        {SDL_SCANCODE_DELETE, KMOD_NONE, HostKey::Key, 0, 0x53, true, 83},
        // Ctrl+H must not read as Backspace, nor Ctrl+M as Enter.
        {SDL_SCANCODE_H, KMOD_LCTRL, HostKey::Key, 0, 0x23, false, 0x23},
        {SDL_SCANCODE_M, KMOD_RCTRL, HostKey::Key, 0, 0x32, false, 0x32},
        {SDL_SCANCODE_X, KMOD_LALT, HostKey::Key, 0, 0x2D, false, 0x2D},
        {SDL_SCANCODE_KP_8, KMOD_NUM, HostKey::Key, '8', 0x48, false, 0},
        {SDL_SCANCODE_KP_8, KMOD_NONE, HostKey::Key, 0, 0x48, false, 72},
        {SDL_SCANCODE_KP_2, KMOD_NONE, HostKey::Key, 0, 0x50, false, 80},
        {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, HostKey::Key, '.', 0x53, false, 0},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, HostKey::Key, 13, 0x1C, true, 0},
        {SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, HostKey::Key, '/', 0x35, true, 0},
        {SDL_SCANCODE_KP_MINUS, KMOD_NONE, HostKey::Key, '-', 0x4A, false, 0},
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, HostKey::Modifier, 0, 0x2A, false, 0},
        {SDL_SCANCODE_RSHIFT, KMOD_NONE, HostKey::Modifier, 0, 0x36, false, 0},
        {SDL_SCANCODE_LCTRL, KMOD_NONE, HostKey::Modifier, 0, 0x1D, false, 0},
        {SDL_SCANCODE_RCTRL, KMOD_NONE, HostKey::Modifier, 0, 0x1D, true, 0},
        {SDL_SCANCODE_LALT, KMOD_NONE, HostKey::Modifier, 0, 0x38, false, 0},
        {SDL_SCANCODE_CAPSLOCK, KMOD_NONE, HostKey::Modifier, 0, 0x3A, false, 0},
    };
    for (const KeyCase& c : cases) {
        // A fresh PcKey for each row keeps a field that the call leaves alone from passing on the
        // value of the row before.
        PcKey k;
        // All rows share the same checks, so a failure would not show which key it came from
        // without this trace.
        SCOPED_TRACE(::testing::Message() << SDL_GetScancodeName(c.sc) << " mod " << c.mod);
        // A wrong kind ends the whole test here, because the fields below mean little then; the
        // EXPECT checks let the remaining fields and rows run on.
        ASSERT_EQ(pc_key_from_host(c.sc, c.mod, k), c.kind);
        EXPECT_EQ(k.ascii, c.ascii);
        EXPECT_EQ(k.scan, c.scan);
        EXPECT_EQ(k.grey, c.grey);
        // The second code is compared only for keys without a character. Rows for characters and
        // modifiers carry a 0 there that is not checked.
        if (c.ascii == 0 && c.kind == HostKey::Key) {
            EXPECT_EQ(k.bios_second, c.second);
        }
    }
}

// Keys outside the PC set must be reported as None rather than mapped to some nearby key. F13
// marks the upper end of the function keys, as F1 to F12 do map.
TEST(SdlKeys, KeysWithoutAPcKeyAreNone) {
    for (SDL_Scancode sc :
         {SDL_SCANCODE_LGUI, SDL_SCANCODE_APPLICATION, SDL_SCANCODE_F13, SDL_SCANCODE_UNKNOWN}) {
        PcKey k;
        EXPECT_EQ(pc_key_from_host(sc, KMOD_NONE, k), HostKey::None) << SDL_GetScancodeName(sc);
    }
}

// Ctrl with Z or Y is undo or redo (and no BIOS code); with Alt as well it is not.
TEST(SdlKeys, CtrlZAndCtrlYAreUndoAndRedo) {
    // The command is expected beside the normal key data. A null name marks a combination that is
    // not compared with a script name.
    const struct {
        SDL_Scancode sc;
        uint16_t mod;
        PcCommand command;
        const char* name; // the script's name for the same key
    } cases[] = {
        {SDL_SCANCODE_Z, KMOD_LCTRL, PcCommand::Undo, "CTRL+Z"},
        {SDL_SCANCODE_Z, KMOD_RCTRL | KMOD_CAPS, PcCommand::Undo, "CTRL+Z"},
        {SDL_SCANCODE_Y, KMOD_LCTRL, PcCommand::Redo, "CTRL+Y"},
        {SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, PcCommand::Redo, "CTRL+SHIFT+Z"},
        {SDL_SCANCODE_A, KMOD_LCTRL, PcCommand::None, "CTRL+A"},
        {SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LALT, PcCommand::None, nullptr},
        {SDL_SCANCODE_Z, KMOD_LALT, PcCommand::None, nullptr},
        {SDL_SCANCODE_Z, KMOD_NONE, PcCommand::None, "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << SDL_GetScancodeName(c.sc) << " mod " << c.mod);
        PcKey k;
        // Undo and redo still arrive as an ordinary Key; the command is an extra field and not a
        // kind of its own.
        ASSERT_EQ(pc_key_from_host(c.sc, c.mod, k), HostKey::Key);
        EXPECT_EQ(k.command, c.command);
        // KMOD_CTRL and KMOD_ALT each cover the left and right key, so a row with either side gets
        // in. Only the plain z row skips this block, since it does have a character.
        if (c.mod & (KMOD_CTRL | KMOD_ALT)) {
            EXPECT_EQ(k.ascii, 0);
            // With Ctrl or Alt the second code repeats the scan code, so Z gives 0x2C in both
            // fields, just as Ctrl+H gives 0x23 twice in the table above.
            EXPECT_EQ(k.bios_second, k.scan);
        }
        if (c.name) {
            PcKey named;
            // The lookup must succeed before the comparison, otherwise the fields of an unfilled
            // key would be compared.
            ASSERT_TRUE(pc_key_from_name(c.name, named));
            EXPECT_EQ(named.command, k.command);
            EXPECT_EQ(named.ascii, k.ascii);
            EXPECT_EQ(named.scan, k.scan);
            EXPECT_EQ(named.bios_second, k.bios_second);
        }
    }
}

// Every letter and digit agrees with the script's key names, so a key typed in the window and
// the same key in a script reach the program alike.
TEST(SdlKeys, AgreesWithScriptNames) {
    // The position in this string must match the offset from SDL_SCANCODE_A. Lower case is right
    // because the host keys are sent without Shift or Caps Lock.
    const char* letters = "abcdefghijklmnopqrstuvwxyz";
    for (int i = 0; i < 26; i++) {
        PcKey host, named;
        // SDL numbers the letter scancodes consecutively, so adding i walks from A to Z; i = 25
        // gives Z.
        ASSERT_EQ(pc_key_from_host(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), KMOD_NONE, host),
                  HostKey::Key);
        ASSERT_TRUE(pc_key_from_name(std::string(1, letters[i]), named));
        EXPECT_EQ(host.ascii, named.ascii);
        EXPECT_EQ(host.scan, named.scan);
    }
    // F1 to F12 are consecutive in SDL too, but F13 does not follow F12 directly, so this sum
    // cannot simply be carried past 12.
    for (int n = 1; n <= 12; n++) {
        PcKey host, named;
        ASSERT_EQ(
            pc_key_from_host(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + n - 1), KMOD_NONE, host),
            HostKey::Key);
        ASSERT_TRUE(pc_key_from_name("F" + std::to_string(n), named));
        // Function keys have no character, so the scan code and the second code are what must
        // agree here.
        EXPECT_EQ(host.scan, named.scan);
        EXPECT_EQ(host.bios_second, named.bios_second);
    }
}

} // namespace
