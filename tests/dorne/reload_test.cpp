// Files changed on disk while DORNE runs: the tile file of the last F3, the palette of the last
// F4 and its own map, reloaded as those keys load them.
#include "tests/dorne/fixtures.h"
#include "tests/support/screen_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

using namespace dt;

namespace {

// A file key and its answers, and a pass in which the program acts on them: a file changed by
// the next command changes after the key's load or save, not before.
std::string load(const std::string& fkey, std::initializer_list<std::string> answers) {
    return dialog(fkey, answers) + passes(1);
}

// The 8 x 8 fixture set with every pixel's colour changed: the same size, other tiles.
Bytes other_tiles() {
    Bytes b = tile_file(8, 8, 300);
    std::transform(b.begin() + 6, b.end(), b.begin() + 6, [](uint8_t v) { return 255 - v; });
    return b;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// The map scrolled, the picker's window moved on and a two-tile brush chosen: what a reload
// keeps.
std::string scroll_pick_brush() {
    return click(MAP_RIGHT, "left", 5) + click(MAP_DOWN, "left", 2) + click(PICK_RIGHT, "left", 1) +
           click(PICK_RIGHT, "left", 1) + select_brush(L8, 1, 1, 3, 2);
}

// The board alone: the redraw after an undo sets TNUM to the picker's first tile and drops the
// picker's selection frame, as every undo does.
Bytes board_of(Bytes px) {
    for (int y = 0; y < 200; y++)
        for (int x = 219; x < 320; x++) px.at(static_cast<std::size_t>(y) * 320 + x) = 0;
    return px;
}

TEST(DorneReload, ChangedTileFileDrawsAsAnF3ThereWithMapScrollPickerAndBrushKept) {
    Session s, t;
    for (Session* x : {&s, &t}) {
        add_fixtures(*x);
        x->write("tree.pat", tile_file(8, 8, 300));
        x->write("new.pat", other_tiles());
        x->write("IN.MAP", map_file(60, 40, std::vector<uint16_t>(2400, 7)));
    }
    const std::string before = move(IDLE) + "passes 1\n" + load("F2", {"IN.MAP"}) +
                               load("F3", {"TREE.PAT"}) + scroll_pick_brush() + move(IDLE);
    const std::string picker_on =
        click(PICK_RIGHT, "left", 1) + click(PICK_RIGHT, "left", 1) + move(IDLE);
    const std::string after = paint(L8, 4, 4) + load("F1", {"OUT.MAP"}) + END;
    // Changed while DORNE runs, ...
    const RunResult r = run_dorne(
        s, before + dump("old.dump") + "copy new.pat tree.pat\nwait_change\n" + dump("new.dump") +
               "key CTRL+Z\n" + dump("undone.dump") + "key CTRL+Y\n" + move(IDLE) + after);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.err, "dorne: reloaded TREE.PAT\n"), 1u) << r.err;
    // ... and loaded there with F3, the picker's window then moved back to where it was.
    const RunResult q = run_dorne(t, before + "copy new.pat tree.pat\n" + load("F3", {"TREE.PAT"}) +
                                         picker_on + dump("new.dump") + after);
    ASSERT_EQ(q.status, 0) << q.err;

    EXPECT_NE(s.read("old.dump"), s.read("new.dump"));
    EXPECT_TRUE(same_screen(s.read("new.dump"), t.read("new.dump")));
    EXPECT_TRUE(same_screen(board_of(s.read("undone.dump")), board_of(s.read("old.dump"))));
    EXPECT_EQ(s.read("out.map"), t.read("out.map")); // the brush painted the same cells
    EXPECT_EQ(readout(s.frame("new.dump")).xpos, "5");
}

struct QuietCase {
    const char* name;
    friend void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }
    std::string change;  // script lines that change tree.pat
    bool reloaded;       // the new tiles show at the end
    const char* stderr_; // a line that must be there, or "" for no reload line at all
};

// Each DORNE pass waits 40 ms: three passes are past the 100 ms of quiet, two are not.
const QuietCase quiet_cases[] = {
    {"atomic save, 80 ms later not yet", "copy new.pat tree.pat\npasses 1\n", false, ""},
    {"atomic save, 120 ms later", "copy new.pat tree.pat\npasses 2\n", true, "reloaded TREE.PAT"},
    {"rewritten in place", "write new.pat tree.pat\npasses 3\n", true, "reloaded TREE.PAT"},
    {"half written, then completed: one reload",
     "cut tree.pat 3\npasses 2\nwrite new.pat tree.pat\npasses 20\n", true, "reloaded TREE.PAT"},
    {"a burst of saves: one reload",
     "copy new.pat tree.pat\npasses 1\ncopy new.pat tree.pat\npasses 1\ncopy new.pat "
     "tree.pat\npasses 20\n",
     true, "reloaded TREE.PAT"},
    {"no longer a tile file", "cut tree.pat 3\npasses 20\n", false,
     "could not reload TREE.PAT: not a tile file"},
    {"gone, left alone", "remove tree.pat\npasses 20\n", false, ""},
    {"gone, then back", "remove tree.pat\npasses 20\ncopy new.pat tree.pat\npasses 20\n", true,
     "reloaded TREE.PAT"},
    {"touched, the same file", "write tree.pat tree.pat\npasses 20\n", false, "reloaded TREE.PAT"},
};

class DorneReloadQuiet : public ::testing::TestWithParam<QuietCase> {};

TEST_P(DorneReloadQuiet, ReloadsOnceTheFileIsQuietAndComplete) {
    const QuietCase& c = GetParam();
    Session s;
    add_fixtures(s);
    s.write("tree.pat", tile_file(8, 8, 300));
    s.write("new.pat", other_tiles());
    const RunResult r = run_dorne(s, move(IDLE) + "passes 1\n" + load("F3", {"TREE.PAT"}) +
                                         dump("old.dump") + c.change + dump("end.dump") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("end.dump") != s.read("old.dump"), c.reloaded);
    const std::string line = c.stderr_;
    if (!line.empty()) {
        EXPECT_EQ(count_of(r.err, "dorne: " + line + "\n"), 1u) << r.err;
    }
    EXPECT_EQ(count_of(r.err, "reload"), line.empty() ? 0u : 1u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, DorneReloadQuiet, ::testing::ValuesIn(quiet_cases));

TEST(DorneReload, ChangedPaletteIsSetAsF4AndUndoable) {
    Session s;
    add_fixtures(s);
    s.write("A.PLT", start_palette());
    s.write("B.PLT", other_palette());
    const RunResult r = run_dorne(s, move(IDLE) + "passes 1\n" + load("F4", {"A.PLT"}) +
                                         "copy B.PLT A.PLT\nwait_change\npalette new\n" +
                                         "key CTRL+Z\npasses 1\npalette undone\n" + END);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("new"), as_dac(other_palette()));
    EXPECT_EQ(s.read("undone"), as_dac(start_palette()));
    EXPECT_EQ(count_of(r.err, "dorne: reloaded A.PLT\n"), 1u) << r.err;
}

TEST(DorneReload, OwnMapReloadedOnlyWithoutUnsavedChanges) {
    const Bytes first = map_file(10, 10, std::vector<uint16_t>(100, 2));
    const Bytes second = map_file(12, 8, std::vector<uint16_t>(96, 3));
    struct {
        const char* name;
        std::string between; // after F2 and before the change
        bool reloaded;
    } cases[] = {
        {"nothing changed", "", true},
        {"saved under its name", load("F1", {"A.MAP"}), true},
        {"painted, not saved", load("F3", {"T8"}) + select_brush(L8, 0, 0, 1, 1) + paint(L8, 0, 0),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        add_fixtures(s);
        s.write("T8", tile_file(8, 8, 300));
        s.write("A.MAP", first);
        s.write("B.MAP", second);
        const RunResult r =
            run_dorne(s, move(IDLE) + "passes 1\n" + load("F2", {"A.MAP"}) + c.between +
                             "copy B.MAP A.MAP\nwait_change\n" + load("F1", {"OUT.MAP"}) + END);
        ASSERT_EQ(r.status, 0) << r.err;
        if (c.reloaded) {
            EXPECT_EQ(s.read("out.map"), second);
            EXPECT_EQ(count_of(r.err, "dorne: reloaded A.MAP\n"), 1u) << r.err;
        } else {
            EXPECT_EQ(cells_of(s.read("out.map"))[0], 1);
            EXPECT_EQ(count_of(r.err, "A.MAP changed on disk; not reloaded"), 1u) << r.err;
        }
    }
}

TEST(DorneReload, FileBehindASymbolicLinkIsWatchedInItsOwnFolder) {
    Session s;
    add_fixtures(s);
    std::filesystem::create_directory(s.path("art"));
    s.write("art/real.pat", tile_file(8, 8, 300));
    s.write("new.pat", other_tiles());
    std::filesystem::create_symlink("art/real.pat", s.path("tree.pat"));
    const RunResult r =
        run_dorne(s, move(IDLE) + "passes 1\n" + load("F3", {"TREE.PAT"}) + dump("old.dump") +
                         "copy new.pat art/real.pat\nwait_change\n" + dump("new.dump") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(s.read("old.dump"), s.read("new.dump"));
    EXPECT_EQ(count_of(r.err, "dorne: reloaded TREE.PAT\n"), 1u) << r.err;
}

TEST(DorneReload, WaitForAChangeTakesOneFromOutsideTheScript) {
    Session s;
    add_fixtures(s);
    s.write("tree.pat", tile_file(8, 8, 300));
    RunResult r;
    std::thread run([&] {
        r = run_dorne(s, move(IDLE) + "passes 1\n" + load("F3", {"TREE.PAT"}) + dump("old.dump") +
                             "wait_change\n" + dump("new.dump") + END);
    });
    // Once DORNE waits: another file of the folder first, then tree.pat saved as a rename.
    for (int i = 0; i < 200 && !s.exists("old.dump"); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    s.write("unrelated.tmp", Bytes{1, 2, 3});
    s.write("tree.tmp", other_tiles());
    std::filesystem::rename(s.path("tree.tmp"), s.path("tree.pat"));
    run.join();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(s.read("old.dump"), s.read("new.dump"));
    EXPECT_EQ(count_of(r.err, "dorne: reloaded TREE.PAT\n"), 1u) << r.err;
}

TEST(DorneReload, OwnSaveIsNoChange) {
    // F1 under the map's name, and Ctrl+S after a stroke (it saves under the name of the last F2).
    for (const std::string& save : {load("F5", {"5", "5"}) + load("F1", {"A.MAP"}),
                                    load("F3", {"T8"}) + select_brush(L8, 0, 0, 1, 1) +
                                        paint(L8, 0, 0) + "key CTRL+S\npasses 1\n"}) {
        Session s;
        add_fixtures(s);
        s.write("T8", tile_file(8, 8, 300));
        s.write("A.MAP", map_file(10, 10, std::vector<uint16_t>(100, 2)));
        const RunResult r = run_dorne(s, move(IDLE) + "passes 1\n" + load("F2", {"A.MAP"}) + save +
                                             "passes 20\n" + END);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("dorne: saved A.MAP"), std::string::npos) << r.err;
        EXPECT_EQ(count_of(r.err, "reload"), 0u) << r.err;
    }
}

TEST(DorneReload, WatchOffReloadsNothing) {
    Session s;
    add_fixtures(s);
    s.write("tree.pat", tile_file(8, 8, 300));
    s.write("new.pat", other_tiles());
    const RunResult r =
        run_dorne(s,
                  move(IDLE) + "passes 1\n" + load("F3", {"TREE.PAT"}) + dump("old.dump") +
                      "copy new.pat tree.pat\npasses 20\n" + dump("end.dump") + END,
                  {{"TEGEL_WATCH", "0"}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("end.dump"), s.read("old.dump"));
    EXPECT_EQ(count_of(r.err, "reload"), 0u) << r.err;
}

TEST(DorneReload, WaitForAChangeWithNothingWatchedEndsTheScript) {
    for (const char* watch : {"1", "0"}) {
        Session s;
        add_fixtures(s);
        s.write("tree.pat", tile_file(8, 8, 300));
        // With the watch off the F3 watches nothing either.
        const RunResult r =
            run_dorne(s,
                      move(IDLE) + "passes 1\n" +
                          (watch[0] == '1' ? "" : load("F3", {"TREE.PAT"})) + "wait_change\n" + END,
                      {{"TEGEL_WATCH", watch}});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(": no watched file changed"), std::string::npos) << r.err;
    }
}

} // namespace
