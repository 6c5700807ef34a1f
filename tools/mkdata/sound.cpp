#include "mkdata.h"

#include "formats/tone.h"

namespace mkdata {

// A quick rising arpeggio, C5 E5 G5 and a held C6: tone value times 10 gives the pitch in Hz.
// Twenty steps of 12 ms with no gap make a 240 ms legato chime.
Bytes sound_file() {
    const formats::ToneFile chime = {
        {52, 52, 52, 66, 66, 66, 78, 78, 78, 78, 105, 105, 105, 105, 105, 105, 105, 105, 105, 105},
        10, // multiplier
        12, // on
        0}; // off
    return formats::encode_tone_file(chime);
}

} // namespace mkdata
