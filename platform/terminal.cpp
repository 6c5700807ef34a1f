// Whether the text screen is a terminal, on a native host.
#include "platform/devices.h"

#include <cstdio>

#include <unistd.h>

bool Backend::stdout_is_terminal() {
    return isatty(fileno(stdout)) != 0;
}
