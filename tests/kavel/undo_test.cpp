// Undo and redo in the tile editor, and the work kept when it ends with unsaved changes.
#include "tests/kavel/editor_fixtures.h"
#include "tests/kavel/import_fixtures.h"

#include <gtest/gtest.h>

#include "formats/palette.h"

#include <csignal>
#include <filesystem>

using namespace import_fixtures;
using editor_fixtures::click;
using editor_fixtures::Layout;
using script::dump;

namespace {

const std::string UNDO = "key CTRL+Z\npasses 1\n", REDO = "key CTRL+Y\npasses 1\n";
const std::string F10 = "key F10\npasses 1\n";
const Layout L;

// A neutral place for the pointer: over nothing that acts in any mode.
std::string rest() {
    return "move 100 199\npasses 1\n";
}

// A stroke with the left button over canvas columns n0..n1 of canvas row m.
std::string stroke(int n0, int n1, int m) {
    std::vector<script::Point> path;
    for (int n = n0; n <= n1; n++) path.push_back({L.cell_x(n) + 1, L.cell_y(m) + 1});
    return script::drag(path);
}

std::string store() {
    return click(editor_fixtures::STORE_X, editor_fixtures::STORE_Y);
}

// The cells of canvas columns n0..n1 of row m all show colour c.
bool row_shows(const Frame& f, int n0, int n1, int m, uint8_t c) {
    for (int n = n0; n <= n1; n++)
        if (f.at(L.cell_x(n), L.cell_y(m)) != c) return false;
    return true;
}

// F1 with a name, read in a pass before what follows.
std::string saved(const std::string& name) {
    return save_as(name) + "passes 1\n";
}

void add_files(const Session& s) {
    editor_fixtures::prepare(s);
    s.write("T8.PAT", tile_file(8, 8, 1023, 1023));
    s.write("T16.PAT", tile_file(16, 16, 255, 10));
    s.write("OTHER.PLT", palette_file(90));
    s.write("a.pcx", pcx_picture(
                         60, 40, 60, [](int x, int y) { return static_cast<uint8_t>(x + y + 1); },
                         palette_file(40)));
}

TEST(KavelUndo, StrokesAndStoreUndoneAndRedone) {
    Session s;
    add_files(s);
    const RunResult r =
        run_kavel(s, rest() + stroke(20, 25, 5) + store() + stroke(20, 25, 20) + rest() +
                         dump("two") + saved("two.pat") + UNDO + dump("undone") +
                         saved("undone.pat") + UNDO + saved("nostore.pat") + UNDO + dump("none") +
                         REDO + REDO + REDO + dump("redone") + saved("redone.pat") + "key ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The screen after undo is that state drawn anew: the stored block with F10 three times.
    const RunResult ref =
        run_kavel(s, rest() + F10 + F10 + F10 + dump("ref_start") + stroke(20, 25, 5) + store() +
                         rest() + F10 + F10 + F10 + dump("ref_stored") + "key ESC\n");
    ASSERT_EQ(ref.status, 0) << ref.err;

    EXPECT_EQ(s.read("undone"), s.read("ref_stored"));
    EXPECT_EQ(s.read("undone.pat"), s.read("two.pat")); // the second stroke was never stored
    EXPECT_NE(s.read("nostore.pat"), s.read("two.pat"));
    EXPECT_EQ(s.read("none"), s.read("ref_start"));
    EXPECT_EQ(s.read("redone.pat"), s.read("two.pat"));

    const Frame two = s.frame("two"), redone = s.frame("redone"), undone = s.frame("undone");
    ASSERT_TRUE(redone.valid());
    EXPECT_TRUE(row_shows(two, 20, 25, 20, 15));
    EXPECT_TRUE(row_shows(undone, 20, 25, 5, 15));
    EXPECT_TRUE(row_shows(undone, 20, 25, 20, 0));
    EXPECT_TRUE(row_shows(redone, 20, 25, 5, 15));
    EXPECT_TRUE(row_shows(redone, 20, 25, 20, 15));
    // The actual-size view shows the block as well: pixel (4, 4) of the centre tile.
    EXPECT_EQ(L.view(redone, 1, 1, 4, 4), 15);
    EXPECT_EQ(L.view(undone, 1, 1, 4, 4), 0);
}

TEST(KavelUndo, EveryCommandOfTheListUndone) {
    // On the sheet of a loaded set: tiles 2, 3, 22, 23 captured.
    const std::string sheet_drag = dialog("F2", "T16.PAT") + "passes 1\n" + F10 +
                                   "move 40 8\npasses 1\npress left\npasses 1\n"
                                   "move 72 24\npasses 1\nrelease left\npasses 1\n";
    struct Case {
        const char* what;
        std::string setup, command;
        bool redraw_is_f10; // the state before is one that F10 three times draws
    } cases[] = {
        {"clear", "", click(editor_fixtures::CLEAR_X, editor_fixtures::CLEAR_Y), true},
        {"F9", "", "key F9\npasses 1\n", true},
        {"store", stroke(20, 25, 5), store(), false},
        {"paste", sheet_drag,
         "move 8 88\npasses 1\npress right\npasses 1\nmove 40 88\n"
         "passes 1\nrelease right\npasses 1\n",
         true},
        {"F2 load", "", dialog("F2", "T8.PAT") + "passes 1\n", true},
        {"F2 load in the sheet", F10, dialog("F2", "T8.PAT") + "passes 1\n", true},
        {"F3 append", "", dialog("F3", "T16.PAT") + "passes 1\n", true},
        {"F4 new set", "", "key F4\ntype 8\nkey ENTER\ntype 8\nkey ENTER\npasses 1\n", true},
        {"F4 in the picture", F10 + F10, "key F4\ntype 8\nkey ENTER\ntype 8\nkey ENTER\n", true},
        {"F5 palette", "", dialog("F5", "OTHER.PLT") + "passes 1\n", true},
        {"F6 picture", "", "key F6\nkey ENTER\npasses 1\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        add_files(s);
        const RunResult r = run_kavel(
            s, rest() + c.setup + saved("b.pat") + "palette pb\n" + c.command + rest() +
                   saved("a.pat") + "palette pa\n" + dump("a") + UNDO + rest() + saved("u.pat") +
                   "palette pu\n" + dump("u") + REDO + rest() + saved("r.pat") + "palette pr\n" +
                   F10 + F10 + dump("upic") + "key ESC\n");
        ASSERT_EQ(r.status, 0) << r.err;
        // Something changed, and undo brought all of it back.
        EXPECT_TRUE(s.read("a.pat") != s.read("b.pat") || s.read("pa") != s.read("pb") ||
                    s.read("a") != s.read("u"));
        EXPECT_EQ(s.read("u.pat"), s.read("b.pat"));
        EXPECT_EQ(s.read("pu"), s.read("pb"));
        EXPECT_EQ(s.read("r.pat"), s.read("a.pat"));
        EXPECT_EQ(s.read("pr"), s.read("pa"));
        if (!c.redraw_is_f10) continue;
        const RunResult ref =
            run_kavel(s, rest() + c.setup + rest() + F10 + F10 + F10 + dump("ref") + "key ESC\n");
        ASSERT_EQ(ref.status, 0) << ref.err;
        EXPECT_EQ(s.read("u"), s.read("ref"));
    }
}

TEST(KavelUndo, PictureComesBackWithItsPalette) {
    Session s;
    add_files(s);
    const RunResult r = run_kavel(s, "key F6\nkey ENTER\npasses 1\n" + F10 + F10 + rest() +
                                         dump("pic") + "palette ppic\n" + UNDO + dump("blank") +
                                         REDO + dump("again") + "palette pagain\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame pic = s.frame("pic"), blank = s.frame("blank");
    ASSERT_TRUE(blank.valid());
    EXPECT_EQ(pic.at(10, 10), 21);
    EXPECT_EQ(blank.at(10, 10), 0); // the picture of start-up: all colour 0
    EXPECT_EQ(s.read("again"), s.read("pic"));
    EXPECT_EQ(s.read("pagain"), s.read("ppic"));
    EXPECT_EQ(s.read("ppic"), programmed(palette_file(40)));
}

// Screens equal but for the status field, which shows the pointer as of its last redraw.
void expect_same_but_status(const Frame& a, const Frame& b) {
    ASSERT_TRUE(a.valid() && b.valid());
    int differ = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            if (!(x >= 226 && y >= 10 && y <= 39) && a.at(x, y) != b.at(x, y)) differ++;
    EXPECT_EQ(differ, 0);
}

// Whatever drops the block's unstored paint is a step: undo brings the block back where it was,
// its paint on the canvas, and the paint is work again.
TEST(KavelUndo, DroppedPaintComesBack) {
    using editor_fixtures::DOWN_X, editor_fixtures::DOWN_Y, editor_fixtures::LEFT_X,
        editor_fixtures::LEFT_Y, editor_fixtures::RIGHT_X, editor_fixtures::RIGHT_Y,
        editor_fixtures::UP_X, editor_fixtures::UP_Y;
    const std::string right = click(RIGHT_X, RIGHT_Y), down = click(DOWN_X, DOWN_Y);
    struct Case {
        const char* what;
        std::string setup, drop;
    } cases[] = {
        {"right", "", right},
        {"left", right, click(LEFT_X, LEFT_Y)},
        {"down", "", down},
        {"up", down, click(UP_X, UP_Y)},
        {"back to the editor", "", F10 + F10 + F10},
        {"F2", "", dialog("F2", "T8.PAT") + "passes 1\n"},
        {"F3", "", dialog("F3", "T16.PAT") + "passes 1\n"},
        {"F4", "", "key F4\ntype 8\nkey ENTER\ntype 8\nkey ENTER\npasses 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        add_files(s);
        const RunResult r =
            run_kavel(s, rest() + c.setup + stroke(20, 25, 5) + rest() + dump("painted") + c.drop +
                             rest() + dump("dropped") + UNDO + rest() + dump("back") + "key ESC\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const Frame painted = s.frame("painted"), back = s.frame("back");
        EXPECT_TRUE(row_shows(painted, 20, 25, 5, 15));
        EXPECT_NE(s.read("dropped"), s.read("painted"));
        expect_same_but_status(back, painted);
        // The paint is unsaved work again, kept as B and F1 would save it.
        EXPECT_NE(r.err.find("kavel: unsaved work kept in kavel-recovery.pat"), std::string::npos)
            << r.err;
        const RunResult ref = run_kavel(s, rest() + c.setup + stroke(20, 25, 5) + store() +
                                               saved("want.pat") + "key ESC\n");
        ASSERT_EQ(ref.status, 0) << ref.err;
        EXPECT_EQ(s.read("kavel-recovery.pat"), s.read("want.pat"));
    }
}

TEST(KavelUndo, MoreThanAHundredSteps) {
    Session s;
    add_files(s);
    // 110 strokes of one cell each, on pixels that are 0 in the blank tile.
    std::string strokes, undos, redos;
    for (int n = 19; n <= 29; n++)
        for (int m = 20; m <= 29; m++) {
            strokes += stroke(n, n, m);
            undos += "key CTRL+Z\n";
            redos += "key CTRL+SHIFT+Z\n";
        }
    // Each command is taken in a pass of its own.
    const RunResult r = run_kavel(s, rest() + F10 + F10 + F10 + dump("start") + strokes + rest() +
                                         undos + "passes 120\n" + dump("back") + redos +
                                         "passes 120\n" + dump("forth") + "key ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("back"), s.read("start"));
    const RunResult ref = run_kavel(s, strokes + rest() + UNDO + REDO + dump("ref") + "key ESC\n");
    ASSERT_EQ(ref.status, 0) << ref.err;
    EXPECT_EQ(s.read("forth"), s.read("ref"));
    EXPECT_TRUE(row_shows(s.frame("forth"), 19, 29, 25, 15));
    // One undo fewer leaves the first stroke.
    const RunResult most = run_kavel(s, strokes + rest() + undos.substr(11) + "passes 120\n" +
                                            dump("first") + "key ESC\n");
    ASSERT_EQ(most.status, 0) << most.err;
    const Frame first = s.frame("first");
    EXPECT_EQ(first.at(L.cell_x(19), L.cell_y(20)), 15);
    EXPECT_EQ(first.at(L.cell_x(19), L.cell_y(21)), 0);
}

TEST(KavelUndo, DescribedRunGivesTheSameScreensWithTheUndoKeysAround) {
    Session s;
    add_files(s);
    const std::string steps[] = {rest(), stroke(20, 25, 5),   store(), F10, F10,
                                 F10,    "key F9\npasses 1\n"};
    std::string plain, with_keys = UNDO + REDO;
    for (std::size_t i = 0; i < std::size(steps); i++) {
        plain += steps[i] + dump("d" + std::to_string(i));
        // Nothing to redo after a step; other Ctrl keys are keys the editor ignores.
        with_keys += steps[i] + REDO + "key CTRL+A\nkey CTRL+X\n" + dump("d" + std::to_string(i));
    }
    const RunResult a = run_kavel(s, plain + "key ESC\n");
    ASSERT_EQ(a.status, 0) << a.err;
    std::vector<Bytes> want;
    for (std::size_t i = 0; i < std::size(steps); i++)
        want.push_back(s.read("d" + std::to_string(i)));
    const RunResult b = run_kavel(s, with_keys + "key ESC\n");
    ASSERT_EQ(b.status, 0) << b.err;
    for (std::size_t i = 0; i < std::size(steps); i++)
        EXPECT_EQ(s.read("d" + std::to_string(i)), want[i]) << i;
    EXPECT_EQ(a.out, b.out);
}

TEST(KavelKeep, RecoveryFilesOnlyWithUnsavedChanges) {
    const std::string stored = stroke(20, 25, 5) + store();
    const std::string right = click(editor_fixtures::RIGHT_X, editor_fixtures::RIGHT_Y);
    struct Case {
        const char* what;
        std::string script;
        bool kept;
    } cases[] = {
        {"no change", rest(), false},
        {"painted but not stored: the paint is work as B would store it", stroke(20, 25, 5), true},
        {"painted, then saved by F1 without B", stroke(20, 25, 5) + saved("s.pat"), true},
        {"painted, then an arrow drops the paint", stroke(20, 25, 5) + right, false},
        {"painted, an arrow, and the paint undone back", stroke(20, 25, 5) + right + UNDO, true},
        {"painted, then back to the editor from the picture", stroke(20, 25, 5) + F10 + F10 + F10,
         false},
        {"painted, then undone", stroke(20, 25, 5) + UNDO, false},
        {"stored", stored, true},
        {"stored and saved", stored + saved("s.pat"), false},
        {"stored and undone: the paint is on the canvas again", stored + UNDO, true},
        {"stored, and the store and the stroke undone", stored + UNDO + UNDO, false},
        {"the save failed", stored + saved("NODIR/S.PAT"), true},
        {"stored, saved, loaded",
         stored + saved("s.pat") + dialog("F2", "T8.PAT") + dialog("F2", "S.PAT"), false},
    };
    // What F1 would have written.
    Session ref;
    add_files(ref);
    const RunResult want = run_kavel(ref, stored + saved("want.pat") + "key ESC\n");
    ASSERT_EQ(want.status, 0) << want.err;
    const Bytes want_pat = ref.read("want.pat");
    ASSERT_EQ(want_pat.size(), 65286u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        add_files(s);
        const RunResult r = run_kavel(s, c.script + "key ESC\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, want.out); // the closing text, exactly
        EXPECT_EQ(s.exists("kavel-recovery.pat"), c.kept);
        EXPECT_EQ(s.exists("kavel-recovery.plt"), c.kept);
        const std::string said =
            "kavel: unsaved work kept in kavel-recovery.pat and kavel-recovery.plt";
        EXPECT_EQ(r.err.find(said) != std::string::npos, c.kept) << r.err;
        if (!c.kept) continue;
        EXPECT_EQ(s.read("kavel-recovery.pat"), want_pat);
        // The palette as the palette codec writes the display's values.
        Bytes dac(768);
        formats::decode_palette_file(editor_fixtures::test_palette().data(), 768, dac.data());
        EXPECT_EQ(s.read("kavel-recovery.plt"), formats::encode_palette_file(dac.data()));
        // The next start says so, F2 takes the work back and F5 the same display palette.
        const RunResult next = run_kavel(
            s, "palette before.dac\n" + dialog("F2", "KAVEL-RECOVERY.PAT") + saved("back.pat") +
                   dialog("F5", "KAVEL-RECOVERY.PLT") + "passes 1\npalette after.dac\nkey ESC\n");
        EXPECT_NE(next.err.find("kavel: kavel-recovery.pat holds unsaved work kept from an "
                                "earlier run (F2 loads it"),
                  std::string::npos)
            << next.err;
        EXPECT_FALSE(next.err.find("unsaved work kept in") != std::string::npos);
        EXPECT_EQ(s.read("back.pat"), want_pat);
        EXPECT_EQ(s.read("after.dac"), s.read("before.dac"));
        EXPECT_EQ(s.read("before.dac").size(), 768u);
    }
    EXPECT_NE(want.out.find("256 COLOR TILE EDITOR VER 0.5"), std::string::npos);
}

// A recovery set of an earlier run stays unless this run loaded it: the work goes under the
// next free number, both files or neither.
TEST(KavelKeep, EarlierRecoveryFilesAreNeverReplaced) {
    const std::string stored = stroke(20, 25, 5) + store();
    const std::string new_set = "key F4\ntype 16\nkey ENTER\ntype 16\nkey ENTER\n";
    const Bytes OLD = {1, 2, 3, 4};
    struct Case {
        const char* what;
        std::vector<std::string> earlier; // files there before the run
        std::string script;
        std::vector<std::string> kept; // where the work lands
        std::string notice;            // what the start says
        bool not_tiles = false;        // the earlier .pat is no tile file (a load refuses it)
    } cases[] = {
        {"the earlier set stays",
         {"kavel-recovery.pat", "kavel-recovery.plt"},
         stored,
         {"kavel-recovery2.pat", "kavel-recovery2.plt"},
         "kavel: kavel-recovery.pat holds unsaved work kept from an earlier run"},
        {"a palette alone takes the number too",
         {"kavel-recovery.plt"},
         stored,
         {"kavel-recovery2.pat", "kavel-recovery2.plt"},
         ""},
        {"the next free number",
         {"kavel-recovery.pat", "kavel-recovery2.pat", "kavel-recovery3.plt"},
         stored,
         {"kavel-recovery4.pat", "kavel-recovery4.plt"},
         "kavel: kavel-recovery.pat, kavel-recovery2.pat hold unsaved work kept from earlier "
         "runs"},
        {"loaded by F2: the user's to replace",
         {"kavel-recovery.pat"},
         dialog("F2", "T16.PAT") + dialog("F2", "Kavel-Recovery.pat") + stored,
         {"kavel-recovery.pat", "kavel-recovery.plt"},
         ""},
        {"appended by F3: read, not taken as the work",
         {"kavel-recovery.pat", "kavel-recovery2.pat"},
         dialog("F3", "KAVEL-RECOVERY2.PAT") + stored,
         {"kavel-recovery3.pat", "kavel-recovery3.plt"},
         ""},
        {"read as a palette by F5, then a new set",
         {"kavel-recovery.pat", "kavel-recovery.plt"},
         dialog("F5", "KAVEL-RECOVERY.PAT") + new_set + stored,
         {"kavel-recovery2.pat", "kavel-recovery2.plt"},
         ""},
        {"loaded by F2, then a new set: the work comes from no file",
         {"kavel-recovery.pat"},
         dialog("F2", "KAVEL-RECOVERY.PAT") + new_set + stored,
         {"kavel-recovery2.pat", "kavel-recovery2.plt"},
         ""},
        {"the tile file by F2, its palette never read",
         {"kavel-recovery.pat", "kavel-recovery.plt"},
         dialog("F2", "KAVEL-RECOVERY.PAT") + stored,
         {"kavel-recovery2.pat", "kavel-recovery2.plt"},
         ""},
        {"the palette by F5 only",
         {"kavel-recovery.pat", "kavel-recovery.plt"},
         dialog("F5", "KAVEL-RECOVERY.PLT") + stored,
         {"kavel-recovery2.pat", "kavel-recovery2.plt"},
         ""},
        {"both by their own commands: replaced as the pair they were taken as",
         {"kavel-recovery.pat", "kavel-recovery.plt"},
         dialog("F2", "KAVEL-RECOVERY.PAT") + dialog("F5", "KAVEL-RECOVERY.PLT") + stored,
         {"kavel-recovery.pat", "kavel-recovery.plt"},
         ""},
        {"the tile file and the palette of two different sets",
         {"kavel-recovery.pat", "kavel-recovery.plt", "kavel-recovery2.pat", "kavel-recovery2.plt"},
         dialog("F2", "KAVEL-RECOVERY.PAT") + dialog("F5", "KAVEL-RECOVERY2.PLT") + stored,
         {"kavel-recovery3.pat", "kavel-recovery3.plt"},
         ""},
        {"a load that refuses it",
         {"kavel-recovery.pat"},
         dialog("F2", "KAVEL-RECOVERY.PAT") + stored,
         {"kavel-recovery2.pat", "kavel-recovery2.plt"},
         "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        add_files(s);
        // A tile file the loads take, that only a replacement changes.
        const Bytes earlier = c.not_tiles ? OLD : tile_file(16, 16, 255, 3);
        for (const std::string& name : c.earlier)
            s.write(name, name.ends_with(".pat") ? earlier : OLD);
        const RunResult r = run_kavel(s, c.script + "key ESC\n");
        ASSERT_EQ(r.status, 0) << r.err;
        if (!c.notice.empty()) {
            EXPECT_NE(r.err.find(c.notice), std::string::npos) << r.err;
        }
        EXPECT_NE(r.err.find("kavel: unsaved work kept in " + c.kept[0] + " and " + c.kept[1]),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(s.read(c.kept[0]).size(), 65286u);
        EXPECT_EQ(s.read(c.kept[1]).size(), 768u);
        for (const std::string& name : c.earlier) {
            if (name != c.kept[0] && name != c.kept[1]) {
                EXPECT_EQ(s.read(name), name.ends_with(".pat") ? earlier : OLD) << name;
            }
        }
        const bool moved = c.kept[0] != "kavel-recovery.pat";
        EXPECT_EQ(r.err.find("kavel: kavel-recovery.pat is an earlier run's work and stays") !=
                      std::string::npos,
                  moved)
            << r.err;
    }
}

// Ctrl+S saves as F1 to the name of the last F1 or F2, without a dialog; with no name yet it is
// F1 itself, and in a dialog it does nothing.
TEST(KavelKeep, CtrlSSavesUnderTheLastName) {
    Session s;
    add_files(s);
    const std::string CTRL_S = "key CTRL+S\npasses 1\n";
    const RunResult r = run_kavel(
        s, rest() + dump("start") + CTRL_S + "type A.PAT\nkey ENTER\n" + dump("asked") +
               stroke(20, 25, 5) + store() + rest() + dump("stored") + CTRL_S + dump("quick") +
               "key F1\nwait 10\nkey CTRL+S\nwait 10\ntype B.PAT\nkey ENTER\npasses 1\n" + CTRL_S +
               dialog("F2", "T16.PAT") + "passes 1\n" + stroke(20, 25, 6) + store() + CTRL_S +
               "key ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The first one asked as F1 does: the same screen as F1 with that answer.
    Session ref;
    add_files(ref);
    ASSERT_EQ(run_kavel(ref, rest() + dump("start") + save_as("A.PAT") + dump("asked") +
                                 stroke(20, 25, 5) + store() + rest() + saved("want.pat") +
                                 "key ESC\n")
                  .status,
              0);
    EXPECT_EQ(s.read("asked"), ref.read("asked"));
    // Then it saved without asking (nothing drawn, the stored block in a.pat); Ctrl+S in F1's
    // dialog did nothing, and the next one saved to the name typed there.
    EXPECT_EQ(s.read("quick"), s.read("stored"));
    EXPECT_EQ(s.read("a.pat"), ref.read("want.pat"));
    EXPECT_EQ(s.read("b.pat"), ref.read("want.pat"));
    auto lines = [&](const std::string& line) {
        std::size_t n = 0;
        for (std::size_t at = 0; (at = r.err.find(line, at)) != std::string::npos; at++) n++;
        return n;
    };
    EXPECT_EQ(lines("kavel: saved A.PAT (65286 bytes)\n"), 2u) << r.err;
    EXPECT_EQ(lines("kavel: saved B.PAT (65286 bytes)\n"), 2u) << r.err;
    // After F2 the loaded file's name: the work saved there, so nothing is left to keep.
    EXPECT_NE(r.err.find("kavel: saved T16.PAT (65286 bytes)"), std::string::npos) << r.err;
    EXPECT_NE(s.read("T16.PAT"), tile_file(16, 16, 255, 10));
    EXPECT_EQ(r.err.find("unsaved work kept"), std::string::npos) << r.err;
}

// The palette cannot be written: the tile file of an earlier run stays as it was.
TEST(KavelKeep, BothRecoveryFilesOrNeither) {
    Session s;
    add_files(s);
    const Bytes earlier = tile_file(16, 16, 255, 3);
    s.write("kavel-recovery.pat", earlier);
    std::filesystem::create_directory(s.path("kavel-recovery.plt"));
    const RunResult r = run_kavel(s, dialog("F2", "KAVEL-RECOVERY.PAT") + stroke(20, 25, 5) +
                                         store() + "key ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("kavel: unsaved work could not be kept: cannot write kavel-recovery.plt"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("unsaved work kept in"), std::string::npos) << r.err;
    EXPECT_EQ(s.read("kavel-recovery.pat"), earlier);
    EXPECT_TRUE(std::filesystem::is_directory(s.path("kavel-recovery.plt")));
}

TEST(KavelKeep, SignalDuringTheLoopKeepsTheWork) {
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        Session s;
        add_files(s);
        const RunResult r = s.run_signalled(
            kavel_path, stroke(20, 25, 5) + store() + F10 + "dump ready\npasses 1000000000\n",
            "ready", sig);
        EXPECT_EQ(r.status, 128 + sig) << r.err;
        EXPECT_EQ(r.out, ""); // no closing text: the program did not end by Escape
        EXPECT_EQ(s.read("kavel-recovery.pat").size(), 65286u);
        EXPECT_NE(r.err.find("kavel: unsaved work kept in kavel-recovery.pat"), std::string::npos)
            << r.err;
    }
}

// Paint never stored: a signal keeps it as B and F1 would have saved it.
TEST(KavelKeep, SignalKeepsUnstoredPaintAsBAndF1WouldSave) {
    Session ref;
    add_files(ref);
    ASSERT_EQ(run_kavel(ref, stroke(20, 25, 5) + store() + saved("want.pat") + "key ESC\n").status,
              0);
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        Session s;
        add_files(s);
        const RunResult r = s.run_signalled(
            kavel_path, stroke(20, 25, 5) + "dump ready\npasses 1000000000\n", "ready", sig);
        EXPECT_EQ(r.status, 128 + sig) << r.err;
        EXPECT_EQ(s.read("kavel-recovery.pat"), ref.read("want.pat"));
    }
}

} // namespace
