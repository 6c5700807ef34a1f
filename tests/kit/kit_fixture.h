// In-process kit tests on the headless platform: screen helpers, key feeding, a test font and a
// scratch folder for file fixtures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Screen = std::vector<uint8_t>;

class KitTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// The framebuffer as it is now, and a pattern where neighbouring pixels differ.
Screen screen();
// Whether the framebuffer is want; a failure says where it differs (see same_screen).
::testing::AssertionResult screen_is(const Screen& want);
void fill_pattern();
uint8_t pixel(int x, int y);
uint8_t& at(Screen& s, int x, int y);

// Puts one key stroke (a name of the script contract: "a", "ENTER", "F1") in the BIOS queue.
void press(const std::string& name);
void press_all(const std::vector<std::string>& names);

// EF holds the test font (tests/support/glyphs.h), whose glyphs can be told apart.
void load_test_font();
// The model of a glyph drawn at (x, y): its set bits in color, clipped to the screen.
void paint_glyph(Screen& s, int x, int y, int glyph, uint8_t color);
// The glyph whose set bits are exactly the pixels of color in the cell at (x, y); -1 when the
// cell holds no such pixel, -2 when the pattern is no glyph.
int glyph_at(int x, int y, uint8_t color);

// Whether the composed picture shows the mouse cursor anywhere, and the palette index the
// viewer sees at (x, y) (the test palette gives every index its own colour).
bool cursor_shown();
int seen_index(int x, int y);
void load_unique_palette();

// A fresh folder made the current one for the lifetime of the object.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::filesystem::path path() const { return dir; }

  private:
    std::filesystem::path dir, old;
};
