// The hero pattern loader and the clipped sprite blit on any pattern file. Input: the size
// passed (2 bytes), x and y of the placement (2 bytes each), then the file.
#include "formats/bytes.h"
#include "velkor/hero.h"
#include "velkor/pages.h"

#include <cstdlib>
#include <cstring>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool paged = velkor::page_on();
    if (!paged || size < 6) return 0;
    const int16_t passed = formats::get_signed_word(data, size, 0);
    const int16_t xp = formats::get_signed_word(data, size, 2);
    const int16_t yp = formats::get_signed_word(data, size, 4);
    velkor::set_pattern_bytes(0, data + 6, size - 6, passed);
    if (velkor::pattern_len[0] > (passed > 4 ? passed - 4 : 0)) std::abort();

    std::memset(velkor::page[1], 0, velkor::PAGE_BYTES);
    for (const auto& [x, y] :
         {std::pair<int16_t, int16_t>{xp, yp}, {140, 118}, {-10, -10}, {300, 190}, {0, 0}})
        velkor::put_sprite_clip(0, 0, x, y);
    velkor::put_sprite_clip(1, 0, xp, yp);
    velkor::check(49);
    return 0;
}
