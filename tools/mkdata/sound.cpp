#include "mkdata.h"

namespace mkdata {

// A quick rising arpeggio, C5 E5 G5 and a held C6: tone value times 10 gives the pitch in Hz.
// Twenty steps of 12 ms with no gap make a 240 ms legato chime.
Bytes sound_file() {
    constexpr int8_t kSteps[20] = {52,  52,  52,  66,  66,  66,  78,  78,  78,  78,
                                   105, 105, 105, 105, 105, 105, 105, 105, 105, 105};
    constexpr int8_t kMultiplier = 10, kOnMs = 12, kOffMs = 0;
    Bytes out;
    for (int8_t t : kSteps) out.push_back(static_cast<uint8_t>(t));
    out.push_back(static_cast<uint8_t>(kMultiplier));
    out.push_back(static_cast<uint8_t>(kOnMs));
    out.push_back(static_cast<uint8_t>(kOffMs));
    return out;
}

} // namespace mkdata
