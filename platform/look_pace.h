// When a backend looks at the picture: at the display's pace (mode 0x13 refreshes at about
// 70 Hz) while it changes; after 2 s of unchanged looks with no input, every 50 ms; on input,
// at the full pace again at once. Times are milliseconds of the backend's own clock.
#pragma once

#include <algorithm>

struct LookPace {
    static constexpr double refresh_ms = 1000.0 / 70;
    static constexpr int dormant_after = 140;
    static constexpr double dormant_look_ms = 50;

    double next_look = 0, last_look = 0;
    int unchanged_looks = 0; // looks in a row that found nothing new to show

    bool due(double now) const { return now >= next_look; }
    // The picture has stood still for a while.
    bool dormant() const { return unchanged_looks >= dormant_after; }

    // A look was made at now; shown tells whether it found something new.
    void looked(double now, bool shown) {
        last_look = now;
        unchanged_looks = shown ? 0 : std::min(unchanged_looks + 1, dormant_after);
        if (unchanged_looks >= dormant_after)
            next_look = now + dormant_look_ms;
        else
            next_look = next_look + refresh_ms > now ? next_look + refresh_ms : now + refresh_ms;
    }

    void input() {
        if (unchanged_looks == 0) return;
        unchanged_looks = 0;
        next_look = std::min(next_look, last_look + refresh_ms);
    }
};
