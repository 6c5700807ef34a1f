// PCX import: the decoder over fixture files built here (in-process), and the F6 listing and
// the picture mode as scripted sessions.
#include "kavel/pcx.h"
#include "tests/kavel/import_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace import_fixtures;

namespace {

constexpr uint8_t OLD = 0xEE; // what pcx_screen held before the decode

Bytes gray_palette() {
    Bytes p(768);
    for (std::size_t i = 0; i < 768; i++) p[i] = static_cast<uint8_t>(255 - i / 3);
    return p;
}

uint8_t pattern(int x, int y) {
    return static_cast<uint8_t>((x * 3 + y * 7) & 0xFF);
}

struct DecodeCase {
    std::string name;
    Bytes file;
    bool accepted;
    Bytes screen; // expected pcx_screen (64000 bytes) when accepted
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

// The screen before a decode, with the picture's area set by pixel for x < w, y < h.
Bytes screen_with(int w, int h, const std::function<uint8_t(int, int)>& pixel) {
    Bytes s(64000, OLD);
    for (int y = 0; y < h && y < 200; y++)
        for (int x = 0; x < w && x < 320; x++)
            s[static_cast<std::size_t>(y * 320 + x)] = pixel(x, y);
    return s;
}

Bytes hand_file(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t nubi, const Bytes& data) {
    return pcx_file(pcx_header_bytes(x1, y1, x2, y2, nubi), data, gray_palette());
}

std::vector<DecodeCase> decode_cases() {
    std::vector<DecodeCase> cases;

    cases.push_back({"FullScreen", pcx_picture(320, 200, 320, pattern, gray_palette()), true,
                     screen_with(320, 200, pattern)});

    { // literals, a run of 3 and a run of 2 at a row start; 0xC1 0xC5 is one literal 0xC5
        const Bytes data = {1, 2, 0xC3, 7, 0xC1, 0xC5, 0xC2, 9, 3, 4, 5, 6};
        Bytes s(64000, OLD);
        const Bytes row0 = {1, 2, 7, 7, 7, 0xC5}, row1 = {9, 9, 3, 4, 5, 6};
        for (int x = 0; x < 6; x++) {
            s[static_cast<std::size_t>(x)] = row0[static_cast<std::size_t>(x)];
            s[static_cast<std::size_t>(320 + x)] = row1[static_cast<std::size_t>(x)];
        }
        cases.push_back({"LiteralsAndRuns", hand_file(0, 0, 5, 1, 6, data), true, s});
    }
    { // a run of 0 takes its value byte and stores nothing
        const Bytes data = {0xC0, 0x55, 1, 2, 3};
        Bytes s(64000, OLD);
        s[0] = 1;
        s[1] = 2;
        s[2] = 3;
        cases.push_back({"RunOfZero", hand_file(0, 0, 2, 0, 3, data), true, s});
    }
    { // a run past the row's end is stored in full on that row; the next row starts at 0
        const Bytes data = {1, 0xC5, 9, 2, 3, 4, 5};
        Bytes s(64000, OLD);
        const Bytes row0 = {1, 9, 9, 9, 9, 9}, row1 = {2, 3, 4, 5};
        for (int x = 0; x < 6; x++)
            s[static_cast<std::size_t>(x)] = row0[static_cast<std::size_t>(x)];
        for (int x = 0; x < 4; x++)
            s[static_cast<std::size_t>(320 + x)] = row1[static_cast<std::size_t>(x)];
        cases.push_back({"RunCrossingRowEnd", hand_file(0, 0, 3, 1, 4, data), true, s});
    }
    { // the file ends after the first row: every further byte reads 255, a run of 63
        Bytes f = pcx_header_bytes(0, 0, 3, 2, 4);
        for (uint8_t b : {1, 2, 3, 4}) f.push_back(b);
        Bytes s(64000, OLD);
        for (int x = 0; x < 4; x++) s[static_cast<std::size_t>(x)] = static_cast<uint8_t>(x + 1);
        for (int y = 1; y < 3; y++)
            for (int x = 0; x < 63; x++) s[static_cast<std::size_t>(y * 320 + x)] = 255;
        cases.push_back({"Truncated", f, true, s});
    }
    // odd width: every row carries a padding byte, which is not part of the picture
    cases.push_back({"OddWidthWithPadding", pcx_picture(3, 3, 4, pattern, gray_palette(), 0x77),
                     true, screen_with(3, 3, pattern)});
    cases.push_back({"PaddedWidePicture", pcx_picture(319, 200, 320, pattern, gray_palette(), 0x77),
                     true, screen_with(319, 200, pattern)});
    { // edges not at 0: the size comes from both edges, the picture sits at the top left
        std::vector<Bytes> rows = {{1, 2, 3, 4}, {5, 6, 7, 8}};
        Bytes s(64000, OLD);
        for (int x = 0; x < 4; x++) {
            s[static_cast<std::size_t>(x)] = static_cast<uint8_t>(x + 1);
            s[static_cast<std::size_t>(320 + x)] = static_cast<uint8_t>(x + 5);
        }
        cases.push_back({"EdgesNotZero", hand_file(10, 20, 13, 21, 4, pcx_encode(rows)), true, s});
    }
    cases.push_back({"SmallOverPrevious", pcx_picture(100, 50, 100, pattern, gray_palette()), true,
                     screen_with(100, 50, pattern)});
    cases.push_back({"LargerThanTheScreen", pcx_picture(400, 300, 400, pattern, gray_palette()),
                     true, screen_with(320, 200, pattern)});
    { // the last row ends in a run far past the last column of the screen
        std::vector<Bytes> rows;
        for (int y = 0; y < 200; y++) rows.push_back(Bytes(320, static_cast<uint8_t>(y)));
        Bytes data = pcx_encode(std::vector<Bytes>(rows.begin(), rows.end() - 1));
        Bytes last = pcx_encode({Bytes(300, 199)});
        data.insert(data.end(), last.begin(), last.end());
        data.push_back(0xFF); // a run of 63 from column 300
        data.push_back(42);
        Bytes s = screen_with(320, 200, [](int x, int y) {
            return static_cast<uint8_t>(y == 199 && x >= 300 ? 42 : y);
        });
        cases.push_back({"RunPastTheLastPixel", hand_file(0, 0, 319, 199, 320, data), true, s});
    }
    cases.push_back({"ShorterThanHeader", Bytes(100, 0), false, {}});
    cases.push_back({"NoWidth", hand_file(5, 0, 4, 0, 0, {1, 2}), false, {}});
    cases.push_back({"NoHeight", hand_file(0, 3, 3, 1, 4, {1, 2}), false, {}});
    return cases;
}

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, FillsOnlyThePicturesPlace) {
    const DecodeCase& c = GetParam();
    Bytes screen(64000 + 256, OLD); // guard bytes past the picture buffer
    Bytes pal(768, 0xAB);
    formats::pcx_header hdr{};
    const bool ok =
        formats::pcx_decode(c.file.data(), c.file.size(), hdr, screen.data(), pal.data());
    ASSERT_EQ(ok, c.accepted);
    for (std::size_t i = 64000; i < screen.size(); i++) ASSERT_EQ(screen[i], OLD) << "guard " << i;
    screen.resize(64000);
    if (!c.accepted) {
        EXPECT_EQ(screen, Bytes(64000, OLD));
        EXPECT_EQ(pal, Bytes(768, 0xAB));
        return;
    }
    for (std::size_t i = 0; i < 64000; i++)
        ASSERT_EQ(screen[i], c.screen[i]) << "pixel (" << i % 320 << ", " << i / 320 << ")";
    // The palette is the file's last 768 bytes divided by 4; the header is kept as read.
    const std::size_t n = c.file.size();
    for (std::size_t i = 0; i < 768; i++) {
        const uint8_t want = n + i >= 768 ? static_cast<uint8_t>(c.file[n + i - 768] >> 2) : 0;
        ASSERT_EQ(pal[i], want) << "palette byte " << i;
    }
    EXPECT_EQ(hdr.x2, static_cast<int16_t>(c.file[8] | (c.file[9] << 8)));
    EXPECT_EQ(hdr.nubi, static_cast<int16_t>(c.file[66] | (c.file[67] << 8)));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Decode, ::testing::ValuesIn(decode_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(ViewPcx, CopiesTheWholePicture) {
    Bytes src(64000), dst(64000 + 16, 0);
    for (std::size_t i = 0; i < src.size(); i++) src[i] = static_cast<uint8_t>(i * 13);
    kavel::view_pcxsc(src.data(), dst.data());
    EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 64000), src);
    EXPECT_EQ(Bytes(dst.begin() + 64000, dst.end()), Bytes(16, 0));
}

// ---- Sessions ---------------------------------------------------------------------------------

Bytes picture_palette(int k) {
    Bytes p(768);
    for (std::size_t i = 0; i < 768; i++) p[i] = static_cast<uint8_t>(i * (k + 2) + 40 * k);
    return p;
}

uint8_t picture_pixel(int k, int x, int y) {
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

struct ListCase {
    const char* name;
    const char* keys;
    int chosen; // picture loaded, -1 for none
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class Listing : public ::testing::TestWithParam<ListCase> {};

TEST_P(Listing, StepsWithinTheFilesAndLoadsTheOneShown) {
    Session s;
    write_three(s);
    const ListCase& c = GetParam();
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
    if (c.chosen < 0) {
        EXPECT_EQ(pal, programmed(palette_file(3)));
        EXPECT_EQ(pic.at(10, 10), 0); // nothing decoded: the picture is all 0
        return;
    }
    EXPECT_EQ(pal, programmed(picture_palette(c.chosen)));
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            if (x == 319 && y == 199) continue; // the frame at the pointer
            const uint8_t want = x < 60 && y < 40 ? picture_pixel(c.chosen, x, y) : 0;
            ASSERT_EQ(pic.at(x, y), want) << x << ", " << y;
        }
}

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
    const std::size_t size_b = s.read("b.pcx").size();
    const RunResult r =
        run_kavel(s, "key F6\nkey DOWN\npasses 1\ndump list.dump\nkey ESC\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("list.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(f.at(50, 101), 15);
    EXPECT_EQ(f.at(210, 101), 0);
    EXPECT_EQ(f.at(200, 130), 9);
    EXPECT_EQ(text_mismatch(f, 55, 110, "DIRECTOPY LISTING..", 5, 9), "");
    EXPECT_EQ(text_mismatch(f, 55, 120, "B.PCX", 3, 9), "");
    EXPECT_EQ(text_mismatch(f, 155, 120, std::to_string(size_b), 3, 9), "");
}

TEST(Listing, WithoutPicturesShowsAnEmptyEntryAndLoadsNothing) {
    Session s;
    s.write("ENG.FNT", solid_font());
    s.write("notes.txt", Bytes{1, 2, 3});
    const RunResult r =
        run_kavel(s, "passes 1\ndump before.dump\nkey F6\npasses 1\ndump list.dump\n"
                     "key DOWN\nkey ENTER\npasses 1\ndump enter.dump\n"
                     "key F6\nkey UP\nkey ESC\npasses 1\ndump esc.dump\n"
                     "palette now.pal\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Frame f = s.frame("list.dump");
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(text_mismatch(f, 55, 110, "DIRECTOPY LISTING..", 5, 9), "");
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
    for (std::size_t at = text.find(" 500\n"); at != std::string::npos;
         at = text.find(" 500\n", at + 1))
        tones++;
    EXPECT_EQ(tones, 20u) << text;
}

TEST(Listing, MissingOrBrokenPictureChangesNothing) {
    Session s;
    s.write("a.pcx", Bytes(50, 1)); // shorter than a header
    const RunResult r = run_kavel(s, "key F6\nkey ENTER\npasses 1\npalette now.pal\n"
                                     "key F10\nkey F10\nmove 319 199\npasses 2\n"
                                     "dump picture.dump\nkey ESC\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.read("now.pal"), programmed(palette_file(3)));
    Bytes zero(64000, 0);
    Bytes pic = s.read("picture.dump");
    ASSERT_EQ(pic.size(), 64000u);
    pic[63999] = 0; // the frame at the pointer
    EXPECT_EQ(pic, zero);
}

} // namespace
