// Start-up and closing of the tile editor.
#include "kavel/kavel.h"

#include "formats/tilefile.h"
#include "kavel/undo.h"
#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/moulib.h"
#include "kit/recovery.h"
#include "kit/services.h"
#include "platform/pc.h"

#include <cstdlib>

namespace kavel {

// Takes the editor from the mouse check to the closing text screen. Two arguments may replace the
// default tile size, but only ahead of set_sizes, since the allocation after it reads the derived
// sizes. The blank tile is drawn next and then copied to the slots. recovery_keep runs before
// endding, which frees the tiles.
int main_program(int argc, char** argv) {
    if (!init_mouse()) {
        con_print("\nMOUSE DRIVER NOT FOUND !!\n");
        end_program(0);
    }
    // get_mouse_pos halves the driver's column, so 638 becomes 319, the last screen column.
    set_mouse_scr(638, 199);
    random_seed();

    if (argc == 3) {
        const uint16_t w = static_cast<uint16_t>(text_to_number(argv[1]));
        const uint16_t h = static_cast<uint16_t>(text_to_number(argv[2]));
        // A size whose products overflow or are 0 is refused; 16 x 16 stays.
        if (formats::tile_fits_block(w, h)) {
            X_SIZE = w;
            Y_SIZE = h;
        }
    }

    set_sizes();
    view_pcx = pc_vram;
    pcx_screen = static_cast<uint8_t*>(std::calloc(64000, 1));
    if (!alloc_tiles() || !pcx_screen) {
        con_print("\nNOT ENOUGH MEMORY !!\n");
        end_program(1);
    }
    startup_blank();
    fill_slots();
    undo_setup();

    set_video_mode(0x13);
    // A missing or short palette file leaves the entries it does not hold black.
    uint8_t palette[768] = {};
    (void)read_palette_file("PALETTE.PLT", palette);
    read_font();
    // Set after the mode change, because a PC mode set loads its default colours.
    set_palette(palette);

    screen_init();
    show_mouse();
    start_work();
    recovery_keep();
    endding();
    return 0;
}

void endding() {
    std::free(pcx_screen);
    pcx_screen = nullptr;
    free_tiles();

    // The wipe blacks rows of the graphics screen, so it has to finish before text mode replaces
    // that screen.
    wipe_blind();
    set_video_mode(3);
    con_clear();
    con_print("    256 COLOR TILE EDITOR VER 0.5\n");
    con_print("---------------------------------------\n");
    con_print("    Part of the Tegel tile suite\n");
    con_print("    Tiles for the DORNE map editor\n");
    con_print("---------------------------------------\n");
    con_print("    Store your block with the B icon\n");
    con_print("    and save the set with F1\n\n\n\n");
}

} // namespace kavel
