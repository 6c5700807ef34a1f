// KAVEL's tone file player over any bytes, as "sound.snd" under the headless backend, where the
// waits only move the clock on. A whole file plays for exactly 20 x (on + off) milliseconds,
// the two times widened with their sign to 16 bits.
#include "fuzz/fuzz_file.h"
#include "kavel/kavel.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    unsetenv("TEGEL_SCRIPT");
    unsetenv("TEGEL_SPEAKER_LOG");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (!write_fuzz_file("sound.snd", data, size)) return 0;
    pc_reset(); // no script: the waits never end the process
    const uint32_t before = pc_clock_ms();
    kavel::play_file("sound.snd");
    const uint32_t took = pc_clock_ms() - before;
    if (size >= 23) {
        auto ms = [](uint8_t v) {
            return uint32_t{static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(v)))};
        };
        if (took != 20 * (ms(data[21]) + ms(data[22]))) std::abort();
    }
    return 0;
}
