// The small codecs: words, palette, font, cursor, tone file and hero pattern.
#include "formats/bytes.h"
#include "formats/cursor.h"
#include "formats/font.h"
#include "formats/hero.h"
#include "formats/palette.h"
#include "formats/tone.h"
#include "platform/devices.h"
#include "tests/support/session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(Words, LowByteFirstAndZeroPastTheEnd) {
    const Bytes b = {0x34, 0x12, 0xFF};
    EXPECT_EQ(formats::get_word(b.data(), 3, 0), 0x1234);
    // Only the low byte 0xFF lies inside the three bytes, so the high byte counts as 0 and the
    // word is 0x00FF rather than a read past the end.
    EXPECT_EQ(formats::get_word(b.data(), 3, 2), 0x00FF) << "a word cut by the end";
    EXPECT_EQ(formats::get_word(b.data(), 3, 3), 0);
    // Adding 1 to the largest index wraps to 0, so a bounds check on the sum would let this
    // through; the result must still be 0.
    EXPECT_EQ(formats::get_word(b.data(), 3, std::numeric_limits<std::size_t>::max()), 0);
    EXPECT_EQ(formats::get_signed_word(b.data(), 3, 1), static_cast<int16_t>(0xFF12));
    Bytes out;
    formats::put_word(out, 0xBEEF);
    EXPECT_EQ(out, (Bytes{0xEF, 0xBE}));
}

// The file is 32 bytes longer than the 768 the table takes. Its bytes repeat from 0 after 255,
// hence the mask in the expected value, and the shift by 2 brings 0..255 down to 0..63.
TEST(PaletteFile, DividedByFourShortFileBlackAndExtraBytesIgnored) {
    Bytes file(800);
    for (std::size_t i = 0; i < file.size(); i++) file[i] = static_cast<uint8_t>(i);
    uint8_t dac[768];
    formats::decode_palette_file(file.data(), file.size(), dac);
    for (std::size_t i = 0; i < 768; i++) ASSERT_EQ(dac[i], (i & 0xFF) >> 2) << i;
    // The same table is decoded into again, so the zeros from index 5 on show that a short file
    // clears old entries and does not leave them.
    formats::decode_palette_file(file.data(), 5, dac);
    EXPECT_EQ(dac[4], 1);
    for (std::size_t i = 5; i < 768; i++) ASSERT_EQ(dac[i], 0) << i;
}

TEST(PaletteFile, WrittenFromDacValuesReadsBackTheSame) {
    uint8_t dac[768], back[768];
    for (std::size_t i = 0; i < 768; i++) dac[i] = static_cast<uint8_t>(i % 64);
    const Bytes file = formats::encode_palette_file(dac);
    ASSERT_EQ(file.size(), 768u);
    // Plain multiplication by 4 would give 252 for 63; the encoder stretches the top value to 255,
    // and 255 >> 2 still returns 63.
    EXPECT_EQ(file[63], 255);
    formats::decode_palette_file(file.data(), file.size(), back);
    for (std::size_t i = 0; i < 768; i++) ASSERT_EQ(back[i], dac[i]) << i;
}

// Covers all 64 values a 6-bit DAC component can hold, so any rounding in the widening that the
// division does not undo shows here.
TEST(PaletteFile, EightBitValuesReadBackExactly) {
    for (int c = 0; c < 64; c++) {
        const auto v = static_cast<uint8_t>(c);
        EXPECT_EQ(formats::dac_from_8bit(formats::dac_to_8bit(v)), v) << c;
    }
}

TEST(Font, GlyphOfEachCharacter) {
    struct Case {
        char c;
        int glyph;
    };
    // The characters '.', '/' and '0' to '9' are consecutive in ASCII, so their glyphs run from 26
    // to 37 without a gap. ':' and '@' sit just outside the accepted ranges, and '\x80' is
    // negative where char is signed, so it must not become an index.
    for (const Case k : {Case{'A', 0}, Case{'Z', 25}, Case{'.', 26}, Case{'/', 27}, Case{'0', 28},
                         Case{'9', 37}, Case{'=', 38}, Case{'-', 39}, Case{' ', -1}, Case{'a', -1},
                         Case{':', -1}, Case{'@', -1}, Case{'\0', -1}, Case{'\x80', -1}})
        EXPECT_EQ(formats::font_glyph(k.c), k.glyph) << static_cast<int>(k.c);
}

TEST(Font, ShortFileFillsWhatItHoldsAndLongFileStopsAtTheLastGlyph) {
    uint8_t font[formats::FONT_BYTES];
    const Bytes file(400, 0x55);
    EXPECT_EQ(formats::decode_font(file.data(), file.size(), font), formats::FONT_BYTES);
    // The buffer still holds 0x55 from the long file, which is how the test tells bytes left alone
    // from bytes cleared.
    const Bytes shorter(9, 0xAA);
    EXPECT_EQ(formats::decode_font(shorter.data(), shorter.size(), font), 9u);
    EXPECT_EQ(font[8], 0xAA);
    EXPECT_EQ(font[9], 0x55) << "the rest stays as it was";
}

TEST(CursorFile, SixtyFourBytesOrNothing) {
    Bytes file;
    for (int i = 0; i < 70; i++) file.push_back(static_cast<uint8_t>(i));
    uint8_t masks[64] = {};
    EXPECT_FALSE(formats::read_cursor_file(file.data(), 63, masks));
    EXPECT_EQ(masks[0], 0);
    // Byte 62 of the file is 62, so a 0 here proves that the refused read copied nothing, not even
    // the bytes it had.
    EXPECT_EQ(masks[62], 0);
    ASSERT_TRUE(formats::read_cursor_file(file.data(), file.size(), masks));
    EXPECT_EQ(masks[63], 63);

    // The 64 bytes are sixteen screen words followed by sixteen cursor words, low byte first:
    // bytes 0 and 1 give 0x0100, bytes 62 and 63 give 0x3F3E.
    const formats::CursorMasks m = formats::cursor_masks(masks);
    EXPECT_EQ(m.screen[0], 0x0100);
    EXPECT_EQ(m.cursor[15], 0x3F3E);
    EXPECT_EQ(formats::encode_cursor_file(m), Bytes(file.begin(), file.begin() + 64));
}

TEST(ToneFile, SignedValuesWidenedAndShortFileZero) {
    Bytes file(23, 0);
    file[0] = 0xFF;  // -1
    file[1] = 0x80;  // -128
    file[20] = 0xFF; // multiplier -1
    file[21] = 200;  // -56: a long time
    file[22] = 5;
    const formats::ToneFile t = formats::decode_tone_file(file.data(), file.size());
    // Tone and multiplier are both signed: -1 * -1 is 1, and -128 * -1 is 128, which no longer
    // fits a signed byte, so the product needs a wider type.
    EXPECT_EQ(formats::tone_hz(t, 0), 1);
    EXPECT_EQ(formats::tone_hz(t, 1), 128);
    EXPECT_EQ(formats::tone_hz(t, 2), 0);
    // The byte 200 is read as -56 and then taken as an unsigned 16-bit time: 65536 - 56 = 65480.
    EXPECT_EQ(formats::tone_on_ms(t), 65480);
    EXPECT_EQ(formats::tone_off_ms(t), 5);
    EXPECT_EQ(formats::encode_tone_file(t), file);

    // With 21 bytes the multiplier at index 20 is still present, so the tones keep their values,
    // while both times lie past the end and read as 0.
    const formats::ToneFile s = formats::decode_tone_file(file.data(), 21);
    EXPECT_EQ(formats::tone_hz(s, 0), 1);
    EXPECT_EQ(formats::tone_on_ms(s), 0);
    EXPECT_EQ(formats::tone_off_ms(s), 0);
}

TEST(HeroFile, NamesSizesSignedHeaderAndPixels) {
    // The index counts from 0 and the number in the name from 1, padded to two digits.
    EXPECT_EQ(formats::hero_file_name(0), "HERO01.IMG");
    EXPECT_EQ(formats::hero_file_name(11), "HERO12.IMG");
    EXPECT_EQ(formats::hero_file_size(6), 1156);
    EXPECT_EQ(formats::hero_file_size(7), 2564);
    EXPECT_EQ(formats::hero_file_size(11), 1444);

    const uint8_t px[6] = {1, 2, 3, 4, 5, 6};
    const Bytes file = formats::encode_hero_file(3, 2, px);
    EXPECT_EQ(file, (Bytes{3, 0, 2, 0, 1, 2, 3, 4, 5, 6}));
    // A negative width leaves no pixels to write, so the file is the four header bytes alone, with
    // -3 stored as 0xFFFD.
    EXPECT_EQ(formats::encode_hero_file(-3, 2, px), (Bytes{0xFD, 0xFF, 2, 0}));
    // The height's high byte is missing and counts as 0, giving 2. The temporary array lives only
    // until the end of this statement, so the header has to hold values and not point into it.
    const formats::HeroHeader h = formats::parse_hero_header(Bytes{0xFD, 0xFF, 2}.data(), 3);
    EXPECT_EQ(h.width, -3);
    EXPECT_EQ(h.height, 2);
    uint8_t dst[4] = {};
    // The source is the whole file, so the copy skips the four header bytes itself. The limit of 4
    // wins over the six pixels available, and the return value is the number copied.
    EXPECT_EQ(formats::copy_hero_pixels(file.data(), file.size(), dst, 4), 4u);
    EXPECT_EQ(dst[3], 4);
}

} // namespace
