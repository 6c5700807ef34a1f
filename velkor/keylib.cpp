// The keyboard handler: one set 1 byte per interrupt, read from port 0x60.
#include "velkor/keylib.h"

#include <cstring>

namespace velkor {

void setting_interrupt() {
    std::memset(scan, 0, sizeof scan);
    std::memset(asci, 0, sizeof asci);
    // Installing twice must not save ourselves, or the system's handler would be lost.
    if (pc_getvect9() != keyboard) old_func = pc_getvect9();
    pc_setvect9(keyboard);
}

void keyboard() {
    // Interrupts are not disabled here: the platform calls the handler from the program's
    // own thread, one byte at a time, so nothing can interrupt it.
    const uint8_t port = pc_inp(0x60);
    const uint8_t code = port & 0x7F;
    if (port < 0x80 && scan[code] == 0) {
        scan[code] = 1;
        asci[code] = 1;
        press_key = code;
    } else if (port >= 0x80) {
        scan[code] = 0; // every byte with bit 7 set is a break, prefixes included
    }
    pc_outp(0x20, 0x20);
}

void restore_interrupt() {
    if (!old_func) return; // nothing was saved: leave vector 9 as it is
    pc_setvect9(old_func);
    old_func = nullptr;
}

} // namespace velkor
