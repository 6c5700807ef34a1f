// What presenting keeps of the picture last shown, so that a frame converts and uploads only the
// areas that changed: the framebuffer and the DAC as they were, the cursor as it was drawn, and
// the colours the viewer sees. Pure memory work, so the backends and the benchmarks share it.
#pragma once

#include "platform/pc.h"

#include <cstdint>

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The mouse cursor as the viewer sees it. Two looks are equal exactly when they draw the same.
struct CursorLook {
    bool shown = false;
    int left = 0, top = 0; // the masks' top-left screen pixel
    uint16_t masks[32] = {};
    bool operator==(const CursorLook&) const = default;
};

// The cursor as the mouse driver has it now.
CursorLook cursor_look();
// The screen pixels the cursor covers (w or h 0 when none).
ScreenRect cursor_area(const CursorLook& look);
// Draws the cursor over dst (the colours of vram through lut, pitch pixels a row), only inside
// clip.
void draw_cursor(const CursorLook& look, const uint8_t* vram, const uint32_t* lut, uint32_t* dst,
                 int pitch, const ScreenRect& clip);

// More separate areas than this are merged into fewer, larger ones.
constexpr int MAX_CHANGED_AREAS = 8;

struct ShownPicture {
    bool valid = false; // false: the next look redoes everything
    uint8_t mode = 0;
    uint8_t vram[SCREEN_BYTES] = {}; // the framebuffer last shown, without the cursor
    uint8_t dac[768] = {};
    uint32_t lut[256] = {};
    CursorLook cursor;
    uint32_t argb[SCREEN_BYTES] = {}; // the colours shown, cursor included, 320 a row
};

// Brings shown.argb up to date with the framebuffer, the DAC and the cursor, converting only
// what changed: the changed rows' changed columns, the old and the new cursor area, everything
// after a palette or mode change. Writes the changed areas to out and returns their count (0
// when the viewer would see nothing new).
int present_changes(ShownPicture& shown, ScreenRect* out);
