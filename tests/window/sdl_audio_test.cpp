// The speaker's square wave: right pitch, a short ramp instead of a click at start and stop,
// and no restart of the wave when the pitch changes.
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int rate = 48000;
constexpr int ramp = rate / 1000; // samples in 1 ms

std::vector<float> run(SquareWave& w, int n, uint32_t hz) {
    std::vector<float> out(static_cast<std::size_t>(n), 99.0f);
    w.fill(out.data(), n, rate, hz);
    return out;
}

int sign_changes(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); i++)
        if ((s[i] > 0) != (s[i - 1] > 0)) n++;
    return n;
}

TEST(SquareWave, SoundsTheRequestedPitch) {
    for (uint32_t hz : {100u, 440u, 1000u, 3000u}) {
        SquareWave w;
        const auto s = run(w, rate, hz); // one second
        EXPECT_NEAR(sign_changes(s), 2 * static_cast<int>(hz), 2) << hz;
    }
}

TEST(SquareWave, RampsUpAndDownInAboutOneMillisecond) {
    SquareWave w;
    const auto up = run(w, 4 * ramp, 1000);
    for (int i = 0; i < ramp; i++) // no sample louder than the ramp allows
        EXPECT_LE(std::fabs(up[i]), w.amplitude * (i + 1) / ramp + 1e-6f) << i;
    EXPECT_FLOAT_EQ(std::fabs(up[2 * ramp]), w.amplitude); // full level after the ramp

    const auto down = run(w, 3 * ramp, 0);
    EXPECT_GT(std::fabs(down[0]), w.amplitude * 0.9f); // falls from where it was, no jump
    for (int i = 1; i < ramp; i++)
        EXPECT_LE(std::fabs(down[i]), std::fabs(down[i - 1]) + 1e-6f) << i;
    for (int i = ramp + 1; i < 3 * ramp; i++) EXPECT_EQ(down[i], 0.0f) << i;
    // The falling ramp keeps the old pitch rather than holding one level (1 kHz flips every 24
    // samples).
    EXPECT_GT(sign_changes(std::vector<float>(down.begin(), down.begin() + ramp - 1)), 0);
}

TEST(SquareWave, ChangingPitchContinuesTheWave) {
    SquareWave w;
    run(w, ramp + 36, 1000); // 1.75 periods of 48 samples: in the low half, ramp done
    const auto next = run(w, 1, 2000);
    EXPECT_LT(next[0], 0.0f);                            // a restarted wave would begin high
    EXPECT_NEAR(std::fabs(next[0]), w.amplitude, 1e-6f); // and at full level, no ramp
}

TEST(SquareWave, SilentUntilAsked) {
    SquareWave w;
    const auto s = run(w, 100, 0);
    for (float v : s) EXPECT_EQ(v, 0.0f);
}

} // namespace
