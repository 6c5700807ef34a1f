// MOULIB: the mouse driver (interrupt 0x33) as the editors use it.
#include "kit/moulib.h"

#include "formats/cursor.h"
#include "platform/pc.h"

#include <vector>

int16_t mx = 0, my = 0, button = 0;

namespace {

MouseRegs call(uint16_t service, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    MouseRegs r;
    r.ax = service;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc_int33(r);
    return r;
}

} // namespace

int16_t init_mouse() {
    return call(0).ax != 0 ? 1 : 0;
}

void show_mouse() {
    call(1);
}

void hidd_mouse() {
    call(2);
}

void get_mouse_pos() {
    const MouseRegs r = call(3);
    mx = static_cast<int16_t>(r.cx >> 1); // half-pixel units
    my = static_cast<int16_t>(r.dx);
    button = static_cast<int16_t>(r.bx);
}

void set_mouse_pos(uint16_t x, uint16_t y) {
    call(4, 0, static_cast<uint16_t>(x * 2), y);
}

void set_mouse_scr(uint16_t x, uint16_t y) {
    call(7, 0, 0, x);
    call(8, 0, 0, y);
}

void set_mouse_cur(const char* name, uint16_t xpos, uint16_t ypos) {
    std::vector<uint8_t> bytes;
    uint8_t masks[formats::CURSOR_BYTES];
    // A missing or short file keeps the cursor as it was.
    if (!dos_read_file(name, formats::CURSOR_BYTES, bytes) ||
        !formats::read_cursor_file(bytes.data(), bytes.size(), masks))
        return;
    MouseRegs r;
    r.ax = 9;
    r.bx = xpos;
    r.cx = ypos;
    r.es_dx = masks;
    pc_int33(r);
}
