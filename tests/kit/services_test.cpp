// Keyboard, wait, exit, random numbers and decimal conversion.
#include "kit_fixture.h"

#include "kit/services.h"
#include "platform/pc.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using ServicesTest = KitTest;

// Drives the kit's services on the emulated PC and compares what comes back: queued presses are
// read as codes, the emulated clock is read around a wait, and exits run in child processes. Two
// helpers turn side effects into comparable values: stdout_of captures what a callback prints, and
// draws restarts the generator from a seed and collects its output. The decimal conversions are
// checked in both directions from tables.
TEST_F(ServicesTest, KeysArriveAsCodesAndExtendedKeysAsTwo) {
    EXPECT_FALSE(key_hit());
    press("F1");
    press("ESC");
    press("a");
    EXPECT_TRUE(key_hit());
    EXPECT_TRUE(key_hit()); // testing does not take the key
    // F1 has no character of its own, so it arrives as 0 and then its scan code 59; with ESC and
    // 'a' that makes four reads for three presses.
    EXPECT_EQ(key_read(), 0);
    EXPECT_TRUE(key_hit()); // the second code is still waiting
    EXPECT_EQ(key_read(), 59);
    EXPECT_EQ(key_read(), 27);
    EXPECT_EQ(key_read(), 'a');
    EXPECT_FALSE(key_hit());
}

TEST_F(ServicesTest, UpperCasingTouchesOnlySmallLetters) {
    // 96 and 123 sit just outside 'a'..'z' and expose an off-by-one range. 225 is 97 + 128, so it
    // catches a test that ignores the top bit.
    const int cases[][2] = {{97, 65}, {122, 90}, {109, 77}, {96, 96},   {123, 123}, {65, 65},
                            {0, 0},   {8, 8},    {13, 13},  {200, 200}, {225, 225}};
    for (const auto& c : cases) EXPECT_EQ(key_upper(static_cast<uint8_t>(c[0])), c[1]) << c[0];
}

TEST_F(ServicesTest, WaitLetsTimePass) {
    const uint32_t before = pc_clock_ms();
    wait_ms(250);
    EXPECT_EQ(pc_clock_ms() - before, 250u);
}

TEST_F(ServicesTest, EndProgramExitsWithTheStatus) {
    EXPECT_EXIT(end_program(3), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(end_program(0), ::testing::ExitedWithCode(0), "");
}

// What f writes to standard output: descriptor 1 goes to a temporary file meanwhile.
std::string stdout_of(void (*f)()) {
    // Text buffered earlier must leave first, or it would be flushed into the temporary file and
    // counted as f's output.
    std::fflush(stdout);
    std::FILE* tmp = std::tmpfile();
    EXPECT_NE(tmp, nullptr);
    if (!tmp) return {};
    const int saved = dup(1);
    dup2(fileno(tmp), 1);
    f();
    // Must come before descriptor 1 is put back; f's buffered text would otherwise go to the real
    // output.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::rewind(tmp);
    std::string out;
    for (int c; (c = std::fgetc(tmp)) != EOF;) out += static_cast<char>(c);
    std::fclose(tmp);
    return out;
}

TEST_F(ServicesTest, ConsolePrintWritesTheText) {
    EXPECT_EQ(stdout_of([] { con_print("\nMOUSE DRIVER NOT FOUND !!\n"); }),
              "\nMOUSE DRIVER NOT FOUND !!\n");
}

// Sets the seed variable only around random_seed, so it is gone before the first draw. Seeding
// afresh on each call is what makes two calls comparable.
std::vector<int16_t> draws(const char* seed, int n) {
    setenv("TEGEL_SEED", seed, 1);
    random_seed();
    unsetenv("TEGEL_SEED");
    std::vector<int16_t> v;
    for (int i = 0; i < n; i++) v.push_back(random_next());
    return v;
}

TEST_F(ServicesTest, RandomIsReproducibleFromTheSeed) {
    EXPECT_EQ(draws("42", 20), draws("42", 20));
    EXPECT_NE(draws("42", 20), draws("43", 20));
}

TEST_F(ServicesTest, RandomIsUniformOverFifteenBits) {
    constexpr int n = 160000, buckets = 16;
    int count[buckets] = {};
    int16_t lo = 32767, hi = 0;
    for (int16_t v : draws("7", n)) {
        // A negative draw has to stop the test before the division below: -4096 / 2048 would index
        // count at -2.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        count[v / 2048]++;
    }
    // About 78 of the 160000 draws should fall in the lowest 16 values, and as many in the highest
    // 16.
    EXPECT_LT(lo, 16);
    EXPECT_GT(hi, 32751);
    for (int b = 0; b < buckets; b++) {
        // 10000 draws are expected per bucket, so the limits are 9000 and 11000.
        EXPECT_GT(count[b], n / buckets * 9 / 10) << b;
        EXPECT_LT(count[b], n / buckets * 11 / 10) << b;
    }
    // The low bits of an LCG's state have short periods (bit 0 alternates); the draws must not.
    const std::vector<int16_t> v = draws("7", 2000);
    int same_parity = 0, same_low3 = 0;
    for (std::size_t i = 8; i < v.size(); i++) {
        same_parity += (v[i] & 1) == (v[i - 1] & 1);
        same_low3 += (v[i] & 7) == (v[i - 8] & 7);
    }
    // 1992 pairs are compared, so chance gives about 996; an alternating bit would give 0 and a
    // constant one 1992.
    EXPECT_GT(same_parity, 800);
    EXPECT_LT(same_parity, 1200);
    EXPECT_LT(same_low3, 400); // 1 in 8 by chance; always with a period of 8
}

struct NumberCase {
    const char* text;
    int16_t value;
};

class TextToNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TextToNumber, ReadsBlanksSignAndDigits) {
    EXPECT_EQ(text_to_number(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Reading stops at the first character that does not fit, and too large a result keeps its low 16
// bits: 65546 - 65536 = 10, and -123456 + 2 * 65536 = 7616.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToNumber,
    ::testing::Values(NumberCase{"12AB", 12}, NumberCase{"AB", 0}, NumberCase{" 7", 7},
                      NumberCase{"", 0}, NumberCase{"-5", -5}, NumberCase{"+9", 9},
                      NumberCase{"  -0", 0}, NumberCase{"-", 0}, NumberCase{"- 5", 0},
                      NumberCase{"\t12", 12}, NumberCase{"007", 7}, NumberCase{"16 16", 16},
                      NumberCase{"32767", 32767}, NumberCase{"32768", -32768},
                      NumberCase{"-32768", -32768}, NumberCase{"65535", -1}, NumberCase{"65536", 0},
                      NumberCase{"65546", 10}, NumberCase{"-123456", 7616},
                      NumberCase{"99999999999999999999", -1}));

struct TextCase {
    int32_t value;
    const char* text;
};

class NumberToText : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberToText, SignedSixteenBits) {
    char buf[12];
    number_to_text(static_cast<int16_t>(GetParam().value), buf);
    EXPECT_STREQ(buf, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberToText,
                         ::testing::Values(TextCase{-5, "-5"}, TextCase{0, "0"}, TextCase{7, "7"},
                                           TextCase{10, "10"}, TextCase{320, "320"},
                                           TextCase{32767, "32767"}, TextCase{-32768, "-32768"},
                                           TextCase{-1, "-1"}));

TEST(NumberToTextU32, UnsignedThirtyTwoBits) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "0"},         {9, "9"},         {1000, "1000"},
        {65535, "65535"}, {65536, "65536"}, {4294967295u, "4294967295"}};
    for (const auto& [v, text] : cases) {
        // The longest text, 4294967295, takes ten digits and a terminator.
        char buf[12];
        number_to_text_u32(v, buf);
        EXPECT_STREQ(buf, text) << v;
    }
}

} // namespace
