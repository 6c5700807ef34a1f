// The wasm build under node runs the same scripts as the native build: every program, from the
// default data, with its dumps, palettes, speaker log, saved files, standard output, standard
// error and exit status compared byte for byte.
#include "tests/road/road.h"
#include "tests/support/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace road;

const std::string NODE_DIR = WEB_NODE_DIR;

// The name becomes part of the test's name, so it keeps to letters, digits and underscores.
// prepare runs once for each of the two folders and must do the same in both.
struct Case {
    const char* name;
    const char* program; // kavel, dorne, velkor
    std::string script;
    std::vector<std::string> args = {};
    std::function<void(const Session&)> prepare = nullptr; // after the default data
    std::map<std::string, std::string> env = {};
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// A name other than the first two falls through to velkor.
std::string native_path(const std::string& program) {
    if (program == "kavel") return KAVEL_PATH;
    if (program == "dorne") return DORNE_PATH;
    return VELKOR_PATH;
}

// Every file of a folder but the session's own, by name.
std::map<std::string, Bytes> files_of(const Session& s) {
    // An ordered map, so the order in which the folder is listed does not matter. A subfolder is
    // entered with no bytes, and the check for empty files then reports it.
    std::map<std::string, Bytes> out;
    for (const auto& e : fs::directory_iterator(s.dir())) {
        const std::string name = e.path().filename().string();
        if (name == ".script" || name == ".stdout" || name == ".stderr") continue;
        out[name] = e.is_regular_file() ? s.read(name) : Bytes{};
    }
    return out;
}

// The folder's own name differs between the two runs.
std::string without_folder(std::string text, const Session& s) {
    const std::string dir = s.dir().string();
    // Each round searches from the start again; the loop ends because the replacement does not
    // contain the path.
    for (std::size_t at; (at = text.find(dir)) != std::string::npos;)
        text.replace(at, dir.size(), "FOLDER");
    return text;
}

bool have_node() {
    return std::system("node --version >/dev/null 2>&1") == 0;
}

class SameOnWasm : public ::testing::TestWithParam<Case> {};

TEST_P(SameOnWasm, EveryOutputIsTheNativeOne) {
    const Case& c = GetParam();
    if (!have_node()) {
        // In CI the machine was set up by scripts/install-deps: a missing node fails there.
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true") << "node is missing";
        GTEST_SKIP() << "node is missing (scripts/install-deps installs it)";
    }
    const std::string wasm = NODE_DIR + "/" + c.program + ".sh";
    ASSERT_TRUE(fs::exists(wasm)) << wasm << " is missing: the web build did not run";

    // Index 0 is the native run and 1 the wasm run. Each has a folder of its own with the same
    // starting data, so neither works on files the other has written.
    Session native, web;
    RunResult r[2];
    Session* s[2] = {&native, &web};
    for (int i = 0; i < 2; i++) {
        s[i]->add_default_data();
        if (c.prepare) c.prepare(*s[i]);
        std::map<std::string, std::string> env = c.env;
        // The log goes into the session's folder, where files_of picks it up and it is compared
        // like a saved file.
        env["TEGEL_SPEAKER_LOG"] = s[i]->path("speaker.log").string();
        r[i] = s[i]->run(i == 0 ? native_path(c.program) : wasm, c.script, c.args, env, 60);
    }
    EXPECT_EQ(r[1].status, r[0].status) << "native: " << r[0].err << "\nwasm: " << r[1].err;
    EXPECT_EQ(r[1].out, r[0].out);
    EXPECT_EQ(without_folder(r[1].err, web), without_folder(r[0].err, native));

    const std::map<std::string, Bytes> a = files_of(native), b = files_of(web);
    std::vector<std::string> names_a, names_b;
    for (const auto& [name, bytes] : a) names_a.push_back(name);
    for (const auto& [name, bytes] : b) names_b.push_back(name);
    // Must stop here on a difference: b.at below throws for a name that only the native run left.
    ASSERT_EQ(names_b, names_a) << "the runs left different files";
    for (const auto& [name, bytes] : a) {
        // The speaker log may be empty, any other file may not: two equally empty dumps would
        // otherwise pass as equal.
        EXPECT_FALSE(bytes.empty() && name != "speaker.log") << name << " is empty";
        // EXPECT_TRUE on the comparison keeps a difference from printing the bytes of both files.
        EXPECT_TRUE(b.at(name) == bytes) << name << " differs";
        // What a save made is an ordinary file that a later load, a download or a reload of
        // the page can read (emscripten's own umask would leave it with no permissions).
        const auto perms = fs::status(web.path(name)).permissions();
        EXPECT_EQ(perms & fs::perms(0644), fs::perms(0644))
            << name << " has mode " << std::oct << static_cast<int>(perms);
    }
    // The case did what it was meant to: its dumps are there.
    for (std::size_t at = 0; (at = c.script.find("dump ", at)) != std::string::npos; at++) {
        // For the line "dump v0.dump" the name starts at + 5 and runs to the line's end. Looking
        // in the native files is enough, since both lists of names are equal by now.
        const std::string name = c.script.substr(at + 5, c.script.find('\n', at) - at - 5);
        EXPECT_EQ(a.count(name), 1u) << name << " was not written";
    }
}

// Leaves two files, such as v0.dump and v0.dump.pal. The palette line is not taken for a dump by
// the search in the test, which needs a space after the word.
std::string dump(const std::string& name) {
    return "dump " + name + "\npalette " + name + ".pal\n";
}

// RIGHT stays down across the ten single passes, and a dump after each shows a difference at the
// pass where it first reaches the screen, not just at the end of the walk. It is released before
// LEFT goes down.
std::string velkor_walk() {
    std::string s = "passes 2\n" + dump("v0.dump") + "down RIGHT\n";
    for (int n = 1; n <= 10; n++) s += "passes 1\n" + dump("v" + std::to_string(n) + ".dump");
    return s + "up RIGHT\ndown LEFT\npasses 3\n" + dump("back.dump") + "up LEFT\nkey ESC\n";
}

// Every script but kavel_script_ends closes with ESC; that one simply runs out, so both ways of
// ending are compared. The last case removes tree.map from both folders, so what has to agree
// there is the failed start: its exit status, its messages and the files left behind.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SameOnWasm,
    ::testing::Values(
        Case{"kavel_paints_and_saves", "kavel",
             kavel_paint_motif() + "move 260 190\npasses 1\n" + dump("paint.dump") +
                 dialog("F1", "TREE.PAT") + "passes 1\n" + dump("saved.dump") + "key ESC\n"},
        Case{"kavel_saves_a_new_name_and_loads_it", "kavel",
             kavel_paint_motif() + dialog("F1", "MINE.PAT") + "passes 1\n" +
                 dialog("F2", "MINE.PAT") + "passes 1\n" + dump("loaded.dump") + "key ESC\n"},
        Case{"kavel_tone_sheet_and_small_tiles",
             "kavel",
             "passes 1\nkey F8\npasses 1\n" + dump("tone.dump") +
                 "key F10\npasses 2\nmove 150 150\npasses 2\nkey F4\ntype 24\nkey ENTER\n"
                 "type 24\nkey ENTER\n" +
                 dump("sheet.dump") + "key ESC\n",
             {"16", "8"}},
        Case{"kavel_undo_and_redo", "kavel",
             kavel_paint_motif() + "passes 1\n" + dump("painted.dump") +
                 "key CTRL+Z\npasses 1\nkey CTRL+Z\npasses 1\n" + dump("undone.dump") +
                 "key CTRL+Y\npasses 1\n" + dump("redone.dump") + "key ESC\n"},
        Case{"kavel_without_mouse", "kavel", "key ESC\n", {}, nullptr, {{"TEGEL_NO_MOUSE", "1"}}},
        Case{"kavel_script_ends", "kavel", "passes 2\n" + dump("start.dump")},
        Case{"dorne_loads_paints_and_saves", "dorne",
             dialog("F3", "TREE.PAT") + "passes 1\n" + dump("loaded.dump") + dorne_paint_run() +
                 "move 240 30\npasses 1\n" + dump("painted.dump") + dialog("F1", "TREE.MAP") +
                 "passes 1\n" + dump("saved.dump") + "key ESC\n"},
        Case{"dorne_small_map_and_missing_file", "dorne",
             "passes 1\n" + dialog("F5", "5") + "type 5\nkey ENTER\npasses 1\n" +
                 dump("small.dump") + dialog("F2", "NONE.MAP") + "passes 1\n" + dump("none.dump") +
                 "key ESC\n"},
        Case{"velkor_walks", "velkor", velkor_walk()},
        Case{"velkor_without_its_map",
             "velkor",
             "passes 2\nkey ESC\n",
             {},
             [](const Session& s) { fs::remove(s.path("tree.map")); }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
