// The icon panel: store, clear and the four moves of the block over the sheet.
#include "kavel/kavel.h"

#include "kavel/undo.h"
#include "kit/history.h"
#include "kit/moulib.h"

#include <cstring>

namespace kavel {

namespace {

bool inside(int x0, int x1_, int y0, int y1_) {
    return x0 <= mx && mx <= x1_ && y0 <= my && my <= y1_;
}

void store_block() {
    history_begin(PART_STORE | PART_BLOCK);
    image_num = image_count;
    hidd_mouse();
    for (uint16_t r = 0; r < 3; r++)
        for (uint16_t c = 0; c < 3; c++) {
            const uint8_t* src = image_tmp + static_cast<uint32_t>(3 * r + c) * T_SIZE;
            // Block tiles past the last tile of the store have no place to go.
            if (uint8_t* dst = store_tile(block_index(image_count, r, c)))
                std::memcpy(dst, src, T_SIZE);
            view_tile(r, c);
        }
    block_unstored = 0;
    show_mouse();
    information(1);
    play_file("sound.snd");
}

// A move is no step, unless it drops the block's unstored paint.
void begin_move() {
    history_end(); // it closes the step under way
    if (block_unstored) history_begin(PART_BLOCK);
}

// Up and Left: back by step, not before 0.
void move_back(uint16_t step) {
    begin_move();
    if (image_num != 0) {
        image_count = static_cast<int16_t>(image_count - step);
        image_num = static_cast<int16_t>(image_num - step);
        if (image_count < 0) image_count = image_num = 0;
        draw_image();
        information(1);
    }
    history_end();
    if (button & 1) play_file("sound.snd");
}

// Down and Right: on by step, not past COUNT.
void move_on(uint16_t step) {
    begin_move();
    const uint16_t pos = static_cast<uint16_t>(image_count);
    if (pos < COUNT) {
        // Compared before it is kept in 16 bits, so the position cannot wrap past COUNT.
        const uint32_t next = static_cast<uint32_t>(pos) + step;
        image_num = static_cast<int16_t>(image_num + step);
        image_count = static_cast<int16_t>(next);
        if (next > COUNT) image_count = image_num = static_cast<int16_t>(COUNT);
        draw_image();
        information(1);
    }
    history_end();
    if (button & 1) play_file("sound.snd");
}

} // namespace

void work_icon() {
    const uint16_t w = sheet_w();
    if (inside(210, 223, 40, 53)) {
        store_block();
    } else if (inside(225, 238, 40, 53)) {
        history_begin(PART_BLOCK);
        clear_image(B_COLOR);
        play_file("sound.snd");
    } else if (inside(240, 253, 40, 53)) {
        move_back(w);
    } else if (inside(240, 253, 56, 69)) {
        move_on(w);
    } else if (inside(225, 238, 72, 84)) {
        move_back(1);
    } else if (inside(240, 253, 72, 85)) {
        move_on(1);
    }
}

} // namespace kavel
