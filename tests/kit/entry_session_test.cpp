// Line entry as the user sees it between keys: the XOR cursor in the next cell, the echo, and
// Backspace's fill, dumped while the entry waits for each key.
#include "tests/support/glyphs.h"
#include "tests/support/screen_check.h"
#include "tests/support/session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int X = 40, Y = 60;
constexpr uint8_t BACK = 88;

struct Model {
    Bytes font = test_font();
    Bytes px = Bytes(64000, BACK);
    uint8_t& at(int x, int y) { return px[static_cast<std::size_t>(y) * 320 + x]; }
    void glyph(int x, int g) {
        for (int i = 0; i < 8; i++)
            for (int k = 0; k < 8; k++)
                if (font[8 * g + i] & (0x80 >> k)) at(x + k, Y + i) = 0;
    }
    // The 8x8 outline toggled with 7, its corners toggled twice.
    void cursor(int p) {
        for (int i = 0; i < 8; i++)
            for (int j = 0; j < 8; j++) {
                const bool edge = i == 0 || i == 7 || j == 0 || j == 7;
                const bool corner = (i == 0 || i == 7) && (j == 0 || j == 7);
                if (edge && !corner) at(p + i, Y + j) ^= 7;
            }
    }
    void fill(int p) {
        for (int y = Y; y <= Y + 7; y++)
            for (int x = p - 7; x <= p; x++) at(x, y) = 15;
    }
};

TEST(EntrySession, CursorEchoAndBackspaceBetweenKeys) {
    Session s;
    Model m;
    s.write("ENG.FNT", m.font);
    // Each wait hands the key over and holds the next dump back until the next key read.
    const RunResult r = s.run(KIT_ENTRY_PROBE_PATH, "dump s0.dump\nkey a\nwait 1\n"
                                                    "dump s1.dump\nkey b\nwait 1\n"
                                                    "dump s2.dump\nkey BACKSPACE\nwait 1\n"
                                                    "dump s3.dump\nkey BACKSPACE\nwait 1\n"
                                                    "dump s4.dump\nkey BACKSPACE\nwait 1\n"
                                                    "dump s5.dump\nkey ENTER\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0 ");

    Model w = m;
    w.cursor(X);
    EXPECT_TRUE(same_screen(s.frame("s0.dump").px, w.px)) << "waiting for the first key";

    w = m;
    w.glyph(X, 0);
    w.cursor(X + 8);
    EXPECT_TRUE(same_screen(s.frame("s1.dump").px, w.px)) << "after a";

    w = m;
    w.glyph(X, 0);
    w.glyph(X + 8, 1);
    w.cursor(X + 16);
    EXPECT_TRUE(same_screen(s.frame("s2.dump").px, w.px)) << "after b";

    // The fill covers X+9..X+16: B's leftmost column stays, the cursor goes back over it.
    Model gone = m;
    gone.glyph(X, 0);
    gone.glyph(X + 8, 1);
    gone.fill(X + 16);
    w = gone;
    w.cursor(X + 8);
    EXPECT_TRUE(same_screen(s.frame("s3.dump").px, w.px)) << "after the first Backspace";

    gone.fill(X + 8);
    w = gone;
    w.cursor(X);
    EXPECT_TRUE(same_screen(s.frame("s4.dump").px, w.px)) << "after the second Backspace";

    // A third Backspace at the start changes nothing.
    EXPECT_TRUE(same_screen(s.frame("s5.dump").px, w.px)) << "after Backspace at the start";
}

} // namespace
