// One rule resolves a name for every read and every save, in every program: an ordinary file
// that matches exactly, else the first that matches without regard to case (the lower-case
// spelling first); folders and dangling links never match; saving through a link writes the
// file it points to and keeps the link.
#include "tests/support/script.h"
#include "tests/support/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Entry {
    enum Kind { File, Folder, Link } kind;
    std::string name;
    int marker = 0;     // File: which marker it holds
    std::string target; // Link: where it points
};

Entry file(const std::string& name, int marker) {
    return {Entry::File, name, marker, ""};
}
Entry folder(const std::string& name) {
    return {Entry::Folder, name, 0, ""};
}
Entry link(const std::string& name, const std::string& target) {
    return {Entry::Link, name, 0, target};
}

// A situation: what the folder holds for the name the program uses, which file a read takes
// (empty: none), and which a save writes.
struct Situation {
    const char* label;
    std::vector<Entry> entries;
    std::string read, written;
};

// The spellings of a name: the program's own (P), its lower case (L), its upper case (U) and a
// mixed one (M).
struct Spellings {
    std::string P, L, U, M;
};

std::vector<Situation> situations(const Spellings& s) {
    // Two variants, neither exact: the lower-case one when there is one, else byte order.
    const std::string other = s.P == s.U ? s.L : s.U;
    return {
        {"exact", {file(s.P, 1), file(s.M, 2)}, s.P, s.P},
        {"other_case", {file(s.M, 1)}, s.M, s.M},
        {"two_case_variants", {file(s.M, 1), file(other, 2)}, other, other},
        {"folder_of_the_same_name", {folder(s.P), file(s.M, 1)}, s.M, s.M},
        {"symbolic_link",
         {folder("real"), file("real/data", 1), link(s.P, "real/data")},
         "real/data",
         "real/data"},
        // A dangling link is no file to read; a save that creates the name writes where it
        // points.
        {"dangling_link", {folder("real"), link(s.L, "real/gone")}, "", "real/gone"},
    };
}

void lay_out(const Session& s, const std::vector<Entry>& entries,
             const std::function<Bytes(int)>& marker) {
    for (const Entry& e : entries) {
        switch (e.kind) {
        case Entry::File:
            s.write(e.name, marker(e.marker));
            break;
        case Entry::Folder:
            fs::create_directory(s.path(e.name));
            break;
        case Entry::Link:
            fs::create_symlink(e.target, s.path(e.name));
            break;
        }
    }
}

// After the run every entry that was a folder or a link still is one.
void expect_kinds_kept(const Session& s, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        if (e.kind == Entry::Folder) {
            EXPECT_TRUE(fs::is_directory(s.path(e.name))) << e.name;
        } else if (e.kind == Entry::Link) {
            EXPECT_TRUE(fs::is_symlink(s.path(e.name))) << e.name;
        }
    }
}

std::string param_name(const ::testing::TestParamInfo<int>& info) {
    return situations({"A", "a", "A", "a"})[static_cast<std::size_t>(info.param)].label;
}

const int COUNT = static_cast<int>(situations({"A", "a", "A", "a"}).size());

// ---- The editors: a typed name is loaded, the store saved under a neutral name (what was
// read) and under the typed name (where a save goes) -------------------------------------------

struct Editor {
    std::string path;
    Spellings names;
    std::string load_key;
    std::function<Bytes(int)> marker;
    // True when out, saved after loading, shows that the file of marker m was read.
    std::function<bool(const Bytes& out, int m)> read_back;
    std::string lead; // script lines before the first key
};

Bytes kavel_marker(int m) {
    Bytes b = words({16, 16, 1});
    b.insert(b.end(), 256, static_cast<uint8_t>(m == 0 ? 0 : 100 + m));
    return b;
}

Bytes dorne_marker(int m) {
    return words({2, 2, static_cast<uint16_t>(m), static_cast<uint16_t>(m), 7, 7});
}

const Editor KAVEL{KAVEL_PATH,
                   {"TREE.PAT", "tree.pat", "TREE.PAT", "Tree.pat"},
                   "F2",
                   kavel_marker,
                   [](const Bytes& out, int m) {
                       return out.size() > 262 && std::equal(out.begin() + 6, out.begin() + 262,
                                                             kavel_marker(m).begin() + 6);
                   },
                   ""};

const Editor DORNE{DORNE_PATH,
                   {"TREE.MAP", "tree.map", "TREE.MAP", "Tree.map"},
                   "F2",
                   dorne_marker,
                   [](const Bytes& out, int m) { return out == dorne_marker(m); },
                   "move 240 30\npasses 1\n"};

std::string answer(const std::string& key, const std::string& name) {
    return script::dialog(key, name) + script::passes();
}

void run_editor(const Editor& ed, int which) {
    const Situation sit = situations(ed.names)[static_cast<std::size_t>(which)];
    Session s;
    s.add_default_data();
    fs::remove(s.path(ed.names.L)); // the demo's own file of the name
    lay_out(s, sit.entries, ed.marker);
    const std::string script = ed.lead + answer(ed.load_key, ed.names.P) + answer("F1", "OUT.BIN") +
                               answer("F1", ed.names.P) + "key ESC\n";
    const RunResult r = s.run(ed.path, script);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes out = s.read("out.bin");
    ASSERT_FALSE(out.empty()) << r.err;

    int read_marker = 0;
    for (const Entry& e : sit.entries)
        if (e.kind == Entry::File && e.name == sit.read) read_marker = e.marker;
    if (sit.read.empty()) {
        EXPECT_NE(r.err.find("no file " + ed.names.P + "\n"), std::string::npos) << r.err;
        for (int m = 1; m <= 2; m++) EXPECT_FALSE(ed.read_back(out, m));
    } else {
        EXPECT_NE(r.err.find("loaded " + ed.names.P + "\n"), std::string::npos) << r.err;
        EXPECT_TRUE(ed.read_back(out, read_marker)) << "expected to read " << sit.read;
    }

    // The save went to the one file the read takes, and nowhere else.
    EXPECT_EQ(s.read(sit.written), out) << sit.written << "\n" << r.err;
    for (const Entry& e : sit.entries)
        if (e.kind == Entry::File && e.name != sit.written) {
            EXPECT_EQ(s.read(e.name), ed.marker(e.marker)) << e.name << " must stay as it was";
        }
    expect_kinds_kept(s, sit.entries);
}

class KavelNames : public ::testing::TestWithParam<int> {};
TEST_P(KavelNames, ReadAndSaveTakeTheSameFile) {
    run_editor(KAVEL, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Rule, KavelNames, ::testing::Range(0, COUNT), param_name);

class DorneNames : public ::testing::TestWithParam<int> {};
TEST_P(DorneNames, ReadAndSaveTakeTheSameFile) {
    run_editor(DORNE, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Rule, DorneNames, ::testing::Range(0, COUNT), param_name);

// ---- The walk test reads "tree.map": the screen shows which file it took ------------------

Bytes velkor_marker(int m) {
    const uint16_t w = 830, h = 20;
    Bytes b = words({w, h});
    for (int i = 0; i < w * h; i++) {
        const Bytes cell = words({static_cast<uint16_t>(m == 0 ? 0 : (i + m) % 5 + 1)});
        b.insert(b.end(), cell.begin(), cell.end());
    }
    return b;
}

struct VelkorRun {
    int status;
    Bytes screen;
};

VelkorRun run_velkor(const std::vector<Entry>& entries) {
    Session s;
    s.add_default_data();
    fs::remove(s.path("tree.map"));
    lay_out(s, entries, velkor_marker);
    const RunResult r = s.run(VELKOR_PATH, "passes 2\ndump v.dump\nkey ESC\n");
    return {r.status, s.read("v.dump")};
}

class VelkorNames : public ::testing::TestWithParam<int> {};
TEST_P(VelkorNames, ReadsTheFileTheRuleNames) {
    const Situation sit = situations(
        {"tree.map", "tree.map", "TREE.MAP", "Tree.map"})[static_cast<std::size_t>(GetParam())];
    const VelkorRun got = run_velkor(sit.entries);
    if (sit.read.empty()) {
        EXPECT_EQ(got.status, 1) << "no map: the walk test ends at once";
        return;
    }
    int m = 0;
    for (const Entry& e : sit.entries)
        if (e.kind == Entry::File && e.name == sit.read) m = e.marker;
    const VelkorRun want = run_velkor({file("tree.map", m)});
    const VelkorRun other = run_velkor({file("tree.map", 3 - m)});
    ASSERT_EQ(got.status, 0);
    ASSERT_EQ(want.screen.size(), 64000u);
    ASSERT_NE(want.screen, other.screen) << "the markers must look different";
    EXPECT_EQ(got.screen, want.screen) << "expected the map of " << sit.read;
}
INSTANTIATE_TEST_SUITE_P(Rule, VelkorNames, ::testing::Range(0, COUNT), param_name);

} // namespace
