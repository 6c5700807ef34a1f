// PCX import: the copy to the screen (in-process), and the F6 listing and the picture mode as
// scripted sessions. The decoder's own tests are in tests/formats.
#include "kavel/pcx.h"
#include "tests/kavel/import_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace import_fixtures;

namespace {

// The copy runs on plain buffers in this process, with no session. The destination has 16 zero
// bytes past the 64000 of a 320 x 200 screen, so a copy that runs too far shows up in them.
TEST(ViewPcx, CopiesTheWholePicture) {
    Bytes src(64000), dst(64000 + 16, 0);
    // Multiplying by 13 makes neighbouring bytes differ and repeats only after 256 bytes, so a
    // shifted or partial copy cannot match.
    for (std::size_t i = 0; i < src.size(); i++) src[i] = static_cast<uint8_t>(i * 13);
    kavel::view_pcxsc(src.data(), dst.data());
    EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 64000), src);
    EXPECT_EQ(Bytes(dst.begin() + 64000, dst.end()), Bytes(16, 0));
}

// ---- Sessions ---------------------------------------------------------------------------------

Bytes picture_palette(int k) {
    Bytes p(768);
    // Each k gives its own slope and start: the bytes run 0, 2, 4 for k = 0, 40, 43, 46 for k = 1
    // and 80, 84, 88 for k = 2. The palette alone therefore tells which picture was loaded.
    for (std::size_t i = 0; i < 768; i++) p[i] = static_cast<uint8_t>(i * (k + 2) + 40 * k);
    return p;
}

uint8_t picture_pixel(int k, int x, int y) {
    // Within 60 x 40 the largest value is 59 + 78 + 100 = 237, so nothing wraps past 255.
    return static_cast<uint8_t>(x + 2 * y + 50 * k);
}

// Three pictures a.pcx, b.pcx, C.PCX (the listing sorts without regard to case).
void write_three(const Session& s) {
    const char* names[] = {"a.pcx", "b.pcx", "C.PCX"};
    for (int k = 0; k < 3; k++)
        s.write(names[k], pcx_picture(
                              60, 40, 60, [k](int x, int y) { return picture_pixel(k, x, y); },
                              picture_palette(k)));
}

// The keys go in right after F6 and must also close the listing, since the rest of the script
// expects the editor to be back. The chosen number is an index into the order of write_three.
struct ListCase {
    const char* name;
    const char* keys;
    int chosen; // picture loaded, -1 for none
};

// GoogleTest finds this by argument type and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class Listing : public ::testing::TestWithParam<ListCase> {};

TEST_P(Listing, StepsWithinTheFilesAndLoadsTheOneShown) {
    Session s;
    write_three(s);
    const ListCase& c = GetParam();
    // The palette is taken before the mode changes. F10 twice then reaches the picture mode, and
    // the pointer goes to the last pixel so that its frame covers nothing else of the picture.
    const RunResult r = run_kavel(s, std::string("passes 1\ndump before.dump\nkey F6\n") + c.keys +
                                         "\npasses 1\ndump after.dump\npalette now.pal\n"
                                         "key F10\nkey F10\nmove 319 199\npasses 2\n"
                                         "dump picture.dump\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The listing's area is put back; the picture itself is not shown yet.
    EXPECT_EQ(s.read("after.dump"), s.read("before.dump"));
    const Bytes pal = s.read("now.pal");
    const Frame pic = s.frame("picture.dump");
    ASSERT_TRUE(pic.valid());
    // With no picture loaded the palette is still the one run_kavel wrote for the session. The
    // return keeps -1 from being used as a picture number below.
    if (c.chosen < 0) {
        EXPECT_EQ(pal, programmed(palette_file(3)));
        EXPECT_EQ(pic.at(10, 10), 0); // nothing decoded: the picture is all 0
        return;
    }
    EXPECT_EQ(pal, programmed(picture_palette(c.chosen)));
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            if (x == 319 && y == 199) continue; // the frame at the pointer
            // Outside the 60 x 40 picture the screen must be 0. For b.pcx, pixel (10, 10) is 10 +
            // 20 + 50 = 80.
            const uint8_t want = x < 60 && y < 40 ? picture_pixel(c.chosen, x, y) : 0;
            ASSERT_EQ(pic.at(x, y), want) << x << ", " << y;
        }
}

// The entry shown starts at 0 and stays within 0 to 2: three DOWN keys give 1, 2, 2, and DOWN,
// DOWN, UP gives 1, 2, 1. A typed P steps forward like DOWN.
INSTANTIATE_TEST_SUITE_P(
    Keys, Listing,
    ::testing::Values(ListCase{"EnterTakesTheFirst", "key ENTER", 0},
                      ListCase{"DownTwiceShowsTheThird", "key DOWN\nkey DOWN\nkey ENTER", 2},
                      ListCase{"DownStopsAtTheLast", "key DOWN\nkey DOWN\nkey DOWN\nkey ENTER", 2},
                      ListCase{"UpStopsAtTheFirst", "key UP\nkey ENTER", 0},
                      ListCase{"DownDownUp", "key DOWN\nkey DOWN\nkey UP\nkey ENTER", 1},
                      ListCase{"LettersStepToo", "type P\nkey ENTER", 1},
                      ListCase{"EscapeLoadsNothing", "key DOWN\nkey ESC", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// With a font of solid glyphs the entry shows as filled cells: the name in capitals at
// (55, 120), the size at (155, 120), both in colour 3 on the panel's 9.
TEST(Listing, ShowsOneEntryWithItsSize) {
    Session s;
    s.write("ENG.FNT", solid_font());
    write_three(s);
    // The size is read from the written file, so the expected text follows whatever length the
    // encoder produced.
    const std::size_t size_b = s.read("b.pcx").size();
    // The first ESC closes the listing and the second quits the editor.
    const RunResult r =
        run_kavel(s, "key F6\nkey DOWN\npasses 1\ndump list.dump\nkey ESC\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("list.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(f.at(50, 101), 15);
    EXPECT_EQ(f.at(210, 101), 0);
    EXPECT_EQ(f.at(200, 130), 9);
    // With solid glyphs the check sees which cells are filled, not which letter fills them. The
    // space after the first word has no glyph, so its cell at x = 55 + 8 * 9 = 127 must stay 9.
    EXPECT_EQ(text_mismatch(f, 55, 110, "DIRECTOPY LISTING..", 5, 9), "");
    EXPECT_EQ(text_mismatch(f, 55, 120, "B.PCX", 3, 9), "");
    EXPECT_EQ(text_mismatch(f, 155, 120, std::to_string(size_b), 3, 9), "");
}

TEST(Listing, WithoutPicturesShowsAnEmptyEntryAndLoadsNothing) {
    Session s;
    s.write("ENG.FNT", solid_font());
    s.write("notes.txt", Bytes{1, 2, 3});
    // The listing is opened twice, left once with ENTER and once with ESC, each after a step key
    // that has no entry to move to. Both ways must restore the screen.
    const RunResult r =
        run_kavel(s, "passes 1\ndump before.dump\nkey F6\npasses 1\ndump list.dump\n"
                     "key DOWN\nkey ENTER\npasses 1\ndump enter.dump\n"
                     "key F6\nkey UP\nkey ESC\npasses 1\ndump esc.dump\n"
                     "palette now.pal\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("list.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(text_mismatch(f, 55, 110, "DIRECTOPY LISTING..", 5, 9), "");
    // Eighteen blanks cover x from 55 to 198, so both the name and the start of the size column at
    // 155 must be bare panel.
    EXPECT_EQ(text_mismatch(f, 55, 120, "                  ", 3, 9), "");
    EXPECT_EQ(s.read("enter.dump"), s.read("before.dump"));
    EXPECT_EQ(s.read("esc.dump"), s.read("before.dump"));
    EXPECT_EQ(s.read("now.pal"), programmed(palette_file(3)));
}

// Enter decodes at once: the palette changes while the editor's screen stays as it was, and
// the tone file is played.
TEST(Listing, LoadingChangesThePaletteAndPlaysTheTone) {
    Session s;
    write_three(s);
    Bytes tone(20, 10);
    // After twenty tones of value 10 come the multiplier 50 and the on and off times 2 and 1. Each
    // tone is thus logged as 10 * 50 = 500.
    for (uint8_t b : {50, 2, 1}) tone.push_back(b);
    s.write("sound.snd", tone);
    const RunResult r = run_kavel(s,
                                  "passes 1\ndump before.dump\nkey F6\nkey ENTER\npasses 1\n"
                                  "dump after.dump\npalette now.pal\nkey ESC\n",
                                  {}, {{"TEGEL_SPEAKER_LOG", s.path("speaker.log").string()}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("after.dump"), s.read("before.dump"));
    EXPECT_EQ(s.read("now.pal"), programmed(picture_palette(0)));
    const Bytes log = s.read("speaker.log");
    const std::string text(log.begin(), log.end());
    std::size_t tones = 0;
    // The leading space and the newline make only a whole 500 at the end of a line count, not 1500
    // or 5000.
    for (std::size_t at = text.find(" 500\n"); at != std::string::npos;
         at = text.find(" 500\n", at + 1))
        tones++;
    EXPECT_EQ(tones, 20u) << text;
}

TEST(Listing, MissingOrBrokenPictureChangesNothing) {
    Session s;
    // The name still gets the file listed, so ENTER does try to load it.
    s.write("a.pcx", Bytes(50, 1)); // shorter than a header
    const RunResult r = run_kavel(s, "key F6\nkey ENTER\npasses 1\npalette now.pal\n"
                                     "key F10\nkey F10\nmove 319 199\npasses 2\n"
                                     "dump picture.dump\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("now.pal"), programmed(palette_file(3)));
    Bytes zero(64000, 0);
    Bytes pic = s.read("picture.dump");
    ASSERT_EQ(pic.size(), 64000u);
    // Offset 63999 is 199 * 320 + 319, the pixel under the pointer. Clearing it lets the whole
    // dump be compared at once, and the size check above must come first so that the index exists.
    pic[63999] = 0; // the frame at the pointer
    EXPECT_EQ(pic, zero);
}

} // namespace
