// The tone file "sound.snd": 23 signed bytes, twenty tone values, then the multiplier, the
// time each tone sounds and the pause after it (milliseconds). Tone i sounds at value times
// multiplier hertz; the product and the two times are widened with their sign to 16 bits and
// taken as unsigned, so a negative product is a tone far above hearing and a negative time a
// long one.
#pragma once

#include "formats/bytes.h"

#include <cstddef>
#include <cstdint>

namespace formats {

constexpr int TONE_STEPS = 20;
constexpr std::size_t TONE_FILE_BYTES = TONE_STEPS + 3;

struct ToneFile {
    int8_t steps[TONE_STEPS] = {};
    int8_t multiplier = 0, on_ms = 0, off_ms = 0;
};

// A short file leaves the rest 0; bytes past the 23rd are ignored.
ToneFile decode_tone_file(const uint8_t* data, std::size_t size);

Bytes encode_tone_file(const ToneFile& tone);

// What the player hands the speaker and the waits.
uint16_t tone_hz(const ToneFile& tone, int step);
uint16_t tone_on_ms(const ToneFile& tone);
uint16_t tone_off_ms(const ToneFile& tone);

} // namespace formats
