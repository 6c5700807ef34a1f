// The PC speaker through SDL audio: a square wave with a short ramp at start and stop.
#pragma once

#include <atomic>
#include <cstdint>

// The wave generator the audio callback runs; kept apart so its samples can be checked.
struct SquareWave {
    double phase = 0; // 0..1 through one period; continuous across frequency changes
    float gain = 0;   // the ramp, 0..1
    uint32_t hz = 0;  // the frequency sounding (kept while the ramp falls after a stop)
    float amplitude = 0.2f;

    // Fills n mono samples at rate for the request (hz, 0 = silence). The gain moves by
    // 1 / (rate / 1000) a sample, so start and stop take about 1 ms.
    void fill(float* out, int n, int rate, uint32_t request);
};

class Speaker {
  public:
    // hz > 0 sounds, 0 stops. Opens the audio device on the first tone; stays silent when it
    // cannot.
    void set(uint16_t hz);
    void close();

  private:
    static void callback(void* self, uint8_t* stream, int len);

    std::atomic<uint32_t> request{0}; // read by the audio thread
    uint32_t device = 0;
    bool tried = false;
    int rate = 48000;
    SquareWave wave; // owned by the audio thread once the device runs
};
