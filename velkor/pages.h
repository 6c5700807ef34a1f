// The display page and the off-screen page, and the block operations that draw into a page:
// fills, opaque tile copies and transparent sprite patterns clipped to the page. The pages and
// patterns themselves are in velkor/velkor.h.
#pragma once

#include "velkor/velkor.h"

#include <cstdint>

namespace velkor {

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
