// Comparing 320 x 200 pictures of palette indices in tests, with a report worth reading.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Success when got equals want. Otherwise the failure names the first differing pixels (x, y,
// got, want) and how many differ, and writes both pictures as PNG beside the test log
// (Testing/Temporary/screens/SUITE.TEST.got.png and .want.png), shown through dac: 768 bytes
// of 6-bit values, or nullptr (or an all-black palette) for a fixed palette in which
// neighbouring indices look different.
::testing::AssertionResult same_screen(const std::vector<uint8_t>& got,
                                       const std::vector<uint8_t>& want,
                                       const uint8_t* dac = nullptr);
