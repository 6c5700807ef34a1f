/*
 * Two pictures are compared index by index, and colours come into play just when they differ. The
 * failure path then turns both index pictures into RGB through one shared palette, writes them
 * under a name built from the running test and a counter, and puts their paths in the message.
 * Trouble with writing the pictures changes the message but not the verdict.
 */
#include "tests/support/screen_check.h"

#include "platform/devices.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#ifndef TEST_OUTPUT_DIR
#error "TEST_OUTPUT_DIR names the folder of the test log"
#endif

namespace fs = std::filesystem;

namespace {

constexpr int W = 320, H = 200;
constexpr int SHOWN = 8; // differing pixels named in the message

// Index i as RGB: the palette given, or one where neighbouring indices differ clearly.
std::vector<uint8_t> rgb_of(const std::vector<uint8_t>& px, const uint8_t* dac) {
    // An all-zero palette would make both pictures plain black and hide the difference, so it
    // counts as no palette.
    const bool usable = dac && std::any_of(dac, dac + 768, [](uint8_t v) { return v != 0; });
    uint8_t lut[768];
    // The fallback multiplies the index by an odd number per channel, modulo 256, so no two
    // indices share a colour: index 1 gives (97, 59, 31), index 3 gives (35, 177, 93).
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++)
            lut[3 * i + c] = usable ? dac_to_8bit(dac[3 * i + c] & 63)
                                    : static_cast<uint8_t>(i * (c == 0   ? 97
                                                                : c == 1 ? 59
                                                                         : 31));
    std::vector<uint8_t> rgb(px.size() * 3);
    for (std::size_t k = 0; k < px.size(); k++)
        std::copy_n(lut + 3 * px[k], 3, rgb.begin() + static_cast<std::ptrdiff_t>(3 * k));
    return rgb;
}

bool write_png(const fs::path& path, const std::vector<uint8_t>& px, const uint8_t* dac) {
    return write_rgb_png(path.string(), rgb_of(px, dac).data());
}

// SUITE.TEST of the running test, as a file name (parameterised names hold '/').
std::string test_name() {
    // There is no current test outside a running one, hence the null check.
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = t ? std::string(t->test_suite_name()) + "." + t->name() : "outside";
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

} // namespace

::testing::AssertionResult same_screen(const std::vector<uint8_t>& got,
                                       const std::vector<uint8_t>& want, const uint8_t* dac) {
    // The loop below indexes both pictures up to 64000, so the sizes must be settled first.
    if (got.size() != W * H || want.size() != W * H)
        return ::testing::AssertionFailure()
               << "not a 320 x 200 picture: " << got.size() << " bytes, expected " << want.size();
    std::ostringstream first;
    int differ = 0;
    for (int k = 0; k < W * H; k++) {
        if (got[k] == want[k]) continue;
        // The count goes on past the eight pixels named, so the message gives the full total.
        // Position k = 645 is reported as (5, 2).
        if (differ++ < SHOWN)
            first << " (" << k % W << ", " << k / W << ") is " << int{got[k]} << " not "
                  << int{want[k]} << ";";
    }
    if (differ == 0) return ::testing::AssertionSuccess();

    // A test may compare more than once; each failure gets its own pair of pictures.
    static int failures = 0;
    const fs::path dir = fs::path(TEST_OUTPUT_DIR) / "screens";
    const std::string base = test_name() + "." + std::to_string(++failures);
    // With an error code, a folder that cannot be created does not throw and lose the comparison's
    // result.
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path got_png = dir / (base + ".got.png"), want_png = dir / (base + ".want.png");
    const bool written = !ec && write_png(got_png, got, dac) && write_png(want_png, want, dac);
    auto result = ::testing::AssertionFailure();
    result << differ << " pixel(s) differ:" << first.str() << (differ > SHOWN ? " ..." : "");
    if (written)
        result << "\n  pictures: " << got_png.string() << " and " << want_png.string();
    else
        result << "\n  (could not write the pictures into " << dir.string() << ")";
    return result;
}
