/*
 * Plays one square-wave tone through SDL. The program's thread stores the wanted frequency in an
 * atomic; SDL's audio thread loads it once per buffer and generates the samples from it. The
 * device is opened at the first nonzero tone and then keeps running, with silence written as zero
 * samples.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdio>

void SquareWave::fill(float* out, int n, int rate, uint32_t request) {
    if (request) hz = request;
    const float target = request ? 1.0f : 0.0f;
    // At 48000 Hz a step is 1/48, so a full ramp takes 48 samples; the floor of 1000 keeps a step
    // from exceeding 1.
    const float step = 1000.0f / static_cast<float>(std::max(rate, 1000));
    const double advance = static_cast<double>(hz) / std::max(rate, 1);
    for (int i = 0; i < n; i++) {
        if (gain < target)
            gain = std::min(target, gain + step);
        else if (gain > target)
            gain = std::max(target, gain - step);
        if (gain <= 0.0f) {
            out[i] = 0.0f;
            continue;
        }
        out[i] = (phase < 0.5 ? amplitude : -amplitude) * gain;
        phase += advance;
        // Drops whole periods and keeps the fraction, so 1.25 becomes 0.25 and the wave runs on
        // without a jump.
        if (phase >= 1.0) phase -= static_cast<double>(static_cast<int>(phase));
    }
}

void Speaker::callback(void* self, uint8_t* stream, int len) {
    auto* s = static_cast<Speaker*>(self);
    s->wave.fill(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)), s->rate,
                 s->request.load(std::memory_order_acquire));
}

namespace {

// ALSA prints every failure of its probe on standard error ("ALSA lib confmisc.c: ... cannot
// find card"); without sound our own line says so once.
extern "C" void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}

// SDL loads the same libasound, so its probe goes through this handler too.
struct AlsaQuiet {
    AlsaQuiet() { snd_lib_error_set_handler(alsa_quiet); }
    ~AlsaQuiet() { snd_lib_error_set_handler(nullptr); }
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;
};

} // namespace

void Speaker::set(uint16_t hz) {
    // Stored before the early return, since a running device needs nothing more to change pitch or
    // stop.
    request.store(hz, std::memory_order_release);
    if (hz == 0 || tried) return;
    // Set before the attempt, so a failed open is not repeated at each tone.
    tried = true;
    const AlsaQuiet quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "tegel: no sound (%s)\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = callback;
    want.userdata = this;
    const SDL_AudioDeviceID dev =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        std::fprintf(stderr, "tegel: no sound (%s)\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    device = dev;
    // The device opens paused, so the callback cannot run before the rate actually granted is
    // stored.
    rate = have.freq;
    SDL_PauseAudioDevice(device, 0);
}

void Speaker::close() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    request.store(0);
}
