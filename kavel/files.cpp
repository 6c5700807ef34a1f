// Tile files and palette loading.
#include "kavel/files.h"

#include "formats/tilefile.h"
#include "kavel/kavel.h"
#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/moulib.h"
#include "kit/recovery.h"
#include "kit/services.h"
#include "kit/window.h"
#include "platform/pc.h"

#include <cstring>
#include <string>
#include <vector>

namespace kavel {

namespace {

constexpr std::size_t NAME_BYTES = 20; // 19 characters and the terminating 0

std::string work_name; // the name of the last F1 or F2, for Ctrl+S

// Asks for a file name in the dialog of the file commands. The pointer is hidden on return;
// the caller shows it again.
void ask_name(const char* prompt, char* name, int16_t wx1, int16_t wx2, int16_t px) {
    hidd_mouse();
    open_window(wx1, 80, wx2, 122);
    eng_put(px, 90, prompt, 0);
    eng_get(px, 105, name, 0, NAME_BYTES);
    close_window();
}

// Asks for a tile file and reads it: its bytes and its header. False when the answer is empty,
// the file does not open or it is too short for a header. The pointer stays hidden.
bool ask_tile_file(const char* prompt, std::vector<uint8_t>& bytes, formats::TileHeader& head,
                   char* name) {
    ask_name(prompt, name, 30, 180, 40);
    if (name[0] == 0 || !dos_read_file(name, formats::TILE_FILE_MAX, bytes, file)) return false;
    if (formats::parse_tile_header(bytes.data(), bytes.size(), head)) return true;
    dos_refuse_loaded("not a tile file");
    return false;
}

void keep_header(const formats::TileHeader& head) {
    HEADER[0] = head.width;
    HEADER[1] = head.height;
    HEADER[2] = head.count;
}

// The blank tile of a rebuilt store in mem (zero before): a square frame of colour 15 one pixel
// inside a w x h tile, its size taken from the width. Pixels that fall outside a low tile are
// left out.
void square_blank(uint8_t* mem, uint16_t w, uint16_t h) {
    auto put = [&](uint32_t col, uint32_t row) {
        if (col < w && row < h) mem[row * w + col] = 15;
    };
    const uint32_t last = w >= 2 ? w - 2u : 0;
    for (uint32_t i = 1; w >= 3 && i <= last; i++) {
        put(i, 1);
        put(1, i);
        put(last, i);
        put(i, last);
    }
}

} // namespace

bool rebuild_store(uint16_t w, uint16_t h) {
    if (!formats::tile_fits_block(w, h)) return false;
    // The new store is built beside the old one, which stays in use until the swap.
    const StoreSizes sizes = store_sizes(w, h);
    TileBuffers fresh;
    if (!alloc_buffers(sizes, fresh)) return false;
    square_blank(fresh.mem, w, h);
    fill_buffers(fresh, sizes);

    free_tiles();
    X_SIZE = w;
    Y_SIZE = h;
    set_sizes();
    image_mem = fresh.mem;
    image_buf = fresh.buf;
    image_tmp = fresh.tmp;
    block_unstored = 0;
    return true;
}

void resetting() {
    rebuild_store(X_SIZE, Y_SIZE);
}

std::vector<uint8_t> tile_file_bytes(const uint8_t* store) {
    const auto count = static_cast<uint16_t>(65535u / T_SIZE);
    return formats::encode_tile_file({X_SIZE, Y_SIZE, count}, store, B_SIZE);
}

std::vector<uint8_t> work_file_bytes() {
    if (!block_unstored) return tile_file_bytes();
    std::vector<uint8_t> store(image_buf, image_buf + B_SIZE);
    // As B stores it: block tiles past the store's last tile have no place.
    for (uint16_t r = 0; r < 3; r++)
        for (uint16_t c = 0; c < 3; c++)
            if (uint8_t* dst = store_tile(block_index(image_count, r, c), store.data()))
                std::memcpy(dst, image_tmp + static_cast<uint32_t>(3 * r + c) * T_SIZE, T_SIZE);
    return tile_file_bytes(store.data());
}

namespace {

void save_named(const char* name) {
    HEADER[0] = X_SIZE;
    HEADER[1] = Y_SIZE;
    HEADER[2] = static_cast<uint16_t>(65535u / T_SIZE);
    const std::vector<uint8_t> bytes = tile_file_bytes();
    // A failed save leaves the old file as it was, and the work counts as unsaved.
    if (dos_save(name, bytes.data(), bytes.size())) {
        recovery_saved(bytes);
        work_name = name;
    }
}

} // namespace

void save_font() {
    char name[NAME_BYTES] = {};
    ask_name("SAVE FILE NAME", name, 30, 180, 40);
    if (name[0] != 0) save_named(name);
    show_mouse();
}

void quick_save() {
    if (work_name.empty())
        save_font();
    else
        save_named(work_name.c_str());
}

void load_font() {
    std::vector<uint8_t> bytes;
    formats::TileHeader head;
    char name[NAME_BYTES] = {};
    if (ask_tile_file("LOAD FILE NAME", bytes, head, name)) {
        if (rebuild_store(head.width, head.height)) {
            // The count in the header has no effect: the store is read as far as it goes.
            keep_header(head);
            image_count = image_num = 0;
            formats::copy_tile_bytes(bytes.data(), bytes.size(), image_buf, B_SIZE);
            if (flag == 0)
                screen_init();
            else
                image_num = 0;
            recovery_loaded();
            recovery_taken(0, name);
            work_name = name;
        } else {
            dos_refuse_loaded(formats::tile_fits_block(head.width, head.height)
                                  ? "not enough memory"
                                  : "tiles of that size do not fit the editor");
        }
    }
    show_mouse();
}

void appe_font() {
    std::vector<uint8_t> bytes;
    formats::TileHeader head;
    char name[NAME_BYTES] = {};
    if (ask_tile_file("CLOAD FILE NAME", bytes, head, name)) {
        // The file's tiles are taken as tiles of the current size, as many as fit.
        keep_header(head);
        const auto at = static_cast<uint16_t>(image_count);
        const uint16_t take = formats::append_fit(HEADER[2], at, store_tiles());
        if (take > 0)
            formats::copy_tile_bytes(bytes.data(), bytes.size(),
                                     image_buf + std::size_t{at} * T_SIZE,
                                     std::size_t{take} * T_SIZE);
        COUNT = static_cast<uint16_t>(COUNT + HEADER[2]);
        image_count = image_num = static_cast<int16_t>(COUNT);
        if (flag == 0) {
            clear_image(15);
        } else {
            image_num = 0;
            function_init();
        }
    }
    show_mouse();
}

void neww_font() {
    hidd_mouse();
    uint16_t w = 0, h = 0;
    if (ask_sizes(w, h)) {
        // A size the editor cannot hold is refused with nothing changed.
        if (rebuild_store(w, h)) {
            recovery_taken(0, nullptr);
            image_count = image_num = 0;
            if (flag == 0) {
                clear_image(0);
                screen_init();
            } else {
                function_init();
            }
        }
    }
    show_mouse();
}

void load_pale() {
    char name[NAME_BYTES] = {};
    ask_name("PALETTE FILE NAME", name, 25, 181, 35);
    uint8_t pal[768];
    if (name[0] != 0 && read_palette_file(name, pal)) {
        set_palette(pal);
        recovery_taken(1, name);
        watch_palette(name);
    }
    show_mouse();
}

} // namespace kavel
