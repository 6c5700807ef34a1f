// Palette cycling of entries 208-215 with F10, and F4 with cycling off and on.
#include "tests/dorne/fixtures.h"

#include <gtest/gtest.h>

using namespace dt;

namespace {

// The start-up palette with entries 208-215 rotated k places toward higher indices.
Bytes rotated(int k) {
    const Bytes base = as_dac(start_palette());
    Bytes out = base;
    // Reading from base while writing to out keeps a moved entry from being read again. With k =
    // 1, entry 208 goes to 209 and 215 wraps to 208; k = 9 gives the same result.
    for (int i = 0; i < 8; i++)
        for (int c = 0; c < 3; c++) out[3 * (208 + (i + k) % 8) + c] = base[3 * (208 + i) + c];
    return out;
}

// The number in each palette name is the count of steps expected by then. Switching on takes a
// pass without a step (p0, on5), while the pass that reads the second F10 has already stepped, so
// 4 becomes 5 in off5.
TEST(DornePalette, CyclingStepsOncePerPassAndStaysRotatedWhenOff) {
    Session s;
    add_fixtures(s);
    const RunResult r = run_dorne(s, move(IDLE) +
                                         "passes 1\n"
                                         "key F10\npasses 1\npalette p0\n"
                                         "passes 1\npalette p1\n"
                                         "passes 3\npalette p4\n"
                                         "key F10\npasses 1\npalette off5\n"
                                         "passes 3\npalette still5\n"
                                         "key F10\npasses 1\npalette on5\n"
                                         "passes 4\npalette p9\n" +
                                         std::string(END));
    ASSERT_EQ(r.status, 0) << r.err;
    // Were these equal, the checks below could not tell a step from none.
    ASSERT_NE(rotated(0), rotated(1));
    EXPECT_EQ(s.read("p0"), rotated(0)); // F10 is read after the pass's cycling step
    EXPECT_EQ(s.read("p1"), rotated(1));
    EXPECT_EQ(s.read("p4"), rotated(4));
    EXPECT_EQ(s.read("off5"), rotated(5));
    EXPECT_EQ(s.read("still5"), rotated(5));
    EXPECT_EQ(s.read("on5"), rotated(5));
    EXPECT_EQ(s.read("p9"), rotated(9));
}

// F10 is not pressed here, so the loaded colours must survive the three passes between the two
// palette dumps.
TEST(DornePalette, LoadedPaletteStaysWhileCyclingIsOff) {
    Session s;
    add_fixtures(s);
    s.write("OTHER.PLT", other_palette());
    const RunResult r = run_dorne(s, move(IDLE) + "passes 1\n" + dialog("F4", {"OTHER.PLT"}) +
                                         passes() + "palette a\npasses 3\npalette b\n" + END);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("a"), as_dac(other_palette()));
    EXPECT_EQ(s.read("b"), as_dac(other_palette()));
}

TEST(DornePalette, CyclingPutsTheStartupPaletteBackAfterOnePass) {
    Session s;
    add_fixtures(s);
    s.write("OTHER.PLT", other_palette());
    const RunResult r =
        run_dorne(s, move(IDLE) + "passes 1\nkey F10\npasses 1\n" + dialog("F4", {"OTHER.PLT"}) +
                         passes() + "palette a\n" + "passes 1\npalette b\n" + END);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("a"), as_dac(other_palette()));
    // Two steps since F10: one before dump a, one after it. The comparison covers all 768 bytes,
    // so the entries outside 208-215 must be back too.
    EXPECT_EQ(s.read("b"), rotated(2));
}

} // namespace
