// The script parser: what each command becomes.
#include "platform/headless/script.h"

#include <gtest/gtest.h>

namespace {

TEST(Script, CommandsCommentsAndBlankLines) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(parse_script("# start\n\nmove 3 4 # pointer\npress right\n  type AB.\nkey F10\n"
                             "passes 0\ndump out.dump\n",
                             cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Move);
    EXPECT_EQ(cmds[0].a, 3);
    EXPECT_EQ(cmds[0].b, 4);
    EXPECT_EQ(cmds[0].line, 3);
    // The button is kept as its bit in the mouse driver's mask, so right is 2.
    EXPECT_EQ(cmds[1].a, 2);
    EXPECT_EQ(cmds[2].keys.size(), 3u);
    EXPECT_EQ(cmds[2].keys[2].ascii, '.');
    // The second byte of an extended key: F1 is 59, and F10 is nine further on at 68.
    EXPECT_EQ(cmds[3].keys[0].bios_second, 68);
    EXPECT_EQ(cmds[4].kind, ScriptCommand::Passes);
    EXPECT_EQ(cmds[5].text, "out.dump");
}

TEST(Script, ErrorsNameTheLine) {
    // Each entry breaks one rule: too many or too few arguments, unknown names, numbers that are
    // not plain integers, a negative count, or values just out of range. 9223372036854775808 and
    // -9223372036854775809 each lie one step outside 64 bits.
    const char* bad[] = {"move 1 2 3", "type", "key", "down LEFTISH", "wait 1e3",
                         "wait 86400001", // more than a day
                         "wait 9223372036854775807",
                         "passes 9223372036854775808", // past 64 bits
                         "move 99999999999999999999 0", "move 0 -9223372036854775809", "shot",
                         "copy a", "write a b c", "cut a", "cut a -1", "remove", "wait_change 5",
                         // the file commands stay in the program's folder
                         "copy /etc/hostname copied.txt", "copy new.pat ../outside.pat",
                         "write a.plt art/../../b.plt", "cut ../victim.txt 2",
                         "remove /tmp/removeme", "remove .."};
    for (const char* line : bad) {
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(parse_script(std::string("move 0 0\n") + line + "\n", cmds, error)) << line;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with "2: ".
        EXPECT_EQ(error.rfind("2: ", 0), 0u) << error;
    }
}

TEST(Script, FileChangesAndTheWaitForThem) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(parse_script("copy new.pat tree.pat\nwrite a.plt b.plt\ncut tree.pat 3\n"
                             "remove tree.map\nwait_change\n",
                             cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Copy);
    EXPECT_EQ(cmds[0].text, "new.pat");
    EXPECT_EQ(cmds[0].to, "tree.pat");
    EXPECT_EQ(cmds[1].kind, ScriptCommand::Write);
    EXPECT_EQ(cmds[1].to, "b.plt");
    EXPECT_EQ(cmds[2].kind, ScriptCommand::Cut);
    // The count of a cut goes in a, as other numbers do, and the file name in text.
    EXPECT_EQ(cmds[2].a, 3);
    EXPECT_EQ(cmds[3].kind, ScriptCommand::Remove);
    EXPECT_EQ(cmds[3].text, "tree.map");
    EXPECT_EQ(cmds[4].kind, ScriptCommand::WaitChange);
    // A subfolder is still this folder's; a name that merely starts with dots is a name.
    ASSERT_TRUE(parse_script("copy new.pat art/..real.pat\n", cmds, error)) << error;
    // The same vector is used again, and index 0 now holds the new command: a parse replaces
    // earlier results and does not append to them.
    EXPECT_EQ(cmds[0].to, "art/..real.pat");
}

TEST(Script, NumbersAreSixtyFourBit) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(parse_script("move 9223372036854775807 -9223372036854775808\n"
                             "passes 99999999999\nwait 86400000\n",
                             cmds, error))
        << error;
    // Both ends of the range must come through exactly, neither refused nor rounded; clamping to
    // the screen is left to the pointer code.
    EXPECT_EQ(cmds[0].a, INT64_MAX);
    EXPECT_EQ(cmds[0].b, INT64_MIN);
    // Larger than 32 bits can hold, so a narrower count on the way would show here.
    EXPECT_EQ(cmds[1].a, 99999999999);
    EXPECT_EQ(cmds[2].a, SCRIPT_WAIT_MAX);
}

} // namespace
