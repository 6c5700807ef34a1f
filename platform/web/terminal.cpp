// Whether the text screen is a terminal in the browser build: emscripten's isatty says yes for
// any stream, so the page (or node) answers.
#include "platform/devices.h"
#include "platform/web/web_host.h"

bool Backend::stdout_is_terminal() {
    return tegel_web_stdout_is_terminal() != 0;
}
