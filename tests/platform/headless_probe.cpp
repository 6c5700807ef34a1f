// An editor-like loop on the bare platform that reports what it sees, one line a fact.
#include "platform/pc.h"

#include <cstdio>

namespace {

// The handler only raises this flag; the main loop swaps the vector back, so the handler is not
// replaced while it is still running.
bool restore_wanted = false;

void report_byte() {
    const uint8_t b = pc_inp(0x60);
    std::printf("byte %02X\n", b);
    if (b == 0x13) restore_wanted = true; // the R key goes down
    // End of interrupt to the interrupt controller, which a handler standing in for the BIOS one
    // has to send itself.
    pc_outp(0x20, 0x20);
}

} // namespace

int main() {
    MouseRegs r;
    r.ax = 0;
    pc_int33(r);
    std::printf("reset %04X\n", r.ax);
    r = {};
    // Driver x runs 0 to 638, two units a pixel, so the loop halves cx: 638 >> 1 is column 319.
    r.ax = 7;
    r.dx = 638;
    pc_int33(r);
    r = {};
    r.ax = 8;
    r.dx = 199;
    pc_int33(r);
    pc_set_video_mode(0x13);
    // Filled by 'i' before report_byte goes in, and only report_byte raises restore_wanted, so the
    // restore never runs ahead of the save.
    KeyIsr old = nullptr;
    for (int pass = 1;; pass++) {
        r = {};
        r.ax = 3;
        pc_int33(r);
        std::printf("pass %d %d %d %d\n", pass, r.cx >> 1, r.dx, r.bx);
        if (restore_wanted) {
            pc_setvect9(old);
            restore_wanted = false;
            std::printf("restored\n");
        }
        if (!pc_kbhit()) continue;
        const uint8_t c = pc_getch();
        if (c == 0) {
            std::printf("key 0 %d\n", pc_getch());
            continue;
        }
        std::printf("key %d\n", c);
        switch (c) {
        case 27:
            return 0;
        case 'w':
            pc_delay(100);
            std::printf("clock %u\n", pc_clock_ms());
            break;
        case 't':
            pc_sound(500);
            pc_delay(10);
            pc_sound(10); // too low: the speaker stays as it was
            pc_delay(5);
            pc_nosound();
            break;
        // Reads without asking pc_kbhit first, so the read itself has to wait for the next key.
        case 'g':
            std::printf("got %d\n", pc_getch());
            break;
        case 'd':
            pc_vram[5 * 320 + 7] = 42;
            pc_outp(0x3C8, 42);
            pc_outp(0x3C9, 63);
            pc_outp(0x3C9, 32);
            pc_outp(0x3C9, 1);
            break;
        case 'i':
            old = pc_getvect9();
            pc_setvect9(report_byte);
            std::printf("installed\n");
            break;
        default:
            break;
        }
        std::fflush(stdout);
    }
}
