// A small program on the platform interface for the real-window checks: shows a known picture
// with the mouse cursor, then reports every change of the mouse and every key code it reads
// until Escape. It polls without waiting, like the editors. Key d draws a small square and key p
// changes the grey's colour, so that a test sees a part of the picture and the palette change.
#include "platform/pc.h"

#include <cstdio>

namespace {

void set_dac(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    pc_outp(0x3C8, index);
    pc_outp(0x3C9, r);
    pc_outp(0x3C9, g);
    pc_outp(0x3C9, b);
}

void draw_picture() {
    set_dac(0, 0, 0, 0);
    set_dac(1, 63, 0, 0);   // red
    set_dac(2, 0, 32, 63);  // blue, 32 -> 130
    set_dac(3, 0, 63, 0);   // green
    set_dac(4, 21, 21, 21); // grey, 21 -> 85
    set_dac(255, 63, 63, 63);
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) {
            uint8_t c = 4;
            if (x < 64 && y < 64) c = (x & 1) ? 2 : 1; // one-pixel stripes show any blurring
            if (x >= 256 && y >= 136) c = 3;           // the bottom-right corner
            if (x == 0 || y == 0 || x == SCREEN_W - 1 || y == SCREEN_H - 1) c = 255;
            pc_vram[y * SCREEN_W + x] = c;
        }
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    pc_set_video_mode(0x13);
    draw_picture();

    MouseRegs r;
    r.ax = 0;
    pc_int33(r);
    if (r.ax == 0) {
        std::printf("no mouse\n");
        return 1;
    }
    r = MouseRegs{};
    r.ax = 7;
    r.cx = 0;
    r.dx = 638;
    pc_int33(r);
    r = MouseRegs{};
    r.ax = 8;
    r.cx = 0;
    r.dx = 199;
    pc_int33(r);
    r = MouseRegs{};
    r.ax = 1;
    pc_int33(r);
    std::printf("ready\n");

    int last_x = -1, last_y = -1, last_b = -1;
    for (;;) {
        r = MouseRegs{};
        r.ax = 3;
        pc_int33(r);
        const int x = r.cx >> 1, y = r.dx, b = r.bx;
        if (x != last_x || y != last_y || b != last_b) {
            std::printf("mouse %d %d %d\n", x, y, b);
            last_x = x;
            last_y = y;
            last_b = b;
        }
        if (pc_kbhit()) {
            const uint8_t c = pc_getch();
            if (c == 'd')
                for (int y = 80; y < 92; y++)
                    for (int x = 100; x < 112; x++) pc_vram[y * SCREEN_W + x] = 3;
            if (c == 'p') set_dac(4, 10, 20, 30);
            std::printf("key %d\n", c);
            if (c == 27) break;
        }
    }
    pc_set_video_mode(3);
    return 0;
}
