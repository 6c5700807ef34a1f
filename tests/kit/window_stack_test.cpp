// Pop-up windows: exact save and restore, nesting, the cursor brackets, and refused misuse.
// Built against both editor variants.
#include "kit_fixture.h"

#include "kit/grplib.h"
#include "kit/image.h"
#include "kit/moulib.h"
#include "kit/widgets.h"
#include "kit/window.h"
#include "platform/pc.h"

#include <cstdlib>
#include <new>

// Lets a test make the save block's allocation fail.
static bool fail_nothrow_new = false;

// Opens and closes windows over a patterned screen and compares whole-screen snapshots, along with
// win_num, the win entries and the cursor's state. Each open hides the cursor and its matching
// close shows it again, so calls must be paired even when the open was refused. The fixture starts
// with the cursor shown and checks at the end that no window is left open. Replacing the nothrow
// array new lets one case make the allocation fail.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (fail_nothrow_new) return nullptr;
    // This operator is noexcept, so an exception from the ordinary new[] has to become a null
    // result here; if it escaped, the process would terminate.
    try {
        return ::operator new[](size); // pairs with the ordinary delete[]
    } catch (...) {
        return nullptr;
    }
}

namespace {

class WindowTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        fill_pattern();
        set_mouse_pos(100, 100);
        show_mouse();
    }
    void TearDown() override {
        // Cleared here as well, because a test that stops early could otherwise leave later
        // allocations failing.
        fail_nothrow_new = false;
        EXPECT_EQ(win_num, 0) << "a test left a window open";
        KitTest::TearDown();
    }
};

TEST_F(WindowTest, OpenSavesDrawsThePanelAndCloseRestoresExactly) {
    const Screen before = screen();
    box_win(25, 80, 181, 122, 88);
    const Screen panel = screen();
    // Puts the old pixels back after the reference panel was drawn, so that open_window starts
    // from the same background and must produce the same picture.
    std::copy(before.begin(), before.end(), pc_vram);

    open_window(25, 80, 181, 122);
    ASSERT_EQ(win_num, 1);
    EXPECT_EQ(win[0].x1, 25);
    EXPECT_EQ(win[0].y1, 80);
    EXPECT_EQ(win[0].x2, 181);
    EXPECT_EQ(win[0].y2, 122);
    ASSERT_NE(win[0].mem, nullptr);
    // Both edges count: 122 - 80 + 1 = 43 rows of 181 - 25 + 1 = 157 pixels, stored without gaps.
    // Row 1, column 0 is mem[157] and comes from screen offset 81 * 320 + 25 = 25945.
    for (int r = 0; r < 43; r++)
        for (int c = 0; c < 157; c++)
            ASSERT_EQ(win[0].mem[r * 157 + c],
                      before[static_cast<std::size_t>((80 + r) * 320 + 25 + c)]);
    EXPECT_TRUE(screen_is(panel));
    EXPECT_FALSE(cursor_shown());

    box_fill(30, 85, 170, 110, 3); // whatever is drawn inside goes
    close_window();
    EXPECT_EQ(win_num, 0);
    EXPECT_TRUE(screen_is(before));
    EXPECT_TRUE(cursor_shown());
}

TEST_F(WindowTest, NestedWindowsCloseInReverse) {
    const Screen before = screen();
    open_window(10, 10, 100, 60);
    const Screen one = screen();
    // Overlaps the first window, so its save block holds part of that panel and the two can only
    // be undone in reverse order.
    open_window(50, 40, 200, 90);
    EXPECT_EQ(win_num, 2);
    close_window();
    EXPECT_TRUE(screen_is(one));
    // Hides nest: two opens hid the cursor twice, and one close takes back only one of them.
    EXPECT_FALSE(cursor_shown());
    close_window();
    EXPECT_TRUE(screen_is(before));
    EXPECT_TRUE(cursor_shown());
}

TEST_F(WindowTest, WindowOverTheScreenEdgeRestores) {
    const Screen before = screen();
    // Columns 320 to 340 and rows 200 to 210 are off the screen. Without clipping, column 320 of
    // one row would land on column 0 of the next.
    open_window(300, 190, 340, 210);
    EXPECT_EQ(win_num, 1);
    close_window();
    EXPECT_TRUE(screen_is(before));
}

TEST_F(WindowTest, CallersHideKeepsTheCursorHiddenAfterClose) {
    hidd_mouse();
    open_window(25, 80, 181, 122);
    close_window();
    EXPECT_FALSE(cursor_shown());
    show_mouse();
    EXPECT_TRUE(cursor_shown());
}

struct RefusedCase {
    const char* what;
    int x1, y1, x2, y2;
    bool fail_alloc;
};

class RefusedOpen : public WindowTest, public ::testing::WithParamInterface<RefusedCase> {};

// Nothing is saved or drawn; the pair still hides and shows once, so the cursor ends as it was.
TEST_P(RefusedOpen, WritesNothingAndKeepsTheBracketBalanced) {
    const RefusedCase& c = GetParam();
    const Screen before = screen();
    fail_nothrow_new = c.fail_alloc;
    open_window(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
                static_cast<int16_t>(c.y2));
    fail_nothrow_new = false;
    EXPECT_EQ(win_num, 0) << c.what;
    EXPECT_TRUE(screen_is(before)) << c.what;
    EXPECT_FALSE(cursor_shown()) << c.what;
    close_window();
    EXPECT_EQ(win_num, 0) << c.what;
    EXPECT_TRUE(screen_is(before)) << c.what;
    EXPECT_TRUE(cursor_shown()) << c.what;
}

// The size limit lies between 32760 pixels, which the next test opens, and the 32768 refused here.
// The full 16-bit range is 65536 each way, and that product, 2 to the 32nd, would wrap to 0 in 32
// bits and look small.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOpen,
    ::testing::Values(RefusedCase{"inverted columns", 100, 10, 50, 20, false},
                      RefusedCase{"inverted rows", 10, 100, 50, 20, false},
                      RefusedCase{"whole screen: 64000 pixels", 0, 0, 319, 199, false},
                      RefusedCase{"256 x 128 = 32768 pixels", 0, 0, 255, 127, false},
                      RefusedCase{"product beyond 16 bits", -32768, -32768, 32767, 32767, false},
                      RefusedCase{"allocation fails", 25, 80, 181, 122, true}));

TEST_F(WindowTest, LargestAllowedWindowOpens) {
    const Screen before = screen();
    open_window(0, 0, 181, 179); // 182 * 180 = 32760 pixels
    EXPECT_EQ(win_num, 1);
    close_window();
    EXPECT_TRUE(screen_is(before));
}

TEST_F(WindowTest, SixthWindowIsRefusedAndItsCloseClosesNothing) {
    const Screen before = screen();
    std::vector<Screen> under;
    for (int i = 0; i < 5; i++) {
        under.push_back(screen());
        open_window(static_cast<int16_t>(10 + 20 * i), static_cast<int16_t>(10 + 15 * i),
                    static_cast<int16_t>(120 + 20 * i), static_cast<int16_t>(70 + 15 * i));
    }
    ASSERT_EQ(win_num, 5);
    const Screen five = screen();
    // A copy of the top entry, to show that the refused open does not overwrite the last slot.
    const reco top = win[4];

    open_window(0, 0, 50, 50);
    EXPECT_EQ(win_num, 5);
    EXPECT_TRUE(screen_is(five));
    EXPECT_EQ(win[4].mem, top.mem);
    close_window(); // pairs with the refused open
    EXPECT_EQ(win_num, 5);
    EXPECT_TRUE(screen_is(five));

    for (int i = 4; i >= 0; i--) {
        close_window();
        EXPECT_TRUE(screen_is(under[static_cast<std::size_t>(i)])) << i;
        // Only the last close, at i == 0, takes back the final hide.
        EXPECT_EQ(cursor_shown(), i == 0) << i;
    }
    EXPECT_TRUE(screen_is(before));
}

TEST_F(WindowTest, RefusedOpenBetweenRealOnesPairsWithItsOwnClose) {
    const Screen before = screen();
    open_window(10, 10, 100, 60);
    const Screen one = screen();
    open_window(60, 10, 20, 60); // refused
    open_window(50, 40, 200, 90);
    // A refusal is still outstanding, yet this close must restore a real window. Closes therefore
    // have to follow the order of the opens; merely counting refusals and using them up first
    // would fail here.
    close_window(); // the last real window
    EXPECT_TRUE(screen_is(one));
    close_window(); // the refused one: nothing to put back
    EXPECT_TRUE(screen_is(one));
    EXPECT_EQ(win_num, 1);
    close_window();
    EXPECT_TRUE(screen_is(before));
    EXPECT_TRUE(cursor_shown());
}

TEST_F(WindowTest, CloseWithNoneOpenChangesNothing) {
    const Screen before = screen();
    hidd_mouse();
    close_window(); // must not show the cursor the caller hid
    EXPECT_EQ(win_num, 0);
    EXPECT_TRUE(screen_is(before));
    EXPECT_FALSE(cursor_shown());
    // One show is enough to undo the caller's one hide, so the unmatched close added no hide of
    // its own.
    show_mouse();
    EXPECT_TRUE(cursor_shown());
}

} // namespace
