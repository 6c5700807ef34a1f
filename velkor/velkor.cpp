// The walk test's spine: fixed files in, title screen, the map scrolled under the hero with
// the cursor keys until Escape, then the closing.
#include "velkor/velkor.h"

#include "velkor/hero.h"
#include "velkor/keylib.h"
#include "velkor/pages.h"
#include "velkor/reload.h"
#include "velkor/world.h"

#include "formats/mapfile.h"
#include "formats/tilefile.h"
#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/services.h"
#include "platform/pc.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace velkor {

namespace {

constexpr uint8_t KEY_ESC = 0x01, KEY_LEFT = 0x4B, KEY_RIGHT = 0x4D;
constexpr int16_t XPOS_MAX = 800;
constexpr const char* BYLINE = "TEGEL SUITE WALK TEST";
constexpr const char* SEPARATOR = "      --------------------------------\n";

// The panel writes every value as a signed number, the map sizes too (a width above 32767
// shows as negative).
void put_number(int16_t x, int16_t y, int16_t v) {
    char text[12];
    number_to_text(v, text);
    eng_put(x, y, text, 15);
}

} // namespace

bool load_pale() {
    uint8_t palette[768];
    if (!read_palette_file(PALETTE_FILE, palette)) return false;
    set_palette(palette);
    return true;
}

bool load_tile() {
    std::vector<uint8_t> bytes;
    if (!dos_read_file(TILE_FILE, formats::TILE_FILE_MAX, bytes)) return false;
    load_tile_bytes(bytes.data(), bytes.size());
    return true;
}

bool load_map() {
    std::vector<uint8_t> bytes;
    if (!dos_read_file(MAP_FILE, formats::MAP_FILE_MAX, bytes)) return false;
    load_map_bytes(bytes.data(), bytes.size());
    return true;
}

void init_screen() {
    const auto x1 = static_cast<int16_t>(SBX - 1), y1 = static_cast<int16_t>(SBY - 1);
    const auto x2 = static_cast<int16_t>(SCX), y2 = static_cast<int16_t>(SCY);
    box_fill(x1, y1, x2, y2, 0);
    draw_box(x1, y1, x2, y2, 15);
    draw_box(269, 0, 319, 59, 15);
    eng_put(270, 4, "VELKOR", 15);
    eng_put(270, 14, " GAME", 13);
    eng_put(270, 26, " WORLD", 15);
    eng_put(270, 36, "  MAP", 15);
    eng_put(270, 48, " TEST", 15);
    eng_put(100, 190, BYLINE, 12); // the shadow first
    eng_put(98, 188, BYLINE, 14);
}

void information(int16_t cn) {
    if (cn == 0) return;
    // Numbers longer than the three digits the panel was laid out for are written whole.
    box_fill(270, 64, 302, 82, 0);
    put_number(270, 64, static_cast<int16_t>(MX_SIZE));
    put_number(270, 74, static_cast<int16_t>(MY_SIZE));
    box_fill(270, 86, 318, 104, 0);
    put_number(270, 86, XPOS);
    put_number(270, 96, YPOS);
}

void endding() {
    free_world();
    wipe_blind();
    set_video_mode(3);
    con_clear();
    con_print(SEPARATOR);
    con_print("      VELKOR - the walk test of the Tegel tile suite\n");
    con_print("      tiles drawn in KAVEL, maps painted in DORNE\n");
    con_print("      written by the Tegel developers\n");
    con_print(SEPARATOR);
    con_print("      thank you for walking\n");
    con_print("\n\n");
}

bool start_up() {
    set_video_mode(0x13);
    read_font();
    setting_interrupt();
    if (!page_on() || !load_pale() || !load_tile() || !load_map()) {
        // The system's keyboard handling must work again after we end.
        page_off();
        restore_interrupt();
        return false;
    }
    load_heroes();
    init_screen();
    copy_page(page[1], page[0]);
    return true;
}

void frame(int16_t& k) {
    if (scan[KEY_LEFT] && XPOS > 0) {
        XPOS--;
        k--;
    }
    if (scan[KEY_RIGHT] && XPOS < XPOS_MAX) {
        XPOS++;
        k++;
    }
    if (k > 6) k = 0;
    if (k < 0) k = 6;
    game_board();
    put_sprite_clip(0, k, 140, 118);
    copy_page(page[0], page[1]);
    page_fill(static_cast<int16_t>(SBX), static_cast<int16_t>(SBY), static_cast<int16_t>(SCX - 1),
              static_cast<int16_t>(SCY - 1), 5, page[1]);
    information(1);
    wait_ms(60);
}

int main_program(int, char**) {
    if (!start_up()) end_program(1);
    watch_world();
    YPOS = 5;
    int16_t k = 0;
    while (asci[KEY_ESC] == 0) {
        reload_changed();
        frame(k);
    }
    page_off();
    restore_interrupt();
    endding();
    return 0;
}

} // namespace velkor
