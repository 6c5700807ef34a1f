// Fuzz targets that run a program, or a piece of one, in-process on the headless backend,
// the way the tests drive the programs through the script contract.
#pragma once

#include <functional>
#include <string>

// Makes a fresh folder the current one, once per process, and empties it on later calls: the
// files a run reads and writes stay there.
void fuzz_scratch_folder();

// Runs body with the PC at power-on and script as its input. The run ends where body returns
// or where the program ends (pc_exit, as when the script is used up); returns the exit status,
// 0 when body returned.
int run_headless(const std::string& script, const std::function<void()>& body);
