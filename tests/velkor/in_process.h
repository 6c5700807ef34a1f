// In-process tests use the headless platform with no script: installing a keyboard handler
// gives the backend a turn, which must neither open a window nor end the test.
#pragma once

#include <cstdlib>

inline void use_headless_platform() {
    setenv("TEGEL_PLATFORM", "headless", 1);
    unsetenv("TEGEL_SCRIPT");
}
