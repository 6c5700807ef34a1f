// The map resize of F6, in-process.
#include "dorne/dorne.h"

#include <gtest/gtest.h>

using namespace dorne;

namespace {

// Calls resize_map directly: cells keep their row and column, so going from 3 x 2 to width 2 drops
// 3 and 6, and new cells are 0.
TEST(DorneResize, KeepsTopLeftPart) {
    const std::vector<uint16_t> m = {1, 2, 3, 4, 5, 6}; // 3 x 2
    EXPECT_EQ(resize_map(m.data(), 3, 2, 2, 3), (std::vector<uint16_t>{1, 2, 4, 5, 0, 0}));
    EXPECT_EQ(resize_map(m.data(), 3, 2, 4, 1), (std::vector<uint16_t>{1, 2, 3, 0}));
    EXPECT_TRUE(resize_map(m.data(), 3, 2, 0, 7).empty());
    EXPECT_EQ(resize_map(nullptr, 0, 0, 2, 1), (std::vector<uint16_t>{0, 0}));
}

} // namespace
