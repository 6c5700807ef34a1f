// DOS-style file access: names without regard to case, searches, and the safe save.
#include "platform/dosfs.h"
#include "platform/pc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the file calls on real files in a fresh temporary folder, which is made the current one so
// that tests can use bare names. A save goes through a temporary beside its target: staging writes
// it, committing moves it into place and discarding removes it. Tests therefore check the folder's
// entries as well as contents and modes, since a leftover temporary shows up as an extra entry.
// Forked children play the writer that is killed or hits a size limit.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "tegel-files-XXXXXX").string();
        // mkdtemp replaces the X's in place, so templ must be writable and holds the real folder
        // name afterwards.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        old_cwd = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        // Leave the folder before deleting it, or the process would be left with a current folder
        // that no longer exists.
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
    static void put(const std::string& name, const std::string& text) {
        // The unnamed stream is closed at the end of the statement, so the text is in the file
        // before the next call looks at it.
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string get(const std::string& name) {
        // A missing file reads as empty text, so a test for absence needs fs::exists instead.
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Takes over the stream and closes it; callers must not use f afterwards.
    static std::string read_all(std::FILE* f) {
        std::string s;
        char buf[64];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
        std::fclose(f);
        return s;
    }
    fs::path dir, old_cwd;
};

TEST_F(Files, OpenMatchesWithoutRegardToCaseAndExactWins) {
    put("tree.pat", "lower");
    std::FILE* f = dos_open_read("TREE.PAT");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "lower");
    // On a case-sensitive file system this is a second file beside tree.pat, so both names now
    // match without regard to case and only the exact spelling can decide.
    put("TREE.PAT", "upper");
    f = dos_open_read("TREE.PAT");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "upper");
    f = dos_open_read("tree.pat");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "lower");
    // The folder part of a path is matched without regard to case too, not just the file name.
    fs::create_directory("Gfx");
    put("Gfx/Hero01.img", "hero");
    f = dos_open_read("GFX/HERO01.IMG");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "hero");
}

TEST_F(Files, OpenRefusesWhatIsNoOrdinaryFile) {
    fs::create_directory("map.dat");
    EXPECT_EQ(dos_open_read("MAP.DAT"), nullptr);
    EXPECT_EQ(dos_open_read("missing"), nullptr);
    EXPECT_EQ(dos_open_read(""), nullptr);
    EXPECT_EQ(dos_open_read("nofolder/x"), nullptr);
}

TEST_F(Files, ReadTakesUpToTheLimitAndClosesTheStream) {
    const std::string big(200000, 'x'); // more than one piece of the read
    put("Big.Bin", big + "tail");
    std::vector<uint8_t> out;
    std::FILE* stream = nullptr; // the file while it is open
    // The file holds 200004 bytes; a limit of 200002 cuts the tail after "ta".
    ASSERT_TRUE(dos_read_file("BIG.BIN", 200002, out, stream));
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(std::string(out.begin(), out.end()), big + "ta");
    ASSERT_TRUE(dos_read_file("big.bin", 1u << 30, out));
    EXPECT_EQ(out.size(), big.size() + 4) << "a short file gives what it holds";
    put("empty", "");
    ASSERT_TRUE(dos_read_file("EMPTY", 10, out));
    EXPECT_TRUE(out.empty());
    // A limit of 0 is a successful read of nothing, unlike the failures below, which return false.
    ASSERT_TRUE(dos_read_file("big.bin", 0, out));
    EXPECT_TRUE(out.empty());

    out = {7};
    fs::create_directory("folder");
    EXPECT_FALSE(dos_read_file("FOLDER", 10, out));
    EXPECT_FALSE(dos_read_file("missing", 10, out, stream));
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(out, std::vector<uint8_t>{7}) << "a failed read leaves out alone";
}

TEST_F(Files, SearchFindsOrdinaryFilesInAStableOrder) {
    put("b.PCX", "12345");
    put("A.pcx", "1");
    put("c.pcx.bak", "");
    put("d.txt", "");
    fs::create_directory("dir.pcx");
    // Names an open would refuse are not listed: what is listed always opens.
    put("my art.pcx", "1");
    put("q?.pcx", "1");
    put("tab\t.pcx", "1");
    const auto found = dos_find("*.pcx");
    // Two of eight entries remain: the pattern must match to the end of the name, which drops
    // c.pcx.bak, and the folder dir.pcx is no ordinary file. The order does not follow creation,
    // as b.PCX was made first.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "A.pcx");
    EXPECT_EQ(found[0].size, 1u);
    EXPECT_EQ(found[1].name, "b.PCX");
    EXPECT_EQ(found[1].size, 5u);
    EXPECT_TRUE(dos_find("*.gif").empty());
}

TEST_F(Files, SaveCreatesLowerCaseOrReplacesTheMatchingFile) {
    const char data[] = "abc";
    ASSERT_TRUE(dos_save("TREE.MAP", data, 3));
    EXPECT_EQ(get("tree.map"), "abc");
    EXPECT_FALSE(fs::exists("TREE.MAP"));

    put("Hero.Img", "old");
    chmod("Hero.Img", 0640);
    // The existing spelling Hero.Img is kept, whereas the new file above got a lower-case name.
    // Passing 2 of the 3 bytes shows that the length decides what is written.
    ASSERT_TRUE(dos_save("HERO.IMG", data, 2));
    EXPECT_EQ(get("Hero.Img"), "ab");
    EXPECT_FALSE(fs::exists("hero.img"));
    struct stat st;
    ASSERT_EQ(stat("Hero.Img", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's mode is kept";

    ASSERT_TRUE(dos_save("empty.pat", data, 0));
    EXPECT_EQ(fs::file_size("empty.pat"), 0u);
    // The three are tree.map, Hero.Img and empty.pat. The iterator also returns names that begin
    // with a dot, so a forgotten temporary would be counted.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3)
        << "no temporary is left behind";
}

TEST_F(Files, StagedFilesReplaceNothingUntilCommitted) {
    put("Keep.Png", "old");
    const char data[] = "abcdef";
    DosStaged a, b;
    // These calls return an error text, and an empty one means success.
    ASSERT_EQ(dos_stage_file("Keep.Png", data, 3, a), "");
    ASSERT_EQ(dos_stage_file("new.tmx", data, 6, b), "");
    EXPECT_EQ(get("Keep.Png"), "old");
    EXPECT_FALSE(fs::exists("new.tmx"));
    ASSERT_EQ(dos_commit_file(a), "");
    dos_discard_file(b);
    EXPECT_EQ(get("Keep.Png"), "abc");
    EXPECT_FALSE(fs::exists("new.tmx"));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1)
        << "no temporary is left behind";
    DosStaged c;
    EXPECT_EQ(dos_stage_file("nowhere/x.png", data, 3, c), "no such file or directory");
    // The failed staging left c empty, so committing it reports an error and touches no file.
    EXPECT_EQ(dos_commit_file(c), "nothing staged");
}

// The names in the current folder.
std::vector<std::string> listing() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(".")) out.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets the tests compare with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

// A save removes the temporaries of writers that are gone (nobody holds their lock), and never
// one that a writer still holds, nor what is not an ordinary file.
TEST_F(Files, SaveRemovesOnlyTemporariesWhoseWriterIsGone) {
    put(".tegel-save-left1", "half");
    put(".tegel-save-held", "being written");
    fs::create_directory(".tegel-save-folder");
    put("other.txt", "x");
    const int held = open(".tegel-save-held", O_RDONLY);
    ASSERT_GE(held, 0);
    // An flock lock belongs to the open file, not to the process, so a separate open made inside
    // dos_write_file meets a conflict here. That lets the test play the other writer itself.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(dos_write_file("tree.pat", "abc", 3), "");
    EXPECT_EQ(listing(), (std::vector<std::string>{".tegel-save-folder", ".tegel-save-held",
                                                   "other.txt", "tree.pat"}));
    EXPECT_EQ(get(".tegel-save-held"), "being written");
    // Closing releases the lock, so this file now counts as abandoned and is gone from the second
    // listing.
    close(held);
    // Staged files are locked until they go into place: another save leaves them alone.
    DosStaged staged;
    ASSERT_EQ(dos_stage_file("map.tmx", "xyz", 3, staged), "");
    EXPECT_EQ(dos_write_file("tree.pat", "abcd", 4), "");
    ASSERT_EQ(dos_commit_file(staged), "");
    EXPECT_EQ(get("map.tmx"), "xyz");
    EXPECT_EQ(listing(),
              (std::vector<std::string>{".tegel-save-folder", "map.tmx", "other.txt", "tree.pat"}));
}

// Saves killed at any moment leave no temporary that lasts past the next save, and the file is
// always one of the versions written, whole.
TEST_F(Files, KilledSavesLeaveNothingBehind) {
    // Equal sizes and a single repeated letter each: a cut-off file or a mixture of two saves
    // equals neither string.
    const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
    put("tree.pat", a);
    unsigned seed = 1;
    for (int round = 0; round < 40; round++) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; i++) dos_write_file("tree.pat", i % 2 ? a.data() : b.data(), a.size());
        }
        // Waits 200 to 5199 microseconds, so the kill lands at different points of a save. The
        // fixed seed repeats the same series of waits on each run.
        usleep(200 + rand_r(&seed) % 5000);
        kill(child, SIGKILL);
        int status = 0;
        // Once the child has been reaped, its locks are released and nothing writes any more, so
        // the file can be read and the next round started.
        waitpid(child, &status, 0);
        const std::string now = get("tree.pat");
        EXPECT_TRUE(now == a || now == b) << round;
    }
    // One undisturbed save has to clear whatever the killed children left.
    EXPECT_EQ(dos_write_file("tree.pat", "done", 4), "");
    EXPECT_EQ(listing(), std::vector<std::string>{"tree.pat"});
}

TEST_F(Files, SaveRefusesWithNothingChanged) {
    const char data[] = "new";
    fs::create_directory("folder.pat");
    EXPECT_FALSE(dos_save("FOLDER.PAT", data, 3));
    EXPECT_TRUE(fs::is_directory("folder.pat"));
    EXPECT_FALSE(dos_save("nowhere/x.pat", data, 3));
    EXPECT_FALSE(dos_save("", data, 3));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(Files, FullDiskKeepsTheOldFileByteForByte) {
    const std::string old(5000, 'o');
    put("keep.pat", old);
    const std::string big(100000, 'n');
    // The limit is set in a child, because it holds for a whole process and would also restrict
    // the tests that follow.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        struct rlimit lim = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &lim);
        // The status is inverted: 0 means that dos_save reported failure, as it should with 100000
        // bytes against a limit of 4096. _exit leaves without running the exit handlers copied
        // from the parent.
        _exit(dos_save("KEEP.PAT", big.data(), big.size()) ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must report the failure";
    // A save that wrote straight into keep.pat would have replaced its first bytes before reaching
    // the limit.
    EXPECT_EQ(get("keep.pat"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1)
        << "the temporary is removed";
}

} // namespace

namespace {

TEST_F(Files, RefusedNamesCreateNothing) {
    const char data[] = "x";
    for (const char* name : {"q\x1b", "tab\tname", "a*b", "a?b", "x:y", "a|b", "a<b", "a>b", "a\"b",
                             "a+b", "a,b", "a;b", "a=b", "a[b", "a]b", "my tree.pat"}) {
        EXPECT_FALSE(dos_save(name, data, 1)) << name;
        EXPECT_EQ(dos_open_read(name), nullptr) << name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 0);
    EXPECT_TRUE(dos_save("ok-name_1.pat", data, 1)) << "other printable characters are fine";
}

TEST_F(Files, SaveThroughLinksWritesTheTargetAndKeepsTheLink) {
    fs::create_directory("art");
    put("art/tiles.pat", "old");
    chmod("art/tiles.pat", 0600);
    fs::create_symlink("art/tiles.pat", "tree.pat");
    // Two links in a row: chain.pat leads to tree.pat and that to art/tiles.pat. The save also
    // asks in capitals, so the link's own name has to be matched first.
    fs::create_symlink("tree.pat", "chain.pat");
    ASSERT_TRUE(dos_save("CHAIN.PAT", "new", 3));
    EXPECT_EQ(get("art/tiles.pat"), "new");
    // Renaming a temporary onto the link's name would have turned the link into an ordinary file
    // and left the target old.
    EXPECT_TRUE(fs::is_symlink("tree.pat"));
    EXPECT_TRUE(fs::is_symlink("chain.pat"));
    struct stat st;
    ASSERT_EQ(stat("art/tiles.pat", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator("art"), fs::directory_iterator()), 1)
        << "the temporary was made and renamed in the target's folder";

    // The links point at each other, so there is no target to find; the save must give up with
    // false instead of following them forever.
    fs::create_symlink("loop2", "loop1");
    fs::create_symlink("loop1", "loop2");
    EXPECT_FALSE(dos_save("loop1", "x", 1));
    EXPECT_TRUE(fs::is_symlink("loop1"));
}

} // namespace
