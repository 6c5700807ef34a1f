// The board (a window of the map) and the picker (a window of the tile sheet), and the mouse
// handlers that paint the map and choose the brush.
#include "dorne/dorne.h"
#include "kit/grplib.h"
#include "kit/history.h"
#include "kit/image.h"
#include "kit/moulib.h"

namespace dorne {

namespace {

// Store cell numbers are taken without wrapping: the board and the brush reach past the
// store's end (or, after a smaller map, far past it), and such cells are neither read nor
// written.
int64_t cell_number(int64_t col, int64_t row) {
    return row * MX_SIZE + col;
}

bool in_store(int64_t n) {
    return n >= 0 && n < static_cast<int64_t>(MAP_BUFFER.size());
}

// One tile at (x, y); a tile the store does not hold shows black.
void show_tile(int64_t t, int16_t x, int16_t y) {
    const auto h = static_cast<int16_t>(x + TX_SIZE - 1), v = static_cast<int16_t>(y + TY_SIZE - 1);
    if (t >= 0 && t < COUNT)
        put_image(x, y, h, v, TILE_BUFFER.data() + t * TILE_SIZE);
    else
        box_fill(x, y, h, v, 0);
}

// An empty cell: black with one white pixel near its centre.
void show_empty(int16_t x, int16_t y) {
    box_fill(x, y, static_cast<int16_t>(x + TX_SIZE - 1), static_cast<int16_t>(y + TY_SIZE - 1), 0);
    put_pixel(static_cast<int16_t>(x + (TX_SIZE >> 1)), static_cast<int16_t>(y + (TY_SIZE >> 1)),
              15);
}

// A cell holding v, as the board shows it: empty for 0 and while no tile file is loaded.
void show_cell(uint16_t v, int16_t x, int16_t y) {
    if (v == 0 || COUNT == 0)
        show_empty(x, y);
    else
        show_tile(v - 1, x, y);
}

bool over_board() {
    return bx1 <= mx && mx < bx2 && by1 <= my && my < by2;
}
bool over_picker() {
    return tx1 <= mx && mx < tx2 && ty1 <= my && my < ty2;
}

// The picker cell under the pointer: its top-left corner and its sheet tile.
void picker_cell(uint16_t& xc, uint16_t& yc, uint16_t& tile) {
    const auto c = static_cast<uint16_t>((mx - tx1) / TX_SIZE);
    const auto r = static_cast<uint16_t>((my - ty1) / TY_SIZE);
    xc = static_cast<uint16_t>(tx1 + c * TX_SIZE);
    yc = static_cast<uint16_t>(ty1 + r * TY_SIZE);
    tile = static_cast<uint16_t>(num + r * sheet_width() + c);
}

} // namespace

void draw_board() {
    tt = static_cast<uint16_t>(216 / TX_SIZE);
    rr = static_cast<uint16_t>(198 / TY_SIZE);
    mm = static_cast<uint16_t>((216 - tt * TX_SIZE) >> 1);
    nn = static_cast<uint16_t>((198 - rr * TY_SIZE) >> 1);
    bx1 = static_cast<uint16_t>(mm + 1);
    bx2 = static_cast<uint16_t>(216 - mm);
    by1 = static_cast<uint16_t>(nn + 1);
    by2 = static_cast<uint16_t>(198 - nn);
    for (int i = 0; i < rr; i++)
        for (int j = 0; j < tt; j++) {
            const auto x = static_cast<int16_t>(bx1 + j * TX_SIZE);
            const auto y = static_cast<int16_t>(by1 + i * TY_SIZE);
            const int64_t n = cell_number(XPOS + j, YPOS + i);
            show_cell(in_store(n) ? MAP_BUFFER[static_cast<std::size_t>(n)] : 0, x, y);
        }
}

void draw_tile(int x) {
    box_fill(219, 99, 319, 199, 0);
    draw_box(219, 99, 319, 199, 15);
    aa = static_cast<uint16_t>(100 / TX_SIZE);
    bb = static_cast<uint16_t>(100 / TY_SIZE);
    cc = static_cast<uint16_t>((100 - aa * TX_SIZE) >> 1);
    dd = static_cast<uint16_t>((100 - bb * TY_SIZE) >> 1);
    tx1 = static_cast<uint16_t>(220 + cc);
    tx2 = static_cast<uint16_t>(tx1 + aa * TX_SIZE);
    ty1 = static_cast<uint16_t>(100 + dd);
    ty2 = static_cast<uint16_t>(ty1 + bb * TY_SIZE);
    // The window's first tile is a 16-bit number; with 1-pixel tiles it passes 32767.
    const auto first = static_cast<uint16_t>(x);
    TILE_NUM = first;
    if (COUNT == 0) return;
    const int64_t w = sheet_width();
    for (int r = 0; r < bb; r++)
        for (int c = 0; c < aa; c++)
            show_tile(first + r * w + c, static_cast<int16_t>(tx1 + c * TX_SIZE),
                      static_cast<int16_t>(ty1 + r * TY_SIZE));
}

void work_board() {
    // kx and ky come from the last refresh; a cell outside the board as drawn now is none.
    if (!over_board() || kx >= tt || ky >= rr) return;
    const auto x0 = static_cast<int16_t>(bx1 + kx * TX_SIZE);
    const auto y0 = static_cast<int16_t>(by1 + ky * TY_SIZE);
    if (button & 3) history_begin(PART_MAP | PART_LOOK); // a stroke: press to release
    if (button & 1) {
        for (int o = 0; o < IS_Y; o++)
            for (int p = 0; p < IS_X; p++) {
                const auto t = static_cast<uint16_t>(BACKUP_TILE + o * sheet_width() + p);
                const int64_t n = cell_number(XPP + p, YPP + o);
                if (!in_store(n)) continue; // past the map's last cell: it stays empty
                const auto v = static_cast<uint16_t>(t + 1);
                MAP_BUFFER[static_cast<std::size_t>(n)] = v;
                // Drawn on the board's cells only, and as the board will show it on a redraw.
                if (kx + p < tt && ky + o < rr)
                    show_cell(v, static_cast<int16_t>(x0 + p * TX_SIZE),
                              static_cast<int16_t>(y0 + o * TY_SIZE));
            }
    }
    if (button & 2) {
        show_empty(x0, y0);
        const int64_t n = cell_number(XPP, YPP);
        if (in_store(n)) MAP_BUFFER[static_cast<std::size_t>(n)] = 0;
    }
}

void work_tile() {
    if (!over_picker()) return;
    uint16_t xc = 0, yc = 0, tile = 0;
    picker_cell(xc, yc, tile);
    if (!(button & 1)) return;
    sta = 1;
    draw_tile(num);
    int rows = 0, cols = 0;
    while (YT + rows * TY_SIZE < yc) rows++;
    while (XT + cols * TX_SIZE < xc) cols++;
    const int w = sheet_width();
    for (int o = 0; o < rows; o++)
        for (int p = 0; p < cols; p++)
            show_tile(static_cast<uint16_t>(BACKUP_TILE + o * w + p),
                      static_cast<int16_t>(XT + p * TX_SIZE),
                      static_cast<int16_t>(YT + o * TY_SIZE));
    IS_X = static_cast<int16_t>(cols);
    IS_Y = static_cast<int16_t>(rows);
    TILE_NUM = tile;
    if (IZ == 0) {
        BACKUP_TILE = TILE_NUM;
        IZ = 1;
    }
    draw_box(static_cast<int16_t>(XT), static_cast<int16_t>(YT), static_cast<int16_t>(xc),
             static_cast<int16_t>(yc), 4);
}

void work_tile1() {
    if (!over_picker()) return;
    uint16_t xc = 0, yc = 0, tile = 0;
    picker_cell(xc, yc, tile);
    if (sta == 1) {
        sta = 0;
        IZ = 0;
    } else {
        XT = xc;
        YT = yc;
    }
}

} // namespace dorne
