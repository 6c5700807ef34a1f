// The display page and the off-screen page, and the block operations that draw into a page:
// fills, opaque tile copies and transparent sprite patterns clipped to the page.
#pragma once

#include <cstdint>

namespace velkor {

constexpr int PAGE_W = 320;
constexpr int PAGE_H = 200;
constexpr int PAGE_BYTES = PAGE_W * PAGE_H;
constexpr int PATTERNS = 50; // pattern pointers
constexpr int HEADS = 20;    // pattern sizes: pattern numbers run 0..19
constexpr int SLOTS = 50;    // sprite slots; slot 0 is the hero

// page[0] is the display itself, page[1] the off-screen page.
extern uint8_t* page[2];

// pattern[n]: head[n][1] rows of head[n][0] bytes, 0 transparent. pattern_len[n] is the size of
// the block behind pattern[n]; nothing is read past it, whatever the header says.
extern uint8_t* pattern[PATTERNS];
extern uint16_t pattern_len[PATTERNS];
extern int16_t head[HEADS][2];

// The box (x1, y1, x2, y2) a slot's sprite covered at its last placement, before clipping.
extern int16_t info[SLOTS][4];

// False when the 64000 bytes of page[1] cannot be obtained.
bool page_on();
void page_off();

void copy_page(uint8_t* visual, const uint8_t* active);
void page_fill(int16_t x, int16_t y, int16_t h, int16_t t, uint8_t color, uint8_t* tar);
void copy_image(int16_t x, int16_t y, int16_t h, int16_t t, const uint8_t* sor, uint8_t* tar);
void put_spr(int16_t num, int16_t x, int16_t y, int16_t h, int16_t t, const uint8_t* sor, int16_t a,
             int16_t b, uint8_t* tar);
void put_sprite_clip(int16_t snum, int16_t num, int16_t xp, int16_t yp);

} // namespace velkor
