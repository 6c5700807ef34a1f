/*
 * Converts between the 23 bytes of a tone file and a ToneFile, and derives the unsigned 16-bit
 * frequency and times from its signed bytes.
 */
#include "formats/tone.h"

namespace formats {

namespace {

int16_t wide(int8_t v) {
    return v;
}

} // namespace

ToneFile decode_tone_file(const uint8_t* data, std::size_t size) {
    // Zeroed first, so the fields past the end of a short file come out as 0 without a case of
    // their own.
    uint8_t b[TONE_FILE_BYTES] = {};
    for (std::size_t i = 0; i < TONE_FILE_BYTES && i < size; i++) b[i] = data[i];
    ToneFile t;
    for (int i = 0; i < TONE_STEPS; i++) t.steps[i] = static_cast<int8_t>(b[i]);
    t.multiplier = static_cast<int8_t>(b[TONE_STEPS]);
    t.on_ms = static_cast<int8_t>(b[TONE_STEPS + 1]);
    t.off_ms = static_cast<int8_t>(b[TONE_STEPS + 2]);
    return t;
}

Bytes encode_tone_file(const ToneFile& tone) {
    Bytes out;
    out.reserve(TONE_FILE_BYTES);
    for (int8_t s : tone.steps) out.push_back(static_cast<uint8_t>(s));
    for (int8_t v : {tone.multiplier, tone.on_ms, tone.off_ms})
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

uint16_t tone_hz(const ToneFile& tone, int step) {
    // The product of two signed bytes always fits 16 signed bits; -2 times 100 is -200 and becomes
    // 65336. step must be 0 to TONE_STEPS - 1, as it is not checked.
    return static_cast<uint16_t>(wide(tone.steps[step]) * wide(tone.multiplier));
}

uint16_t tone_on_ms(const ToneFile& tone) {
    return static_cast<uint16_t>(wide(tone.on_ms));
}

uint16_t tone_off_ms(const ToneFile& tone) {
    return static_cast<uint16_t>(wide(tone.off_ms));
}

} // namespace formats
