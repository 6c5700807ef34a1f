// The font file and text drawing: glyph mapping, spacing, transparency and the length limit.
#include "kit_fixture.h"

#include "kit/font.h"
#include "kit/grplib.h"
#include "platform/pc.h"

#include <cstring>
#include <string>

namespace {

// Exercises text drawing on a flat background of colour 5, then loading of the font bytes in EF
// from a file. Drawing tests compare the framebuffer with a model painted by paint_glyph, and use
// glyph_at to tell which glyph a cell holds, with -1 for none. The file tests start from a known
// pattern in EF, so that bytes the loader replaced can be told from bytes it left alone.
class FontTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        load_test_font();
        box_fill(0, 0, 319, 199, 5);
    }
};

struct MapCase {
    int code;
    int glyph; // -1: nothing drawn
};

class GlyphMapping : public FontTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(GlyphMapping, CodeSelectsItsGlyphOrNothing) {
    const MapCase& c = GetParam();
    const Screen before = screen();
    // The code is passed as a signed byte, which is why the table holds negative codes such as
    // -128 and -56.
    eng_putch(40, 30, static_cast<int8_t>(c.code), 12);
    if (c.glyph < 0) {
        EXPECT_TRUE(screen_is(before)) << "code " << c.code;
    } else {
        EXPECT_EQ(glyph_at(40, 30, 12), c.glyph) << "code " << c.code;
        // Recognising the cell is not enough; the full comparison also catches pixels drawn
        // outside it.
        Screen want = before;
        paint_glyph(want, 40, 30, c.glyph, 12);
        EXPECT_TRUE(screen_is(want)) << "code " << c.code;
    }
}

// Capitals map to 0 to 25, and codes 46 to 57 to the code minus 20, so 48 gives 28. The codes 61
// and 45 are separate cases, 38 and 39, and lower case draws nothing.
INSTANTIATE_TEST_SUITE_P(Codes, GlyphMapping,
                         ::testing::Values(MapCase{65, 0}, MapCase{90, 25}, MapCase{97, -1},
                                           MapCase{122, -1}, MapCase{46, 26}, MapCase{47, 27},
                                           MapCase{48, 28}, MapCase{57, 37}, MapCase{58, -1},
                                           MapCase{61, 38}, MapCase{45, 39}, MapCase{44, -1},
                                           MapCase{64, -1}, MapCase{91, -1}, MapCase{32, -1},
                                           MapCase{13, -1}, MapCase{0, -1}, MapCase{-1, -1},
                                           MapCase{-128, -1}, MapCase{-56, -1}, MapCase{127, -1}));

TEST_F(FontTest, SpaceKeepsItsCellAndTextMerges) {
    const Screen before = screen();
    eng_put(16, 40, "A B", 3);
    EXPECT_EQ(glyph_at(16, 40, 3), 0);
    EXPECT_EQ(glyph_at(24, 40, 3), -1);
    EXPECT_EQ(glyph_at(32, 40, 3), 1);
    Screen want = before;
    paint_glyph(want, 16, 40, 0, 3);
    paint_glyph(want, 32, 40, 1, 3);
    EXPECT_TRUE(screen_is(want));

    eng_put(16, 40, "C", 3); // drawn over A: both glyphs' pixels remain
    paint_glyph(want, 16, 40, 2, 3);
    EXPECT_TRUE(screen_is(want));
}

TEST_F(FontTest, GlyphBitsMapToColumnsLeftToRight) {
    // A glyph is eight bytes, one per row, with the highest bit leftmost. Writing EF directly
    // makes the expected pixels independent of the test font's shapes.
    EF[0] = 0x80; // glyph A: top-left pixel only
    EF[7] = 0x01; // and bottom-right
    for (int i = 1; i < 7; i++) EF[i] = 0;
    eng_putch(0, 0, 'A', 9);
    EXPECT_EQ(pixel(0, 0), 9);
    EXPECT_EQ(pixel(7, 7), 9);
    EXPECT_EQ(pixel(1, 0), 5);
    EXPECT_EQ(pixel(7, 0), 5);
}

TEST_F(FontTest, AtMost255CharactersAreDrawn) {
    const std::string text(300, 'A');
    // Characters 250 to 254 land on columns 0 to 32; character 255 would be at 40.
    eng_put(-8 * 250, 10, text.c_str(), 4);
    for (int n = 0; n < 5; n++) EXPECT_EQ(glyph_at(8 * n, 10, 4), 0) << n;
    EXPECT_EQ(glyph_at(40, 10, 4), -1);
}

TEST_F(FontTest, TextOffTheScreenIsDropped) {
    const Screen before = screen();
    // A spans columns 316 to 323 and rows 196 to 203, so a 4 by 4 part shows. B would start at
    // 324; neither may wrap to the left edge.
    eng_put(316, 196, "AB", 4); // only the parts of A on the screen
    Screen want = before;
    paint_glyph(want, 316, 196, 0, 4);
    EXPECT_TRUE(screen_is(want));
}

class FontFile : public KitTest {
  protected:
    ScratchDir dir;
    uint8_t old[sizeof EF];
    void SetUp() override {
        KitTest::SetUp();
        // These values differ from the file contents used below, apart from chance matches such as
        // the first byte, 1, in the short file.
        for (std::size_t i = 0; i < sizeof EF; i++) EF[i] = static_cast<uint8_t>(i * 3 + 1);
        std::memcpy(old, EF, sizeof EF);
    }
};

TEST_F(FontFile, MissingFileKeepsTheFont) {
    read_font();
    EXPECT_EQ(std::memcmp(EF, old, sizeof EF), 0);
}

TEST_F(FontFile, ExactAndLongFilesFillTheFont) {
    std::vector<uint8_t> bytes(400);
    for (std::size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<uint8_t>(255 - i % 256);
    dir.write("ENG.FNT", bytes);
    read_font();
    EXPECT_EQ(std::memcmp(EF, bytes.data(), sizeof EF), 0);
}

TEST_F(FontFile, ShortFileFillsOnlyWhatItHolds) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    dir.write("ENG.FNT", bytes);
    read_font();
    EXPECT_EQ(std::memcmp(EF, bytes.data(), bytes.size()), 0);
    // The tail must equal the saved copy, not zero: byte 10, for example, stays 10 * 3 + 1 = 31.
    EXPECT_EQ(std::memcmp(EF + bytes.size(), old + bytes.size(), sizeof EF - bytes.size()), 0);
}

} // namespace
