// Undo and redo keys: commands beside the BIOS queue, never BIOS codes; with a program's own
// keyboard handler they are plain key strokes.
#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/pc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> bytes_seen;

void record_isr() {
    bytes_seen.push_back(pc_inp(0x60));
    pc_outp(0x20, 0x20);
}

void stroke(const char* name) {
    PcKey k;
    ASSERT_TRUE(pc_key_from_name(name, k)) << name;
    key_host_down(k);
    key_host_up(k);
}

class Commands : public ::testing::Test {
  protected:
    void SetUp() override {
        pc_reset(); // polls return at once and never end the process
        while (pc_command() != PcCommand::None) {
        }
    }
    void TearDown() override { pc_setvect9(nullptr); }
};

TEST_F(Commands, ScriptNamesGiveCommandsInOrderAndNoKey) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(parse_script(
        "key CTRL+Z\nkey CTRL+Y\nkey CTRL+SHIFT+Z\nkey CTRL+A\nkey CTRL+S\nkey CTRL+SHIFT+S\n",
        cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[0].keys[0].command, PcCommand::Undo);
    EXPECT_EQ(cmds[1].keys[0].command, PcCommand::Redo);
    EXPECT_EQ(cmds[2].keys[0].command, PcCommand::Redo);
    EXPECT_EQ(cmds[3].keys[0].command, PcCommand::None);
    EXPECT_EQ(cmds[4].keys[0].command, PcCommand::Save);
    EXPECT_EQ(cmds[5].keys[0].command, PcCommand::None);
    for (const char* bad : {"key CTRL+", "key CTRL+ZZ", "key CTRL+F1", "key SHIFT+Z"})
        EXPECT_FALSE(parse_script(bad, cmds, error)) << bad;

    stroke("CTRL+Z");
    stroke("CTRL+SHIFT+Z");
    stroke("CTRL+Y");
    stroke("CTRL+S");
    EXPECT_FALSE(pc_kbhit());
    EXPECT_EQ(pc_command(), PcCommand::Undo);
    EXPECT_EQ(pc_command(), PcCommand::Redo);
    EXPECT_EQ(pc_command(), PcCommand::Redo);
    EXPECT_EQ(pc_command(), PcCommand::Save);
    EXPECT_EQ(pc_command(), PcCommand::None);

    // Any other Ctrl key reads as the window gives it: 0 and the scan code.
    stroke("CTRL+A");
    ASSERT_TRUE(pc_kbhit());
    EXPECT_EQ(pc_getch(), 0);
    EXPECT_EQ(pc_getch(), 0x1E);
    EXPECT_EQ(pc_command(), PcCommand::None);
}

TEST_F(Commands, WheelNotchesAddUpUntilTakenAndADialogDropsThem) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(parse_script("wheel 0 1\nwheel -2 3\n", cmds, error)) << error;
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[1].kind, ScriptCommand::Wheel);
    EXPECT_EQ(cmds[1].a, -2);
    EXPECT_EQ(cmds[1].b, 3);
    for (const char* bad : {"wheel 1", "wheel a 1", "wheel 1 2 3"})
        EXPECT_FALSE(parse_script(bad, cmds, error)) << bad;

    int dx = 9, dy = 9;
    pc_wheel(dx, dy);
    mouse_host_wheel(0, 1);
    mouse_host_wheel(-2, 3);
    pc_wheel(dx, dy);
    EXPECT_EQ(dx, -2);
    EXPECT_EQ(dy, 4);
    pc_wheel(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);

    // A flood stays bounded and never wraps to the other side.
    for (int i = 0; i < 5; i++) mouse_host_wheel(0, INT64_MAX);
    pc_wheel(dx, dy);
    EXPECT_GT(dy, 0);

    // Turned while a dialog waits for a key: gone when the dialog has its answer.
    headless_use_script("wheel 0 5\nkey a\n");
    EXPECT_EQ(pc_getch(), 'a');
    pc_wheel(dx, dy);
    EXPECT_EQ(dy, 0);
    headless_use_script("passes 1000000000\n");
}

TEST_F(Commands, WithTheProgramsHandlerTheyAreScanCodes) {
    bytes_seen.clear();
    pc_setvect9(record_isr);
    stroke("CTRL+Z");
    pc_setvect9(nullptr);
    EXPECT_EQ(bytes_seen, (std::vector<uint8_t>{0x2C, 0xAC}));
    EXPECT_EQ(pc_command(), PcCommand::None);
}

} // namespace
