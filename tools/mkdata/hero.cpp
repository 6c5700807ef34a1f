// The walk test's hero: a little adventurer seen from the side, facing right, drawn from a
// jointed pose. Patterns 0-6 are one walk cycle; 7-10 a sword swing; 11 a jump.
#include "art.h"
#include "mkdata.h"

#include "formats/hero.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace mkdata {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kInk = pal::GREY; // outline

// Serves both as a canvas position and as an offset from a joint. y grows downwards, and pixel n
// covers n to n + 1, so its centre is at n + 0.5.
struct P {
    double x, y;
};

// Limb ends relative to the hip (feet) and the shoulder (hands), in pixels.
struct Pose {
    // A foot straight below the hip at 10.6 almost stretches the leg, whose two parts add up to
    // 11.2; arms reach 8.4.
    P near_foot, far_foot;
    P near_hand, far_hand;
    double bob = 0;  // body lift, negative is up
    double sway = 0; // how far the cape trails
    bool sword = false;
    double sword_angle = 0; // radians, 0 pointing right, negative up
};

// Fills each pixel whose centre is within r of the segment a-b. The nearest point on the segment
// is found by projection, and clamping its position t to 0..1 rounds the ends. With a equal to b,
// len2 is 0 and t stays 0, which gives a disc; arm() draws hands that way.
void capsule(Canvas& c, P a, P b, double r, int colour) {
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1));
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
            t = std::max(0.0, std::min(1.0, t));
            const double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r) c.set(x, y, colour);
        }
}

// Knee or elbow for a two-part limb of `upper` + `lower` from a to b, bent towards `side`.
P joint(P a, P b, double upper, double lower, double side) {
    // Law of cosines: `along` is the distance from a to the foot of the joint's perpendicular,
    // `off` the length of that perpendicular. A leg from (0, 0) to (0, 10.6) with parts of 5.6 has
    // along 5.3 and off about 1.8, so the knee lands at (1.8, 5.3).
    const double dx = b.x - a.x, dy = b.y - a.y;
    double d = std::sqrt(dx * dx + dy * dy);
    // Coinciding ends give no direction to divide by, so the joint goes straight out to the chosen
    // side.
    if (d < 1e-6) return {a.x + upper * side, a.y};
    // An end out of reach straightens the limb instead of breaking the square root. The caller
    // still draws to the real end, so the second part gets longer.
    d = std::min(d, upper + lower - 1e-6);
    const double along = (upper * upper - lower * lower + d * d) / (2 * d);
    const double off = std::sqrt(std::max(0.0, upper * upper - along * along));
    const double ux = dx / d, uy = dy / d;
    // Perpendicular pointing to the chosen side (+1: forward, that is right).
    double nx = -uy, ny = ux;
    if (nx * side < 0) nx = -nx, ny = -ny;
    return {a.x + ux * along + nx * off, a.y + uy * along + ny * off};
}

// Limb parts get a dark rim first, so that near and far limbs and the body stay apart.
void part(Canvas& c, P a, P b, double r, int rim, int fill) {
    capsule(c, a, b, r + 0.8, rim);
    capsule(c, a, b, r, fill);
}

// The knee bends forward (side 1). Near and far legs differ only in colour, so hero() can paint
// one behind the body and one in front.
void leg(Canvas& c, P hip, P foot, bool near) {
    const P knee = joint(hip, foot, 5.6, 5.6, 1);
    const int trouser = near ? pal::STEEL + 4 : pal::STEEL + 3;
    const int boot = near ? pal::HAIR + 4 : pal::HAIR + 3;
    const int rim = near ? pal::STEEL + 1 : pal::GREY;
    // Four tenths of the way from the foot back to the knee, so the boot follows the slope of the
    // shin.
    const P ankle = {foot.x + (knee.x - foot.x) * 0.4, foot.y + (knee.y - foot.y) * 0.4};
    part(c, hip, knee, 1.5, rim, trouser);
    part(c, knee, ankle, 1.3, rim, trouser);
    // Boot: the lower shin and a foot pointing forward, with a lit toe.
    capsule(c, ankle, foot, 2.2, pal::HAIR + 1);
    capsule(c, {foot.x - 0.6, foot.y - 0.4}, {foot.x + 2.6, foot.y - 0.4}, 1.7, pal::HAIR + 1);
    // Both boot fills come after both dark shapes; otherwise the rim of the foot would cut across
    // the shin.
    capsule(c, ankle, foot, 1.4, boot);
    capsule(c, {foot.x - 0.6, foot.y - 0.4}, {foot.x + 2.6, foot.y - 0.4}, 0.9, boot);
    c.set(static_cast<int>(std::floor(foot.x + 2)), static_cast<int>(std::floor(foot.y - 1.2)),
          near ? pal::HAIR + 6 : pal::HAIR + 5);
}

// The elbow bends backwards (side -1). The hand is painted last and covers the end of the sleeve.
void arm(Canvas& c, P shoulder, P hand, bool near) {
    const P elbow = joint(shoulder, hand, 4.2, 4.2, -1);
    const int sleeve = near ? pal::TUNIC + 6 : pal::TUNIC + 3;
    const int rim = near ? pal::TUNIC + 1 : pal::GREY;
    part(c, shoulder, elbow, 1.4, rim, sleeve);
    part(c, elbow, hand, 1.2, rim, sleeve);
    capsule(c, hand, hand, 1.9, near ? pal::SKIN + 2 : pal::GREY);
    capsule(c, hand, hand, 1.2, near ? pal::SKIN + 5 : pal::SKIN + 3);
}

// (ux, uy) points along the blade and (-uy, ux) across it, which gives the crossguard. The blade
// runs from 1.5 to 15 pixels out from the hand, the grip 2 pixels behind it.
void sword(Canvas& c, P hand, double angle) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    const P guard = {hand.x + ux * 1.5, hand.y + uy * 1.5};
    const P tip = {hand.x + ux * 15, hand.y + uy * 15};
    capsule(c, guard, tip, 0.9, pal::STEEL + 6);
    capsule(c, {guard.x + ux * 2, guard.y + uy * 2}, {tip.x - ux * 1.5, tip.y - uy * 1.5}, 0.3,
            pal::STEEL + 7);
    capsule(c, {guard.x - uy * 2.5, guard.y + ux * 2.5}, {guard.x + uy * 2.5, guard.y - ux * 2.5},
            0.8, pal::GOLD + 5);
    capsule(c, {hand.x - ux * 2, hand.y - uy * 2}, hand, 0.8, pal::HAIR + 2);
}

// Draws the hero with hips at (hx, hy).
void hero(Canvas& c, const Pose& p, double hx, double hy) {
    // Feet and hands hang from the hip and shoulder, so the bob moves the whole figure, feet
    // included.
    hy += p.bob;
    const P hip = {hx, hy};
    const P shoulder = {hx - 0.5, hy - 8.5};
    // Painted back to front, later parts covering earlier ones: far limbs, cape, torso, near leg,
    // sword, near arm, head. The canvas has the size of c, so the final blit at (0, 0) keeps all
    // coordinates.
    Canvas body(c.w, c.h);

    // Far side first, in shadowed colours.
    arm(body, {shoulder.x + 1, shoulder.y},
        {shoulder.x + 1 + p.far_hand.x, shoulder.y + p.far_hand.y}, false);
    leg(body, {hip.x + 0.5, hip.y}, {hip.x + 0.5 + p.far_foot.x, hip.y + p.far_foot.y}, false);

    // Cape trailing behind the shoulders.
    for (int y = static_cast<int>(shoulder.y - 1); y <= static_cast<int>(hy + 3); ++y) {
        // t goes from about 0 at the shoulders to 1 at the hem, moving the back edge from hx - 4
        // to hx - 6.5 - sway. With hx 15 and sway 2.4 the hem starts at 6.1.
        const double t = (y - (shoulder.y - 1)) / (hy + 3 - (shoulder.y - 1));
        const double back = hx - 4 - t * (2.5 + p.sway);
        // The right edge runs on under the torso, which is painted next, so no gap shows between
        // them.
        for (int x = static_cast<int>(std::floor(back)); x <= static_cast<int>(hx - 2 + t); ++x)
            body.set(x, y,
                     x <= back + 1 ? pal::CAPE + 2 : (t > 0.85 ? pal::CAPE + 3 : pal::CAPE + 4));
    }

    // Torso and tunic skirt.
    for (int y = static_cast<int>(shoulder.y - 1); y <= static_cast<int>(hy + 2); ++y) {
        // Below the belt row both sides flare out. With hips at (15, 23) the upper rows span x 11
        // to 18 and the bottom row, 25, spans 9 to 20.
        const bool skirt = y > hy - 2;
        const int l = static_cast<int>(hx - 4 - (skirt ? (y - (hy - 2)) * 0.5 : 0));
        const int r = static_cast<int>(hx + 3 + (skirt ? (y - (hy - 2)) * 0.6 : 0));
        for (int x = l; x <= r; ++x) {
            int colour = pal::TUNIC + 4;
            // Later tests win, so the hem row keeps one dark colour from edge to edge.
            if (x == l) colour = pal::TUNIC + 5;
            if (x >= r - 1) colour = pal::TUNIC + 3;
            if (y == static_cast<int>(hy + 2)) colour = pal::TUNIC + 2;
            body.set(x, y, colour);
        }
    }
    const int belt = static_cast<int>(hy - 2);
    for (int x = static_cast<int>(hx - 4); x <= static_cast<int>(hx + 3); ++x)
        body.set(x, belt, pal::HAIR + 2);
    body.set(static_cast<int>(hx + 2), belt, pal::GOLD + 6);

    // Near side.
    leg(body, hip, {hip.x + p.near_foot.x, hip.y + p.near_foot.y}, true);
    const P hand = {shoulder.x + p.near_hand.x, shoulder.y + p.near_hand.y};
    // Goes before the arm so that the fist closes over the grip. The head comes later still and
    // can cover a blade swung back.
    if (p.sword) sword(body, hand, p.sword_angle);
    arm(body, shoulder, hand, true);

    // Head: skin, hair over the top and back, an eye and a nose looking right.
    const double cx = hx + 0.5, cy = shoulder.y - 6.5;
    capsule(body, {hx, shoulder.y - 2}, {hx, shoulder.y - 1}, 1.2, pal::SKIN + 3); // neck
    for (int y = static_cast<int>(cy - 7); y <= static_cast<int>(cy + 7); ++y)
        for (int x = static_cast<int>(cx - 7); x <= static_cast<int>(cx + 7); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy > 6.3 * 6.3) continue;
            int colour = pal::SKIN + 5;
            if (dx + dy > 6) colour = pal::SKIN + 4;
            if (dx < -3 && dy < -2) colour = pal::SKIN + 6;
            // Three regions joined: the top, reaching 0.8 lower at the front; the back half down
            // to 3.5 below the centre; and a strip at the far back over the full height.
            const bool hair =
                dy < -2.2 + (dx > 2 ? 0.8 : 0) || (dx < -0.5 && dy < 3.5) || (dx < -3.5);
            if (hair) {
                colour = pal::HAIR + 4;
                if (dy < -4.2 && dx < 1.5 && dx > -4)
                    colour = pal::HAIR + 6; // shine
                else if (dy < -3.2 && dx < 2.5 && dx > -5)
                    colour = pal::HAIR + 5;
                // These two tests come after the shine and override it, keeping the rim of the
                // hair dark.
                if (dx < -4.5 || dy > 2) colour = pal::HAIR + 3;
                if (dx > 3 && dy > -3.5) colour = pal::HAIR + 3; // fringe over the brow
            }
            body.set(x, y, colour);
        }
    const int ex = static_cast<int>(cx + 3.2), ey = static_cast<int>(cy + 0.2);
    body.set(ex, ey, pal::GREY + 1);
    body.set(ex, ey + 1, pal::GREY + 1);
    body.set(ex - 1, ey, pal::SKIN + 7);
    // For a head centred at (15.5, 8) this is pixel (22, 9), one past the last skin pixel of that
    // row, so the nose sticks out of the profile.
    body.set(static_cast<int>(cx + 6.5), static_cast<int>(cy + 1.8), pal::SKIN + 4); // nose
    body.set(static_cast<int>(cx - 1.0), static_cast<int>(cy + 1.5), pal::SKIN + 3); // ear
    body.set(static_cast<int>(cx + 3.5), static_cast<int>(cy + 3.8), pal::SKIN + 3); // mouth

    outline(body, kInk);
    c.blit(body, 0, 0);
}

// Frame k is k sevenths of a full turn. k = 7 would equal k = 0, so the seven frames loop without
// a jump. The far foot runs half a turn behind the near one.
Pose walk(int k) {
    const double phi = 2 * kPi * k / 7.0;
    Pose p;
    auto foot = [](double ph) {
        // x follows the sine, so the foot moves forward exactly while the cosine is positive, and
        // only then is it lifted. At k = 0 the near foot passes at height 8.0 while the far one
        // stands at 10.6.
        const double lift = std::max(0.0, std::cos(ph)) * 2.6;
        return P{4.6 * std::sin(ph), 10.6 - lift};
    };
    p.near_foot = foot(phi);
    p.far_foot = foot(phi + kPi);
    auto hand = [](double swing) { return P{6.2 * std::sin(swing), 7.2 * std::cos(swing)}; };
    // Each hand swings against the foot of its own side, up to 0.65 radians from hanging straight
    // down.
    p.near_hand = hand(-0.65 * std::sin(phi));
    p.far_hand = hand(0.65 * std::sin(phi));
    // The body rises one pixel while the feet pass each other, which is in frames 0, 3 and 4.
    p.bob = std::fabs(std::sin(phi)) < 0.5 ? -1 : 0;
    p.sway = 1.2 + 1.2 * std::fabs(std::cos(phi));
    return p;
}

Canvas walk_frame(int k) {
    Canvas c(32, 36);
    hero(c, walk(k), 15, 23);
    return c;
}

// k must be 0 to 3, as it indexes both tables. The blade starts raised behind the head, passes
// over the top and ends pointing down in front. At k = 2 the tip reaches x of about 37, more than
// a walk frame is wide.
Canvas attack_frame(int k) {
    constexpr double angles[4] = {-2.4, -1.3, -0.15, 0.7};
    constexpr double reach[4][2] = {{-2.5, -3.5}, {2.5, -5.5}, {6.5, -1.0}, {5.5, 3.0}};
    Canvas c(64, 40);
    Pose p;
    p.near_foot = {4.5, 10.6};
    p.far_foot = {-3.5, 10.6};
    p.near_hand = {reach[k][0], reach[k][1]};
    p.far_hand = {-4, 5.5};
    p.sword = true;
    p.sword_angle = angles[k];
    p.sway = 2.5 - k * 0.3;
    p.bob = k == 2 ? 1 : 0;
    hero(c, p, 16, 28);
    return c;
}

// Feet only 6.5 and 7.5 below the hip bend the knees sharply, the hands are above the shoulders,
// and the cape trails further than in any other pose.
Canvas jump_frame() {
    Canvas c(40, 36);
    Pose p;
    p.near_foot = {3.5, 6.5};
    p.far_foot = {-2.5, 7.5};
    p.near_hand = {4.5, -5.5};
    p.far_hand = {-3.5, -5.0};
    p.sway = 4;
    hero(c, p, 19, 22);
    return c;
}

// Turns canvas values into palette bytes, row by row. The shadow mark has no counterpart in a hero
// file, so it is an error rather than a colour.
Bytes pattern(const Canvas& c) {
    Bytes pixels;
    for (int p : c.px) {
        if (p == kShade) throw std::logic_error("shadow pixel in a hero pattern");
        pixels.push_back(p == kClear ? 0 : static_cast<uint8_t>(p)); // 0 is see-through
    }
    return formats::encode_hero_file(static_cast<int16_t>(c.w), static_cast<int16_t>(c.h),
                                     pixels.data());
}

} // namespace

// The order of the frames is the numbering of the patterns: i picks both the file name and the
// expected size, so frames cannot be swapped freely.
std::vector<NamedFile> hero_files() {
    std::vector<Canvas> frames;
    for (int k = 0; k < 7; ++k) frames.push_back(walk_frame(k));
    for (int k = 0; k < 4; ++k) frames.push_back(attack_frame(k));
    frames.push_back(jump_frame());
    std::vector<NamedFile> out;
    if (frames.size() != formats::HERO_FILES) throw std::logic_error("hero frames missing");
    for (size_t i = 0; i < frames.size(); ++i) {
        Bytes file = pattern(frames[i]);
        // Catches a frame whose canvas size was changed without the format's size table following.
        if (file.size() != static_cast<size_t>(formats::hero_file_size(static_cast<int>(i))))
            throw std::logic_error("hero pattern of the wrong size");
        out.push_back({formats::hero_file_name(static_cast<int>(i)), std::move(file)});
    }
    return out;
}

} // namespace mkdata
