/*
 * Runs a program body under a script inside the calling process and returns its exit status.
 * run_headless installs end_run as the exit hook; its exception unwinds the body back to
 * run_headless, which takes the status from it. fuzz_scratch_folder gives the runs a folder of
 * their own as the current directory.
 */
#include "fuzz/headless_run.h"

#include "platform/devices.h"
#include "platform/headless/headless.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ProgramEnded {
    int status;
};

[[noreturn]] void end_run(int status) {
    throw ProgramEnded{status};
}

} // namespace

void fuzz_scratch_folder() {
    // The static initializer runs once per process, so later calls only empty the folder.
    static const fs::path folder = [] {
        // Inside the folder the fuzzer runs in, which scripts/run-fuzzers removes.
        std::string templ = (fs::current_path() / "tegel-fuzz-XXXXXX").string();
        std::vector<char> buf(templ.begin(), templ.end());
        // mkdtemp writes the final name into its argument, which must be a writable,
        // null-terminated string.
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        fs::current_path(buf.data());
        // Nothing of the caller's environment reaches the runs; the random seed is fixed.
        unsetenv("TEGEL_SCRIPT");
        unsetenv("TEGEL_SPEAKER_LOG");
        unsetenv("TEGEL_NO_MOUSE");
        setenv("TEGEL_SEED", "1", 1);
        return fs::path(buf.data());
    }();
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
}

int run_headless(const std::string& script, const std::function<void()>& body) {
    pc_reset();
    headless_use_script(script);
    pc_exit_hook(end_run);
    // Stays 0 when the body returns without ending through the hook.
    int status = 0;
    try {
        body();
    } catch (const ProgramEnded& e) {
        status = e.status;
    }
    pc_exit_hook(nullptr);
    return status;
}
