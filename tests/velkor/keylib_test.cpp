// The keyboard handler fed through the platform's keyboard controller, one set 1 byte at a
// time, exactly as the backends feed it.
#include "velkor/keylib.h"

#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Sends one byte through vector 9: a make goes out as a key down, a break as a key up.
void feed(uint8_t b) {
    // Bit 7 tells a break from a make, so 0x4D presses code 0x4D and 0xCD releases it. Prefix
    // bytes get no path of their own: 0xE0 goes out as the release of 0x60.
    const PcKey key{0, static_cast<uint8_t>(b & 0x7F), false, 0};
    if (b < 0x80)
        key_host_down(key);
    else
        key_host_up(key);
}

// Codes missing from a list must read 0 in that table, so a case states the full contents of both.
struct KeyCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> down;    // scan entries that must be 1
    std::vector<uint8_t> pressed; // asci entries that must be 1
    // Code of the last make that was not an auto-repeat, or 0 if there was none. Breaks leave it
    // alone.
    uint8_t press_key;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyHandler : public ::testing::TestWithParam<KeyCase> {
  protected:
    // press_key is cleared by hand so that a case without any make can expect 0. The handler goes
    // in last, on a machine already reset.
    void SetUp() override {
        pc_reset();
        velkor::press_key = 0;
        velkor::setting_interrupt();
    }
    // Takes the handler off vector 9 again, so a later test does not start with it still
    // installed.
    void TearDown() override { velkor::restore_interrupt(); }
};

TEST_P(KeyHandler, TablesAfterBytes) {
    const KeyCase& c = GetParam();
    for (uint8_t b : c.bytes) feed(b);
    for (int code = 0; code < 128; code++) {
        // Gives exactly 1 or 0, since the table entries are compared by value and not just for
        // being nonzero.
        const auto in = [code](const std::vector<uint8_t>& v) {
            return std::find(v.begin(), v.end(), code) != v.end() ? 1 : 0;
        };
        EXPECT_EQ(velkor::scan[code], in(c.down)) << "scan[" << code << "]";
        EXPECT_EQ(velkor::asci[code], in(c.pressed)) << "asci[" << code << "]";
    }
    EXPECT_EQ(velkor::press_key, c.press_key);
    // While the handler is in, it takes every byte itself, so nothing may reach the queue that
    // pc_getch reads.
    EXPECT_FALSE(key_queued()) << "a keystroke reached the BIOS queue";
}

// scan follows the key, but asci stays at 1 after the break, so a press and release between two
// polls is still seen. In grey_left, 0xE0 releases 0x60, which was not down, and 0x4B then counts
// like the keypad key. With 0x60 held, the same prefix clears its scan entry and leaves asci set.
INSTANTIATE_TEST_SUITE_P(
    Bytes, KeyHandler,
    ::testing::Values(
        KeyCase{"make", {0x4D}, {0x4D}, {0x4D}, 0x4D},
        KeyCase{"make_break", {0x4D, 0xCD}, {}, {0x4D}, 0x4D},
        KeyCase{"break_never_down", {0xCB}, {}, {}, 0},
        KeyCase{"auto_repeat_changes_nothing",
                {0x1E, 0x4D, 0x1E, 0x1E},
                {0x1E, 0x4D},
                {0x1E, 0x4D},
                0x4D},
        KeyCase{"repeat_then_break", {0x4B, 0x4B, 0x4B, 0xCB}, {}, {0x4B}, 0x4B},
        KeyCase{"grey_left", {0xE0, 0x4B}, {0x4B}, {0x4B}, 0x4B},
        KeyCase{"grey_left_released", {0xE0, 0x4B, 0xE0, 0xCB}, {}, {0x4B}, 0x4B},
        KeyCase{"keypad_down_grey_up", {0x4B, 0xE0, 0xCB}, {}, {0x4B}, 0x4B},
        KeyCase{"prefix_e0_clears_0x60", {0x60, 0xE0}, {}, {0x60}, 0x60},
        KeyCase{"e1_and_fa_are_breaks", {0x61, 0x7A, 0xE1, 0xFA}, {}, {0x61, 0x7A}, 0x7A},
        KeyCase{"two_keys_held", {0xE0, 0x4B, 0xE0, 0x4D}, {0x4B, 0x4D}, {0x4B, 0x4D}, 0x4D},
        KeyCase{"two_keys_one_released", {0x4B, 0x4D, 0xCB}, {0x4D}, {0x4B, 0x4D}, 0x4D},
        KeyCase{"press_release_between_polls", {0x01, 0x81}, {}, {0x01}, 0x01},
        KeyCase{"escape_stays_pressed", {0x01, 0x81, 0x1E, 0x9E}, {}, {0x01, 0x1E}, 0x1E}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The second installation happens without a restore in between. It must not save our own handler
// as the previous one, or the restore at the end would leave it in place.
TEST(KeyHandlerLife, KeyHeldAtInstallationCountsFromItsNextRepeat) {
    pc_reset();
    velkor::press_key = 0;
    velkor::setting_interrupt();
    feed(0x4D);
    velkor::setting_interrupt(); // installing clears the tables, even with the key still down
    EXPECT_EQ(velkor::scan[0x4D], 0);
    EXPECT_EQ(velkor::asci[0x4D], 0);
    // scan was cleared, so this make finds the key up and counts as a new press instead of being
    // ignored as a repeat.
    feed(0x4D); // the auto-repeat make
    EXPECT_EQ(velkor::scan[0x4D], 1);
    EXPECT_EQ(velkor::asci[0x4D], 1);
    EXPECT_EQ(velkor::press_key, 0x4D);
    velkor::restore_interrupt();
    EXPECT_FALSE(key_handler_installed()) << "installing twice lost the system's handler";
}

// Stands for whatever keyboard handling was there before the walk test.
int previous_bytes = 0;
// Does what a handler on vector 9 has to do: it reads the byte from port 0x60 and then sends end
// of interrupt, 0x20, to port 0x20, without which the interrupt controller holds back further
// keyboard interrupts.
void previous_handler() {
    previous_bytes++;
    pc_inp(0x60);
    pc_outp(0x20, 0x20);
}

TEST(KeyHandlerLife, RestorePutsBackThePreviousHandler) {
    pc_reset();
    // Set before the installation, so that this is the handler setting_interrupt finds and has to
    // keep for the restore.
    pc_setvect9(previous_handler);
    velkor::setting_interrupt();
    EXPECT_EQ(pc_getvect9(), &velkor::keyboard);
    previous_bytes = 0;
    feed(0x01);
    EXPECT_EQ(previous_bytes, 0) << "the old handler must not be called while ours is in";
    EXPECT_EQ(velkor::asci[0x01], 1);

    velkor::restore_interrupt();
    EXPECT_EQ(pc_getvect9(), &previous_handler);
    // One make is one byte, so the old handler must count exactly 1, and our scan table must no
    // longer follow the keys.
    feed(0x1E);
    EXPECT_EQ(previous_bytes, 1);
    EXPECT_EQ(velkor::scan[0x1E], 0) << "our table changed after removal";
    pc_setvect9(nullptr); // the BIOS's again
}

TEST(KeyHandlerLife, BiosQueueWorksAgainAfterRestore) {
    pc_reset();
    velkor::setting_interrupt();
    PcKey a;
    ASSERT_TRUE(pc_key_from_name("a", a));
    // The same keystroke is sent twice, first with our handler in and then without it. Only the
    // second may arrive in the queue.
    key_host_down(a);
    key_host_up(a);
    EXPECT_FALSE(key_queued());
    velkor::restore_interrupt();
    key_host_down(a);
    key_host_up(a);
    // Asserted before the read, so pc_getch is not called on an empty queue.
    ASSERT_TRUE(key_queued());
    EXPECT_EQ(pc_getch(), 'a');
}

} // namespace
