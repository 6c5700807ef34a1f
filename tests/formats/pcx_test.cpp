// The PCX decoder over fixture files built here, and the encoder checked through it.
#include "formats/pcx.h"
#include "tests/support/pcx_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace pcx_fixtures;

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

// The fast decoder against the first one, kept as the reference: the same answer, screen
// (around an old picture that is not all one value), palette and header.
void expect_as_reference(const Bytes& file, const std::string& what) {
    Bytes fast(64000 + 256), ref(64000 + 256);
    for (std::size_t i = 0; i < fast.size(); i++) fast[i] = ref[i] = static_cast<uint8_t>(i * 7);
    Bytes fast_pal(768, 0xAB), ref_pal(768, 0xAB);
    formats::pcx_header fast_hdr{}, ref_hdr{};
    const bool fast_ok =
        formats::pcx_decode(file.data(), file.size(), fast_hdr, fast.data(), fast_pal.data());
    const bool ref_ok = formats::pcx_decode_reference(file.data(), file.size(), ref_hdr, ref.data(),
                                                      ref_pal.data());
    ASSERT_EQ(fast_ok, ref_ok) << what;
    for (std::size_t i = 0; i < fast.size(); i++)
        ASSERT_EQ(fast[i], ref[i])
            << what << ": byte " << i << " (" << i % 320 << ", " << i / 320 << ")";
    EXPECT_EQ(fast_pal, ref_pal) << what;
    EXPECT_EQ(std::memcmp(&fast_hdr, &ref_hdr, sizeof fast_hdr), 0) << what;
}

TEST_P(Decode, AgreesWithTheReference) {
    expect_as_reference(GetParam().file, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Decode, ::testing::ValuesIn(decode_cases()),
                         [](const auto& info) { return info.param.name; });

// Random data under headers of every kind of geometry: narrow and wide, padding of none, some
// and more than the screen, bytes per line below the width, files ending anywhere. Counts come
// often, runs of 0 and runs across row ends among them.
TEST(DecodeRandom, AgreesWithTheReference) {
    std::mt19937 rng(14);
    const int16_t widths[] = {1, 2, 7, 31, 32, 33, 100, 300, 319, 320, 321, 400, 1000};
    for (int n = 0; n < 600; n++) {
        const int16_t w = widths[rng() % std::size(widths)];
        const int16_t h = static_cast<int16_t>(1 + rng() % 260);
        const int16_t nubi = static_cast<int16_t>(
            rng() % 4 == 0 ? static_cast<int>(rng() % 400) - 50 : w + static_cast<int>(rng() % 3));
        Bytes data(static_cast<std::size_t>(rng() % 70000));
        const unsigned count_share = 1 + rng() % 8; // in eighths
        for (uint8_t& b : data) {
            b = static_cast<uint8_t>(rng());
            if (rng() % 8 < count_share)
                b |= 0xC0;
            else
                b &= 0xBF;
        }
        Bytes file =
            pcx_header_bytes(0, 0, static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1), nubi);
        file.insert(file.end(), data.begin(), data.end());
        expect_as_reference(file, "file " + std::to_string(n) + " (" + std::to_string(w) + " x " +
                                      std::to_string(h) + ", " + std::to_string(nubi) +
                                      " a line, " + std::to_string(data.size()) + " bytes)");
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// The encoder: what it writes decodes to the picture and its palette, and a reader of the
// header finds a standard 8-bit run-length picture.
struct EncodeCase {
    std::string name;
    uint16_t w, h;
    std::function<uint8_t(int, int)> pixel;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, DecodesToThePictureAndItsPalette) {
    const EncodeCase& c = GetParam();
    Bytes pixels;
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) pixels.push_back(c.pixel(x, y));
    Bytes pal(768);
    for (std::size_t i = 0; i < pal.size(); i++) pal[i] = static_cast<uint8_t>(i * 5 + 1);
    const Bytes file = formats::encode_pcx(c.w, c.h, pixels.data(), pal.data());
    ASSERT_GT(file.size(), 128u + 769u);

    EXPECT_EQ(file[0], 10);
    EXPECT_EQ(file[1], 5);
    EXPECT_EQ(file[2], 1);
    EXPECT_EQ(file[3], 8);
    EXPECT_EQ(file[65], 1);
    EXPECT_EQ(word_at(file, 66), c.w + c.w % 2) << "bytes per line are even";
    EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 64), Bytes(pal.begin(), pal.begin() + 48));
    EXPECT_EQ(file[file.size() - 769], 0x0C);
    EXPECT_EQ(Bytes(file.end() - 768, file.end()), pal);

    Bytes screen(64000, OLD), got(768);
    formats::pcx_header hdr{};
    ASSERT_TRUE(formats::pcx_decode(file.data(), file.size(), hdr, screen.data(), got.data()));
    EXPECT_EQ(hdr.x2, c.w - 1);
    EXPECT_EQ(hdr.y2, c.h - 1);
    const Bytes want = screen_with(c.w, c.h, c.pixel);
    for (std::size_t i = 0; i < 64000; i++)
        ASSERT_EQ(screen[i], want[i]) << "pixel (" << i % 320 << ", " << i / 320 << ")";
    for (std::size_t i = 0; i < 768; i++) ASSERT_EQ(got[i], pal[i] >> 2) << "palette byte " << i;

    // The whole picture, for tools: every pixel at any size, the palette's bytes as they are.
    Bytes whole, pal8(768);
    ASSERT_TRUE(formats::pcx_decode_whole(file.data(), file.size(), 1u << 20, whole, pal8.data()));
    EXPECT_EQ(whole, pixels);
    EXPECT_EQ(pal8, pal);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Encode,
    ::testing::Values(EncodeCase{"FullScreen", 320, 200, pattern},
                      // runs longer than 63 split, values that look like counts escaped
                      EncodeCase{"LongRunsAndCountValues", 320, 3,
                                 [](int x, int y) {
                                     return static_cast<uint8_t>(y == 1 ? 0xC0 + x / 100 : 0xFF);
                                 }},
                      EncodeCase{"OddWidthIsPadded", 3, 3, pattern},
                      EncodeCase{"OnePixel", 1, 1, [](int, int) { return uint8_t{0xC1}; }},
                      EncodeCase{"WiderThanTheScreen", 401, 2, pattern}),
    [](const auto& info) { return info.param.name; });

TEST(DecodeWhole, RunsGoOnIntoTheNextRowAndShortDataIsRefused) {
    // 3 x 2, four bytes a line: a run of 6 fills row 0 (and its padding) and two pixels of
    // row 1; the last pixel and the padding follow as literals.
    Bytes file(128, 0);
    file[0] = 10, file[2] = 1, file[3] = 8, file[65] = 1;
    file[8] = 2, file[10] = 1, file[66] = 4;
    for (uint8_t b : {0xC6, 7, 9, 0}) file.push_back(b);
    Bytes pal(768, 3);
    file.push_back(0x0C);
    file.insert(file.end(), pal.begin(), pal.end());
    Bytes whole, got(768);
    ASSERT_TRUE(formats::pcx_decode_whole(file.data(), file.size(), 6, whole, got.data()));
    EXPECT_EQ(whole, (Bytes{7, 7, 7, 7, 7, 9}));
    EXPECT_EQ(got, pal);
    EXPECT_FALSE(formats::pcx_decode_whole(file.data(), file.size(), 5, whole, got.data()))
        << "more pixels than allowed";
    Bytes cut = file;
    cut.erase(cut.begin() + 128 + 2, cut.begin() + 128 + 4); // the last row ends early
    whole.clear();
    EXPECT_FALSE(formats::pcx_decode_whole(cut.data(), cut.size(), 6, whole, got.data()));
    EXPECT_TRUE(whole.empty()) << "nothing written";
}

TEST(Encode, RefusesSidesADecoderCannotTake) {
    const Bytes pixel(1, 0), pal(768, 0);
    for (const auto& [w, h] : {std::pair<uint16_t, uint16_t>{0, 1}, {1, 0}, {32768, 1}, {1, 32768}})
        EXPECT_TRUE(formats::encode_pcx(w, h, pixel.data(), pal.data()).empty()) << w << " x " << h;
}

} // namespace
