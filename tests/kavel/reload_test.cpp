// Files changed on disk while KAVEL runs: the palette of the last F5 is loaded again; the tile
// set, the editor's own work, never is.
#include "tests/kavel/import_fixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace import_fixtures;

namespace {

// Each test runs the editor on a script that loads a file, copies another one over it while the
// program runs, and compares what the editor holds or shows before and after.
const std::string QUIT = "key ESC\n";

TEST(KavelReload, ChangedF5PaletteIsLoadedAgainAsOneStep) {
    Session s;
    s.write("A.PLT", palette_file(5));
    s.write("B.PLT", palette_file(9));
    const RunResult r =
        run_kavel(s, "passes 1\n" + dialog("F5", "A.PLT") + "passes 1\npalette a\n" +
                         "copy B.PLT A.PLT\nwait_change\npalette b\n" +
                         "key CTRL+Z\npasses 1\npalette undone\n" + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(programmed(palette_file(5)), programmed(palette_file(9)));
    EXPECT_EQ(s.read("a"), programmed(palette_file(5)));
    EXPECT_EQ(s.read("b"), programmed(palette_file(9)));
    // A.PLT on disk has the bytes of B.PLT by now, so the first palette can only come back from
    // the undo step.
    EXPECT_EQ(s.read("undone"), programmed(palette_file(5)));
    EXPECT_NE(r.err.find("kavel: reloaded A.PLT\n"), std::string::npos) << r.err;
}

TEST(KavelReload, LoadedTileSetIsNeverReloaded) {
    Session s;
    s.write("tree.pat", tile_file(16, 16, 255, 255));
    s.write("other.pat", tile_file(16, 16, 255, 255, 7));
    const RunResult r =
        run_kavel(s, "passes 1\n" + dialog("F2", "TREE.PAT") + "passes 1\ndump a\n" +
                         "copy other.pat tree.pat\nwait 1000\npasses 1\ndump b\n" + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("a"), s.read("b"));
    // The search is for the bare word, so a reload that left the screen as it was would still fail
    // here if it were announced.
    EXPECT_EQ(r.err.find("reload"), std::string::npos) << r.err;
}

} // namespace
