// Runs the real mkdata into a scratch folder and reads its files back the way the programs
// read them.
#include "formats/bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The command goes through the shell, so callers put their own quotes round each path in args. A
// child that did not exit normally gives -1, which no exit status can equal.
int run_mkdata(const std::string& args) {
    const std::string cmd = std::string("'") + MKDATA_PATH + "' " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty vector rather than an error, so a size check or a
// bounds-checked read has to notice it.
Bytes slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bounds check turns a short file into an exception that fails the test, instead of a read
// beyond the buffer. The last offset allowed is size - 2.
unsigned le16(const Bytes& b, size_t at) {
    if (at + 2 > b.size()) throw std::out_of_range("le16: beyond the end");
    return formats::get_word(b.data(), b.size(), at);
}

// Only names a path and creates nothing. The process id keeps runs at the same time apart, the tag
// keeps the folders of one run apart.
fs::path scratch(const std::string& tag) {
    return fs::temp_directory_path() / ("tegel_mkdata_" + tag + "_" + std::to_string(getpid()));
}

// The weights add up to 1, so brightness runs from 0 to 255 like the palette bytes. Entry 255
// reads bytes 765 to 767; at() throws if the palette is shorter.
double luma(const Bytes& pal, int i) {
    return 0.299 * pal.at(3 * i) + 0.587 * pal.at(3 * i + 1) + 0.114 * pal.at(3 * i + 2);
}

// Runs mkdata once for the whole suite. The tests share that one output folder and only read from
// it, which keeps them independent of their order; a test that writes needs a folder of its own.
class Data : public ::testing::Test {
  protected:
    static fs::path dir;
    static void SetUpTestSuite() {
        dir = scratch("data") / "new" / "folder"; // mkdata creates missing folders
        // Two steps up from "new/folder" is the scratch folder itself. Clearing it first makes
        // sure mkdata really has to create the missing levels.
        fs::remove_all(dir.parent_path().parent_path());
        ASSERT_EQ(run_mkdata("'" + dir.string() + "'"), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir.parent_path().parent_path()); }
    static Bytes file(const std::string& name) { return slurp(dir / name); }
};
fs::path Data::dir;

// Pads to two digits, so 7 gives HERO07.IMG and 12 gives HERO12.IMG; n must lie within 0 to 99.
std::string hero_name(int n) {
    return std::string("HERO") + char('0' + n / 10) + char('0' + n % 10) + ".IMG";
}

// The sizes follow from the layouts: 768 is 256 colours of 3 bytes, 352 is 44 glyphs of 8 bytes,
// 1156 is a 4-byte header and 32 x 36 pixels. tree.pat, tree.map and SAMPLE.PCX are not listed
// here; their own tests work out their lengths from their contents.
TEST_F(Data, EveryFileHasItsFixedSize) {
    const std::vector<std::pair<std::string, size_t>> sizes = {
        {"PALETTE.PLT", 768}, {"sprite.plt", 768},  {"ENG.FNT", 352},     {"MOUSE.FNT", 64},
        {"sound.snd", 23},    {"HERO01.IMG", 1156}, {"HERO02.IMG", 1156}, {"HERO03.IMG", 1156},
        {"HERO04.IMG", 1156}, {"HERO05.IMG", 1156}, {"HERO06.IMG", 1156}, {"HERO07.IMG", 1156},
        {"HERO08.IMG", 2564}, {"HERO09.IMG", 2564}, {"HERO10.IMG", 2564}, {"HERO11.IMG", 2564},
        {"HERO12.IMG", 1444},
    };
    for (const auto& [name, size] : sizes) {
        // Stops here on a missing file, because file_size would throw and hide which name was at
        // fault.
        ASSERT_TRUE(fs::exists(dir / name)) << name;
        EXPECT_EQ(fs::file_size(dir / name), size) << name;
    }
}

TEST_F(Data, HeroPatternsFillTheirFilesAndAreOutlined) {
    const Bytes pal = file("sprite.plt");
    std::set<Bytes> walk;
    for (int n = 1; n <= 12; ++n) {
        const Bytes b = file(hero_name(n));
        // Read as signed words, so a size of 0x8000 or more turns negative and fails the checks
        // below before it is used as a loop bound.
        const int w = static_cast<int16_t>(le16(b, 0)), h = static_cast<int16_t>(le16(b, 2));
        SCOPED_TRACE(hero_name(n));
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        ASSERT_LE(w, 320);
        ASSERT_LE(h, 200);
        // The loader reads size - 4 bytes whatever the header says; they must be exactly W x H.
        ASSERT_EQ(static_cast<size_t>(w * h), b.size() - 4);
        if (n <= 7) {
            EXPECT_EQ(w, 32);
            EXPECT_EQ(h, 36);
            walk.insert(Bytes(b.begin() + 4, b.end()));
        }
        // Outside the picture the answer is -1, not 0, so the picture's edge does not count as
        // see-through. A figure that touches the edge needs no dark pixel there.
        auto px = [&](int x, int y) {
            return (x < 0 || y < 0 || x >= w || y >= h) ? -1 : b[4 + y * w + x];
        };
        int opaque = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (px(x, y) == 0) continue;
                ++opaque;
                // A rim pixel is an opaque one with colour 0 directly left, right, above or below;
                // diagonal neighbours do not count.
                const bool rim = px(x - 1, y) == 0 || px(x + 1, y) == 0 || px(x, y - 1) == 0 ||
                                 px(x, y + 1) == 0;
                if (rim) {
                    EXPECT_LT(luma(pal, px(x, y)), 40)
                        << "light silhouette pixel at " << x << "," << y;
                }
            }
        // Guards against a nearly blank picture, which would pass the outline check with little to
        // look at. For 32 x 36 it asks for more than 192 opaque pixels.
        EXPECT_GT(opaque, w * h / 6);
    }
    EXPECT_EQ(walk.size(), 7u) << "the seven walking frames should all differ";
}

// The header is three words: tile width, tile height and count. Each 16 x 16 tile then takes 256
// bytes, so a file of 100 tiles is 6 + 25600 = 25606 bytes long.
TEST_F(Data, TileFileHeaderMatchesItsBody) {
    const Bytes t = file("tree.pat");
    ASSERT_GE(t.size(), 6u);
    EXPECT_EQ(le16(t, 0), 16u);
    EXPECT_EQ(le16(t, 2), 16u);
    const unsigned n = le16(t, 4);
    EXPECT_GE(n, 1u);
    EXPECT_LE(n, 255u);
    EXPECT_EQ(t.size(), 6 + n * 256);
}

// The world is drawn with colours that both palettes share, so "tree.pat" and the hero look
// the same in the map editor (started with PALETTE.PLT) as in the walk test.
TEST_F(Data, WorldArtLooksTheSameUnderBothPalettes) {
    const Bytes editor = file("PALETTE.PLT"), world = file("sprite.plt");
    std::set<int> used;
    const Bytes t = file("tree.pat");
    // Starts after the 6-byte header. Colour 0 counts in tiles, while the hero loop below skips it
    // because there it marks see-through pixels.
    for (size_t i = 6; i < t.size(); ++i) used.insert(t[i]);
    for (int n = 1; n <= 12; ++n) {
        const Bytes b = file(hero_name(n));
        for (size_t i = 4; i < b.size(); ++i)
            if (b[i] != 0) used.insert(b[i]);
    }
    // Makes sure the comparison below has enough colours to mean something; with an empty set it
    // would pass without checking anything.
    EXPECT_GT(used.size(), 60u);
    for (int i : used)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(editor[3 * i + c], world[3 * i + c]) << "entry " << i;
        }
}

TEST_F(Data, MapCoversEveryCellTheWalkTestCanShow) {
    const Bytes m = file("tree.map");
    const Bytes t = file("tree.pat");
    const unsigned count = le16(t, 4);
    ASSERT_GE(m.size(), 4u);
    const unsigned w = le16(m, 0), h = le16(m, 2);
    EXPECT_GE(w, 816u); // XPOS runs to 800 and the view is 16 cells wide
    EXPECT_GE(h, 14u);  // YPOS 5 and 9 rows
    // The cell count must fit a signed 16-bit number. At the least width of 816 that allows 40
    // rows (32640 cells) but not 41 (33456).
    EXPECT_LE(w * h, 32767u);
    ASSERT_EQ(m.size(), 4 + 2 * w * h);
    auto cell = [&](unsigned x, unsigned y) { return le16(m, 4 + 2 * (y * w + x)); };
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            // 0 is an empty cell and 1 to count name tiles, so count itself is a valid value.
            const unsigned v = cell(x, y);
            ASSERT_LE(v, count) << "cell " << x << "," << y << " names a tile the file lacks";
            // The area the view can reach: rows 5 to 13 are the nine rows from YPOS 5, and column
            // 815 is the last of 16 from XPOS 800. Elsewhere empty cells are allowed.
            if (y >= 5 && y <= 13 && x < 816) {
                ASSERT_NE(v, 0u) << "empty cell " << x << "," << y;
            }
        }
}

TEST_F(Data, EveryGlyphIsDrawnAndDistinct) {
    const Bytes f = file("ENG.FNT");
    ASSERT_EQ(f.size(), 352u);
    std::set<Bytes> seen;
    for (int g = 0; g < 44; ++g) {
        const Bytes glyph(f.begin() + 8 * g, f.begin() + 8 * g + 8);
        EXPECT_TRUE(std::any_of(glyph.begin(), glyph.end(), [](uint8_t r) { return r != 0; }))
            << "glyph " << g;
        // insert reports false when the same 8 bytes are already in the set, so two glyphs with
        // one picture fail here.
        EXPECT_TRUE(seen.insert(glyph).second) << "glyph " << g << " repeats another";
    }
}

TEST_F(Data, CursorIsAnOutlinedPointerWithItsTipAtTheHotSpot) {
    const Bytes c = file("MOUSE.FNT");
    ASSERT_EQ(c.size(), 64u);
    // 0 keeps the screen, 1 dark, 2 light, 3 inverts.
    auto kind = [&](int col, int row) {
        // Cells outside the 16 x 16 grid count as see-through, so a light cell at the grid's
        // border fails the outline check below. The hero's px treats its border the other way.
        if (col < 0 || row < 0 || col > 15 || row > 15) return 0;
        // The first 32 bytes are the screen mask, the next 32 the cursor mask, one word a row.
        // Column 0 is the top bit, so column 8 is bit 7: a screen word of 0xFEFF with a cursor
        // word of 0 gives one dark cell at column 8.
        const bool screen = (le16(c, 2 * row) >> (15 - col)) & 1;
        const bool cursor = (le16(c, 32 + 2 * row) >> (15 - col)) & 1;
        return screen ? (cursor ? 3 : 0) : (cursor ? 2 : 1);
    };
    EXPECT_NE(kind(8, 0), 0) << "the hot spot (column 8, row 0) must be part of the pointer";
    int dark = 0, light = 0;
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            const int k = kind(col, row);
            dark += k == 1;
            light += k == 2;
            if (k != 2) continue;
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                EXPECT_NE(kind(col + dx, row + dy), 0)
                    << "light cell " << col << "," << row << " lacks its outline";
            }
        }
    EXPECT_GT(dark, 10);
    EXPECT_GT(light, 10);
    for (int col = 0; col < 16; ++col) {
        if (col != 8) {
            EXPECT_EQ(kind(col, 0), 0) << "the hot spot should be the pointer's tip";
        }
    }
}

// The file holds 20 step bytes, then a multiplier, an on time and an off time, each read as a
// signed byte.
TEST_F(Data, ToneIsShortAndAudible) {
    const Bytes s = file("sound.snd");
    ASSERT_EQ(s.size(), 23u);
    const int16_t m = static_cast<int8_t>(s[20]);
    // Sign extension is kept on purpose in the check: a byte of 200 becomes -56 and then 65480,
    // which pushes the total far over the limit. To pass, on and off together may be 19 at most,
    // for a total of 380.
    const unsigned on = static_cast<uint16_t>(static_cast<int8_t>(s[21]));
    const unsigned off = static_cast<uint16_t>(static_cast<int8_t>(s[22]));
    const unsigned total = 20 * (on + off);
    EXPECT_GT(total, 0u);
    EXPECT_LT(total, 400u);
    for (int i = 0; i < 20; ++i) {
        // The product is cut to 16 unsigned bits. A step of 100 with a multiplier of 10 gives
        // 1000; a small negative product wraps to a value near 65535 and fails the upper limit.
        const auto hz = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(s[i])) * m);
        EXPECT_GT(hz, 100) << "step " << i;
        EXPECT_LT(hz, 5000) << "step " << i;
    }
}

TEST_F(Data, PalettesKeepTheColoursTheProgramsRelyOn) {
    const Bytes e = file("PALETTE.PLT"), w = file("sprite.plt");
    auto rgb = [](const Bytes& p, int i) {
        return std::array<int, 3>{p[3 * i], p[3 * i + 1], p[3 * i + 2]};
    };
    EXPECT_EQ(rgb(e, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(e, 15), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(rgb(e, 255), (std::array<int, 3>{255, 255, 255})); // the cursor's light colour
    EXPECT_GT(luma(e, 7), luma(e, 8));                           // button face above its shade
    EXPECT_GT(luma(e, 88), 150) << "KAVEL writes black text on its colour-88 windows";
    // Compares neighbours up to the pair 94 and 95, so the eight colours 88 to 95 must grow
    // strictly darker.
    for (int i = 88; i < 95; ++i) EXPECT_GT(luma(e, i), luma(e, i + 1)) << "frame ring " << i;
    std::set<std::array<int, 3>> cycle;
    for (int i = 208; i < 216; ++i) cycle.insert(rgb(e, i));
    EXPECT_EQ(cycle.size(), 8u) << "cycling 208-215 should show movement";
    EXPECT_EQ(rgb(w, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(rgb(w, 15), (std::array<int, 3>{255, 255, 255}));
    for (int i : {13, 14, 15})
        EXPECT_GT(luma(w, i), 140) << "title text colour " << i << " on black";
    EXPECT_LT(luma(w, 12), luma(w, 14)) << "the byline's shadow should be darker than the byline";
    EXPECT_LT(luma(w, 5), 80) << "window background";
}

// Decodes the way the tile editor does: runs and literals, a row ends only after a whole run.
TEST_F(Data, SamplePictureDecodesToAFullScreenWithItsPalette) {
    const Bytes p = file("SAMPLE.PCX");
    // 128 bytes of header and 769 of palette trailer must fit with picture data between them; this
    // also keeps the subtraction for trailer from wrapping.
    ASSERT_GT(p.size(), 128u + 769u);
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[2], 1);
    EXPECT_EQ(p[3], 8);
    EXPECT_EQ(p[65], 1);
    EXPECT_EQ(le16(p, 4), 0u);
    EXPECT_EQ(le16(p, 6), 0u);
    // The header stores the last column and row, not the size, so 319 and 199 mean 320 x 200.
    const unsigned x2 = le16(p, 8), y2 = le16(p, 10);
    ASSERT_EQ(x2, 319u);
    ASSERT_EQ(y2, 199u);
    EXPECT_EQ(le16(p, 66), 320u);
    const size_t trailer = p.size() - 769;
    std::vector<uint8_t> screen;
    size_t at = 128;
    unsigned x = 0, y = 0;
    while (y <= y2) {
        ASSERT_LT(at, trailer) << "picture data runs into the palette";
        const uint8_t b = p[at++];
        unsigned n = 1;
        uint8_t v = b;
        // A byte with both top bits set is a run: its low six bits are the count and the next byte
        // is the colour. 0xC5 followed by 7 gives five pixels of colour 7; a smaller byte is one
        // pixel of itself.
        if (b >= 0xC0) {
            n = b & 0x3F;
            ASSERT_LT(at, trailer);
            v = p[at++];
        }
        for (unsigned i = 0; i < n; ++i) screen.push_back(v);
        x += n;
        if (x > x2) {
            // The row is checked only after a whole run. Ten pixels starting at x = 315 would end
            // at 325 instead of 320 and fail.
            ASSERT_EQ(x, x2 + 1) << "a run crosses the end of row " << y;
            x = 0;
            ++y;
        }
    }
    EXPECT_EQ(at, trailer) << "bytes left between the picture and the palette";
    EXPECT_EQ(p[trailer], 0x0C);
    ASSERT_EQ(screen.size(), 64000u);
    EXPECT_GT(std::set<uint8_t>(screen.begin(), screen.end()).size(), 64u);
    const Bytes editor = file("PALETTE.PLT");
    // The extra 1 steps over the 0x0C marker, which leaves exactly the 768 palette bytes to
    // compare.
    EXPECT_TRUE(
        std::equal(editor.begin(), editor.end(), p.begin() + static_cast<long>(trailer) + 1))
        << "importing the sample should keep the editor's own colours";
}

TEST(Mkdata, WritesTheSameBytesEveryRun) {
    const fs::path a = scratch("a"), b = scratch("b");
    ASSERT_EQ(run_mkdata("'" + a.string() + "'"), 0);
    ASSERT_EQ(run_mkdata("'" + b.string() + "'"), 0);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(a)) {
        ++files;
        EXPECT_EQ(slurp(e.path()), slurp(b / e.path().filename())) << e.path().filename();
    }
    // The 17 files of fixed size listed above, and tree.pat, tree.map and SAMPLE.PCX.
    EXPECT_EQ(files, 20u);
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(Mkdata, FailsLoudlyWhenItCannotWrite) {
    const fs::path base = scratch("fail");
    fs::remove_all(base);
    fs::create_directories(base);
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // mkdata runs.
    std::ofstream(base / "plain") << "x"; // a file where a folder should be
    EXPECT_NE(run_mkdata("'" + (base / "plain" / "sub").string() + "'"), 0);
    fs::create_directories(base / "data" / "tree.pat"); // a folder where a file should be
    // One file that cannot be written makes the exit status nonzero, yet must not stop the rest,
    // as the next check shows.
    EXPECT_NE(run_mkdata("'" + (base / "data").string() + "'"), 0);
    EXPECT_TRUE(fs::exists(base / "data" / "tree.map")) << "the other files are still written";
    EXPECT_EQ(run_mkdata(""), 2) << "no folder given";
    fs::remove_all(base);
}

// The user's files stay: only missing files are written (a file under another case of the
// name is there, as the programs see it), unless --force asks for all of them anew.
TEST(Mkdata, WritesOnlyMissingFilesUnlessForced) {
    const fs::path dir = scratch("keep");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Bytes mine = {1, 2, 3};
    // One name in mkdata's own spelling and two in another case, each with three bytes that no
    // generated file could be mistaken for by size.
    for (const char* name : {"tree.pat", "Tree.map", "palette.plt"})
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(mine.data()), 3);
    ASSERT_EQ(run_mkdata("'" + dir.string() + "'"), 0);
    for (const char* name : {"tree.pat", "Tree.map", "palette.plt"})
        EXPECT_EQ(slurp(dir / name), mine) << name;
    // These two checks can tell the spellings apart only on a file system that heeds case.
    EXPECT_FALSE(fs::exists(dir / "tree.map"));
    EXPECT_FALSE(fs::exists(dir / "PALETTE.PLT"));
    EXPECT_EQ(fs::file_size(dir / "ENG.FNT"), 352u) << "missing files are written";

    // A full set from an empty start, to compare the forced files with. This relies on mkdata
    // writing the same bytes each run.
    const fs::path ref = scratch("ref");
    ASSERT_EQ(run_mkdata("'" + ref.string() + "'"), 0);
    // Removed so that the forced run meets both a missing file and existing ones.
    fs::remove(dir / "ENG.FNT");
    ASSERT_EQ(run_mkdata("--force '" + dir.string() + "'"), 0);
    EXPECT_EQ(slurp(dir / "tree.pat"), slurp(ref / "tree.pat"));
    EXPECT_EQ(fs::file_size(dir / "Tree.map"), slurp(ref / "tree.map").size())
        << "the file the programs read is the one written anew";
    EXPECT_EQ(slurp(dir / "palette.plt"), slurp(ref / "PALETTE.PLT"));
    EXPECT_EQ(fs::file_size(dir / "ENG.FNT"), 352u);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    // The three names put there first are reused, and 17 others join them; a PALETTE.PLT beside
    // palette.plt would make it 21.
    EXPECT_EQ(files, 20u) << "no second spelling and no temporary left";
    fs::remove_all(dir);
    fs::remove_all(ref);
}

} // namespace
