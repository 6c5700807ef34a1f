// Buildings, the bridge and fences of the walk-test world.
#include "world.h"

#include "mkdata.h"

#include <cmath>

namespace mkdata {

namespace {

constexpr int kInk = pal::GREY + 1; // outline of built things

void shadow_rect(Canvas& s, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (s.get(x, y) == kClear) s.set(x, y, kShade);
}

struct HouseStyle {
    int w;         // pixels
    int door_cell; // the cell whose bottom corners are dirt
    int roof;      // ramp
    bool slate;    // slate rows instead of round tiles
    bool planks;   // wooden walls instead of plaster and beams
    int chimney_x;
    std::vector<int> windows; // left x of each window
};

Canvas house(const HouseStyle& st) {
    const int w = st.w;
    Canvas b(w, 48);
    // Walls.
    for (int y = 27; y <= 44; ++y)
        for (int x = 3; x <= w - 4; ++x) {
            int c;
            if (st.planks)
                c = (y - 27) % 3 == 2 ? pal::WOOD + 2 : pal::WOOD + 4 - ((x * 7 + y) % 11 == 0);
            else
                c = rnd(x, y, 201) < 0.1 ? pal::PLASTER + 4 : pal::PLASTER + 5;
            if (x > w - 9) c = darker(c, 1); // the right end lies in shade
            b.set(x, y, c);
        }
    if (!st.planks) {
        b.rect(3, 27, 4, 44, pal::WOOD + 2);
        b.rect(w - 5, 27, w - 4, 44, pal::WOOD + 1);
        b.rect(3, 29, w - 4, 29, pal::WOOD + 2);
    }
    for (int y = 42; y <= 44; ++y) // foundation stones
        for (int x = 3; x <= w - 4; ++x)
            b.set(x, y,
                  (x + (y == 43 ? 3 : 0)) % 6 == 0 || y == 44 ? pal::STONE + 2 : pal::STONE + 4);
    // Door with a stone step.
    const int dx = st.door_cell * 16 + 3;
    b.rect(dx - 1, 31, dx + 10, 44, pal::WOOD + 1);
    for (int y = 32; y <= 44; ++y)
        for (int x = dx; x <= dx + 9; ++x)
            b.set(x, y, (x - dx) % 3 == 2 ? pal::WOOD + 2 : pal::WOOD + 4);
    b.rect(dx, 32, dx + 9, 32, pal::WOOD + 5);
    b.set(dx + 7, 38, pal::GOLD + 6);
    b.set(dx + 7, 39, pal::GOLD + 3);
    b.rect(dx - 2, 45, dx + 11, 46, pal::STONE + 5);
    b.rect(dx - 2, 46, dx + 11, 46, pal::STONE + 3);
    // Windows: frame, sky in the glass, a cross and a flower box.
    for (int wx : st.windows) {
        b.rect(wx - 1, 31, wx + 8, 39, pal::WOOD + 1);
        for (int y = 32; y <= 38; ++y)
            for (int x = wx; x <= wx + 7; ++x)
                b.set(x, y, pal::SKY + 2 + ((x - wx) + (y - 32) < 5 ? 2 : 0));
        b.set(wx + 1, 33, pal::SKY + 7);
        b.set(wx + 2, 33, pal::SKY + 6);
        b.set(wx + 1, 34, pal::SKY + 6);
        b.rect(wx + 3, 32, wx + 4, 38, pal::WOOD + 2);
        b.rect(wx, 35, wx + 7, 35, pal::WOOD + 2);
        b.rect(wx - 1, 40, wx + 8, 41, pal::WOOD + 3);
        for (int x = wx; x <= wx + 7; x += 2) b.set(x, 39, x % 4 ? pal::PINK + 5 : pal::CAPE + 5);
    }
    // Roof: rows of tiles or slates, lighter to the left, a ridge on top and eaves below.
    for (int y = 3; y <= 27; ++y)
        for (int x = 0; x < w; ++x) {
            const int row = (y - 4) / 4, ry = (y - 4) % 4;
            int level;
            if (st.slate) {
                const int sx = (x + (row % 2) * 4) % 8;
                level = ry == 0 ? 2 : (sx == 0 ? 3 : 5 - (ry == 3));
            } else {
                const int sx = (x + (row % 2) * 3) % 6;
                const bool rim = ry == 3 || (ry == 2 && (sx == 0 || sx == 5));
                level = rim ? 2 : (ry == 0 ? 4 : 5);
                if (sx == 1 && ry == 0) level = 6;
            }
            if (x < w / 4) ++level;
            if (x > w * 3 / 4) --level;
            if (y < 4) level = 6;
            if (y >= 26) level = 1; // eaves
            b.set(x, y, st.roof + std::min(7, std::max(0, level)));
        }
    b.rect(0, 3, w - 1, 3, st.roof + 6);
    b.rect(0, 4, w - 1, 4, st.roof + 7);
    b.rect(3, 28, w - 4, 28,
           darker(st.planks ? pal::WOOD + 4 : pal::PLASTER + 5, 3)); // eave shadow
    // Chimney.
    const int cx = st.chimney_x;
    for (int y = 0; y <= 10; ++y)
        for (int x = cx; x <= cx + 5; ++x)
            b.set(x, y,
                  y <= 1
                      ? pal::STONE + 6
                      : ((y % 3 == 0 || (x + y / 3) % 3 == 0) ? pal::BRICK + 3 : pal::BRICK + 5));
    b.rect(cx + 1, 0, cx + 4, 0, pal::GREY + 2);
    outline(b, kInk);
    // Shadow to the right and at the foot of the wall.
    shadow_rect(b, 2, 45, w - 1, 46);
    shadow_rect(b, w - 3, 8, w - 1, 46);
    shadow_rect(b, 3, 47, w - 1, 47);
    return b;
}

} // namespace

Canvas sprite_house(int kind) {
    if (kind == 0) return house({48, 1, pal::ROOF, false, false, 32, {6, 34}});
    return house({64, 1, pal::STEEL, true, true, 10, {5, 37, 51}});
}

Canvas sprite_bridge() {
    Canvas b(80, 48);
    // Deck of planks running across the stream.
    for (int y = 9; y <= 38; ++y)
        for (int x = 4; x <= 75; ++x) {
            const int plank = x / 4;
            int c = pal::WOOD + 4 + static_cast<int>(hash3(plank % 4, 0, 211) % 3) - 1;
            if (x % 4 == 3) c = pal::WOOD + 1;
            if ((y == 12 || y == 35) && x % 4 == 1) c = pal::WOOD + 2; // nails
            b.set(x, y, c);
        }
    // Railings: a beam along each side with posts every 16 pixels.
    for (int x = 2; x <= 77; ++x) {
        b.set(x, 5, pal::WOOD + 6);
        b.set(x, 6, pal::WOOD + 5);
        b.set(x, 7, pal::WOOD + 3);
        b.set(x, 8, pal::WOOD + 1);
        b.set(x, 38, pal::WOOD + 6);
        b.set(x, 39, pal::WOOD + 5);
        b.set(x, 40, pal::WOOD + 4);
        b.set(x, 41, pal::WOOD + 2);
        b.set(x, 42, pal::WOOD + 2);
        b.set(x, 43, pal::WOOD + 1);
    }
    for (int px = 2; px <= 78; px += 16) {
        const int x = px > 74 ? 75 : px;
        b.rect(x, 2, x + 2, 8, pal::WOOD + 3);
        b.rect(x, 2, x + 2, 2, pal::WOOD + 6);
        b.set(x, 3, pal::WOOD + 5);
        b.rect(x, 35, x + 2, 45, pal::WOOD + 3);
        b.rect(x, 35, x + 2, 35, pal::WOOD + 6);
        b.set(x, 36, pal::WOOD + 5);
        b.rect(x + 2, 36, x + 2, 45, pal::WOOD + 2);
    }
    outline(b, kInk);
    shadow_rect(b, 4, 45, 75, 47);
    return b;
}

namespace {

void rail_h(Canvas& f, int x0, int x1, int oy) {
    for (int x = x0; x <= x1; ++x) {
        f.set(x, oy + 5, pal::WOOD + 5);
        f.set(x, oy + 6, pal::WOOD + 3);
        f.set(x, oy + 10, pal::WOOD + 5);
        f.set(x, oy + 11, pal::WOOD + 3);
    }
}

void post(Canvas& f, int x, int oy, bool tall) {
    const int top = oy + (tall ? 2 : 3);
    f.rect(x, top, x + 1, oy + 13, pal::WOOD + 4);
    f.rect(x + 1, top + 1, x + 1, oy + 13, pal::WOOD + 2);
    f.set(x, top, pal::WOOD + 6);
    f.set(x + 1, top, pal::WOOD + 5);
}

void rail_v(Canvas& f, int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
        f.set(x, y, pal::WOOD + 5);
        f.set(x + 1, y, pal::WOOD + 3);
    }
}

// A post seen from above on a rail running up and down.
void post_v(Canvas& f, int x, int y) {
    f.rect(x - 1, y, x + 2, y + 3, pal::WOOD + 4);
    f.rect(x - 1, y, x + 2, y, pal::WOOD + 6);
    f.rect(x + 2, y + 1, x + 2, y + 3, pal::WOOD + 2);
}

void fence_shadows(Canvas& f) {
    Canvas s = f;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            if (s.get(x, y) == kClear && (s.get(x, y - 2) >= 0 || s.get(x - 2, y) >= 0))
                f.set(x, y, kShade);
}

} // namespace

Canvas sprite_fence_box() {
    Canvas f(48, 48);
    // Top and bottom runs (the bottom one has a gate in the middle cell).
    rail_h(f, 8, 39, 0);
    rail_h(f, 8, 17, 32);
    rail_h(f, 30, 39, 32);
    post(f, 19, 0, false);
    post(f, 27, 0, false);
    // Gate between two taller posts.
    post(f, 16, 32, true);
    post(f, 30, 32, true);
    for (int y = 36; y <= 43; ++y)
        for (int x = 18; x <= 29; ++x)
            f.set(x, y, (x - 18) % 3 == 2 ? pal::WOOD + 2 : pal::WOOD + 5);
    for (int i = 0; i <= 11; ++i) f.set(18 + i, 43 - (i * 7) / 11, pal::WOOD + 3);
    // Side runs.
    rail_v(f, 7, 8, 40);
    rail_v(f, 39, 8, 40);
    post_v(f, 7, 18);
    post_v(f, 7, 26);
    post_v(f, 39, 18);
    post_v(f, 39, 26);
    // Corner posts.
    post(f, 7, 0, true);
    post(f, 39, 0, true);
    post(f, 7, 32, true);
    post(f, 39, 32, true);
    // The bed inside.
    Canvas bed = sprite_crops();
    outline(f, pal::WOOD);
    fence_shadows(f);
    Canvas out(48, 48);
    out.blit(bed, 16, 16);
    out.blit(f, 0, 0);
    return out;
}

Canvas sprite_fence_end(bool left) {
    Canvas f(16, 16);
    if (left) {
        rail_h(f, 4, 15, 0);
        post(f, 3, 0, false);
        post(f, 11, 0, false);
    } else {
        rail_h(f, 0, 11, 0);
        post(f, 3, 0, false);
        post(f, 11, 0, false);
    }
    outline(f, pal::WOOD);
    fence_shadows(f);
    return f;
}

} // namespace mkdata
