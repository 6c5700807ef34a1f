// Files changed on disk, reloaded as the editors' F-keys load them: read without the "loaded"
// line, taken as one step of the history with the pointer hidden, and reported as "reloaded
// NAME" or why not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Takes a file's bytes into the program; returns nullptr when taken, else why not ("not a tile
// file"), with nothing changed.
using ReloadTake = const char* (*)(const std::vector<uint8_t>& bytes);

// Reads up to max bytes of the file name leads to and hands them to take.
void reload_file(const std::string& name, std::size_t max, ReloadTake take);

// The display palette from a palette file, as F4 in the map editor and F5 in the tile editor.
const char* reload_take_palette(const std::vector<uint8_t>& bytes);
