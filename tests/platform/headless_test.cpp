// The headless backend's script contract, seen from a program.
#include "tests/support/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <sys/stat.h>

namespace {

const std::string probe = HEADLESS_PROBE_PATH;

// Compares whole lines, so "clock 100" is not satisfied by "clock 1000" as it would be by a plain
// find.
bool has_line(const std::string& out, const std::string& line) {
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

TEST(Headless, PassesLetTheProgramRunThatManyPassesBeforeTheNextCommand) {
    Session s;
    const RunResult r = s.run(probe, "move 10 20\npasses 3\nkey ESC\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "pass 1 10 20 0"));
    EXPECT_TRUE(has_line(r.out, "pass 4 10 20 0"));
    EXPECT_FALSE(has_line(r.out, "pass 5 10 20 0"));
    // The Escape arrives in the fourth pass, after three whole passes.
    EXPECT_NE(r.out.find("pass 4 10 20 0\nkey 27\n"), std::string::npos) << r.out;
}

TEST(Headless, ScriptUsedUpEndsWithStatus86) {
    Session s;
    // The left button is bit 0 of bx, hence the final 1 in the expected line. No key ever arrives,
    // so the probe cannot return 0 by itself and status 86 must come from the backend.
    const RunResult r = s.run(probe, "move 319 199\npress left\n");
    EXPECT_EQ(r.status, 86);
    EXPECT_NE(r.err.find("script ended"), std::string::npos);
    EXPECT_TRUE(has_line(r.out, "pass 1 319 199 1")) << r.out; // the last input is still seen
    EXPECT_FALSE(has_line(r.out, "pass 2 319 199 1"));
}

TEST(Headless, PointerIsClampedToTheDriverRanges) {
    Session s;
    // Script positions are in pixels while the probe's ranges are in driver units: 400 doubles to
    // 800, is held at 638 and prints as 319. The second move checks the lower ends of both ranges.
    const RunResult r = s.run(probe, "move 400 300\npasses 1\nmove -5 -5\npasses 1\nkey ESC\n");
    EXPECT_TRUE(has_line(r.out, "pass 1 319 199 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "pass 2 0 0 0")) << r.out;
}

// Far-off positions clamp like the driver: each stays on its own side, whatever 2X would be.
TEST(Headless, FarPointerPositionsClampToTheirOwnEdge) {
    Session s;
    // 1073741824 doubled is 2147483648, one past the 32-bit maximum; wrapped, it would turn
    // negative and land on the left edge instead of at 319. The last two moves use the 64-bit
    // extremes, where doubling overflows even the wide type, and swap the signs so that both axes
    // meet both ends.
    const RunResult r = s.run(probe,
                              "move 1073741824 5\npasses 1\n"  // 2X past 32 bits
                              "move -1073741825 6\npasses 1\n" // and below
                              "move 9223372036854775807 -9223372036854775808\npasses 1\n"
                              "move -9223372036854775808 9223372036854775807\npasses 1\nkey ESC\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "pass 1 319 5 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "pass 2 0 6 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "pass 3 319 0 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "pass 4 0 199 0")) << r.out;
}

// A script that is not an ordinary file is refused before the program runs: a folder would
// be an empty script, a FIFO would block for ever.
TEST(Headless, ScriptThatIsNoOrdinaryFileIsRefused) {
    Session s;
    std::filesystem::create_directory(s.path("folder"));
    ASSERT_EQ(mkfifo(s.path("fifo").c_str(), 0600), 0);
    for (const char* name : {"folder", "fifo"}) {
        const RunResult r = s.run(probe, "", {}, {{"TEGEL_SCRIPT", s.path(name).string()}}, 20);
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.err.find("the script is not an ordinary file"), std::string::npos)
            << name << ": " << r.err;
        EXPECT_EQ(r.out.find("pass"), std::string::npos) << "the program must not run";
    }
    // A missing path has its own message but shares status 2, which keeps a script that could not
    // start apart from one that ran out with 86.
    const RunResult r = s.run(probe, "", {}, {{"TEGEL_SCRIPT", s.path("missing").string()}});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot read the script"), std::string::npos) << r.err;
}

TEST(Headless, BadScriptIsRefusedWithItsLineNumber) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"move 1 2\n# fine\njump 3\n", ":3: unknown command 'jump'"},
        {"move 1\n", ":1: 'move' takes 2 argument(s)"},
        {"key NOPE\n", ":1: unknown key 'NOPE'"},
        {"press thumb\n", ":1: unknown button 'thumb'"},
        {"passes -1\n", ":1: 'passes' needs a count"},
        {"wait x\n", ":1: 'wait' needs a count"},
        {"wait 86400001\n", ":1: 'wait' takes at most 86400000 milliseconds (a day)"},
    };
    for (const Case& c : cases) {
        Session s;
        const RunResult r = s.run(probe, c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << r.err;
        // The probe prints "pass 1" at the top of its loop before it looks at any key, so even one
        // turn of the loop would show up here.
        EXPECT_EQ(r.out.find("pass"), std::string::npos) << "the program must not run";
    }
}

TEST(Headless, BlockingReadRunsTheScriptOnUntilAKeyArrives) {
    Session s;
    // The g makes the probe call pc_getch with no key waiting. The 50 passes and the 1000 ms must
    // then be used up inside that one call, since the probe's loop is not turning, before x (120)
    // can be returned.
    const RunResult r = s.run(probe, "key g\npasses 50\nwait 1000\nkey x\nkey ESC\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "got 120")) << r.out;
}

TEST(Headless, KeysTypedAheadAreReadBeforeTheEnd) {
    Session s;
    // No passes command separates these keys, so all three may be queued together. Status 0 shows
    // that the Escape was read in its turn and the run did not stop with 86 while keys were left.
    const RunResult r = s.run(probe, "type ab\nkey ESC\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("key 97\n"), std::string::npos);
    EXPECT_NE(r.out.find("key 98\n"), std::string::npos);
}

TEST(Headless, BlockingReadWithNothingLeftEnds) {
    Session s;
    // The g itself is read, then the probe's second read finds neither a key nor a command. The
    // run has to end there, as waiting would hang for ever.
    const RunResult r = s.run(probe, "key g\n");
    EXPECT_EQ(r.status, 86);
    EXPECT_NE(r.err.find("script ended"), std::string::npos);
}

TEST(Headless, ExtendedKeysReadAsZeroThenTheirCode) {
    Session s;
    // The probe prints both reads of an extended key on one line: F1 gives 0 then 59, UP gives 0
    // then 72. Typed characters take a single read and keep their case, so Z is 90 and not 122.
    const RunResult r = s.run(probe, "key F1\nkey UP\ntype aZ.\npasses 6\nkey ESC\n");
    EXPECT_NE(r.out.find("key 0 59\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("key 0 72\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("key 97\n"), std::string::npos);
    EXPECT_NE(r.out.find("key 90\n"), std::string::npos);
    EXPECT_NE(r.out.find("key 46\n"), std::string::npos);
}

TEST(Headless, VirtualClockAdvancesByWaitsAndPollsDuringAWait) {
    Session s;
    // The first w moves the clock from 0 to 100, the script's wait brings it to 130, and the
    // second w ends at 230.
    const RunResult r = s.run(probe, "key w\npasses 1\nwait 30\nkey w\nkey ESC\n");
    EXPECT_TRUE(has_line(r.out, "clock 100")) << r.out;
    // 30 ms of polling pass between the two, then the second wait of 100.
    EXPECT_TRUE(has_line(r.out, "clock 230")) << r.out;
    // A wait that the program's own wait covers needs no polls.
    Session t;
    // Here the second w comes before the wait, so its pc_delay(100) already covers the 30 ms: 100
    // + 100 gives 200, with nothing added.
    const RunResult q = t.run(probe, "key w\npasses 1\nkey w\nwait 30\nkey ESC\n");
    EXPECT_TRUE(has_line(q.out, "clock 200")) << q.out;
}

TEST(Headless, SpeakerLogRecordsStartsAndStops) {
    Session s;
    const RunResult r = s.run(probe, "key w\npasses 1\nkey t\nkey ESC\n", {},
                              {{"TEGEL_SPEAKER_LOG", s.path("sp.log").string()}});
    EXPECT_EQ(r.status, 0);
    const Bytes log = s.read("sp.log");
    // Each line is the clock and the frequency, 0 for a stop. The w leaves the clock at 100, where
    // 500 Hz starts; the delays of 10 and 5 put the stop at 115. The refused 10 Hz leaves no line
    // at 110.
    EXPECT_EQ(std::string(log.begin(), log.end()), "100 500\n115 0\n");
}

TEST(Headless, DumpPaletteAndShotWriteWhatTheViewerSees) {
    Session s;
    const RunResult r =
        s.run(probe, "key d\npasses 1\ndump f.dump\npalette p.pal\nshot s.png\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("f.dump");
    ASSERT_TRUE(f.valid());
    // The probe writes offset 5 * 320 + 7, which is row 5, column 7; at() takes x first.
    EXPECT_EQ(f.at(7, 5), 42);
    const Bytes pal = s.read("p.pal");
    ASSERT_EQ(pal.size(), 768u);
    // Three bytes an entry, so colour 42 starts at byte 126. The values are the 6-bit ones sent to
    // the DAC, not scaled to 8 bits.
    EXPECT_EQ(pal[3 * 42], 63);
    EXPECT_EQ(pal[3 * 42 + 1], 32);
    EXPECT_EQ(pal[3 * 42 + 2], 1);
    const Bytes png = s.read("s.png");
    // 24 bytes reach just past the height: 8 of signature, 8 of chunk length and type, then 4 each
    // for width and height.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png[1], 'P');
    // word_at takes the first byte as the low one, so the bytes 01 40 of width 320 read as 0x4001.
    EXPECT_EQ(word_at(png, 18), 0x4001); // big-endian width 320 sits in bytes 18-19
    EXPECT_EQ(png[22] * 256 + png[23], 200);
}

TEST(Headless, InstalledHandlerGetsSetOneBytesAndNothingReachesTheQueue) {
    Session s;
    // The pass after i lets the handler go in before a is sent. The two passes after r let the
    // loop see restore_wanted and put the old vector back, so that the Escape is read as a key
    // again.
    const RunResult r = s.run(probe, "key i\npasses 1\nkey a\nkey UP\ndown RIGHT\npasses 1\n"
                                     "up RIGHT\nkey r\npasses 2\nkey ESC\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // A release is the press code with bit 7 set: 1E then 9E for a. The arrow keys put E0 before
    // both codes. "down RIGHT" sends only its press, E0 4D; the release CD waits for "up RIGHT".
    EXPECT_NE(
        r.out.find("byte 1E\nbyte 9E\nbyte E0\nbyte 48\nbyte E0\nbyte C8\nbyte E0\nbyte 4D\n"),
        std::string::npos)
        << r.out;
    // The 93 is still reported although 13 asked for the restore, because the vector changes only
    // when the loop comes round.
    EXPECT_NE(r.out.find("byte E0\nbyte CD\nbyte 13\nbyte 93\n"), std::string::npos) << r.out;
    EXPECT_TRUE(has_line(r.out, "restored"));
    EXPECT_EQ(r.out.find("key 97"), std::string::npos) << "the key went to the handler only";
    EXPECT_TRUE(has_line(r.out, "key 27")) << "the BIOS handling works again";
}

TEST(Headless, NoMouseSettingReportsNoDriver) {
    Session s;
    // Function 0 answers in ax: 0 means no driver, FFFF a driver present. The second session,
    // without the setting, shows that a mouse is the default.
    const RunResult r = s.run(probe, "key ESC\n", {}, {{"TEGEL_NO_MOUSE", "1"}});
    EXPECT_TRUE(has_line(r.out, "reset 0000")) << r.out;
    Session t;
    EXPECT_TRUE(has_line(t.run(probe, "key ESC\n").out, "reset FFFF"));
}

} // namespace
