// The tone file played: twenty tones, each on and then off for the file's times.
#include "kavel/kavel.h"

#include "formats/tone.h"
#include "kit/services.h"
#include "platform/pc.h"

#include <vector>

namespace kavel {

void play_file(const char* str) {
    std::vector<uint8_t> b;
    // A sound effect, not a file action to report.
    if (!dos_read_quiet(str, formats::TONE_FILE_BYTES, b, file)) return;
    const formats::ToneFile tone = formats::decode_tone_file(b.data(), b.size());
    for (int i = 0; i < formats::TONE_STEPS; i++) {
        pc_sound(formats::tone_hz(tone, i));
        wait_ms(formats::tone_on_ms(tone));
        pc_nosound();
        wait_ms(formats::tone_off_ms(tone));
    }
}

} // namespace kavel
