// The tone file played by F8, and the size rule and store bounds of the library.
#include "tests/kavel/editor_fixtures.h"

#include "kavel/kavel.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using namespace editor_fixtures;

namespace {

struct Entry {
    unsigned long long ms;
    unsigned hz;
};

std::vector<Entry> read_log(const Session& s) {
    const Bytes b = s.read("speaker.log");
    std::istringstream in(std::string(b.begin(), b.end()));
    std::vector<Entry> out;
    Entry e{};
    while (in >> e.ms >> e.hz) out.push_back(e);
    return out;
}

// Twenty steps of 10 x 50 Hz, on 10 ms and off 5 ms: a play lasts 300 ms.
TEST(Tone, F8PlaysTwentyStepsOfTheFile) {
    Session s;
    prepare(s);
    s.write("sound.snd", tone_file(10, 50, 10, 5));
    const RunResult r = s.run(kavel_bin, "passes 1\nkey F8\npasses 1\nkey F8\npasses 1\nkey ESC\n",
                              {}, {{"TEGEL_SPEAKER_LOG", s.path("speaker.log").string()}});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Entry> log = read_log(s);
    ASSERT_EQ(log.size(), 80u);
    const unsigned long long t0 = log[0].ms;
    for (std::size_t i = 0; i < 40; i++) {
        const unsigned long long play = t0 + 300 * (i / 20), step = play + 15 * (i % 20);
        EXPECT_EQ(log[2 * i].hz, 500u) << i;
        EXPECT_EQ(log[2 * i].ms, step) << i;
        EXPECT_EQ(log[2 * i + 1].hz, 0u) << i;
        EXPECT_EQ(log[2 * i + 1].ms, step + 10) << i;
    }
}

struct ToneCase {
    const char* name;
    Bytes file;       // "sound.snd", none when empty
    unsigned hz;      // the frequency each of the twenty steps asks for, 0 for silent steps
    uint32_t play_ms; // how long one play lasts
};

void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << c.name;
}

class ToneFiles : public ::testing::TestWithParam<ToneCase> {};

// F8 in a session: the speaker log shows twenty tones of value times multiplier, or nothing at
// all when the product is 18 Hz or less or there is no file.
TEST_P(ToneFiles, F8AsksForTheProduct) {
    const ToneCase& c = GetParam();
    Session s;
    prepare(s);
    if (!c.file.empty()) s.write("sound.snd", c.file);
    const RunResult r = s.run(kavel_bin, "passes 1\nkey F8\npasses 1\nkey ESC\n", {},
                              {{"TEGEL_SPEAKER_LOG", s.path("speaker.log").string()}});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Entry> log = read_log(s);
    if (c.hz == 0) {
        EXPECT_TRUE(log.empty()) << log.size() << " entries";
        return;
    }
    ASSERT_EQ(log.size(), 40u);
    for (std::size_t i = 0; i < 40; i++) EXPECT_EQ(log[i].hz, i % 2 ? 0u : c.hz) << i;
}

// In the library itself, on the headless clock: a play lasts twenty times on plus off, silent
// steps included; without the file no time passes.
TEST_P(ToneFiles, PlayTakesItsTime) {
    const ToneCase& c = GetParam();
    pc_reset();
    Session s;
    if (!c.file.empty()) s.write("sound.snd", c.file);
    const std::string name = s.path("sound.snd").string();
    const uint32_t t = pc_clock_ms();
    kavel::play_file(name.c_str());
    EXPECT_EQ(pc_clock_ms() - t, c.play_ms);
    EXPECT_EQ(kavel::file, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ToneFiles,
    ::testing::Values(ToneCase{"TenTimesFifty", tone_file(10, 50, 10, 5), 500, 300},
                      ToneCase{"ValueZeroIsSilentButTimed", tone_file(0, 50, 10, 5), 0, 300},
                      ToneCase{"MultiplierZero", tone_file(10, 0, 3, 0), 0, 60},
                      ToneCase{"EighteenHzIsSilent", tone_file(3, 6, 1, 1), 0, 40},
                      ToneCase{"NineteenHzSounds", tone_file(19, 1, 1, 1), 19, 40},
                      ToneCase{"NegativeProductIsFarAbove", tone_file(-1, 1, 1, 0), 65535, 20},
                      ToneCase{"TwoNegatives", tone_file(-128, -1, 1, 0), 128, 20},
                      ToneCase{"NoTimesIsImmediate", tone_file(10, 50, 0, 0), 500, 0},
                      ToneCase{"TimeBytesAbove127", tone_file(10, 50, 128, 255), 500,
                               20u * (65408u + 65535u)},
                      ToneCase{"ShortFileReadsZeros", Bytes{10, 10, 10}, 0, 0},
                      ToneCase{"NoFile", Bytes{}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The store's tiles and the block's reach: nothing past the last tile is handed out.
TEST(Store, TilesPastTheEndAreNotHandedOut) {
    kavel::X_SIZE = 16;
    kavel::Y_SIZE = 16;
    kavel::set_sizes();
    EXPECT_EQ(kavel::T_SIZE, 256);
    EXPECT_EQ(kavel::COUNT, 255);
    EXPECT_EQ(kavel::B_SIZE, 65280u);
    ASSERT_TRUE(kavel::alloc_tiles());
    kavel::startup_blank();
    kavel::fill_slots();
    EXPECT_EQ(kavel::store_tiles(), 255);
    EXPECT_NE(kavel::store_tile(254), nullptr);
    EXPECT_EQ(kavel::store_tile(255), nullptr);
    EXPECT_EQ(kavel::block_index(19, 1, 2), 41u);
    EXPECT_EQ(kavel::block_index(-1, 0, 0), 65535u) << "positions count as unsigned";
    EXPECT_EQ(kavel::store_tile(254)[1 * 16 + 2], 15);
    EXPECT_EQ(kavel::image_tmp[8 * 256 + 14 * 16 + 14], 15);

    kavel::X_SIZE = 8;
    kavel::Y_SIZE = 8;
    kavel::set_sizes();
    EXPECT_EQ(kavel::COUNT, 1023);
    EXPECT_EQ(kavel::B_SIZE, 65472u);
    // A 5 x 3 tile: the frame's pixels that fall outside are left out.
    kavel::X_SIZE = 5;
    kavel::Y_SIZE = 3;
    kavel::set_sizes();
    ASSERT_TRUE(kavel::alloc_tiles());
    kavel::startup_blank();
    const uint8_t want[15] = {0, 0, 0, 0, 0, 0, 0, 15, 15, 0, 0, 0, 15, 0, 0};
    for (int i = 0; i < 15; i++) EXPECT_EQ(kavel::image_mem[i], want[i]) << i;
    kavel::free_tiles();
    kavel::X_SIZE = kavel::Y_SIZE = 16;
    kavel::set_sizes();
}

} // namespace
