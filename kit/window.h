// Pop-up windows over the screen, kept on a small stack, and line entry.
#pragma once

#include <cstddef>
#include <cstdint>

struct reco {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint8_t* mem = nullptr;
};

constexpr int WIN_MAX = 5;
extern reco win[WIN_MAX];
extern int16_t win_num; // open windows, 0 to WIN_MAX: the index of the next free record

// Misuse (a sixth window, closing with none open, a failed allocation, an inverted rectangle,
// a saved area above 32767 pixels) is refused and leaves the screen unchanged. A refused open
// still hides the cursor and the close_window that pairs with it shows it again, writing
// nothing; a close_window with nothing to pair with does nothing at all.
void open_window(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void close_window();

// For in-process runs that end a program part-way (fuzz targets): forgets every open window
// and refused open, freeing the saved areas and drawing nothing.
void drop_windows();

// Reads one line into str (size bytes including the terminating 0), echoing it at (x, y).
// Keys beyond the buffer are ignored, apart from Backspace and Enter.
void eng_get(int16_t x, int16_t y, char* str, uint8_t color, std::size_t size);

// The size dialog both editors ask: "X SIZE =" and "Y SIZE =" in one window, three digits each.
// True, with the numbers in x and y, when both answers are given.
bool ask_sizes(uint16_t& x, uint16_t& y);
