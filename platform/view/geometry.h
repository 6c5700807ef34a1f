// Geometry of the window (SDL's or the page's canvas): where the 320x200 picture is drawn and
// how a window pixel maps to the mouse driver's units. Pure functions, kept apart so they can be
// checked without a display.
#pragma once

// Where the picture goes, and how it gets there: every picture pixel becomes sx x sy output
// pixels by nearest scaling; when smooth, one linear step then takes that (320 sx x 200 sy)
// image to w x h.
struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
    int sx = 1, sy = 1;
    bool smooth = false;
};

// Width of the picture at height h when shown in the 4:3 shape of a VGA monitor.
int aspect_width(int h);

// The window size for a scale: the height is scale * 200 rows; the width is scale * 320, or
// follows the 4:3 shape.
void view_window_size(int scale, bool aspect, int& w, int& h);

// The picture's rectangle in an output of out_w x out_h pixels, centred, with black bars around
// it. Square pixels: the largest integer scale that fits. The 4:3 shape: whole pixels of 5 x 6
// (or a multiple) where the output allows, such as 1600 x 1200; else the largest whole multiple
// of 200 rows, its rows integer-scaled and its columns the largest integer multiple below the
// 4:3 width, then one smooth step to that width. An output too small for one whole scale gets
// the largest fit that keeps the shape.
ViewRect view_fit(int out_w, int out_h, bool aspect);

// An output pixel to driver units: the picture pixel that nearest scaling shows at the centre of
// the output pixel, clamped to the picture; x in half pixels 0..639 (true half pixels once the
// picture is 640 or more wide, else even values), y in rows 0..199.
void view_to_driver(const ViewRect& r, int px, int py, int& x, int& y);
