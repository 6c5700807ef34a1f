/*
 * Gives each kit test a freshly reset emulated PC and the means to feed it keys and judge its
 * picture. Tests build an expected screen in a copy of the framebuffer, run the drawing code, then
 * compare. Framebuffer checks cannot see the mouse cursor, so the cursor helpers read the composed
 * picture instead, after replacing the palette. The font table EF is shared by the code under test
 * and the glyph helpers.
 */
#include "kit_fixture.h"

#include "kit/font.h"
#include "kit/grplib.h"
#include "kit/moulib.h"
#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"
#include "tests/support/glyphs.h"
#include "tests/support/screen_check.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

void KitTest::SetUp() {
    // init_mouse returns 0 while this variable is set, so one left by an earlier test would fail
    // the check below.
    unsetenv("TEGEL_NO_MOUSE");
    pc_reset(); // nothing left over from an earlier test
    set_video_mode(0x13);
    ASSERT_EQ(init_mouse(), 1);
    std::memset(EF, 0, sizeof EF);
}

void KitTest::TearDown() {
    // A test that queued more keys than it read did not test what it meant to.
    EXPECT_FALSE(key_queued());
}

Screen screen() {
    return Screen(pc_vram, pc_vram + SCREEN_BYTES);
}

::testing::AssertionResult screen_is(const Screen& want) {
    return same_screen(screen(), want, pc_dac());
}

void fill_pattern() {
    // Values run from 1 to 251, never 0. A step right adds 7 and a step down adds 245, both modulo
    // 251: (0, 0) is 1, (1, 0) is 8, (0, 1) is 246.
    for (int i = 0; i < SCREEN_BYTES; i++)
        pc_vram[i] = static_cast<uint8_t>((i * 7 + (i / SCREEN_W) * 13) % 251 + 1);
}

// Coordinates are not checked: x = 320 would read the start of the next row.
uint8_t pixel(int x, int y) {
    return pc_vram[y * SCREEN_W + x];
}

uint8_t& at(Screen& s, int x, int y) {
    return s[static_cast<std::size_t>(y * SCREEN_W + x)];
}

void press(const std::string& name) {
    PcKey k;
    // A bad name is a fatal failure but leaves only this function, so press_all goes on to the
    // next name.
    ASSERT_TRUE(pc_key_from_name(name, k)) << name;
    key_host_down(k);
    key_host_up(k);
}

void press_all(const std::vector<std::string>& names) {
    for (const std::string& n : names) press(n);
}

void load_test_font() {
    const Bytes font = test_font();
    std::memcpy(EF, font.data(), sizeof EF);
}

void paint_glyph(Screen& s, int x, int y, int glyph, uint8_t color) {
    for (int i = 0; i < 8; i++)
        for (int k = 0; k < 8; k++) {
            const int px = x + k, py = y + i;
            if (px < 0 || px >= SCREEN_W || py < 0 || py >= SCREEN_H) continue;
            // The top bit of each glyph byte is the leftmost column.
            if (EF[8 * glyph + i] & (0x80 >> k)) at(s, px, py) = color;
        }
}

int glyph_at(int x, int y, uint8_t color) {
    return glyph_index(pc_vram, Bytes(EF, EF + sizeof EF), x, y, color);
}

void load_unique_palette() {
    uint8_t pal[768];
    // DAC components hold 6 bits, so the index is split: the low six bits in red, the top two in
    // green. Index 200 becomes red 8, green 3.
    for (int i = 0; i < 256; i++) {
        pal[3 * i] = static_cast<uint8_t>(i & 63);
        pal[3 * i + 1] = static_cast<uint8_t>(i >> 6);
        pal[3 * i + 2] = 0;
    }
    set_palette(pal);
}

namespace {

std::vector<uint32_t> composed() {
    std::vector<uint32_t> argb(SCREEN_BYTES);
    compose_argb(argb.data(), SCREEN_W);
    return argb;
}

} // namespace

bool cursor_shown() {
    load_unique_palette();
    const std::vector<uint32_t> argb = composed();
    // Any pixel whose colour is not the one its framebuffer index gives must have been drawn over
    // by the cursor.
    for (int i = 0; i < SCREEN_BYTES; i++)
        if (static_cast<int>(argb[i] >> 16 & 0xFF) != dac_to_8bit(pc_vram[i] & 63) ||
            static_cast<int>(argb[i] >> 8 & 0xFF) !=
                dac_to_8bit(static_cast<uint8_t>(pc_vram[i] >> 6)))
            return true;
    return false;
}

int seen_index(int x, int y) {
    load_unique_palette();
    const uint32_t c = composed()[static_cast<std::size_t>(y * SCREEN_W + x)];
    std::map<uint32_t, int> back;
    for (int i = 0; i < 256; i++)
        back[0xFF000000u | uint32_t{dac_to_8bit(static_cast<uint8_t>(i & 63))} << 16 |
             uint32_t{dac_to_8bit(static_cast<uint8_t>(i >> 6))} << 8] = i;
    const auto hit = back.find(c);
    // -1 means a colour that belongs to no palette index.
    return hit == back.end() ? -1 : hit->second;
}

ScratchDir::ScratchDir() {
    std::string templ = (fs::temp_directory_path() / "tegel-kit-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable, terminated buffer.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    dir = buf.data();
    old = fs::current_path();
    fs::current_path(dir);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Leave the folder before deleting it; the error codes keep the destructor from throwing.
    fs::current_path(old, ec);
    fs::remove_all(dir, ec);
}

void ScratchDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
}
