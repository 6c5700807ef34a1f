// Line entry: stored codes, echo, Backspace's fill, the XOR cursor leaving no trace, and the
// caller's buffer size. Built against both editor variants.
#include "kit_fixture.h"

#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/window.h"
#include "platform/devices.h"
#include "platform/pc.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int X = 40, Y = 60;
constexpr uint8_t INK = 0;

// What the screen should show: a sequence of glyphs drawn and Backspace fills, on top of the
// screen as it was.
struct Step {
    enum Kind { Glyph, Fill } kind;
    int x, glyph;
};

struct EntryCase {
    const char* what;
    std::vector<std::string> keys;
    std::size_t size;
    std::vector<uint8_t> stored; // str[0..] up to and including the terminator
    std::vector<Step> screen;
};

class LineEntry : public KitTest, public ::testing::WithParamInterface<EntryCase> {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        load_test_font();
        fill_pattern(); // a busy background shows any trace of the cursor
    }
};

TEST_P(LineEntry, StoresAndEchoes) {
    const EntryCase& c = GetParam();
    Screen want = screen();
    for (const Step& s : c.screen) {
        if (s.kind == Step::Glyph)
            paint_glyph(want, s.x, Y, s.glyph, INK);
        else
            for (int y = Y; y <= Y + 7; y++)
                for (int x = s.x - 7; x <= s.x; x++) at(want, x, y) = 15;
    }
    std::vector<char> buf(c.size + 8, '\x7F'); // bytes past size must stay
    press_all(c.keys);
    eng_get(X, Y, buf.data(), INK, c.size);
    EXPECT_FALSE(key_queued()) << c.what;
    for (std::size_t i = 0; i < c.stored.size(); i++)
        EXPECT_EQ(static_cast<uint8_t>(buf[i]), c.stored[i]) << c.what << " byte " << i;
    for (std::size_t i = c.size; i < buf.size(); i++)
        ASSERT_EQ(buf[i], '\x7F') << c.what << " byte " << i;
    EXPECT_TRUE(screen_is(want)) << c.what;
}

constexpr int A = 0, B = 1, C = 2, E = 4, H = 7;

INSTANTIATE_TEST_SUITE_P(
    Cases, LineEntry,
    ::testing::Values(
        // B's leftmost column (X+8) is not cleared: the fill covers X+9..X+16.
        EntryCase{"a b Backspace c",
                  {"a", "b", "BACKSPACE", "c", "ENTER"},
                  20,
                  {'A', 'C', 0},
                  {{Step::Glyph, X, A},
                   {Step::Glyph, X + 8, B},
                   {Step::Fill, X + 16, 0},
                   {Step::Glyph, X + 8, C}}},
        EntryCase{
            "Backspace first", {"BACKSPACE", "a", "ENTER"}, 20, {'A', 0}, {{Step::Glyph, X, A}}},
        EntryCase{"Backspace never before the start",
                  {"a", "BACKSPACE", "BACKSPACE", "b", "ENTER"},
                  20,
                  {'B', 0},
                  {{Step::Glyph, X, A}, {Step::Fill, X + 8, 0}, {Step::Glyph, X, B}}},
        EntryCase{"Enter first", {"ENTER"}, 20, {0}, {}},
        EntryCase{"extended key is two codes",
                  {"UP", "ENTER"},
                  20,
                  {0, 'H', 0},
                  {{Step::Glyph, X + 8, H}}},
        EntryCase{"F1 has no glyph",
                  {"F1", "a", "ENTER"},
                  20,
                  {0, 59, 'A', 0},
                  {{Step::Glyph, X + 16, A}}},
        EntryCase{"Escape and space advance",
                  {"ESC", "SPACE", "a", "ENTER"},
                  20,
                  {27, 32, 'A', 0},
                  {{Step::Glyph, X + 16, A}}},
        EntryCase{"capitals stay",
                  {"A", "1", "ENTER"},
                  20,
                  {'A', '1', 0},
                  {{Step::Glyph, X, A}, {Step::Glyph, X + 8, 29}}},
        EntryCase{"full buffer ignores keys",
                  {"a", "b", "c", "d", "e", "ENTER"},
                  4,
                  {'A', 'B', 'C', 0},
                  {{Step::Glyph, X, A}, {Step::Glyph, X + 8, B}, {Step::Glyph, X + 16, C}}},
        EntryCase{"Backspace in a full buffer makes room",
                  {"a", "b", "c", "d", "BACKSPACE", "e", "ENTER"},
                  4,
                  {'A', 'B', 'E', 0},
                  {{Step::Glyph, X, A},
                   {Step::Glyph, X + 8, B},
                   {Step::Glyph, X + 16, C},
                   {Step::Fill, X + 24, 0},
                   {Step::Glyph, X + 16, E}}},
        EntryCase{"room for the terminator only", {"a", "b", "ENTER"}, 1, {0}, {}}));

TEST_F(LineEntry, SizeZeroReadsNothing) {
    const Screen before = screen();
    char buf[2] = {'x', 'y'};
    press("q");
    eng_get(X, Y, buf, INK, 0);
    EXPECT_EQ(buf[0], 'x');
    EXPECT_EQ(buf[1], 'y');
    EXPECT_TRUE(screen_is(before));
    ASSERT_TRUE(key_queued());
    EXPECT_EQ(pc_getch(), 'q');
}

TEST_F(LineEntry, EntryAtTheScreenEdgeStaysOnTheScreen) {
    char buf[20];
    // B lands on the last cell; the Backspace fill (313..320) and the cursor at 320 reach past
    // the right edge.
    Screen want = screen();
    paint_glyph(want, 304, 196, A, INK);
    paint_glyph(want, 312, 196, B, INK);
    for (int y = 196; y < SCREEN_H; y++)
        for (int x = 313; x < SCREEN_W; x++) at(want, x, y) = 15;
    press_all({"a", "b", "BACKSPACE", "ENTER"});
    eng_get(304, 196, buf, INK, sizeof buf);
    EXPECT_STREQ(buf, "A");
    EXPECT_TRUE(screen_is(want));
}

} // namespace
