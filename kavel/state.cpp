// The editor's shared state, and the sizes and buffers of its store.
#include "kavel/kavel.h"

#include <cstdlib>
#include <cstring>

namespace kavel {

// Holds the tile store as globals and derives its sizes from the tile's width and height.
// set_sizes must run before alloc_tiles; startup_blank and then fill_slots give the new buffers
// their content. store_tile checks a slot index against the bytes of the store, not against COUNT.
uint16_t X_SIZE = 16, Y_SIZE = 16;
uint16_t T_SIZE = 0;
uint16_t COUNT = 0;
uint32_t B_SIZE = 0;

uint8_t* image_buf = nullptr;
uint8_t* image_tmp = nullptr;
uint8_t* image_mem = nullptr;

int16_t image_count = 0;
int16_t image_num = 0;
uint16_t block_unstored = 0;

uint8_t* pcx_screen = nullptr;
uint8_t* view_pcx = nullptr;
// Picks what an undo redraws: 0 the editor, 1 the tiles, other values the picture.
uint16_t flag = 0;

uint8_t M_COLOR = 15, B_COLOR = 0, TEMP_COLOR = 0;

uint16_t tt = 0, rr = 0;
uint16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
uint16_t ix = 0, iy = 0;
uint16_t cx = 0, cy = 0;
uint16_t xx = 0, yy = 0;

uint16_t bx = 255, by = 255;

uint16_t aa = 0, bb = 0, cc = 0, dd = 0;
uint16_t ee = 0, ff = 0, gg = 0, hh = 0;
uint16_t tx1 = 0, tx2 = 0, ty1 = 0, ty2 = 0;

uint8_t* cap_tiles = nullptr;
uint16_t XT = 0, YT = 0, XXT = 0, YYT = 0;
uint16_t IX_SIZE = 0, IY_SIZE = 0;
int16_t sta = 0;
uint16_t iz = 0;

uint16_t HEADER[3] = {0, 0, 0};
formats::pcx_header header{};
std::FILE* file = nullptr;

// 16 x 16 gives 256 bytes a tile, 65535 / 256 = 255 tiles and 65280 bytes, so the store's size
// stays within 16 bits.
StoreSizes store_sizes(uint16_t w, uint16_t h) {
    StoreSizes s;
    s.t_size = static_cast<uint16_t>(w * h);
    s.count = s.t_size ? static_cast<uint16_t>(65535u / s.t_size) : 0;
    s.b_size = static_cast<uint16_t>(s.t_size * s.count);
    return s;
}

void set_sizes() {
    const StoreSizes s = store_sizes(X_SIZE, Y_SIZE);
    T_SIZE = s.t_size;
    COUNT = s.count;
    B_SIZE = s.b_size;
}

bool alloc_buffers(const StoreSizes& sizes, TileBuffers& out) {
    TileBuffers b;
    // calloc may return null for size 0, so at least one byte is asked for and null means failure.
    b.mem = static_cast<uint8_t*>(std::calloc(sizes.t_size ? sizes.t_size : 1, 1));
    b.buf = static_cast<uint8_t*>(std::calloc(sizes.b_size ? sizes.b_size : 1, 1));
    b.tmp = static_cast<uint8_t*>(std::calloc(9u * sizes.t_size + 1, 1));
    if (!b.mem || !b.buf || !b.tmp) {
        std::free(b.mem);
        std::free(b.buf);
        std::free(b.tmp);
        return false;
    }
    // out changes only on success, which lets load_store keep the old buffers when memory is
    // short.
    out = b;
    return true;
}

void fill_buffers(const TileBuffers& b, const StoreSizes& sizes) {
    const uint32_t n = sizes.t_size ? sizes.b_size / sizes.t_size : 0;
    for (uint32_t k = 0; k < n; k++) std::memcpy(b.buf + k * sizes.t_size, b.mem, sizes.t_size);
    for (uint32_t k = 0; k < 9; k++) std::memcpy(b.tmp + k * sizes.t_size, b.mem, sizes.t_size);
}

void free_tiles() {
    std::free(image_mem);
    std::free(image_buf);
    std::free(image_tmp);
    image_mem = image_buf = image_tmp = nullptr;
}

bool alloc_tiles() {
    // The old buffers go first, so a failure leaves all three pointers null.
    free_tiles();
    TileBuffers b;
    if (!alloc_buffers({T_SIZE, COUNT, B_SIZE}, b)) return false;
    image_mem = b.mem;
    image_buf = b.buf;
    image_tmp = b.tmp;
    return true;
}

void startup_blank() {
    std::memset(image_mem, 0, T_SIZE);
    // The frame's places are fixed for a 16 x 16 tile; in other sizes the pixels that fall
    // outside the tile are left out.
    auto set = [](int col, int row) {
        if (col < X_SIZE && row < Y_SIZE) image_mem[row * X_SIZE + col] = 15;
    };
    // At width 16 this runs from 2 to 14; the width also sets how far the upright sides reach.
    for (int i = 2; i <= static_cast<int>(X_SIZE) - 2; i++) {
        set(i, 1);
        set(2, i);
        set(14, i);
        set(i, 14);
    }
}

void fill_slots() {
    fill_buffers({image_mem, image_buf, image_tmp}, {T_SIZE, COUNT, B_SIZE});
}

uint16_t store_tiles() {
    if (T_SIZE == 0 || !image_buf) return 0;
    return static_cast<uint16_t>(B_SIZE / T_SIZE);
}

uint8_t* store_tile(uint32_t k, uint8_t* store) {
    // The bound comes from image_buf's size, so another buffer passed as store must be as large.
    if (k >= store_tiles()) return nullptr;
    return store + k * T_SIZE;
}

uint16_t sheet_w() {
    return X_SIZE ? static_cast<uint16_t>(320 / X_SIZE) : 0;
}

uint32_t block_index(int16_t pos, uint16_t r, uint16_t c) {
    // Through uint16_t a pos of -1 becomes 65535, which store_tile refuses. At width 16, pos 5,
    // row 2 and column 1 give 5 + 1 + 2 * 20 = 46.
    return static_cast<uint32_t>(static_cast<uint16_t>(pos)) + c +
           static_cast<uint32_t>(r) * sheet_w();
}

} // namespace kavel
