// Hero pattern files and the collision test between sprite slots.
#include "tests/velkor/velkor_fixture.h"
#include "velkor/hero.h"
#include "velkor/pages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs the loaders in a fresh folder, since they open their files by bare name.
class HeroFiles : public ::testing::Test {
  protected:
    // The current folder is saved before it is changed, and TearDown goes back to it before the
    // members are destroyed, so the process has left the session's folder by the time Session's
    // destructor runs.
    void SetUp() override {
        old = std::filesystem::current_path();
        std::filesystem::current_path(session.dir());
    }
    void TearDown() override { std::filesystem::current_path(old); }
    Session session;
    std::filesystem::path old;
};

TEST_F(HeroFiles, PatternFileTakesExactlyTheSizePassed) {
    Bytes file = vfix::hero_file(32, 36, 1152, 9);
    file.back() = 10;                   // the last pixel byte that belongs to the pattern
    file.insert(file.end(), 100, 0xEE); // beyond the size passed
    session.write("HERO01.IMG", file);
    // 1156 is 4 header bytes plus 32 * 36 = 1152 pixels, so the 0xEE bytes start right after the
    // last byte asked for. The file was written as HERO01.IMG but is asked for in lower case, so
    // the loader has to find it whatever the case.
    velkor::set_pattern(0, "hero01.img", 1156);
    EXPECT_EQ(velkor::head[0][0], 32);
    EXPECT_EQ(velkor::head[0][1], 36);
    ASSERT_EQ(velkor::pattern_len[0], 1152);
    EXPECT_EQ(velkor::pattern[0][0], 9);
    EXPECT_EQ(velkor::pattern[0][1151], 10);
}

TEST_F(HeroFiles, ShortAndMissingPatternFilesLeaveZeros) {
    session.write("HERO02.IMG", vfix::hero_file(32, 36, 100, 9));
    velkor::set_pattern(1, "HERO02.IMG", 1156);
    // The length comes from the size passed, 1156 - 4, and not from the 100 pixels the file holds.
    // Byte 99 is the last one read, and the rest of the block must be zero.
    ASSERT_EQ(velkor::pattern_len[1], 1152);
    EXPECT_EQ(velkor::pattern[1][99], 9);
    for (int i = 100; i < 1152; i++) ASSERT_EQ(velkor::pattern[1][i], 0) << i;

    velkor::set_pattern(2, "NOSUCH.IMG", 1156);
    EXPECT_EQ(velkor::head[2][0], 0);
    EXPECT_EQ(velkor::head[2][1], 0);
    ASSERT_EQ(velkor::pattern_len[2], 1152);
    for (int i = 0; i < 1152; i++) ASSERT_EQ(velkor::pattern[2][i], 0) << i;
}

TEST_F(HeroFiles, TheTwelveHeroPatterns) {
    vfix::write_world(session);
    velkor::load_heroes();
    // Lengths are width times height without the header: 32 * 36 = 1152 for pattern 0 and 36 * 40
    // = 1440 for pattern 11.
    const std::array<int, 12> len = {1152, 1152, 1152, 1152, 1152, 1152,
                                     1152, 2560, 2560, 2560, 2560, 1440};
    for (int n = 0; n < 12; n++) {
        ASSERT_EQ(velkor::pattern_len[n], len[n]) << n;
        EXPECT_EQ(velkor::pattern[n][0], vfix::hero_colour(n)) << n;
        EXPECT_EQ(velkor::pattern[n][len[n] - 1], vfix::hero_colour(n)) << n;
    }
    EXPECT_EQ(velkor::head[0][0], 32);
    EXPECT_EQ(velkor::head[0][1], 36);
    EXPECT_EQ(velkor::head[11][0], 36);
    EXPECT_EQ(velkor::head[11][1], 40);
}

// A box is x1, y1, x2, y2 with both corners inside it, in the layout of one info entry, so that it
// can be copied there as raw bytes.
struct Box {
    int slot;
    std::array<int16_t, 4> box;
};

struct CheckCase {
    const char* name;
    std::array<int16_t, 4> hero;
    std::vector<Box> slots;
    // Last slot that check looks at, itself included: 1 finds a box in slot 1, while 4 does not
    // see one in slot 5.
    int16_t num;
    // Lowest slot that overlaps the hero, or 0 for none; 0 can mean none because slot 0 holds the
    // hero.
    int16_t expect;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class Collision : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Collision, FirstOverlappingSlot) {
    const CheckCase& c = GetParam();
    // The table is global, so boxes of an earlier case would otherwise still be there. Slots a
    // case does not name stay all zero.
    std::memset(velkor::info, 0, sizeof velkor::info);
    std::memcpy(velkor::info[0], c.hero.data(), sizeof velkor::info[0]);
    for (const Box& b : c.slots)
        std::memcpy(velkor::info[b.slot], b.box.data(), sizeof velkor::info[0]);
    EXPECT_EQ(velkor::check(c.num), c.expect);
}

// A 32 x 36 pattern at (140, 118): 140 + 32 - 1 = 171 and 118 + 36 - 1 = 153.
constexpr std::array<int16_t, 4> HERO = {140, 118, 171, 153};

// Sharing a single row or column is not a hit. A box starting at column 171 meets the hero only
// there and gives 0, while one starting at 170 shares 170 and 171 and gives its slot.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Collision,
    ::testing::Values(
        CheckCase{"touching_columns", HERO, {{1, {172, 118, 200, 153}}}, 1, 0},
        CheckCase{"one_shared_column", HERO, {{1, {171, 118, 200, 153}}}, 1, 0},
        CheckCase{"two_shared_columns", HERO, {{1, {170, 118, 200, 153}}}, 1, 1},
        CheckCase{"one_shared_row", HERO, {{1, {140, 153, 171, 180}}}, 1, 0},
        CheckCase{"two_shared_rows", HERO, {{1, {140, 152, 171, 180}}}, 1, 1},
        CheckCase{"inside_the_hero", HERO, {{1, {150, 130, 160, 140}}}, 1, 1},
        CheckCase{"check_0_looks_at_nothing", HERO, {{1, {150, 130, 160, 140}}}, 0, 0},
        CheckCase{
            "first_of_two", HERO, {{3, {150, 130, 160, 140}}, {5, {160, 120, 180, 150}}}, 9, 3},
        CheckCase{"beyond_num_not_seen", HERO, {{5, {150, 130, 160, 140}}}, 4, 0},
        CheckCase{"never_placed_slots", HERO, {}, 49, 0},
        CheckCase{"off_page_by_placement", {-50, -50, -19, -15}, {{2, {-40, -40, -10, -10}}}, 2, 2},
        CheckCase{"num_past_the_table", HERO, {{49, {150, 130, 160, 140}}}, 200, 49}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

} // namespace
