// The tile editor's file keys run as scripted sessions: the tile file bytes F1 writes after
// the other commands, the refusals that must leave the set alone, and the dialogs.
#include "kavel/files.h"
#include "tests/kavel/import_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace import_fixtures;

namespace {

const std::string QUIT = "key ESC\n";

// The default set as F1 writes it right after start-up.
Bytes default_file() {
    Bytes b = words({16, 16, 255});
    const Bytes blank = startup_blank16();
    for (int k = 0; k < 255; k++) b.insert(b.end(), blank.begin(), blank.end());
    return b;
}

// A whole set of one blank tile, as F1 writes it.
Bytes blank_set(uint16_t w, const Bytes& blank) {
    const uint16_t n = static_cast<uint16_t>(65535 / (w * w));
    Bytes b = words({w, w, n});
    for (int k = 0; k < n; k++) b.insert(b.end(), blank.begin(), blank.end());
    return b;
}

std::string new_set(const std::string& w, const std::string& h) {
    return dialog("F4", {w, h});
}

TEST(TileFiles, DefaultSetIsSavedWhole) {
    Session s;
    const RunResult r = run_kavel(s, save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes f = s.read("out.til");
    ASSERT_EQ(f.size(), 65286u);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 6), Bytes({0x10, 0x00, 0x10, 0x00, 0xFF, 0x00}));
    EXPECT_EQ(f, default_file());
}

TEST(TileFiles, NewSetOf8x8IsSavedWithItsOwnHeaderAndBlankTiles) {
    Session s;
    const RunResult r = run_kavel(s, new_set("8", "8") + save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes f = s.read("out.til");
    ASSERT_EQ(f.size(), 65478u);
    EXPECT_EQ(word_at(f, 0), 8);
    EXPECT_EQ(word_at(f, 2), 8);
    EXPECT_EQ(word_at(f, 4), 1023);
    EXPECT_EQ(f, blank_set(8, reset_blank(8)));
}

TEST(TileFiles, NewSetOfTheSameSizeReplacesEveryTileByTheSquareBlank) {
    Session s;
    const RunResult r = run_kavel(s, new_set("16", "16") + save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("out.til"), blank_set(16, reset_blank(16)));
}

struct NewSetCase {
    const char* name;
    const char* w;
    const char* h;
};

void PrintTo(const NewSetCase& c, std::ostream* os) {
    *os << c.name;
}

class NewSetRefused : public ::testing::TestWithParam<NewSetCase> {};

// An empty answer, and sizes the editor cannot hold, leave the set as it was.
TEST_P(NewSetRefused, LeavesTheSetAlone) {
    Session s;
    const NewSetCase& c = GetParam();
    const RunResult r = run_kavel(s, new_set(c.w, c.h) + save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("out.til"), default_file());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NewSetRefused,
    ::testing::Values(NewSetCase{"EmptyWidth", "", "8"}, NewSetCase{"EmptyHeight", "8", ""},
                      NewSetCase{"BothEmpty", "", ""}, NewSetCase{"ZeroWidth", "0", "16"},
                      NewSetCase{"NotANumber", "AB", "8"},
                      NewSetCase{"BlockPast64K", "100", "100"}, // 9 x 10000 bytes
                      NewSetCase{"TilePast16Bits", "999", "999"},
                      NewSetCase{"Negative", "-1", "1"}), // 65535 x 1
    [](const auto& info) { return std::string(info.param.name); });

TEST(TileFiles, SizeAnswersLongerThanTheirBufferAreCut) {
    Session s;
    // Only three digits are kept: "0088" and "0089" both give 8.
    const RunResult r = run_kavel(s, new_set("0088", "0089") + save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("out.til"), blank_set(8, reset_blank(8)));
}

TEST(TileFiles, Loading8x8FileSwitchesTheSizeAndReadsEveryTile) {
    Session s;
    const Bytes t8 = tile_file(8, 8, 1023, 1023);
    s.write("t8.til", t8);
    const RunResult r = run_kavel(s, dialog("F2", "T8.TIL") + "passes 1\ndump edit.dump\n" +
                                         save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("out.til"), t8);
    // The canvas shows block position 0: its first cell has tile 0's first pixel (zoom 8).
    const Frame f = s.frame("edit.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(f.at(5, 5), tile_byte(0, 0));
    EXPECT_EQ(f.at(5 + 8 * 9, 5), tile_byte(1, 1)); // canvas column 9: tile 1, pixel 1
}

TEST(TileFiles, HeaderCountIsIgnoredOnLoad) {
    Session s;
    s.write("ten.til", tile_file(16, 16, 10, 255));
    const RunResult r = run_kavel(s, dialog("F2", "TEN.TIL") + save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("out.til"), tile_file(16, 16, 255, 255));
}

TEST(TileFiles, ShortFileFillsOnlyTheSlotsItReaches) {
    Session s;
    Bytes f = tile_file(8, 8, 1023, 5);
    f.resize(6 + 5 * 64 - 10); // the fifth tile ends early
    s.write("short.til", f);
    const RunResult r = run_kavel(s, dialog("F2", "SHORT.TIL") + save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes out = s.read("out.til");
    ASSERT_EQ(out.size(), 65478u);
    EXPECT_EQ(Bytes(out.begin() + 6, out.begin() + 6 + 4 * 64 + 54), Bytes(f.begin() + 6, f.end()));
    const Bytes blank = reset_blank(8);
    EXPECT_EQ(Bytes(out.begin() + 6 + 4 * 64 + 54, out.begin() + 6 + 5 * 64),
              Bytes(blank.begin() + 54, blank.end()));
    for (int k = 5; k < 1023; k++) ASSERT_EQ(tile_of(out, k, 64), blank) << "tile " << k;
}

struct BadLoad {
    const char* name;
    Bytes file;  // written as "bad.til" unless empty
    bool folder; // a folder named "bad.til" instead
};

void PrintTo(const BadLoad& c, std::ostream* os) {
    *os << c.name;
}

class LoadRefused : public ::testing::TestWithParam<BadLoad> {};

// Loading or appending what is not a usable tile file changes nothing.
TEST_P(LoadRefused, LoadAndAppendLeaveTheSetAlone) {
    Session s;
    const BadLoad& c = GetParam();
    if (c.folder)
        std::filesystem::create_directory(s.path("bad.til"));
    else if (!c.file.empty())
        s.write("bad.til", c.file);
    // An append reads no size from the header; these files hold no tile bytes to take.
    const RunResult r = run_kavel(s, dialog("F2", "BAD.TIL") + save_as("ONE.TIL") +
                                         dialog("F3", "BAD.TIL") + save_as("TWO.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("one.til"), default_file());
    EXPECT_EQ(s.read("two.til"), default_file());
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadRefused,
    ::testing::Values(BadLoad{"Missing", {}, false}, BadLoad{"Folder", {}, true},
                      BadLoad{"ShorterThanHeader", Bytes{8, 0, 8}, false},
                      BadLoad{"ZeroWidth", tile_file(0, 16, 1, 0), false},
                      BadLoad{"ZeroHeight", tile_file(16, 0, 1, 0), false},
                      BadLoad{"BlockPast64K", tile_file(100, 100, 1, 0), false},
                      BadLoad{"TilePast16Bits", tile_file(300, 300, 1, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TileFiles, AppendAtPositionZeroReplacesTheFirstTiles) {
    Session s;
    s.write("ten.til", tile_file(16, 16, 10, 10, 100));
    const RunResult r = run_kavel(s, dialog("F3", "TEN.TIL") + save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes out = s.read("out.til");
    ASSERT_EQ(out.size(), 65286u);
    EXPECT_EQ(word_at(out, 4), 255); // the save writes the store as allocated
    for (int k = 0; k < 10; k++)
        EXPECT_EQ(tile_of(out, k, 256), tile_of(tile_file(16, 16, 10, 10, 100), k, 256));
    for (int k = 10; k < 255; k++) ASSERT_EQ(tile_of(out, k, 256), startup_blank16()) << k;
}

TEST(TileFiles, AppendedTilesOfAnotherSizeAreReadAsTilesOfTheCurrentSize) {
    Session s;
    const Bytes f = tile_file(8, 8, 8, 8); // 512 bytes: two 16 x 16 tiles
    s.write("small.til", f);
    const RunResult r = run_kavel(s, dialog("F3", "SMALL.TIL") + save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes out = s.read("out.til");
    ASSERT_EQ(out.size(), 65286u);
    EXPECT_EQ(word_at(out, 0), 16);
    EXPECT_EQ(Bytes(out.begin() + 6, out.begin() + 6 + 512), Bytes(f.begin() + 6, f.end()));
    EXPECT_EQ(tile_of(out, 2, 256), startup_blank16());
}

// The block is moved to 250 with the arrow icons (right button: no tone), then a ten-tile
// file is appended: the five tiles that fit are taken, nothing is written past the store,
// and a second append (now past the store) takes nothing.
TEST(TileFiles, AppendNearTheEndTakesOnlyTheTilesThatFit) {
    Session s;
    s.write("ten.til", tile_file(16, 16, 10, 10, 100));
    s.write("more.til", tile_file(16, 16, 10, 10, 50));
    const std::string script = "move 246 62\npress right\npasses 12\nrelease right\npasses 1\n"
                               "move 246 78\npress right\npasses 10\nrelease right\npasses 1\n" +
                               dialog("F3", "TEN.TIL") + dialog("F3", "MORE.TIL") +
                               save_as("OUT.TIL") + QUIT;
    const RunResult r = run_kavel(s, script);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes out = s.read("out.til");
    ASSERT_EQ(out.size(), 65286u);
    for (int k = 0; k < 250; k++) ASSERT_EQ(tile_of(out, k, 256), startup_blank16()) << k;
    for (int k = 250; k < 255; k++)
        EXPECT_EQ(tile_of(out, k, 256), tile_of(tile_file(16, 16, 10, 10, 100), k - 250, 256));
}

TEST(TileFiles, SavingWhereNoFileCanBeMadeChangesNothing) {
    Session s;
    std::filesystem::create_directory(s.path("dir.til"));
    s.write("keep.til", Bytes{1, 2, 3});
    const RunResult r =
        run_kavel(s, save_as("NODIR/X.TIL") + save_as("DIR.TIL") + "passes 1\n" + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(s.exists("nodir"));
    EXPECT_TRUE(std::filesystem::is_directory(s.path("dir.til")));
    EXPECT_TRUE(std::filesystem::is_empty(s.path("dir.til")));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(s.dir()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"PALETTE.PLT", "dir.til", "keep.til"}));
}

TEST(TileFiles, SavingReplacesAnExistingFile) {
    Session s;
    s.write("OUT.TIL", Bytes(70000, 9));
    const RunResult r = run_kavel(s, save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("OUT.TIL"), default_file());
}

TEST(TileFiles, NameLongerThanItsBufferIsCut) {
    Session s;
    const RunResult r = run_kavel(s, save_as("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("abcdefghijklmnopqrs"), default_file());
}

TEST(TileFiles, EmptyNameDoesNothing) {
    Session s;
    const RunResult r = run_kavel(s, "passes 1\ndump before.dump\n" + save_as("") +
                                         dialog("F2", "") + dialog("F3", "") + dialog("F5", "") +
                                         "passes 1\ndump after.dump\n" + save_as("OUT.TIL") + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("before.dump"), s.read("after.dump"));
    EXPECT_EQ(s.read("out.til"), default_file());
}

TEST(Palette, FileReprogramsThePaletteAndMissingFileKeepsIt) {
    Session s;
    s.write("PALETTE.PLT", palette_file(3));
    const Bytes other = palette_file(200);
    s.write("other.plt", other);
    const RunResult r =
        run_kavel(s, "passes 1\ndump before.dump\n" + dialog("F5", "NONE.PLT") +
                         "passes 1\npalette kept.pal\n" + dialog("F5", "OTHER.PLT") +
                         "passes 1\npalette new.pal\ndump after.dump\n" + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("kept.pal"), programmed(palette_file(3)));
    EXPECT_EQ(s.read("new.pal"), programmed(other));
    // No pixel is redrawn: only the colours change.
    EXPECT_EQ(s.read("before.dump"), s.read("after.dump"));
}

TEST(Palette, ShortFileLeavesTheEntriesItDoesNotReachBlack) {
    Session s;
    const Bytes other = palette_file(200);
    s.write("short.plt", Bytes(other.begin(), other.begin() + 30));
    const RunResult r =
        run_kavel(s, dialog("F5", "SHORT.PLT") + "passes 1\npalette new.pal\n" + QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes want(768, 0);
    for (int i = 0; i < 30; i++) want[static_cast<std::size_t>(i)] = other[i] >> 2;
    EXPECT_EQ(s.read("new.pal"), want);
}

// ---- Redrawing by mode ------------------------------------------------------------------------

struct RedrawCase {
    const char* name;
    const char* to_mode; // keys (and passes) that reach the mode
    const char* command; // the file command
    int check;           // 0: screen unchanged; 1: sheet layout; 2: canvas all 15; 3: canvas blank
};

void PrintTo(const RedrawCase& c, std::ostream* os) {
    *os << c.name;
}

class Redraw : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(Redraw, FollowsTheMode) {
    Session s;
    const RedrawCase& c = GetParam();
    s.write("t8.til", tile_file(8, 8, 1023, 1023));
    s.write("ten.til", tile_file(16, 16, 10, 10));
    const RunResult r =
        run_kavel(s, std::string(c.to_mode) + "move 150 150\npasses 3\n" + "dump before.dump\n" +
                         c.command + "passes 1\ndump after.dump\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame before = s.frame("before.dump"), after = s.frame("after.dump");
    ASSERT_TRUE(before.valid());
    ASSERT_TRUE(after.valid());
    switch (c.check) {
    case 0:
        EXPECT_EQ(after.px, before.px);
        break;
    case 1: // the panels right of the sheet: fill 64 above, 72 below, an empty board frame
        EXPECT_EQ(after.at(315, 75), 64);
        EXPECT_EQ(after.at(315, 195), 72);
        EXPECT_EQ(after.at(211 + 1, 91 + 1), 0);
        EXPECT_EQ(after.at(211 + 5, 91 + 5), 72);
        break;
    case 2: // every canvas cell in colour 15
        for (int m = 0; m < 48; m++)
            for (int n = 0; n < 48; n++)
                ASSERT_EQ(after.at(4 + 4 * n, 4 + 4 * m), 15) << n << "," << m;
        break;
    case 3: { // the canvas shows the square blank tile of the new set (8 x 8, zoom 8)
        const Bytes blank = reset_blank(8);
        for (int m = 0; m < 24; m++)
            for (int n = 0; n < 24; n++)
                ASSERT_EQ(after.at(4 + 8 * n, 4 + 8 * m),
                          blank[static_cast<std::size_t>((m % 8) * 8 + n % 8)])
                    << n << "," << m;
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Redraw,
    ::testing::Values(
        RedrawCase{"LoadInSheetModeDrawsNothing", "key F10\npasses 2\n",
                   "key F2\ntype t8.til\nkey ENTER\n", 0},
        RedrawCase{"AppendInSheetModeDrawsTheLayout", "key F10\npasses 2\n",
                   "key F3\ntype ten.til\nkey ENTER\n", 1},
        RedrawCase{"NewSetInPictureModeDrawsTheLayout", "key F10\nkey F10\npasses 3\n",
                   "key F4\ntype 8\nkey ENTER\ntype 8\nkey ENTER\n", 1},
        RedrawCase{"AppendInEditorModeClearsTo15", "", "key F3\ntype ten.til\nkey ENTER\n", 2},
        RedrawCase{"NewSetInEditorModeDrawsTheEditor", "",
                   "key F4\ntype 8\nkey ENTER\ntype 8\nkey ENTER\n", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// F4 in the editor mode clears the canvas before the screen is laid out for the new size; the
// clearing stays within the old canvas, so the strip, band and row that the editor screen never
// covers keep the picture shown before.
TEST(TileFiles, NewSetKeepsWhatTheEditorScreenLeavesUncovered) {
    Session s;
    s.write("p.pcx", pcx_picture(
                         320, 200, 320, [](int x, int y) { return uint8_t(1 + (x + y) % 200); },
                         palette_file(9)));
    const std::string to_picture_and_back = "key F6\nkey ENTER\npasses 2\nmove 100 100\n"
                                            "key F10\npasses 2\nkey F10\npasses 2\nkey F10\n";
    const RunResult r = run_kavel(s,
                                  to_picture_and_back + "passes 2\ndump before.dump\n" +
                                      "key F4\ntype 20\nkey ENTER\ntype 20\nkey ENTER\n"
                                      "passes 1\ndump after.dump\nkey ESC\n",
                                  {"8", "8"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame before = s.frame("before.dump"), after = s.frame("after.dump");
    ASSERT_TRUE(before.valid());
    ASSERT_TRUE(after.valid());
    auto uncovered = [](int x, int y) {
        return (x >= 200 && x <= 204 && y >= 80) || (x >= 205 && y >= 80 && y <= 84) ||
               (x >= 200 && y == 199);
    };
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            if (!uncovered(x, y)) continue;
            if (x <= 204 || y == 199) {
                ASSERT_NE(before.at(x, y), 0) << "picture at " << x << "," << y;
            }
            ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
        }
}

// ---- Dialogs ---------------------------------------------------------------------------------

struct DialogCase {
    const char* name;
    const char* keys;   // the function key and what is typed before the dump
    int x1, y1, x2, y2; // the window
    int px, py;         // the prompt (the last one drawn)
    const char* prompt;
    int ex, ey; // the line being typed
    const char* typed;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

class Dialogs : public ::testing::TestWithParam<DialogCase> {};

// With a font of solid glyphs the prompt and the echo show as filled cells, so the dump taken
// while the line is read (the blocking read runs the script on past "passes") shows where each
// is drawn; closing restores the screen.
TEST_P(Dialogs, AreDrawnInPlaceAndRestoreTheScreen) {
    Session s;
    const DialogCase& c = GetParam();
    s.write("ENG.FNT", solid_font());
    const RunResult r =
        run_kavel(s, std::string("passes 1\ndump before.dump\n") + c.keys +
                         "\npasses 1\ndump during.dump\nkey BACKSPACE\nkey BACKSPACE\n"
                         "key ENTER\nkey ENTER\npasses 1\ndump after.dump\n" +
                         QUIT);
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame before = s.frame("before.dump"), during = s.frame("during.dump");
    ASSERT_TRUE(before.valid());
    ASSERT_TRUE(during.valid());
    EXPECT_EQ(s.read("after.dump"), s.read("before.dump"));

    // The window: a raised panel filled with 88, nothing outside it touched.
    EXPECT_EQ(during.at(c.x1, c.y1 + 1), 15);
    EXPECT_EQ(during.at(c.x1 + 1, c.y1), 15);
    EXPECT_EQ(during.at(c.x2, c.y1 + 1), 0);
    EXPECT_EQ(during.at(c.x1 + 1, c.y2), 0);
    EXPECT_EQ(during.at(c.x2 - 1, c.y2 - 1), 88);
    EXPECT_EQ(during.at(c.x1 + 1, c.y1 + 1), 88);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            if (x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2) continue;
            ASSERT_EQ(during.at(x, y), before.at(x, y)) << x << ", " << y;
        }

    EXPECT_EQ(text_mismatch(during, c.px, c.py, c.prompt, 0, 88), "");
    EXPECT_EQ(text_mismatch(during, c.ex, c.ey, c.typed, 0, 88), "");
    // The cursor waits in the next cell: an outline of 88 ^ 7 with its corners kept.
    const int cx = c.ex + 8 * static_cast<int>(std::string(c.typed).size());
    EXPECT_EQ(during.at(cx + 3, c.ey), 88 ^ 7);
    EXPECT_EQ(during.at(cx, c.ey), 88);
    EXPECT_EQ(during.at(cx + 3, c.ey + 3), 88);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Dialogs,
    ::testing::Values(DialogCase{"Save", "key F1\ntype ab", 30, 80, 180, 122, 40, 90,
                                 "SAVE FILE NAME", 40, 105, "AB"},
                      DialogCase{"Load", "key F2\ntype ab", 30, 80, 180, 122, 40, 90,
                                 "LOAD FILE NAME", 40, 105, "AB"},
                      DialogCase{"Append", "key F3\ntype ab", 30, 80, 180, 122, 40, 90,
                                 "CLOAD FILE NAME", 40, 105, "AB"},
                      DialogCase{"NewSetWidth", "key F4\ntype 12", 30, 80, 180, 122, 50, 91,
                                 "X SIZE =", 132, 91, "12"},
                      DialogCase{"NewSetHeight", "key F4\ntype 12\nkey ENTER\ntype 3", 30, 80, 180,
                                 122, 50, 104, "Y SIZE =", 132, 104, "3"},
                      DialogCase{"Palette", "key F5\ntype ab", 25, 80, 181, 122, 35, 90,
                                 "PALETTE FILE NAME", 35, 105, "AB"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
