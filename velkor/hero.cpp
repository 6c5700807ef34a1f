// Hero pattern files (formats/hero.h) into the pattern store.
#include "velkor/hero.h"

#include "velkor/pages.h"

#include "formats/hero.h"
#include "platform/pc.h"

#include <new>
#include <vector>

namespace velkor {

void set_pattern_bytes(int16_t num, const uint8_t* data, std::size_t n, int16_t size) {
    if (num < 0 || num >= HEADS) return;
    const std::size_t block =
        size > 4 ? static_cast<std::size_t>(size) - formats::HERO_HEADER_BYTES : 0;
    delete[] pattern[num];
    pattern[num] = new (std::nothrow) uint8_t[block](); // what the file lacks stays transparent
    pattern_len[num] = pattern[num] ? static_cast<uint16_t>(block) : 0;

    const formats::HeroHeader h = formats::parse_hero_header(data, n);
    head[num][0] = h.width;
    head[num][1] = h.height;
    if (pattern[num]) formats::copy_hero_pixels(data, n, pattern[num], block);
}

void set_pattern(int16_t num, const char* name, int16_t size) {
    // The caller's size says how much of the file belongs to the pattern; bytes beyond it are
    // not read. A missing file gives an empty pattern, which draws nothing.
    std::vector<uint8_t> bytes;
    dos_read_file(name, size > 0 ? static_cast<std::size_t>(size) : 0, bytes);
    set_pattern_bytes(num, bytes.data(), bytes.size(), size);
}

void load_heroes() {
    for (int16_t n = 0; n < formats::HERO_FILES; n++)
        set_pattern(n, formats::hero_file_name(n).c_str(), formats::hero_file_size(n));
}

int16_t check(int16_t num) {
    const int16_t* hero = info[0];
    for (int16_t i = 1; i <= num && i < SLOTS; i++) {
        const int16_t* s = info[i];
        if (s[2] > hero[0] && s[0] < hero[2] && s[3] > hero[1] && s[1] < hero[3]) return i;
    }
    return 0;
}

} // namespace velkor
