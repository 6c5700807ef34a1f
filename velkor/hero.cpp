// Hero pattern files: width and height (signed 16-bit, little-endian), then the pixels.
#include "velkor/hero.h"

#include "velkor/pages.h"

#include "platform/pc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace velkor {

void set_pattern_bytes(int16_t num, const uint8_t* data, std::size_t n, int16_t size) {
    if (num < 0 || num >= HEADS) return;
    const std::size_t block = size > 4 ? static_cast<std::size_t>(size - 4) : 0;
    delete[] pattern[num];
    pattern[num] = new (std::nothrow) uint8_t[block](); // what the file lacks stays transparent
    pattern_len[num] = pattern[num] ? static_cast<uint16_t>(block) : 0;

    uint8_t header[4] = {0, 0, 0, 0};
    if (n > 0) std::memcpy(header, data, std::min<std::size_t>(n, 4));
    head[num][0] = static_cast<int16_t>(header[0] | header[1] << 8);
    head[num][1] = static_cast<int16_t>(header[2] | header[3] << 8);
    if (n > 4 && pattern[num]) std::memcpy(pattern[num], data + 4, std::min(n - 4, block));
}

void set_pattern(int16_t num, const char* name, int16_t size) {
    // The caller's size says how much of the file belongs to the pattern; bytes beyond it are
    // not read. A missing file gives an empty pattern, which draws nothing.
    std::vector<uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    std::size_t got = 0;
    if (std::FILE* f = dos_open_read(name)) {
        got = std::fread(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    set_pattern_bytes(num, bytes.data(), got, size);
}

void load_heroes() {
    static const char* const names[] = {"HERO01.IMG", "HERO02.IMG", "HERO03.IMG", "HERO04.IMG",
                                        "HERO05.IMG", "HERO06.IMG", "HERO07.IMG", "HERO08.IMG",
                                        "HERO09.IMG", "HERO10.IMG", "HERO11.IMG", "HERO12.IMG"};
    for (int16_t n = 0; n < 12; n++) {
        const int16_t size = n < 7 ? 1156 : n < 11 ? 2564 : 1444;
        set_pattern(n, names[n], size);
    }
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
