// Start-up, the screen with its read-out and arrow buttons, the command loop and the exit.
#include "dorne/dorne.h"
#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/history.h"
#include "kit/moulib.h"
#include "kit/recovery.h"
#include "kit/services.h"
#include "kit/widgets.h"

#include <cstring>

namespace dorne {

namespace {

struct Button {
    int16_t x, y, ch;
};

constexpr Button map_up{238, 65, 40}, map_down{238, 81, 41}, map_left{222, 73, 42},
    map_right{254, 73, 43};
constexpr Button pick_left{277, 65, 42}, pick_right{277, 81, 43}, pick_up{302, 65, 40},
    pick_down{302, 81, 41};

constexpr uint8_t WHITE = 15, PRESSED = 10;

bool on_button(const Button& b) {
    return b.x <= mx && mx <= b.x + 13 && b.y <= my && my <= b.y + 13;
}

void glyph(const Button& b, uint8_t color) {
    eng_font(static_cast<int16_t>(b.x + 3), static_cast<int16_t>(b.y + 3), EF + 8 * b.ch, color);
}

// Written whole, however many digits: the kit drops what would fall off the screen. Sizes and
// tile numbers are unsigned, so a large one never shows a minus sign.
void put_number(int16_t x, int16_t y, int32_t v) {
    char buf[12];
    if (v < 0)
        number_to_text(static_cast<int16_t>(v), buf);
    else
        number_to_text_u32(static_cast<uint32_t>(v), buf);
    eng_put(x, y, buf, WHITE);
}

void step_up() {
    YPOS = static_cast<int16_t>(YPOS - 1);
    if (YPOS < 0) YPOS = 0;
}

void step_down() {
    YPOS = static_cast<int16_t>(YPOS + 1);
    if (static_cast<uint16_t>(YPOS + rr) > MY_SIZE) YPOS = static_cast<int16_t>(YPOS - 1);
}

void step_left() {
    XPOS = static_cast<int16_t>(XPOS - 1);
    if (XPOS < 0) XPOS = 0;
}

void step_right() {
    XPOS = static_cast<int16_t>(XPOS + 1);
    if (static_cast<uint16_t>(XPOS + tt) > MX_SIZE) XPOS = static_cast<int16_t>(XPOS - 1);
}

void map_button(const Button& b, void (*step)()) {
    if (!on_button(b)) return;
    glyph(b, PRESSED);
    step();
    draw_board();
    information(1);
    glyph(b, 0);
}

void map_repeat(const Button& b, void (*step)()) {
    if (!(button & 2) || !on_button(b)) return;
    step();
    draw_board();
    information(1);
}

using Allowed = bool (*)(uint16_t n, uint16_t w);

// The window position is taken unsigned: with 1-pixel tiles it can pass 32767.
bool picker_may(Allowed allowed) {
    return allowed(static_cast<uint16_t>(num), sheet_width());
}

void picker_step(int delta) {
    box_fill(219, 99, 319, 199, 0);
    draw_box(219, 99, 319, 199, WHITE);
    num = static_cast<int16_t>(static_cast<uint16_t>(num) + delta);
    draw_tile(num);
}

void picker_button(const Button& b, Allowed allowed, int delta) {
    if (!on_button(b)) return;
    if (picker_may(allowed)) {
        glyph(b, PRESSED);
        wait_ms(50);
        picker_step(delta);
        glyph(b, 0);
    }
    information(1);
}

bool up_allowed(uint16_t n, uint16_t w) {
    return n >= w;
}
bool down_allowed(uint16_t n, uint16_t w) {
    return n / w + bb < COUNT / w;
}
bool left_allowed(uint16_t n, uint16_t w) {
    return n % w > 0;
}
bool right_allowed(uint16_t n, uint16_t w) {
    return n % w + aa < w;
}

// One direction of the wheel: a notch steps as the arrow button of that direction does.
void wheel_steps(int notches, void (*back)(), void (*on)(), Allowed back_ok, Allowed on_ok,
                 int on_delta, bool picker) {
    for (int i = 0; i < notches || i < -notches; i++) {
        if (!picker)
            (notches < 0 ? back : on)();
        else if (picker_may(notches < 0 ? back_ok : on_ok))
            picker_step(notches < 0 ? -on_delta : on_delta);
    }
}

// The mouse wheel: over the picker's frame it moves the picker's window, elsewhere the board's,
// a cell (or a tile) a notch, down and to the right for positive notches.
void work_wheel() {
    int dx = 0, dy = 0;
    pc_wheel(dx, dy);
    if (dx == 0 && dy == 0) return;
    const bool picker = 219 <= mx && mx <= 319 && 99 <= my && my <= 199;
    hidd_mouse();
    const int w = sheet_width();
    wheel_steps(dy, step_up, step_down, up_allowed, down_allowed, w, picker);
    wheel_steps(dx, step_left, step_right, left_allowed, right_allowed, 1, picker);
    if (!picker) draw_board();
    information(1);
    show_mouse();
}

// The keys whose commands are steps of the history: F2, F3, F4, F5 and F6.
bool is_step(uint8_t code) {
    return code >= 60 && code <= 64;
}

void function_key(uint8_t code) {
    if (is_step(code)) {
        history_end();
        history_begin(HISTORY_ALL);
    }
    switch (code) {
    case 59:
        save_mapp();
        break;
    case 60:
        load_mapp();
        break;
    case 61:
        load_tile();
        break;
    case 62:
        load_pale();
        break;
    case 63:
        neww_mapp();
        break;
    case 64:
        edit_mapp();
        break;
    case 68:
        PL = PL == 1 ? 0 : 1;
        break;
    default:
        break;
    }
    if (is_step(code)) history_end();
}

} // namespace

int main_program(int, char**) {
    if (init_mouse() == 0) {
        con_print("\nMOUSE DRIVER NOT FOUND !!\n");
        end_program(0);
    }
    set_mouse_scr(638, 199);
    init_map_buffer();
    init_tile_buffer();
    undo_setup();
    set_video_mode(0x13);
    // Without the start-up palette the program ends at once, in the display mode as it is.
    if (!read_palette_file("PALETTE.PLT", data)) end_program(1);
    read_font();
    set_palette(data);
    init_screen();
    set_mouse_cur("MOUSE.FNT", 8, 0);
    show_mouse();
    start_work();
    recovery_keep();
    endding();
    return 0;
}

void init_screen() {
    box_fill(0, 0, 319, 199, 0);
    draw_box(0, 0, 217, 199, WHITE);
    draw_board();
    draw_box(219, 0, 319, 59, WHITE);
    eng_put(222, 4, "XMAX", WHITE);
    eng_put(222, 14, "YMAX", WHITE);
    eng_put(222, 26, "X      XP", WHITE);
    eng_put(222, 36, "Y      YP", WHITE);
    eng_put(222, 48, "TNUM", WHITE);
    information(1);
    draw_box(219, 61, 270, 97, WHITE);
    for (const Button& b : {map_up, map_down, map_left, map_right}) draw_icon(b.x, b.y, b.ch);
    draw_box(272, 61, 295, 97, WHITE);
    for (const Button& b : {pick_left, pick_right}) draw_icon(b.x, b.y, b.ch);
    draw_box(297, 61, 319, 97, WHITE);
    for (const Button& b : {pick_up, pick_down}) draw_icon(b.x, b.y, b.ch);
    draw_box(219, 99, 319, 199, WHITE);
}

void information(int cn) {
    if (cn == 0 && mx == fx && my == fy) return;
    box_fill(262, 4, 302, 22, 0);
    box_fill(262, 48, 302, 56, 0);
    put_number(262, 4, MX_SIZE);
    put_number(262, 14, MY_SIZE);
    put_number(262, 48, TILE_NUM);
    if (bx1 <= mx && mx < bx2 && by1 <= my && my < by2) {
        // The column whose span holds mx, as stepping column starts from bx1 would find it.
        kx = static_cast<uint16_t>((mx - bx1) / TX_SIZE);
        ky = static_cast<uint16_t>((my - by1) / TY_SIZE);
        XPP = static_cast<int16_t>(XPOS + kx);
        YPP = static_cast<int16_t>(YPOS + ky);
        box_fill(262, 26, 302, 44, 0);
        put_number(262, 26, XPP);
        put_number(262, 36, YPP);
    }
    box_fill(290, 26, 318, 44, 0);
    put_number(290, 26, XPOS);
    put_number(290, 36, YPOS);
    fx = static_cast<uint16_t>(mx);
    fy = static_cast<uint16_t>(my);
}

void cycle_palette() {
    uint8_t last[3];
    std::memcpy(last, data + 3 * 215, 3);
    std::memmove(data + 3 * 209, data + 3 * 208, 3 * 7);
    std::memcpy(data + 3 * 208, last, 3);
    set_palette(data);
}

void start_work() {
    bool quit = false;
    while (!quit) {
        get_mouse_pos();
        information(0);
        if (PL == 1) cycle_palette();
        wait_ms(40);
        if (button != 0) {
            hidd_mouse();
            work_board();
            work_icon();
            work_tile();
            show_mouse();
        } else {
            history_end(); // a stroke ends when the button is let go
            work_tile1();
        }
        if (key_hit()) {
            uint8_t k = key_read();
            if (k == 0) {
                k = key_read();
                function_key(k);
            }
            if (k == 27) quit = true;
        }
        if (!quit) {
            history_command();
            work_wheel();
            reload_changed();
        }
    }
}

void work_icon() {
    map_button(map_up, step_up);
    map_button(map_down, step_down);
    map_button(map_left, step_left);
    map_button(map_right, step_right);
    map_repeat(map_left, step_left);
    map_repeat(map_right, step_right);
    picker_button(pick_up, up_allowed, -sheet_width());
    picker_button(pick_down, down_allowed, sheet_width());
    picker_button(pick_left, left_allowed, -1);
    picker_button(pick_right, right_allowed, 1);
}

void endding() {
    MAP_BUFFER.clear();
    MAP_BUFFER.shrink_to_fit();
    TILE_BUFFER.clear();
    TILE_BUFFER.shrink_to_fit();
    wipe_blind();
    set_video_mode(3);
    con_clear();
}

} // namespace dorne
