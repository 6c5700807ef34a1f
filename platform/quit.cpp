// Ending from outside the program: a signal or the window's close button. The program's keeper
// writes its unsaved work first; the signal itself is only noted in its handler and acted on at
// the program's next platform call.
#include "platform/devices.h"
#include "platform/pc.h"

#include <csignal>
#include <cstdio>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace {

bool (*keeper_unsaved)() = nullptr;
bool (*keeper_keep)() = nullptr;
const char* keeper_place = "";
volatile std::sig_atomic_t signal_seen = 0;
bool ending = false;

// There is work, and a keeper that can keep it.
bool work_to_keep() {
    return keeper_keep && keeper_unsaved && keeper_unsaved();
}

extern "C" void note_signal(int sig) {
    signal_seen = sig;
}

} // namespace

void pc_set_keeper(bool (*unsaved)(), bool (*keep)(), const char* place) {
    keeper_unsaved = unsaved;
    keeper_keep = keep;
    keeper_place = place ? place : "";
    struct sigaction sa = {};
    sa.sa_handler = note_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND; // a second signal ends the program at once
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
}

void host_after_sync() {
    const int sig = signal_seen;
    if (sig == 0 || ending) return;
    ending = true;
    if (work_to_keep()) keeper_keep();
    key_restore_bios();
    std::fflush(stdout);
    std::fflush(stderr);
    // End as the signal would have ended us, so that whoever sent it sees that.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    pc_exit(128 + sig);
}

void host_close_requested(CloseAnswer (*ask)(void* context, const char* place), void* context) {
    if (ending) return;
    if (work_to_keep()) {
        const CloseAnswer a = ask(context, keeper_place);
        if (a == CloseAnswer::Back) return;
        // Work that could not be kept is not given up: the window stays.
        if (a == CloseAnswer::Keep && !keeper_keep()) return;
    }
    ending = true;
    pc_exit(0);
}

void host_display_gone() {
    report_to_stderr("the display is gone");
    if (!ending && work_to_keep()) {
        ending = true;
        keeper_keep();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // The usual exit would close the window on a connection that is gone, and wait forever.
    _exit(1);
}

std::string close_question(const char* place) {
    return std::string("There are changes since the last save.\n\n") +
           "Save them to the recovery file " + place +
           " and quit, quit without saving, or go back?";
}

bool host_unsaved_work() {
    return !ending && keeper_unsaved && keeper_unsaved();
}

bool host_keep_work() {
    return host_unsaved_work() && keeper_keep && keeper_keep();
}
