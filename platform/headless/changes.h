// Files the script changes as another program would: a safe save (copy), a rewrite in place
// (write), a file cut short (cut: never longer), one removed (remove). Sources are ordinary
// files only.
#pragma once

#include "platform/headless/script.h"

#include <string>

// Carries out a Copy, Write, Cut or Remove command. Returns "" on success, else why not.
std::string script_change_file(const ScriptCommand& c);
