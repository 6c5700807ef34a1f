// mkdata: generators for the suite's default data files. Every file is built in memory by one
// function below and written by main.cpp; all art is drawn here, deterministically.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

using Bytes = std::vector<uint8_t>;

struct Rgb {
    uint8_t r, g, b;
};
using Palette = std::array<Rgb, 256>;

// Byte helpers (io.cpp). The files themselves are encoded by formats/.
Bytes palette_bytes(const Palette& p);

// First index of each ramp in the shared palette layout (palette.cpp). Ramps are eight entries,
// dark to light, except where noted. The walk-test world and the sample picture use only
// indices from 16 up, so they look the same under "PALETTE.PLT" and "sprite.plt".
namespace pal {
constexpr int GREY = 16; // 16 steps, 16 near black .. 31 near white
constexpr int SKIN = 32;
constexpr int HAIR = 40; // hair and leather
constexpr int GRASS = 48;
constexpr int LEAF = 56; // tree foliage
constexpr int SKY = 64;  // mid to light
constexpr int SAND = 72; // mid to light
constexpr int DIRT = 80;
constexpr int BEVEL = 88; // light (88) to dark (95): window frames
constexpr int WOOD = 96;
constexpr int WATER = 104;
constexpr int STONE = 112;
constexpr int ROOF = 120;
constexpr int PLASTER = 128;
constexpr int TEAL = 136; // mid to light
constexpr int TUNIC = 144;
constexpr int CAPE = 152;
constexpr int PINK = 160;
constexpr int GOLD = 168;
constexpr int PURPLE = 176;
constexpr int ORANGE = 184;
constexpr int MOSS = 192;
constexpr int PINE = 200;
constexpr int SHIMMER = 208; // cyclic: looks like moving water when rotated
constexpr int FIRE = 216;
constexpr int ICE = 224;
constexpr int BRICK = 232;
constexpr int STEEL = 240;
constexpr int SEPIA = 248; // seven steps; 255 is white
} // namespace pal

Palette editor_palette(); // "PALETTE.PLT"
Palette world_palette();  // "sprite.plt"

Bytes font_file();   // "ENG.FNT"
Bytes cursor_file(); // "MOUSE.FNT"
Bytes sound_file();  // "sound.snd"

// Glyph bitmaps, also used to letter the sample picture: 44 glyphs of 8 row bytes.
const std::array<uint8_t, 352>& font_glyphs();

struct NamedFile {
    std::string name;
    Bytes data;
};

// "tree.pat" and "tree.map" come from one world description (tiles.cpp, map.cpp).
Bytes tile_file();
Bytes map_file();
std::vector<NamedFile> hero_files(); // "HERO01.IMG" .. "HERO12.IMG"
Bytes pcx_file();                    // "SAMPLE.PCX"

// The programs' icons as 64 x 64 PNG files, each pixel scale x scale: "tegel-kavel.png",
// "tegel-dorne.png", "tegel-velkor.png" (icons.cpp).
std::vector<NamedFile> icon_files(int scale = 1);

} // namespace mkdata
