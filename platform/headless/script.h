// The input script of the headless backend: one command a line, '#' starts a comment.
#pragma once

#include "platform/devices.h"

#include <string>
#include <vector>

struct ScriptCommand {
    enum Kind { Move, Press, Release, Key, Type, Down, Up, Passes, Wait, Dump, Shot, Palette };
    Kind kind = Move;
    int line = 0;
    int a = 0, b = 0;        // move X Y; passes N; wait MS; button bits of press and release
    std::string text;        // file name of dump, shot, palette; the text of type
    std::vector<PcKey> keys; // key, down, up: one key; type: one a character
};

// Parses a whole script. On an error returns false and sets error to "LINE: message".
bool parse_script(const std::string& source, std::vector<ScriptCommand>& out, std::string& error);
