// Files changed on disk while the walk test runs: each of its files is taken again between two
// frames; one that no longer loads leaves the old one, and standard error says so.
#include "tests/support/session.h"
#include "tests/velkor/velkor_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string VELKOR = VELKOR_PATH;

std::string xpos_of(const Frame& f) {
    return cells_at(f, 270, 86, 15, 6);
}
std::string width_of(const Frame& f) {
    return cells_at(f, 270, 64, 15, 6);
}

// Walks right for n frames, then stands.
std::string walk(int n) {
    return "passes 2\ndown RIGHT\npasses " + std::to_string(n) + "\nup RIGHT\npasses 1\n";
}

TEST(VelkorReload, NarrowerMapBringsTheViewBackAndTheWalkGoesOn) {
    Session s;
    vfix::write_world(s);
    s.write("narrow.map", vfix::map_file(30, 20, vfix::world_cell));
    const RunResult r = s.run(VELKOR, walk(50) + "dump before\n" +
                                          "copy narrow.map tree.map\nwait_change\npasses 1\n" +
                                          "dump after\n" + walk(3) + "dump walked\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(width_of(s.frame("before")), "820");
    EXPECT_EQ(width_of(s.frame("after")), "30");
    // 16 columns of 16 x 16 tiles in the view: the last full view of 30 columns starts at 14.
    EXPECT_EQ(xpos_of(s.frame("after")), "14");
    EXPECT_NE(xpos_of(s.frame("walked")), "14");
    EXPECT_NE(r.err.find("velkor: reloaded tree.map\n"), std::string::npos) << r.err;
}

struct FileCase {
    const char* name;
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
    const char* file;
    Bytes bytes;
    const char* line; // on standard error
    bool changes;     // the screen
};

const FileCase file_cases[] = {
    {"tiles", "tree.pat", vfix::tile_file(8, 8, 400), "reloaded tree.pat", true},
    {"tiles refused", "tree.pat", Bytes{1, 2, 3},
     "could not reload tree.pat: not a tile file; the old one stays", false},
    {"tiles of no size refused", "tree.pat", words({0, 16, 5}),
     "could not reload tree.pat: not a tile file; the old one stays", false},
    {"map refused", "tree.map", Bytes{1},
     "could not reload tree.map: not a map file; the old one stays", false},
    // Five steps on, the hero shows its sixth walking frame.
    {"hero", "HERO06.IMG", vfix::hero_file(32, 36, 1152, 99), "reloaded HERO06.IMG", true},
    {"hero refused", "HERO06.IMG", Bytes{32, 0},
     "could not reload HERO06.IMG: not a hero pattern; the old one stays", false},
    {"palette", "sprite.plt", Bytes(768, 200), "reloaded sprite.plt", false},
};

class VelkorReloadFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(VelkorReloadFile, TakesTheFileOrKeepsTheOldOne) {
    const FileCase& c = GetParam();
    Session s;
    vfix::write_world(s);
    s.write("new", c.bytes);
    const RunResult r =
        s.run(VELKOR, walk(5) + "dump before\npalette before.plt\ncopy new " + c.file +
                          "\nwait_change\npasses 1\ndump after\npalette after.plt\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("velkor: ") + c.line + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(s.read("before") != s.read("after"), c.changes);
    EXPECT_EQ(xpos_of(s.frame("after")), "5");
    if (std::string(c.file) == "sprite.plt") {
        EXPECT_EQ(s.read("after.plt"), Bytes(768, 50));
    } else {
        EXPECT_EQ(s.read("after.plt"), s.read("before.plt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VelkorReloadFile, ::testing::ValuesIn(file_cases));

} // namespace
