// The input script of the headless backend: one command a line, '#' starts a comment.
#pragma once

#include "platform/devices.h"

#include <cstdint>
#include <string>
#include <vector>

struct ScriptCommand {
    enum Kind {
        Move,
        Press,
        Release,
        Key,
        Type,
        Down,
        Up,
        Passes,
        Wait,
        Dump,
        Shot,
        Palette,
        Wheel,
        // Files changed from outside, and the wait for the program to take the change
        Copy,
        Write,
        Cut,
        Remove,
        WaitChange,
    };
    Kind kind = Move;
    int line = 0;
    int64_t a = 0, b = 0;    // move X Y; wheel DX DY; passes N; wait MS; cut's length; button bits
    std::string text;        // file name of dump, shot, palette, cut, remove; the text of type;
                             // the source of copy and write
    std::string to;          // the file copy and write replace
    std::vector<PcKey> keys; // key, down, up: one key; type: one a character
};

// The longest wait a script may ask for: a day of virtual time. An editor polling through a
// wait makes one pass a millisecond, so the bound also bounds the real time it costs.
constexpr int64_t SCRIPT_WAIT_MAX = 24 * 60 * 60 * 1000;

// Parses a whole script. On an error returns false and sets error to "LINE: message". Numbers
// are 64-bit; a number outside that range, a negative count and a longer wait are refused.
bool parse_script(const std::string& source, std::vector<ScriptCommand>& out, std::string& error);
