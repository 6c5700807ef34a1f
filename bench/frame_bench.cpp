// One frame of the walk test (world view, hero, page copy, window refill) against a plain
// memcpy of as many bytes, timed side by side in the same run. Goal: ratio within 3.
#include "bench/side_by_side.h"
#include "formats/bytes.h"
#include "velkor/hero.h"
#include "velkor/pages.h"
#include "velkor/world.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> le_words(std::initializer_list<uint16_t> ws) {
    std::vector<uint8_t> b;
    for (uint16_t w : ws) formats::put_word(b, w);
    return b;
}

// 255 tiles of 16 x 16, an 820 x 20 map with no empty cell, seven 32 x 36 hero frames with
// a transparent border.
void make_world() {
    std::vector<uint8_t> tiles = le_words({16, 16, 255});
    for (int i = 0; i < 255 * 256; i++) tiles.push_back(static_cast<uint8_t>(1 + i % 200));
    velkor::load_tile_bytes(tiles.data(), tiles.size());

    std::vector<uint8_t> map = le_words({820, 20});
    for (int i = 0; i < 820 * 20; i++) {
        formats::put_word(map, static_cast<uint16_t>(1 + i % 255));
    }
    velkor::load_map_bytes(map.data(), map.size());

    for (int16_t n = 0; n < 7; n++) {
        std::vector<uint8_t> hero = le_words({32, 36});
        for (int y = 0; y < 36; y++)
            for (int x = 0; x < 32; x++)
                hero.push_back(x < 4 || x > 27 ? 0 : static_cast<uint8_t>(100 + n));
        velkor::set_pattern_bytes(n, hero.data(), hero.size(), 1156);
    }
    velkor::page_on();
    velkor::YPOS = 5;
}

// Bytes one frame moves: the 16 x 9 tiles, the hero's pixels, the page, the window refill.
constexpr std::size_t FRAME_BYTES = 16 * 9 * 256 + 32 * 36 + velkor::PAGE_BYTES + 256 * 152;

void compose_frame(int16_t& k) {
    velkor::XPOS = static_cast<int16_t>((velkor::XPOS + 1) % 800);
    k = static_cast<int16_t>((k + 1) % 7);
    velkor::game_board();
    velkor::put_sprite_clip(0, k, 140, 118);
    velkor::copy_page(velkor::page[0], velkor::page[1]);
    velkor::page_fill(static_cast<int16_t>(velkor::SBX), static_cast<int16_t>(velkor::SBY),
                      static_cast<int16_t>(velkor::SCX - 1), static_cast<int16_t>(velkor::SCY - 1),
                      5, velkor::page[1]);
}

void BM_FrameAgainstMemcpy(benchmark::State& state) {
    make_world();
    int16_t k = 0;
    time_against_memcpy(
        state, FRAME_BYTES, [] {}, [&k] { compose_frame(k); });
}
SIDE_BY_SIDE(BM_FrameAgainstMemcpy);

} // namespace
