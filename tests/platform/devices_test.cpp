// The emulated mouse driver, keyboard and DAC, driven in-process.
#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

MouseRegs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
               const uint8_t* es_dx = nullptr) {
    MouseRegs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.es_dx = es_dx;
    pc_int33(r);
    return r;
}

class Devices : public ::testing::Test {
  protected:
    void SetUp() override {
        pc_reset();
        call(0);
        call(7, 0, 0, 638);
        call(8, 0, 0, 199);
        pc_set_video_mode(0x13);
    }
};

TEST_F(Devices, MouseUnitsAreHalfPixelsAcrossWithinTheRanges) {
    call(4, 0, 200, 50); // service 4 takes driver units
    MouseRegs r = call(3);
    EXPECT_EQ(r.cx, 200);
    EXPECT_EQ(r.dx, 50);
    mouse_host_move(9999, 9999);
    r = call(3);
    EXPECT_EQ(r.cx, 638);
    EXPECT_EQ(r.dx, 199);
    call(7, 0, 100, 20); // range given high-low still works
    r = call(3);
    EXPECT_EQ(r.cx, 100);
    mouse_host_move(-3, -3);
    r = call(3);
    EXPECT_EQ(r.cx, 20);
    EXPECT_EQ(r.dx, 0);
}

TEST_F(Devices, ButtonsComeBackAsBits) {
    mouse_host_buttons(3);
    EXPECT_EQ(call(3).bx, 3);
    mouse_host_buttons(0);
    EXPECT_EQ(call(3).bx, 0);
}

// The colour the viewer sees at a screen pixel.
uint32_t seen(int x, int y) {
    static std::vector<uint32_t> pic(SCREEN_BYTES);
    compose_argb(pic.data(), SCREEN_W);
    return pic[static_cast<std::size_t>(y) * SCREEN_W + x];
}

void program_grey_ramp() {
    pc_outp(0x3C8, 0);
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++) pc_outp(0x3C9, static_cast<uint8_t>(i / 4));
}

TEST_F(Devices, CursorIsVisibleOnlyAtCountZeroAndNeverInTheFramebuffer) {
    program_grey_ramp();
    std::memset(pc_vram, 100, SCREEN_BYTES);
    mouse_host_move(200, 100); // pixel (100, 100): the default arrow's tip, its outline is dark
    const uint32_t under = seen(100, 100);
    EXPECT_EQ(under, seen(150, 150));
    call(1); // -1 -> 0
    EXPECT_NE(seen(100, 100), under);
    EXPECT_EQ(pc_vram[100 * 320 + 100], 100);
    call(1); // never above 0
    call(2);
    EXPECT_EQ(seen(100, 100), under);
    call(2);
    call(1);
    EXPECT_EQ(seen(100, 100), under) << "two hides need two shows";
    call(1);
    EXPECT_NE(seen(100, 100), under);
}

TEST_F(Devices, CursorMasksCombineWithThePixelBeneath) {
    program_grey_ramp();
    std::memset(pc_vram, 100, SCREEN_BYTES);
    // Row 0: columns 0-3 are screen 1/cursor 0, 0/0, 0/1, 1/1.
    uint8_t masks[64] = {};
    for (int r = 0; r < 16; r++) masks[2 * r + 1] = 0xFF, masks[2 * r] = 0xFF; // all transparent
    masks[1] = 0x9F;         // row 0 screen mask: 1001 1111 ...
    masks[33] = 0x30;        // row 0 cursor mask: 0011 0000 ...
    call(9, 2, 1, 0, masks); // hot spot column 2, row 1
    mouse_host_move(2 * 50, 20);
    call(1);
    // The cell at the hot spot (2, 1) lies at (50, 20): row 0 of the masks is row 19.
    const uint32_t grey100 = seen(10, 10);
    EXPECT_EQ(seen(48, 19), grey100);
    EXPECT_EQ(seen(49, 19), 0xFF000000u); // dark: index 0
    EXPECT_EQ(seen(50, 19), 0xFFFFFFFFu); // light: index 255
    EXPECT_EQ(pc_vram[19 * 320 + 51], 100);
    // Inverted: index 255 - 100 = 155 through the grey ramp.
    const uint8_t g = dac_to_8bit(155 / 4);
    EXPECT_EQ(seen(51, 19), 0xFF000000u | uint32_t{g} << 16 | uint32_t{g} << 8 | g);
    call(2);
}

TEST_F(Devices, PictureFollowsEveryPaletteChange) {
    program_grey_ramp();
    std::memset(pc_vram, 7, SCREEN_BYTES);
    pc_vram[0] = 8;
    const uint32_t before = seen(1, 0);
    EXPECT_EQ(seen(0, 0), 0xFF000000u | 0x010101u * dac_to_8bit(2));
    pc_outp(0x3C8, 7);
    pc_outp(0x3C9, 63);
    pc_outp(0x3C9, 0);
    pc_outp(0x3C9, 0);
    EXPECT_NE(seen(1, 0), before);
    EXPECT_EQ(seen(1, 0), 0xFFFF0000u);
    EXPECT_EQ(seen(0, 0), 0xFF000000u | 0x010101u * dac_to_8bit(2)) << "its neighbour in the pair";
}

TEST_F(Devices, DacTakesSixBitValuesWithAutoIncrement) {
    pc_outp(0x3C8, 255);
    pc_outp(0x3C9, 0xFF);
    pc_outp(0x3C9, 1);
    pc_outp(0x3C9, 64);
    pc_outp(0x3C9, 7); // wraps to entry 0
    EXPECT_EQ(pc_dac()[765], 63);
    EXPECT_EQ(pc_dac()[766], 1);
    EXPECT_EQ(pc_dac()[767], 0);
    EXPECT_EQ(pc_dac()[0], 7);
    EXPECT_EQ(dac_to_8bit(0), 0);
    EXPECT_EQ(dac_to_8bit(63), 255);
    EXPECT_EQ(dac_to_8bit(32), 130);
}

TEST_F(Devices, ModeThirteenClearsTheFramebuffer) {
    pc_vram[1234] = 9;
    pc_set_video_mode(0x13);
    EXPECT_EQ(pc_vram[1234], 0);
}

TEST(Keys, NamesGiveBiosCodesAndScanCodes) {
    struct Case {
        const char* name;
        uint8_t ascii, scan, second;
        bool grey;
    } cases[] = {
        {"ENTER", 13, 0x1C, 0, false},    {"ESC", 27, 0x01, 0, false},
        {"BACKSPACE", 8, 0x0E, 0, false}, {"SPACE", 32, 0x39, 0, false},
        {"TAB", 9, 0x0F, 0, false},       {"F1", 0, 0x3B, 59, false},
        {"F10", 0, 0x44, 68, false},      {"UP", 0, 0x48, 72, true},
        {"DOWN", 0, 0x50, 80, true},      {"LEFT", 0, 0x4B, 75, true},
        {"RIGHT", 0, 0x4D, 77, true},     {"a", 97, 0x1E, 0, false},
        {"A", 65, 0x1E, 0, false},        {"7", 55, 0x08, 0, false},
        {".", 46, 0x34, 0, false},        {"/", 47, 0x35, 0, false},
        {"=", 61, 0x0D, 0, false},        {"-", 45, 0x0C, 0, false},
        {"z", 122, 0x2C, 0, false},       {"0", 48, 0x0B, 0, false},
    };
    for (const Case& c : cases) {
        PcKey k;
        ASSERT_TRUE(pc_key_from_name(c.name, k)) << c.name;
        EXPECT_EQ(k.ascii, c.ascii) << c.name;
        EXPECT_EQ(k.scan, c.scan) << c.name;
        EXPECT_EQ(k.grey, c.grey) << c.name;
        if (c.ascii == 0) {
            EXPECT_EQ(k.bios_second, c.second) << c.name;
        }
    }
    PcKey k;
    EXPECT_FALSE(pc_key_from_name("F13", k));
    EXPECT_FALSE(pc_key_from_name("", k));
}

TEST_F(Devices, BiosQueueKeepsOrderAndTheTestDoesNotTake) {
    PcKey f1, esc;
    pc_key_from_name("F1", f1);
    pc_key_from_name("ESC", esc);
    key_host_down(f1);
    key_host_up(f1);
    key_host_down(esc);
    key_host_down(esc); // auto-repeat
    EXPECT_TRUE(pc_kbhit());
    EXPECT_TRUE(pc_kbhit());
    EXPECT_EQ(pc_getch(), 0);
    EXPECT_TRUE(pc_kbhit()) << "the second code is still waiting";
    EXPECT_EQ(pc_getch(), 59);
    EXPECT_EQ(pc_getch(), 27);
    EXPECT_EQ(pc_getch(), 27);
    EXPECT_FALSE(pc_kbhit());
    const PcKey shift{0, 0x2A, false, 0}; // gives no code of its own
    key_host_down(shift);
    key_host_up(shift);
    EXPECT_FALSE(pc_kbhit());
}

std::vector<uint8_t> bytes_seen;
void record_byte() {
    bytes_seen.push_back(pc_inp(0x60));
    pc_outp(0x20, 0x20);
}

TEST_F(Devices, HandlerReplacesTheBiosUntilPutBack) {
    const KeyIsr old = pc_getvect9();
    EXPECT_FALSE(key_handler_installed());
    bytes_seen.clear();
    pc_setvect9(record_byte);
    EXPECT_TRUE(key_handler_installed());
    PcKey left, a;
    pc_key_from_name("LEFT", left);
    pc_key_from_name("a", a);
    key_host_down(left);
    key_host_down(left); // auto-repeat sends the make again
    key_host_up(left);
    key_host_down(a);
    key_host_up(a);
    EXPECT_EQ(bytes_seen, (std::vector<uint8_t>{0xE0, 0x4B, 0xE0, 0x4B, 0xE0, 0xCB, 0x1E, 0x9E}));
    EXPECT_FALSE(pc_kbhit());
    pc_setvect9(old);
    EXPECT_FALSE(key_handler_installed());
    key_host_down(a);
    EXPECT_EQ(pc_getch(), 'a');
}

// pc_reset leaves nothing of a run behind: an extended key half read, a key queued, an
// installed handler, a palette, the mode and the pointer all go back to how the PC starts,
// and polls, key tests and waits go on without a script.
TEST_F(Devices, ResetGivesThePowerOnStateAndInputPointsNeverEnd) {
    PcKey f1, a;
    pc_key_from_name("F1", f1);
    pc_key_from_name("a", a);
    key_host_down(f1);
    key_host_down(a);
    ASSERT_EQ(pc_getch(), 0); // the second code of F1 is pending now
    pc_setvect9(record_byte);
    pc_outp(0x3C8, 1);
    pc_outp(0x3C9, 63);
    pc_vram[100] = 7;
    call(4, 0, 10, 10);
    call(1);
    pc_delay(500);

    pc_reset();
    EXPECT_FALSE(key_queued());
    EXPECT_FALSE(key_handler_installed());
    EXPECT_EQ(pc_video_mode(), 3);
    EXPECT_EQ(pc_vram[100], 0);
    EXPECT_EQ(pc_dac()[3], 0);
    EXPECT_EQ(pc_clock_ms(), 0u);
    for (int i = 0; i < 100000; i++) call(3); // no script: the polls never run out
    EXPECT_FALSE(pc_kbhit());
    pc_delay(100);
    EXPECT_EQ(pc_clock_ms(), 100u);
    const MouseRegs r = call(3);
    EXPECT_EQ(r.cx, 320); // the middle, no button down
    EXPECT_EQ(r.dx, 100);
    EXPECT_EQ(r.bx, 0);
}

struct Ended {
    int status;
};

// In-process runs (the fuzz targets) end where the program would end, and go on afterwards.
TEST_F(Devices, ExitHookEndsARunWithoutEndingTheProcess) {
    headless_use_script("move 10 10\n");
    pc_exit_hook([](int status) { throw Ended{status}; });
    int status = -1, seen_x = -1;
    try {
        for (;;) seen_x = call(3).cx; // the second poll finds the script used up
    } catch (const Ended& e) {
        status = e.status;
    }
    pc_exit_hook(nullptr);
    EXPECT_EQ(status, 86);
    EXPECT_EQ(seen_x, 20) << "the script's move was seen before the end";
    pc_reset(); // and the next run starts afresh
    EXPECT_EQ(call(3).cx, 320);
}

} // namespace
