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
        Wheel
    };
    Kind kind = Move;
    int line = 0;
    int64_t a = 0, b = 0;    // move X Y; wheel DX DY; passes N; wait MS; button bits of press
    std::string text;        // file name of dump, shot, palette; the text of type
    std::vector<PcKey> keys; // key, down, up: one key; type: one a character
};

// The longest wait a script may ask for: a day of virtual time. An editor polling through a
// wait makes one pass a millisecond, so the bound also bounds the real time it costs.
constexpr int64_t SCRIPT_WAIT_MAX = 24 * 60 * 60 * 1000;

// Parses a whole script. On an error returns false and sets error to "LINE: message". Numbers
// are 64-bit; a number outside that range, a negative count and a longer wait are refused.
bool parse_script(const std::string& source, std::vector<ScriptCommand>& out, std::string& error);
