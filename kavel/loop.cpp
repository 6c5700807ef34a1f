// The command loop: one mouse poll and at most one key per pass, dispatched by mode.
#include "kavel/kavel.h"

#include "kavel/cut.h"
#include "kavel/files.h"
#include "kavel/pcx.h"
#include "kavel/undo.h"
#include "kit/grplib.h"
#include "kit/history.h"
#include "kit/moulib.h"
#include "kit/services.h"

namespace kavel {

namespace {

// F9: one pixel of the main colour at a random place of the centre block tile.
void random_pixel() {
    hidd_mouse();
    const uint32_t r1 = static_cast<uint16_t>(random_next());
    const uint32_t r2 = static_cast<uint16_t>(random_next());
    const uint32_t xr = (r1 * X_SIZE) / 32768, yr = (r2 * Y_SIZE) / 32768;
    fill_cell(X_SIZE + xr, Y_SIZE + yr, M_COLOR);
    uint8_t* centre = image_tmp + 4u * T_SIZE;
    centre[yr * X_SIZE + xr] = M_COLOR;
    block_unstored = 1;
    draw_box(at(ix - 1), at(iy - 1), at(ix + X_SIZE), at(iy + Y_SIZE), 4);
    show_tile(ix, iy, centre);
    show_mouse();
}

// F10: editor, tile sheet, picture, and back to the editor.
void next_mode() {
    hidd_mouse();
    uint16_t next = 0;
    switch (flag) {
    case 0:
        box_fill(0, 0, 319, 199, 0);
        draw_tile();
        next = 1;
        break;
    case 1:
        view_pcxsc(pcx_screen, view_pcx);
        next = 2;
        break;
    default:
        screen_init();
        draw_image();
        next = 0;
        break;
    }
    show_mouse();
    flag = next;
}

// The keys whose commands are steps of the history: F2 to F6 and each F9.
bool is_step(uint8_t code) {
    return (code >= 60 && code <= 64) || code == 67;
}

void function_key(uint8_t code) {
    // F10 reloads the block from the store on the way back to the editor; that is no step.
    history_end();
    if (is_step(code))
        history_begin(HISTORY_ALL);
    else if (code == 68 && flag != 0 && flag != 1 && block_unstored)
        history_begin(PART_BLOCK); // back to the editor: the block's paint goes

    switch (code) {
    case 59:
        save_font();
        break;
    case 60:
        load_font();
        break;
    case 61:
        appe_font();
        break;
    case 62:
        neww_font();
        break;
    case 63:
        load_pale();
        break;
    case 64:
        read_putpcx();
        break;
    case 66:
        play_file("sound.snd");
        break;
    case 67:
        random_pixel();
        break;
    case 68:
        next_mode();
        break;
    default:
        break; // F7 and every other extended key do nothing
    }
    history_end();
}

} // namespace

void start_work() {
    while (flag != 3) {
        get_mouse_pos();
        const bool down = button != 0;
        if (!down) history_end(); // a stroke, a paste, a held icon end when the button is let go
        switch (flag) {
        case 0:
            if (down) {
                work_edit();
                work_color();
                work_icon();
            }
            break;
        case 1:
            if (down)
                push_work_1();
            else
                work_1();
            break;
        case 2:
            if (down)
                push_tile();
            else
                work_pcxtile();
            break;
        default:
            break;
        }

        if (key_hit()) {
            const uint8_t c = key_read();
            if (c == 27)
                flag = 3;
            else if (c == 0)
                function_key(key_read());
        }
        if (flag != 3) history_command();
        if (flag != 3) reload_changed();
    }
}

} // namespace kavel
