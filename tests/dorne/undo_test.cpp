// Undo and redo in the map editor, and the work kept when it ends with unsaved changes.
#include "tests/dorne/fixtures.h"
#include "tests/support/screen_check.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

using namespace dt;

namespace {

// Builds editor scripts from small string helpers that load tiles, paint, save, undo and redo, and
// runs them in a session folder. Saved maps are compared byte for byte and dumps with screens of
// the same state, so undo is checked both in the data and in what is drawn. The helpers park the
// pointer away from the board before a dump, because the screen also shows the pointer's cell.
// Later tests end the program by key or by signal and look for the recovery file and its messages.
// Files stay in a session between runs, so a second run can load what the first one left.
const std::string UNDO = "key CTRL+Z\npasses 1\n", REDO = "key CTRL+Y\npasses 1\n";

// The tests count on tile n being filled with colour n + 1 where they look: the brush of tile 3
// shows as colour 4. The map stores it as 4 too, since 0 means an empty cell.
void add_tiles(const Session& s) {
    s.write("T255", tile_file(16, 16, 255));
    s.write("T8", tile_file(8, 8, 40));
}

// Start-up with the tile file loaded and a one-tile brush of tile 3; the picker arrows then
// draw the picker anew, without the selection frame, as a redraw does.
std::string start() {
    // Loading T255 is itself a step that can be undone, so each history built on this string
    // begins with it. One click right and one left bring the picker back to where it was.
    return move(IDLE) + "passes 1\n" + dialog("F3", {"T255"}) + passes() +
           select_brush(L16, 3, 0, 4, 1) + click(PICK_RIGHT, "left", 1) +
           click(PICK_LEFT, "left", 1) + move(IDLE) + "passes 1\n";
}

// A stroke: pressed on board cell (c0, r), dragged to (c1, r), let go.
std::string stroke(int c0, int c1, int r, const std::string& btn = "left") {
    // The pointer rests on the first cell for a pass before the button goes down, so the stroke
    // begins there and not on the way.
    std::string s = move(L16.board(c0, r)) + "passes 1\npress " + btn + "\npasses 1\n";
    // Each further cell gets its own pass, so that none is jumped over: stroke(2, 5, 3) presses on
    // column 2 and then visits 3, 4 and 5. With c0 equal to c1 the loop does nothing and one cell
    // is painted.
    for (int c = c0 + 1; c <= c1; c++) s += move(L16.board(c, r)) + "passes 1\n";
    // The button is let go before the pointer leaves, so the way to the idle place is not part of
    // the stroke.
    return s + "release " + btn + "\npasses 1\n" + move(IDLE) + "passes 1\n";
}

std::string save(const std::string& name) {
    // A save that succeeds also marks the work as saved, which decides whether a recovery file is
    // written at the end.
    return dialog("F1", {name}) + passes();
}

std::vector<uint16_t> empty_map() {
    // The size the editor starts with. Cell (c, r) is at index r * 100 + c.
    return std::vector<uint16_t>(100 * 100, 0);
}

TEST(DorneUndo, StrokeUndoneAndRedoneScreenIsARedraw) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    // The saves between the steps also show that writing the map does not disturb the history:
    // redo still works after u.map is written.
    const RunResult r =
        run_dorne(s, start() + dump("before.dump") + stroke(2, 5, 3) + dump("painted.dump") +
                         save("p.map") + UNDO + dump("undone.dump") + save("u.map") + REDO +
                         dump("redone.dump") + save("r.map") + END);
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<uint16_t> painted = empty_map();
    // Row 3, columns 2 to 5, are indices 302 to 305.
    for (int c = 2; c <= 5; c++) painted[3 * 100 + c] = 4;
    EXPECT_EQ(s.read("p.map"), map_file(100, 100, painted));
    EXPECT_EQ(s.read("u.map"), map_file(100, 100, empty_map())); // the whole stroke, one step
    EXPECT_EQ(s.read("r.map"), map_file(100, 100, painted));

    // After undo the screen is the state drawn anew: with the pointer away from the board that
    // is the screen before the stroke; after redo the painted cells show again.
    EXPECT_EQ(s.read("undone.dump"), s.read("before.dump"));
    const Frame redone = s.frame("redone.dump"), painted_f = s.frame("painted.dump");
    ASSERT_TRUE(redone.valid());
    // Row 3 begins at y = 4 + 3 * 16 = 52, and column 2 at x = 5 + 32 = 37, each cell being 16
    // pixels wide.
    for (int c = 2; c <= 5; c++)
        EXPECT_TRUE(fill_is(redone, 5 + 16 * c, 4 + 48, 5 + 16 * c + 15, 4 + 48 + 15, 4));
    EXPECT_TRUE(fill_is(painted_f, 5 + 32, 52, 5 + 32 + 15, 52 + 15, 4));
}

TEST(DorneUndo, ErasingStrokeAndEveryCommandUndone) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    s.write("M.MAP", map_file(3, 2, {1, 0, 2, 0, 0, 300}));
    s.write("OTHER.PLT", other_palette());

    std::vector<uint16_t> painted = empty_map();
    for (int c = 2; c <= 5; c++) painted[3 * 100 + c] = 4;
    std::vector<uint16_t> erased = painted;
    // The right button erases, so the stroke over columns 3 and 4 leaves only the tiles at 2 and
    // 5.
    erased[3 * 100 + 3] = erased[3 * 100 + 4] = 0;
    const Bytes painted_map = map_file(100, 100, painted);
    const Bytes erased_map = map_file(100, 100, erased);
    // The same cells with rows of 120: cell (2, 3) moves from index 302 to 3 * 120 + 2 = 362. The
    // 50 rows that remain still include row 3.
    std::vector<uint16_t> grown(120 * 50, 0);
    for (int c = 2; c <= 5; c++) grown[3 * 120 + c] = 4;
    grown[3 * 120 + 3] = grown[3 * 120 + 4] = 0;

    struct Case {
        const char* what;
        std::string command; // the step, after the erasing stroke
        Bytes map_after;     // F1 after the step
        Bytes map_undone;    // F1 after undoing it
    } cases[] = {
        {"erasing stroke", "", erased_map, painted_map},
        {"F2 load", dialog("F2", {"M.MAP"}) + passes(), map_file(3, 2, {1, 0, 2, 0, 0, 300}),
         erased_map},
        {"F5 new", dialog("F5", {"20", "10"}) + passes(),
         map_file(20, 10, std::vector<uint16_t>(200, 0)), erased_map},
        {"F6 resize", dialog("F6", {"120", "50"}) + passes(), map_file(120, 50, grown), erased_map},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty command means that the erasing stroke is itself the step under test. The
        // painted map is then the state to return to; in the other cases the erasing stroke comes
        // first and undo must stop at the erased map.
        const bool erasing = c.command.empty();
        const RunResult r =
            run_dorne(s, start() + stroke(2, 5, 3) + (erasing ? "" : stroke(3, 4, 3, "right")) +
                             save("b.map") + (erasing ? stroke(3, 4, 3, "right") : c.command) +
                             save("a.map") + UNDO + save("u.map") + dump("u.dump") + REDO +
                             save("r.map") + END);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(s.read("a.map"), c.map_after);
        EXPECT_EQ(s.read("u.map"), c.map_undone);
        EXPECT_EQ(s.read("r.map"), c.map_after);
        // The read-out shows the undone map's size.
        EXPECT_EQ(readout(s.frame("u.dump")).xmax, "100");
    }
}

// A stroke on the board of a layout, from cell (c0, r) to (c1, r).
std::string stroke_on(const Layout& l, int c0, int c1, int r, const std::string& btn = "left") {
    // Works as stroke() does, but takes the cell positions from the given layout, which the steps
    // with 8 x 8 tiles need.
    std::string s = move(l.board(c0, r)) + "passes 1\npress " + btn + "\npasses 1\n";
    for (int c = c0 + 1; c <= c1; c++) s += move(l.board(c, r)) + "passes 1\n";
    return s + "release " + btn + "\npasses 1\n" + move(IDLE) + "passes 1\n";
}

// The board with its frame; the rest of the screen blank.
Bytes board_of(const Bytes& dump) {
    // A dump is 320 x 200 bytes, one for each pixel. Columns from 218 on stay 0 in both boards, so
    // the picker and the read-out cannot make them differ. A dump of another size gives a blank
    // board, so callers must check the size.
    Bytes out(64000, 0);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x <= 217 && dump.size() == 64000; x++) out[y * 320 + x] = dump[y * 320 + x];
    return out;
}

// After every command the board is as that state drawn anew by undo and redo shows it: maps
// narrower and shorter than the board, strokes whose cells show again further on, tile sizes
// that leave the old layout in the margins, scroll positions left past the map.
TEST(DorneUndo, BoardAfterUndoAndRedoIsTheBoardTheCommandsLeft) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    s.write("M.MAP", map_file(3, 2, {1, 0, 2, 0, 0, 300}));
    // The steps build on each other, so their order matters. After F6 makes the map 5 wide,
    // stroke(3, 8, 2) runs off its right edge at column 5. The strokes on L8 must stand between
    // loading T8 and loading T255 again, because a cell's place on the screen depends on the tile
    // size.
    const std::string steps[] = {
        stroke(2, 5, 3),
        (dialog("F6", {"5", "300"}) + passes()),
        stroke(3, 8, 2),
        stroke(4, 9, 5, "right"),
        (dialog("F3", {"T8"}) + passes()),
        stroke_on(L8, 3, 12, 6),
        stroke_on(L8, 20, 24, 1, "right"),
        (dialog("F3", {"T255"}) + passes()),
        stroke(11, 12, 0),
        (dialog("F5", {"100", "100"}) + passes()),
        click(MAP_DOWN, "left", 30) + move(IDLE) + "passes 1\n",
        stroke(1, 4, 1),
        (dialog("F5", {"10", "10"}) + passes()),
        stroke(0, 3, 2),
        (dialog("F2", {"M.MAP"}) + passes()),
        stroke(0, 12, 0),
        "wheel 0 -40\npasses 1\n",
        stroke(0, 12, 0),
        (dialog("F6", {"3", "2"}) + passes()),
        stroke(0, 12, 1),
    };
    // Both scripts take the same steps, but the second undoes and redoes each one before its dump.
    // A step that undo and redo do not restore in full would also show in the dumps after it.
    std::string plain = start(), with_keys = start();
    for (std::size_t i = 0; i < std::size(steps); i++) {
        const std::string n = std::to_string(i);
        plain += steps[i] + dump("a" + n);
        with_keys += steps[i] + UNDO + REDO + dump("b" + n);
    }
    ASSERT_EQ(run_dorne(s, plain + END).status, 0);
    const RunResult r = run_dorne(s, with_keys + END);
    ASSERT_EQ(r.status, 0) << r.err;
    for (std::size_t i = 0; i < std::size(steps); i++) {
        SCOPED_TRACE(i);
        const Bytes a = s.read("a" + std::to_string(i));
        // Without this a missing dump would become a blank board and could match another missing
        // one.
        ASSERT_EQ(a.size(), 64000u);
        EXPECT_TRUE(same_screen(board_of(s.read("b" + std::to_string(i))), board_of(a)));
    }
}

// A wheel notch steps the board or, with the pointer over it, the picker, as the arrow button
// of that direction does in one pass.
TEST(DorneWheel, NotchesStepAsTheArrowButtons) {
    struct Case {
        const char* what;
        // Two scripts that must end in the same screen. The first number of a wheel line counts
        // steps to the right and the second steps down, so "wheel 2 3" equals three clicks down
        // and two right. Going too far stops at the edge: ten notches up after three down end at
        // the top, as five clicks up do.
        std::string buttons, wheel;
    } cases[] = {
        {"board down and right", click(MAP_DOWN, "left", 3) + click(MAP_RIGHT, "left", 2),
         "wheel 2 3\npasses 1\n"},
        {"board back up, not past the top",
         click(MAP_DOWN, "left", 3) + click(MAP_RIGHT, "left", 2) + click(MAP_UP, "left", 5) +
             click(MAP_LEFT, "left", 1),
         "wheel 2 3\npasses 1\nwheel -1 -10\npasses 1\n"},
        {"picker down and right", click(PICK_DOWN, "left", 1) + click(PICK_RIGHT, "left", 1),
         move(L16.picker(2, 2)) + "wheel 1 1\npasses 1\n"},
        {"picker back, not before its first tile", click(PICK_DOWN, "left", 1),
         move(L16.picker(2, 2)) + "wheel -3 1\npasses 1\nwheel 0 2\npasses 1\nwheel 0 -2\n"
                                  "passes 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each case, so that a dump from the case before cannot be taken for
        // this one's.
        Session s;
        add_fixtures(s);
        add_tiles(s);
        // The pointer goes back to the idle place first, since the picker cases leave it over the
        // picker and the button cases do not.
        const std::string end = move(IDLE) + "passes 1\n" + dump("d") + END;
        ASSERT_EQ(run_dorne(s, start() + c.buttons + end).status, 0);
        // Read now, because the second run writes its dump under the same name.
        const Bytes want = s.read("d");
        ASSERT_EQ(run_dorne(s, start() + c.wheel + end).status, 0);
        EXPECT_TRUE(same_screen(s.read("d"), want));
    }
}

// Ctrl+S saves as F1 to the name of the last F1 or F2 without a dialog; with none yet it asks.
TEST(DorneKeep, CtrlSSavesUnderTheLastName) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    s.write("M.MAP", map_file(3, 2, {1, 0, 2, 0, 0, 300}));
    const std::string CTRL_S = "key CTRL+S\npasses 1\n";
    // The first Ctrl+S has no name yet, so the typed line answers its dialog. The second must save
    // at once, after a further stroke. Loading M.MAP by F2 then changes the name, so the third
    // goes to M.MAP and not to P.MAP.
    const RunResult r = run_dorne(
        s, start() + stroke(2, 5, 3) + CTRL_S + "type P.MAP\nkey ENTER\n" + "passes 1\n" +
               stroke(2, 3, 4) + dump("painted") + CTRL_S + dump("quick") +
               (dialog("F2", {"M.MAP"}) + passes()) + paint(L16, 0, 0, "right") + CTRL_S + END);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<uint16_t> painted = empty_map();
    for (int c = 2; c <= 5; c++) painted[3 * 100 + c] = 4;
    // The second stroke adds indices 402 and 403. They can only be in the file if the second
    // Ctrl+S wrote it.
    painted[4 * 100 + 2] = painted[4 * 100 + 3] = 4;
    EXPECT_EQ(s.read("p.map"), map_file(100, 100, painted));
    // Equal dumps before and after show that no dialog was opened or left on the screen.
    EXPECT_EQ(s.read("quick"), s.read("painted"));
    // Only the first cell differs from the loaded file: its 1 was erased by the right button.
    EXPECT_EQ(s.read("M.MAP"), map_file(3, 2, {0, 0, 2, 0, 0, 300}));
    // 20004 bytes are two words for the size and 100 * 100 cells of two bytes. The message must
    // come twice in a row, once for each save.
    EXPECT_NE(r.err.find("dorne: saved P.MAP (20004 bytes)\ndorne: saved P.MAP (20004 bytes)"),
              std::string::npos)
        << r.err;
    // The last Ctrl+S left nothing unsaved, so nothing may be kept at the end.
    EXPECT_EQ(r.err.find("unsaved work kept"), std::string::npos) << r.err;
}

TEST(DorneUndo, TileFileAndPaletteUndone) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    s.write("OTHER.PLT", other_palette());
    // Two commands are undone in reverse order, first the palette and then the tile file. The
    // single redo brings back only the tile file, so its screen must equal the dump taken before
    // F4. The palette is written out separately because dumps hold colour numbers, which a new
    // palette does not change.
    const RunResult r = run_dorne(
        s, start() + dump("t255.dump") + dialog("F3", {"T8"}) + passes() + dump("t8.dump") +
               "palette pal0\n" + dialog("F4", {"OTHER.PLT"}) + passes() + "palette pal1\n" + UNDO +
               "palette pal2\n" + UNDO + dump("back.dump") + REDO + dump("t8again.dump") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("pal1"), as_dac(other_palette()));
    EXPECT_EQ(s.read("pal2"), s.read("pal0"));
    EXPECT_EQ(s.read("pal0"), as_dac(start_palette()));
    // Back to the 16 x 16 tiles: the picker shows tile 0 (colour 1) at its first cell again.
    const Frame back = s.frame("back.dump"), t8 = s.frame("t8again.dump");
    ASSERT_TRUE(back.valid());
    // The second tile begins 16 pixels further on, at x = 238; with the 8 x 8 tiles below it
    // begins at x = 230. The two fills therefore tell the tile sizes apart.
    EXPECT_TRUE(fill_is(back, 222, 102, 237, 117, 1));
    EXPECT_TRUE(fill_is(back, 238, 102, 253, 117, 2));
    EXPECT_EQ(s.read("t8again.dump"), s.read("t8.dump"));
    EXPECT_TRUE(fill_is(t8, 222, 102, 229, 109, 1));
    EXPECT_TRUE(fill_is(t8, 230, 102, 237, 109, 2));
}

TEST(DorneUndo, HundredsOfStepsBackAndForth) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    std::string script = start();
    std::vector<uint16_t> all = empty_map();
    // Each pass of the loop paints one cell as a step of its own, filling rows of 13: step 119
    // lands in column 2 of row 9, still inside the 12 rows of the board, so no scrolling is
    // needed.
    for (int i = 0; i < 120; i++) {
        script += stroke(i % 13, i % 13, i / 13);
        all[(i / 13) * 100 + i % 13] = 4;
    }
    script += save("all.map");
    // These 120 undo keys take back just the strokes, and the keys are sent without passes between
    // them; the 130 passes that follow leave time for all of them.
    for (int i = 0; i < 120; i++) script += "key CTRL+Z\n";
    // Then F3, the first step, and then there is nothing more to undo.
    script += "passes 130\n" + save("none.map") + "key CTRL+Z\nkey CTRL+Z\npasses 3\n" +
              save("still.map");
    // There are 121 steps to redo, the tile file and 120 strokes, so the last four keys find
    // nothing and must do no harm. Ctrl+Shift+Z redoes as Ctrl+Y does.
    for (int i = 0; i < 125; i++) script += "key CTRL+SHIFT+Z\n";
    script += "passes 130\n" + save("again.map") + END;
    const RunResult r = run_dorne(s, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("all.map"), map_file(100, 100, all));
    EXPECT_EQ(s.read("none.map"), map_file(100, 100, empty_map()));
    EXPECT_EQ(s.read("still.map"), map_file(100, 100, empty_map())); // nothing more to undo
    EXPECT_EQ(s.read("again.map"), map_file(100, 100, all));
}

TEST(DorneUndo, NewStepDropsRedoAndUndoKeysChangeNothingElse) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    // The described run, and the same run with undo and redo where there is nothing to undo or
    // redo, and other Ctrl keys: the same screens.
    const std::string steps[] = {start(), stroke(2, 5, 3), dialog("F5", {"30", "30"}) + passes(),
                                 stroke(1, 1, 1)};
    const std::string idle = move(IDLE) + "passes 1\n";
    // Undo and redo come here before the first step, when the history is still empty.
    std::string plain = idle, with_keys = idle + UNDO + REDO;
    for (int i = 0; i < 4; i++) {
        plain += steps[i] + dump("d" + std::to_string(i));
        // A redo right after a new step has nothing to bring back, so the screen must stay as it
        // is in the plain run.
        with_keys += steps[i] + REDO + "key CTRL+A\nkey CTRL+X\n" + dump("d" + std::to_string(i));
    }
    RunResult r = run_dorne(s, plain + END);
    ASSERT_EQ(r.status, 0) << r.err;
    // Both runs write dumps d0 to d3, so the first set is held in memory before the second run
    // replaces it.
    std::vector<Bytes> want;
    for (int i = 0; i < 4; i++) want.push_back(s.read("d" + std::to_string(i)));
    r = run_dorne(s, with_keys + END);
    ASSERT_EQ(r.status, 0) << r.err;
    for (int i = 0; i < 4; i++) EXPECT_EQ(s.read("d" + std::to_string(i)), want[i]) << i;

    // Undo, then a new stroke: what was undone cannot come back.
    std::vector<uint16_t> one = empty_map();
    // Index 107 alone: the first stroke was undone, and the stroke at column 7 of row 1 dropped it
    // from the history before the redo key came.
    one[1 * 100 + 7] = 4;
    r = run_dorne(s,
                  start() + stroke(2, 5, 3) + UNDO + stroke(7, 7, 1) + REDO + save("n.map") + END);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("n.map"), map_file(100, 100, one));
}

TEST(DorneKeep, RecoveryFileOnlyWithUnsavedChanges) {
    // One map serves all the cases that keep something, because each of them ends with just this
    // stroke on the board.
    std::vector<uint16_t> painted = empty_map();
    for (int c = 2; c <= 5; c++) painted[3 * 100 + c] = 4;
    struct Case {
        const char* what;
        std::string script;
        // What counts is whether the map differs from the last saved or loaded state, not whether
        // steps were made. A stroke undone back to the save leaves nothing to keep, while a save
        // into a folder that does not exist leaves the work unsaved.
        bool kept;
    } cases[] = {
        {"no change", start(), false},
        {"painted", start() + stroke(2, 5, 3), true},
        {"painted and saved", start() + stroke(2, 5, 3) + save("s.map"), false},
        {"painted and undone", start() + stroke(2, 5, 3) + UNDO, false},
        {"saved, painted, undone to the save",
         start() + stroke(2, 5, 3) + save("s.map") + stroke(2, 5, 3, "right") + UNDO, false},
        {"the save failed", start() + stroke(2, 5, 3) + save("nodir/s.map"), true},
        {"loaded",
         start() + save("s.map") + stroke(2, 5, 3) + save("t.map") + dialog("F2", {"s.map"}) +
             passes(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A recovery file left by one case would be found by the next, so each gets its own
        // session.
        Session s;
        add_fixtures(s);
        add_tiles(s);
        const RunResult r = run_dorne(s, c.script + END);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(s.exists("dorne-recovery.map"), c.kept);
        const bool said =
            r.err.find("dorne: unsaved work kept in dorne-recovery.map") != std::string::npos;
        EXPECT_EQ(said, c.kept) << r.err;
        if (c.kept) {
            // What F1 would have written.
            EXPECT_EQ(s.read("dorne-recovery.map"), map_file(100, 100, painted));
            // A second run in the same folder must announce the file at the start and load it
            // under its upper-case name. Saving it again shows that the whole map came back.
            const RunResult next = run_dorne(s, move(IDLE) + dialog("F2", {"DORNE-RECOVERY.MAP"}) +
                                                    passes() + save("back.map") + END);
            EXPECT_NE(next.err.find("dorne: dorne-recovery.map holds unsaved work kept from an "
                                    "earlier run (F2 loads it)"),
                      std::string::npos)
                << next.err;
            EXPECT_EQ(s.read("back.map"), map_file(100, 100, painted));
        }
        if (!c.kept) {
            EXPECT_EQ(r.err.find("recovery"), std::string::npos) << r.err;
        }
    }
}

TEST(DorneKeep, RecoveryFileThatCannotBeWrittenIsSaid) {
    Session s;
    add_fixtures(s);
    add_tiles(s);
    // A folder under the recovery file's name makes writing that file impossible, whatever the
    // user's rights.
    std::filesystem::create_directory(s.path("dorne-recovery.map"));
    const RunResult r = run_dorne(s, start() + stroke(2, 5, 3) + END);
    // Failing to keep the work is reported but does not change the exit status.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("dorne: unsaved work could not be kept: cannot write dorne-recovery.map"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("unsaved work kept in"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(s.path("dorne-recovery.map")));
}

// An earlier run's recovery file stays unless this run loaded it.
TEST(DorneKeep, EarlierRecoveryFileIsNeverReplaced) {
    // An empty map, so the earlier file can never be mistaken for the painted one.
    const Bytes earlier = map_file(100, 100, empty_map());
    struct Case {
        const char* what;
        std::string load; // script lines after the start
        // The old name is used again only if the work on the board came from that file through F2.
        // Reading it as tiles or as a palette does not count, nor does a load that F5 followed. In
        // the last case the file is three bytes long, too short for the two words of the size, so
        // F2 refuses it and the file must stay.
        std::string kept; // where the work lands
        Bytes file;       // the earlier run's file
    } cases[] = {
        {"not loaded", "", "dorne-recovery2.map", earlier},
        {"loaded by F2", (dialog("F2", {"DORNE-RECOVERY.MAP"}) + passes()), "dorne-recovery.map",
         earlier},
        {"read as tiles by F3",
         (dialog("F3", {"DORNE-RECOVERY.MAP"}) + passes()) + (dialog("F3", {"T255"}) + passes()),
         "dorne-recovery2.map", earlier},
        {"read as a palette by F4, then a new map",
         (dialog("F4", {"DORNE-RECOVERY.MAP"}) + passes()) +
             (dialog("F5", {"100", "100"}) + passes()),
         "dorne-recovery2.map", earlier},
        {"loaded by F2, then a new map: the work comes from no file",
         (dialog("F2", {"DORNE-RECOVERY.MAP"}) + passes()) +
             (dialog("F5", {"100", "100"}) + passes()),
         "dorne-recovery2.map", earlier},
        {"a load that refuses it",
         (dialog("F2", {"DORNE-RECOVERY.MAP"}) + passes()),
         "dorne-recovery2.map",
         {1, 2, 3}},
    };
    std::vector<uint16_t> painted = empty_map();
    for (int c = 2; c <= 5; c++) painted[3 * 100 + c] = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        add_fixtures(s);
        add_tiles(s);
        s.write("dorne-recovery.map", c.file);
        // After F3 read the wrong file, T255 is loaded again so that the stroke has its tile, and
        // F5 makes a 100 x 100 map so that one expected map fits each case.
        const RunResult r = run_dorne(s, start() + c.load + stroke(2, 5, 3) + END);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("dorne: dorne-recovery.map holds unsaved work kept from an earlier "
                             "run (F2 loads it)"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("dorne: unsaved work kept in " + c.kept), std::string::npos) << r.err;
        EXPECT_EQ(s.read(c.kept), map_file(100, 100, painted));
        // When the work went to the second name, the first file must still have its old bytes, and
        // both files are now there for the next start to list.
        if (c.kept != "dorne-recovery.map") {
            EXPECT_EQ(s.read("dorne-recovery.map"), c.file);
            // The next start lists both.
            const RunResult next = run_dorne(s, move(IDLE) + END);
            EXPECT_NE(next.err.find("dorne: dorne-recovery.map, dorne-recovery2.map hold unsaved "
                                    "work kept from earlier runs"),
                      std::string::npos)
                << next.err;
        }
    }
}

TEST(DorneKeep, SignalDuringTheLoopKeepsTheWork) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        Session s;
        add_fixtures(s);
        add_tiles(s);
        // The dump named ready comes after the stroke, so once it exists the work is on the board.
        // The huge number of passes keeps the loop running until the signal arrives.
        const RunResult r = s.run_signalled(
            DORNE_PATH, start() + stroke(2, 5, 3) + "dump ready\npasses 1000000000\n", "ready",
            sig);
        // The usual shell form for an end by signal: SIGTERM is 15, which gives 143.
        EXPECT_EQ(r.status, 128 + sig) << r.err;
        std::vector<uint16_t> painted = empty_map();
        for (int c = 2; c <= 5; c++) painted[3 * 100 + c] = 4;
        EXPECT_EQ(s.read("dorne-recovery.map"), map_file(100, 100, painted));
        EXPECT_NE(r.err.find("dorne: unsaved work kept in dorne-recovery.map"), std::string::npos)
            << r.err;
    }
    // Nothing to keep: the signal ends the program and writes nothing.
    Session s;
    add_fixtures(s);
    // The pointer only moves here, so the map is unchanged when the signal comes.
    const RunResult r = s.run_signalled(DORNE_PATH, move(IDLE) + "dump ready\npasses 1000000000\n",
                                        "ready", SIGTERM);
    EXPECT_EQ(r.status, 128 + SIGTERM);
    EXPECT_FALSE(s.exists("dorne-recovery.map"));
}

} // namespace
