#pragma once

#include "platform/devices.h"

#include <memory>
#include <string>

// The scripted backend of TEGEL_PLATFORM=headless: input from TEGEL_SCRIPT, virtual time.
std::unique_ptr<Backend> make_headless_backend();

// For tests that drive the platform in-process: selects the headless backend (when no backend
// was chosen yet) and replaces the rest of its script with text. Exits with status 2 on a bad
// script.
void headless_use_script(const std::string& text);
