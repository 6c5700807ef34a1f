// The mouse driver of interrupt 0x33 as mode 0x13 programs see it: half-pixel horizontal units,
// ranges, a visibility count and a 16x16 mask cursor drawn over the picture (never into the
// framebuffer).
#include "platform/devices.h"
#include "platform/mouse_state.h"
#include "platform/pc.h"

#include <algorithm>
#include <cstdlib>

MouseState mouse;

namespace {

// The driver's default arrow: screen mask then cursor mask, bit 15 leftmost.
constexpr uint16_t default_arrow[32] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, //
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F, //
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, //
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};

void set_default_cursor() {
    std::copy(std::begin(default_arrow), std::end(default_arrow), mouse.masks);
    mouse.hot_x = 0;
    mouse.hot_y = 0;
}

void clamp_position() {
    mouse.x = std::clamp(mouse.x, mouse.min_x, mouse.max_x);
    mouse.y = std::clamp(mouse.y, mouse.min_y, mouse.max_y);
}

bool driver_present() {
    const char* none = std::getenv("TEGEL_NO_MOUSE");
    return !(none && none[0] == '1');
}

} // namespace

void pc_int33(MouseRegs& r) {
    switch (r.ax) {
    case 0: // reset and status
        backend();
        if (!driver_present()) {
            r.ax = 0;
            r.bx = 0;
            return;
        }
        mouse.installed = true;
        mouse.visibility = -1;
        mouse.min_x = 0;
        mouse.max_x = 639;
        mouse.min_y = 0;
        mouse.max_y = 199;
        mouse.x = 320;
        mouse.y = 100;
        set_default_cursor();
        mouse.version++;
        r.ax = 0xFFFF;
        r.bx = 2;
        return;
    case 1: // show: never above 0
        if (mouse.visibility < 0) mouse.visibility++;
        mouse.version++;
        return;
    case 2: // hide
        mouse.visibility--;
        mouse.version++;
        return;
    case 3: // position and buttons; one pass of an editor's loop
        platform_sync(Sync::MousePoll);
        r.bx = mouse.buttons;
        r.cx = static_cast<uint16_t>(mouse.x);
        r.dx = static_cast<uint16_t>(mouse.y);
        return;
    case 4: // set position
        mouse.x = static_cast<int16_t>(r.cx);
        mouse.y = static_cast<int16_t>(r.dx);
        clamp_position();
        mouse.version++;
        return;
    case 7:
    case 8: { // ranges, given in either order
        int lo = static_cast<int16_t>(r.cx), hi = static_cast<int16_t>(r.dx);
        if (lo > hi) std::swap(lo, hi);
        if (r.ax == 7) {
            mouse.min_x = lo;
            mouse.max_x = hi;
        } else {
            mouse.min_y = lo;
            mouse.max_y = hi;
        }
        clamp_position();
        mouse.version++;
        return;
    }
    case 9: // graphics cursor: 32 little-endian words
        if (!r.es_dx) return;
        for (int i = 0; i < 32; i++)
            mouse.masks[i] = static_cast<uint16_t>(r.es_dx[2 * i] | (r.es_dx[2 * i + 1] << 8));
        mouse.hot_x = static_cast<int16_t>(r.bx);
        mouse.hot_y = static_cast<int16_t>(r.cx);
        mouse.version++;
        return;
    default:
        return;
    }
}

void mouse_power_on() {
    const uint32_t version = mouse.version;
    mouse = MouseState{};
    set_default_cursor();
    mouse.version = version + 1; // the picture may look different
}

void mouse_host_move(int64_t x, int64_t y) {
    // Clamped in 64 bits, so that a far-off host position stays on its side of the range.
    x = std::clamp<int64_t>(x, mouse.min_x, mouse.max_x);
    y = std::clamp<int64_t>(y, mouse.min_y, mouse.max_y);
    if (x == mouse.x && y == mouse.y) return;
    mouse.x = static_cast<int>(x);
    mouse.y = static_cast<int>(y);
    mouse.version++;
}

void mouse_host_buttons(uint16_t bits) {
    mouse.buttons = bits;
}

void mouse_host_wheel(int64_t dx, int64_t dy) {
    // Bounded, so that a flood of notches while the program is busy cannot overflow.
    constexpr int64_t most = 1000;
    mouse.wheel_x = static_cast<int>(
        std::clamp<int64_t>(mouse.wheel_x + std::clamp(dx, -most, most), -most, most));
    mouse.wheel_y = static_cast<int>(
        std::clamp<int64_t>(mouse.wheel_y + std::clamp(dy, -most, most), -most, most));
}

void mouse_wheel_clear() {
    mouse.wheel_x = mouse.wheel_y = 0;
}

void pc_wheel(int& dx, int& dy) {
    dx = mouse.wheel_x;
    dy = mouse.wheel_y;
    mouse_wheel_clear();
}

void mouse_driver_pos(int& x, int& y) {
    x = mouse.x;
    y = mouse.y;
}
