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
    ASSERT_TRUE(parse_script("key CTRL+Z\nkey CTRL+Y\nkey CTRL+SHIFT+Z\nkey CTRL+A\n", cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].keys[0].command, PcCommand::Undo);
    EXPECT_EQ(cmds[1].keys[0].command, PcCommand::Redo);
    EXPECT_EQ(cmds[2].keys[0].command, PcCommand::Redo);
    EXPECT_EQ(cmds[3].keys[0].command, PcCommand::None);
    for (const char* bad : {"key CTRL+", "key CTRL+ZZ", "key CTRL+F1", "key SHIFT+Z"})
        EXPECT_FALSE(parse_script(bad, cmds, error)) << bad;

    stroke("CTRL+Z");
    stroke("CTRL+SHIFT+Z");
    stroke("CTRL+Y");
    EXPECT_FALSE(pc_kbhit());
    EXPECT_EQ(pc_command(), PcCommand::Undo);
    EXPECT_EQ(pc_command(), PcCommand::Redo);
    EXPECT_EQ(pc_command(), PcCommand::Redo);
    EXPECT_EQ(pc_command(), PcCommand::None);

    // Any other Ctrl key reads as the window gives it: 0 and the scan code.
    stroke("CTRL+A");
    ASSERT_TRUE(pc_kbhit());
    EXPECT_EQ(pc_getch(), 0);
    EXPECT_EQ(pc_getch(), 0x1E);
    EXPECT_EQ(pc_command(), PcCommand::None);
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
