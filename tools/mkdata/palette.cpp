#include "mkdata.h"

#include <cmath>

namespace mkdata {

namespace {

// The classic sixteen colours: the kit's furniture (bevels 0/7/8/15, block borders 5, panel
// fill 9, highlight 11, ...) expects them at 0..15.
constexpr Rgb kClassic[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

Rgb mix(Rgb a, Rgb b, double t) {
    auto ch = [t](int x, int y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

// n entries from dark through mid to light; the mid anchor sits at the ramp's centre, which
// lets each ramp bend its hue (cool shadows, warm lights).
void ramp(Palette& p, int first, int n, Rgb dark, Rgb mid, Rgb light) {
    for (int i = 0; i < n; ++i) {
        const double t = n == 1 ? 0.0 : static_cast<double>(i) / (n - 1);
        p[first + i] = t < 0.5 ? mix(dark, mid, t * 2) : mix(mid, light, (t - 0.5) * 2);
    }
}

Palette shared_layout() {
    Palette p{};
    for (int i = 0; i < 16; ++i) p[i] = kClassic[i];
    for (int i = 0; i < 16; ++i) {
        const auto g = static_cast<uint8_t>(std::lround(12 + i * (244 - 12) / 15.0));
        p[pal::GREY + i] = {g, g, static_cast<uint8_t>(g + (i < 8 ? 3 : 0))};
    }
    ramp(p, pal::SKIN, 8, {74, 38, 30}, {196, 124, 90}, {255, 224, 186});
    ramp(p, pal::HAIR, 8, {34, 20, 16}, {118, 70, 38}, {224, 174, 112});
    ramp(p, pal::GRASS, 8, {20, 50, 28}, {76, 142, 46}, {200, 234, 116});
    ramp(p, pal::LEAF, 8, {10, 32, 28}, {42, 104, 48}, {150, 204, 88});
    ramp(p, pal::SKY, 8, {72, 100, 164}, {132, 168, 218}, {228, 240, 252});
    ramp(p, pal::SAND, 8, {152, 130, 86}, {208, 186, 132}, {252, 242, 210});
    ramp(p, pal::DIRT, 8, {58, 34, 24}, {152, 106, 62}, {230, 200, 146});
    // Frame ramp: 88 light (window fill behind black text), 95 dark (outermost ring).
    ramp(p, pal::BEVEL, 8, {214, 218, 234}, {128, 134, 170}, {36, 40, 66});
    ramp(p, pal::WOOD, 8, {44, 24, 18}, {134, 80, 40}, {226, 172, 104});
    ramp(p, pal::WATER, 8, {12, 22, 62}, {32, 84, 156}, {120, 188, 236});
    ramp(p, pal::STONE, 8, {38, 36, 46}, {120, 116, 116}, {226, 222, 208});
    ramp(p, pal::ROOF, 8, {62, 18, 20}, {176, 66, 42}, {248, 168, 116});
    ramp(p, pal::PLASTER, 8, {98, 80, 72}, {200, 180, 150}, {254, 248, 230});
    ramp(p, pal::TEAL, 8, {52, 122, 126}, {104, 172, 168}, {214, 242, 232});
    ramp(p, pal::TUNIC, 8, {16, 22, 62}, {48, 88, 176}, {156, 200, 255});
    ramp(p, pal::CAPE, 8, {52, 10, 18}, {178, 34, 42}, {255, 146, 124});
    ramp(p, pal::PINK, 8, {72, 16, 52}, {206, 62, 134}, {255, 196, 224});
    ramp(p, pal::GOLD, 8, {92, 58, 12}, {226, 174, 32}, {255, 250, 176});
    ramp(p, pal::PURPLE, 8, {32, 18, 62}, {114, 64, 176}, {224, 196, 255});
    ramp(p, pal::ORANGE, 8, {82, 30, 10}, {226, 112, 32}, {255, 218, 156});
    ramp(p, pal::MOSS, 8, {34, 40, 16}, {114, 124, 42}, {218, 222, 144});
    ramp(p, pal::PINE, 8, {6, 28, 30}, {30, 92, 72}, {134, 194, 152});
    // Shimmer: a closed loop (rise to one bright crest and fall back), so that rotating the
    // eight entries moves ripples instead of making them jump.
    constexpr Rgb shimmer[8] = {{34, 92, 168},   {40, 104, 182}, {52, 122, 196}, {74, 148, 212},
                                {128, 196, 240}, {78, 152, 214}, {56, 126, 198}, {42, 108, 186}};
    for (int i = 0; i < 8; ++i) p[pal::SHIMMER + i] = shimmer[i];
    ramp(p, pal::FIRE, 8, {64, 10, 8}, {226, 64, 14}, {255, 250, 184});
    ramp(p, pal::ICE, 8, {20, 60, 82}, {84, 172, 204}, {232, 252, 255});
    ramp(p, pal::BRICK, 8, {52, 22, 20}, {154, 72, 52}, {242, 184, 152});
    ramp(p, pal::STEEL, 8, {20, 24, 36}, {102, 112, 134}, {232, 238, 248});
    ramp(p, pal::SEPIA, 7, {70, 52, 40}, {160, 132, 104}, {240, 226, 204});
    p[255] = {255, 255, 255}; // the mouse cursor's light colour
    return p;
}

} // namespace

Palette editor_palette() {
    return shared_layout();
}

Palette world_palette() {
    Palette p = shared_layout();
    p[5] = {26, 30, 46};    // window background: a dark slate behind the map
    p[12] = {150, 34, 30};  // byline shadow
    p[13] = {255, 176, 48}; // title accent
    p[14] = {255, 238, 96}; // byline
    return p;
}

} // namespace mkdata
