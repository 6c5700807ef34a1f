// Speaker, timer, console and program exit.
#include "platform/devices.h"
#include "platform/pc.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void (*exit_hook)(int) = nullptr;

} // namespace

void pc_sound(uint16_t hz) {
    if (hz <= 18) return; // the timer cannot divide that low; the speaker stays as it was
    backend().tone(hz);
}

void pc_nosound() {
    backend().tone(0);
}

void pc_delay(uint16_t ms) {
    backend().wait(ms);
    platform_sync(Sync::Wait);
}

uint32_t pc_clock_ms() {
    return backend().now_ms();
}

uint32_t pc_seed_source() {
    if (const char* seed = std::getenv("TEGEL_SEED"))
        return static_cast<uint32_t>(std::strtoul(seed, nullptr, 10));
    return static_cast<uint32_t>(std::time(nullptr));
}

void pc_cputs(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void pc_clrscr() {
    // The text screen is the terminal; clear it only when it is one.
    if (backend().stdout_is_terminal()) pc_cputs("\x1b[2J\x1b[H");
}

void pc_exit_hook(void (*hook)(int status)) {
    exit_hook = hook;
}

void pc_exit(int status) {
    key_restore_bios(); // the BIOS's keyboard handling works again, however we end
    std::fflush(stdout);
    report_flush();                   // a load the program did not refuse
    if (exit_hook) exit_hook(status); // does not return
    backend_shutdown();
    std::exit(status);
}
