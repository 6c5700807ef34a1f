// Every file action says what happened in one line on standard error (the window title shows
// the same line): saves that work or fail, loads, missing files, refused names, and the
// program's own data missing at start-up. The screens and standard output stay as they are.
#include "tests/support/script.h"
#include "tests/support/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Program {
    std::string label, path, name; // name: how standard error names the program
    std::string file;              // the typed name of its file ("TREE.PAT")
    std::size_t saved_bytes;       // what F1 writes right after start-up
    std::string lead;              // script lines before the first key
};

const std::vector<Program> EDITORS = {
    {"kavel", KAVEL_PATH, "kavel", "TREE.PAT", 65286, ""},
    {"dorne", DORNE_PATH, "dorne", "TREE.MAP", 20004, "move 240 30\npasses 1\n"},
};

// A dialog's key, what is typed into it, Enter and a pass.
std::string answer(const std::string& key, const std::string& typed) {
    return script::key(key) + typed + script::key("ENTER") + script::passes();
}

using script::type;

// The program runs under a shell that first applies limits: wrap is shell text ending in exec.
RunResult run_wrapped(const Session& s, const Program& p, const std::string& script,
                      const std::string& wrap) {
    return s.run("/bin/sh", script, {"-c", wrap + " \"$0\"", p.path});
}

struct Case {
    const char* label;
    std::function<void(const Session&, const Program&)> setup;
    std::function<std::string(const Program&)> action;
    std::function<std::string(const Program&)> line; // the one line standard error holds
    std::function<void(const Session&, const Program&)> check;
    std::string wrap; // shell text before exec, or empty
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::size_t entries(const Session& s) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(s.dir()))
        if (e.path().filename().string()[0] != '.') n++;
    return n;
}

const Bytes OLD = {1, 2, 3, 4, 5, 6, 7, 8};

// The pieces most cases share: saving under the program's typed name, the line a good save
// gives, and the old file that must be there, whole, afterwards.
void no_file(const Session& s, const Program& p) {
    fs::remove(s.path(lower(p.file)));
}
void old_file(const Session& s, const Program& p) {
    s.write(lower(p.file), OLD);
}
std::string save(const Program& p) {
    return answer("F1", type(p.file));
}
std::string saved_line(const Program& p) {
    return "saved " + p.file + " (" + std::to_string(p.saved_bytes) + " bytes)";
}
void saved_whole(const Session& s, const Program& p) {
    EXPECT_EQ(s.read(lower(p.file)).size(), p.saved_bytes);
}
void old_kept(const Session& s, const Program& p) {
    EXPECT_EQ(s.read(lower(p.file)), OLD);
}

const std::vector<Case> CASES = {
    {"saved", no_file, save, saved_line, saved_whole, ""},
    {"replaced", old_file, save, saved_line, saved_whole, ""},
    {"full_disk", old_file, save,
     [](const Program& p) { return "could not save " + p.file + ": file too large"; }, old_kept,
     // A file-size limit of 8 KB stands in for a full disk; the write fails instead of the
     // signal ending the program.
     "trap '' XFSZ; ulimit -f 16; exec"},
    {"read_only_folder", old_file, save,
     [](const Program& p) { return "could not save " + p.file + ": permission denied"; },
     [](const Session& s, const Program& p) {
         fs::permissions(s.dir(), fs::perms::owner_all);
         old_kept(s, p);
     },
     // root writes anywhere: the program then runs as nobody.
     std::string("chmod 0555 .; exec ") +
         (geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "")},
    {"folder_of_that_name",
     [](const Session& s, const Program& p) {
         no_file(s, p);
         fs::create_directory(s.path(lower(p.file)));
     },
     save,
     [](const Program& p) {
         return "could not save " + p.file + ": " + lower(p.file) + " is a folder";
     },
     [](const Session& s, const Program& p) {
         EXPECT_TRUE(fs::is_directory(s.path(lower(p.file))));
     },
     ""},
    {"loaded",
     [](const Session& s, const Program& p) {
         if (p.label == "dorne") s.write("tree.map", words({1, 1, 1}));
     },
     [](const Program& p) { return answer("F2", type(p.file)); },
     [](const Program& p) { return "loaded " + p.file; }, [](const Session&, const Program&) {},
     ""},
    // The file opens but its contents are no file of the kind: the load says so, not "loaded".
    {"rejected_contents",
     [](const Session& s, const Program&) {
         s.write("bad.pat", words({65535, 65535}));
     },
     [](const Program&) { return answer("F2", type("BAD.PAT")); },
     [](const Program& p) {
         return "could not load BAD.PAT: not a " +
                std::string(p.label == "kavel" ? "tile" : "map") + " file";
     },
     [](const Session& s, const Program&) {
         EXPECT_EQ(s.read("bad.pat"), words({65535, 65535}));
     },
     ""},
    {"rejected_tiles",
     [](const Session& s, const Program&) {
         s.write("bad.pat", words({65535, 65535}));
     },
     [](const Program&) { return answer("F3", type("BAD.PAT")); },
     [](const Program&) { return std::string("could not load BAD.PAT: not a tile file"); },
     [](const Session& s, const Program&) {
         EXPECT_EQ(s.read("bad.pat"), words({65535, 65535}));
     },
     ""},
    {"missing_file", [](const Session&, const Program&) {},
     [](const Program& p) { return answer("F2", type("FOO" + p.file.substr(4))); },
     [](const Program& p) { return "no file FOO" + p.file.substr(4); },
     [](const Session& s, const Program&) { EXPECT_EQ(entries(s), 20u) << "the demo data alone"; },
     ""},
    {"refused_control_character", [](const Session&, const Program&) {},
     [](const Program&) { return answer("F1", type("Q") + "key ESC\n"); },
     [](const Program&) {
         return std::string("refused name \"Q^[\": DOS names hold no control characters");
     },
     [](const Session& s, const Program&) { EXPECT_EQ(entries(s), 20u) << "nothing created"; }, ""},
    {"refused_character", [](const Session&, const Program&) {},
     [](const Program&) { return answer("F1", type("A*B.PAT")); },
     [](const Program&) { return std::string("refused name \"A*B.PAT\": DOS names never hold *"); },
     [](const Session& s, const Program&) { EXPECT_EQ(entries(s), 20u) << "nothing created"; }, ""},
};

class Report : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Report, OneLineSaysWhatHappened) {
    const Program& p = EDITORS[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const Case& c = CASES[static_cast<std::size_t>(std::get<1>(GetParam()))];
    Session s;
    s.add_default_data();
    c.setup(s, p);
    const std::string script = p.lead + c.action(p) + "key ESC\n";
    const RunResult r = c.wrap.empty() ? s.run(p.path, script) : run_wrapped(s, p, script, c.wrap);
    EXPECT_EQ(r.err, p.name + ": " + c.line(p) + "\n");
    EXPECT_EQ(r.status, 0);
    c.check(s, p);

    // Standard output is the closing text of the same run without the file action.
    Session plain;
    plain.add_default_data();
    EXPECT_EQ(r.out, plain.run(p.path, p.lead + "key ESC\n").out);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, Report,
    ::testing::Combine(::testing::Range(0, static_cast<int>(EDITORS.size())),
                       ::testing::Range(0, static_cast<int>(CASES.size()))),
    [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
        return EDITORS[static_cast<std::size_t>(std::get<0>(info.param))].label + "_" +
               CASES[static_cast<std::size_t>(std::get<1>(info.param))].label;
    });

// ---- Start-up without a needed file -------------------------------------------------------

struct Missing {
    std::string program, path, file;
    int status; // as without the message
};

const std::vector<Missing> MISSING = {
    {"kavel", KAVEL_PATH, "PALETTE.PLT", 0},  {"kavel", KAVEL_PATH, "ENG.FNT", 0},
    {"dorne", DORNE_PATH, "PALETTE.PLT", 1},  {"dorne", DORNE_PATH, "ENG.FNT", 0},
    {"dorne", DORNE_PATH, "MOUSE.FNT", 0},    {"velkor", VELKOR_PATH, "sprite.plt", 1},
    {"velkor", VELKOR_PATH, "tree.pat", 1},   {"velkor", VELKOR_PATH, "tree.map", 1},
    {"velkor", VELKOR_PATH, "ENG.FNT", 0},    {"velkor", VELKOR_PATH, "HERO01.IMG", 0},
    {"velkor", VELKOR_PATH, "HERO07.IMG", 0}, {"velkor", VELKOR_PATH, "HERO12.IMG", 0},
};

class StartupMissing : public ::testing::TestWithParam<int> {};

TEST_P(StartupMissing, OneLineNamesTheFileTheFolderAndTheDefaultData) {
    const Missing& m = MISSING[static_cast<std::size_t>(GetParam())];
    const std::string script = "passes 2\nkey ESC\n";
    Session whole;
    whole.add_default_data();
    const RunResult want = whole.run(m.path, script);
    ASSERT_EQ(want.err, "");

    Session s;
    s.add_default_data();
    fs::remove(s.path(m.file));
    const RunResult r = s.run(m.path, script);
    const std::string folder = fs::canonical(s.dir()).string();
    EXPECT_EQ(r.err, m.program + ": no file " + m.file + " in " + folder +
                         " (the default data: \"mkdata " + folder +
                         "\", or \"make run\" in the source folder)\n");
    EXPECT_EQ(r.status, m.status);
    if (m.status == 0)
        EXPECT_EQ(r.out, want.out);
    else
        EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(Files, StartupMissing,
                         ::testing::Range(0, static_cast<int>(MISSING.size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const Missing& m = MISSING[static_cast<std::size_t>(info.param)];
                             std::string n = m.program + "_" + m.file;
                             for (char& c : n)
                                 if (c == '.') c = '_';
                             return n;
                         });

} // namespace
