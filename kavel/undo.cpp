// Undo and the work kept on quitting: the tile editor's state as parts of the history, and the
// tile set with its palette as the recovery files.
#include "kavel/undo.h"

#include "formats/palette.h"
#include "formats/tilefile.h"
#include "kavel/files.h"
#include "kavel/kavel.h"
#include "kavel/pcx.h"
#include "kit/grplib.h"
#include "kit/history.h"
#include "kit/moulib.h"
#include "kit/recovery.h"
#include "platform/pc.h"

namespace kavel {

namespace {

// The store with the tile size and count. A restored size brings buffers of that size; the
// block's content follows with its own part.
void save_store(HistoryBytes& out) {
    out.clear();
    history_put_value(out, X_SIZE);
    history_put_value(out, Y_SIZE);
    history_put_value(out, COUNT);
    history_put_value(out, B_SIZE);
    history_put(out, image_buf, B_SIZE);
}

void load_store(const HistoryBytes& in) {
    std::size_t at = 0;
    uint16_t w = 0, h = 0, count = 0;
    uint32_t b = 0;
    history_get_value(in, at, w);
    history_get_value(in, at, h);
    history_get_value(in, at, count);
    history_get_value(in, at, b);
    if (w != X_SIZE || h != Y_SIZE || b != B_SIZE) {
        StoreSizes sizes = store_sizes(w, h);
        sizes.b_size = b;
        TileBuffers fresh;
        if (!alloc_buffers(sizes, fresh)) return; // memory short: the state stays as it is
        free_tiles();
        image_mem = fresh.mem;
        image_buf = fresh.buf;
        image_tmp = fresh.tmp;
        X_SIZE = w;
        Y_SIZE = h;
        T_SIZE = sizes.t_size;
        B_SIZE = b;
    }
    COUNT = count;
    history_get(in, at, image_buf, B_SIZE);
}

// The block with its place; it also changes when the block moves.
void save_block(HistoryBytes& out) {
    out.clear();
    history_put_value(out, image_count);
    history_put_value(out, image_num);
    history_put_value(out, block_unstored);
    history_put(out, image_tmp, 9u * T_SIZE);
}

void load_block(const HistoryBytes& in) {
    std::size_t at = 0;
    history_get_value(in, at, image_count);
    history_get_value(in, at, image_num);
    history_get_value(in, at, block_unstored);
    history_get(in, at, image_tmp, 9u * T_SIZE);
}

// The picture of F6 with its header.
void save_picture(HistoryBytes& out) {
    out.clear();
    history_put_value(out, header);
    history_put(out, pcx_screen, 64000);
}

void load_picture(const HistoryBytes& in) {
    std::size_t at = 0;
    history_get_value(in, at, header);
    history_get(in, at, pcx_screen, 64000);
}

constexpr HistoryPart parts[] = {
    {save_store, load_store, false},
    {save_block, load_block, true},
    {history_save_palette, history_load_palette, false},
    {save_picture, load_picture, false},
};

// The screen of the mode as a redraw of the state shows it; in the editor the canvas shows the
// block as it is, stored or not.
void redraw() {
    hidd_mouse();
    switch (flag) {
    case 0:
        screen_layout();
        show_block();
        information(1);
        break;
    case 1:
        box_fill(0, 0, 319, 199, 0);
        draw_tile();
        break;
    default:
        view_pcxsc(pcx_screen, view_pcx);
        break;
    }
    show_mouse();
}

std::vector<KeptFile> work() {
    return {{"kavel-recovery.pat", work_file_bytes()},
            {"kavel-recovery.plt", formats::encode_palette_file(pc_dac())}};
}

} // namespace

void undo_setup() {
    history_setup(parts, 4, redraw);
    history_set_save(quick_save);
    recovery_setup("kavel", work, "F2 loads it, F5 its palette, the .plt of the same name");
}

} // namespace kavel
