// The tone file: twenty tones of value times multiplier hertz, each on and then off for the
// file's times.
#include "kavel/kavel.h"

#include "kit/services.h"
#include "platform/pc.h"

namespace kavel {

void play_file(const char* str) {
    file = dos_open_quiet(str); // a sound effect, not a file action to report
    if (!file) return;
    uint8_t b[23] = {}; // a short file leaves the rest 0
    (void)std::fread(b, 1, sizeof b, file);
    std::fclose(file);
    file = nullptr;

    auto wide = [](uint8_t v) { return static_cast<int16_t>(static_cast<int8_t>(v)); };
    const int16_t m = wide(b[20]);
    const uint16_t on = static_cast<uint16_t>(wide(b[21]));
    const uint16_t off = static_cast<uint16_t>(wide(b[22]));
    for (int i = 0; i < 20; i++) {
        pc_sound(static_cast<uint16_t>(wide(b[i]) * m));
        wait_ms(on);
        pc_nosound();
        wait_ms(off);
    }
}

} // namespace kavel
