#pragma once

#include "platform/devices.h"

#include <memory>
#include <string>

// The scripted backend of TEGEL_PLATFORM=headless: input from TEGEL_SCRIPT, virtual time.
std::unique_ptr<Backend> make_headless_backend();

// For tests and fuzz targets that drive the platform in-process (they link backend_headless, so
// the script backend is theirs): the PC as it starts (every device at power-on, see devices.h)
// on the headless backend, with the clock at 0, the speaker silent and no script. Until
// headless_use_script gives one, mouse polls, key tests and waits return at once and never end the
// process; a blocking key read with nothing queued still ends it ("script ended", status 86), since
// no key could ever come.
void pc_reset();

// Replaces the rest of the headless backend's script with text; once it is used up, the process
// ends as the script contract says. Exits with status 2 on a bad script.
void headless_use_script(const std::string& text);
