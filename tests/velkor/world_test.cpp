// The world view drawn into the off-screen page from tile and map bytes, including headers
// whose sizes do not fit their stores.
#include "tests/velkor/velkor_fixture.h"
#include "velkor/keylib.h"
#include "velkor/pages.h"
#include "velkor/velkor.h"
#include "velkor/world.h"

#include "platform/devices.h"
#include "platform/headless/headless.h"
#include "platform/pc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

// Matches no tile colour (20..29, 40..59) and not the filler 7, so a pixel still holding it was
// not drawn from a tile.
constexpr uint8_t BG = 99;

void load(const Bytes& tiles, const Bytes& map) {
    velkor::load_tile_bytes(tiles.data(), tiles.size());
    velkor::load_map_bytes(map.data(), map.size());
}

// Every pixel outside the window's inside must be untouched.
void expect_outside_window_untouched() {
    // The inside is x 6..261 and y 10..161, 256 x 152 pixels of the 320 x 200 page. The first
    // wrong pixel ends this helper, not the calling test.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            if (x < 6 || x > 261 || y < 10 || y > 161) {
                ASSERT_EQ(velkor::page[1][y * 320 + x], BG)
                    << "outside the window at " << x << ", " << y;
            }
}

struct Geometry {
    uint16_t tx, ty;
    // Expected whole columns and rows, then left and top margin. The margin is half of what is
    // left over, rounded down: 16 x 16 gives 152 / 16 = 9 rows with 8 pixels over, so nn is 4.
    uint16_t tt, rr, mm, nn;
};

void PrintTo(const Geometry& c, std::ostream* os) {
    *os << c.tx << "x" << c.ty;
}

class ViewGeometry : public ::testing::TestWithParam<Geometry> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(velkor::page_on());
        std::memset(velkor::page[1], BG, velkor::PAGE_BYTES);
    }
    void TearDown() override {
        velkor::page_off();
        velkor::free_world();
    }
};

TEST_P(ViewGeometry, ExactlyTheWholeTilesThatFit) {
    const Geometry& g = GetParam();
    // Keeps the tile bytes within 65535: 100 x 50 takes 5000 bytes a tile, so there are 13 tiles
    // instead of 200.
    const uint16_t count = static_cast<uint16_t>(std::min(200, 65535 / (g.tx * g.ty)));
    // Cell n of the map shows tile n mod count, so every view cell tells its own map cell.
    const uint16_t w = 300;
    load(vfix::tile_file(g.tx, g.ty, count), vfix::map_file(w, 60, [&](int c, int r) {
             return static_cast<uint16_t>(1 + (r * w + c) % count);
         }));
    velkor::XPOS = 3;
    velkor::YPOS = 5;
    velkor::game_board();
    EXPECT_EQ(velkor::tt, g.tt);
    EXPECT_EQ(velkor::rr, g.rr);
    EXPECT_EQ(velkor::mm, g.mm);
    EXPECT_EQ(velkor::nn, g.nn);
    expect_outside_window_untouched();

    const vfix::ViewGeometry v{g.tx, g.ty, g.mm, g.nn};
    for (int y = 10; y <= 161; y++)
        for (int x = 6; x <= 261; x++) {
            uint8_t want = BG;
            const int j = (x - v.x(0)) / g.tx, i = (y - v.y(0)) / g.ty;
            // The tests against x(0) and y(0) are needed because division rounds toward zero: with
            // 16 x 16 tiles y = 10 gives (10 - 14) / 16 = 0, which would pass as row 0 though it
            // lies in the top margin.
            if (x >= v.x(0) && y >= v.y(0) && j < g.tt && i < g.rr) {
                // For 16 x 16 and count 200, pixel (22, 14) has j 1 and i 0: 1504 mod 200 is tile
                // 104, left colour 25.
                const int tile = ((5 + i) * w + 3 + j) % count;
                want = x - v.x(j) < g.tx / 2 ? vfix::tile_left(tile) : vfix::tile_right(tile);
            }
            ASSERT_EQ(velkor::page[1][y * 320 + x], want) << "window pixel " << x << ", " << y;
        }
}

// The last two sizes are one pixel too wide or too high for the window. No whole tile fits, tt or
// rr is 0, and the whole window must keep BG.
INSTANTIATE_TEST_SUITE_P(
    TileSizes, ViewGeometry,
    ::testing::Values(Geometry{16, 16, 16, 9, 0, 4}, Geometry{8, 8, 32, 19, 0, 0},
                      Geometry{100, 50, 2, 3, 28, 1}, Geometry{256, 152, 1, 1, 0, 0},
                      // odd margins: no extra column or row past the window
                      Geometry{17, 151, 15, 1, 0, 0}, Geometry{3, 7, 85, 21, 0, 2},
                      Geometry{257, 16, 0, 9, 128, 4}, Geometry{16, 153, 16, 0, 0, 76}),
    [](const ::testing::TestParamInfo<Geometry>& info) {
        return std::to_string(info.param.tx) + "x" + std::to_string(info.param.ty);
    });

// tile_size and count are what TILE_SIZE and COUNT must hold after loading, not what the header
// says.
struct TileHeader {
    const char* name;
    Bytes file;
    uint16_t tile_size, count;
};

void PrintTo(const TileHeader& c, std::ostream* os) {
    *os << c.name;
}

// The body length is independent of what the header promises, so a file can be too short or too
// long for it.
Bytes header_and_body(uint16_t tx, uint16_t ty, uint16_t n, std::size_t body) {
    Bytes b = words({tx, ty, n});
    b.resize(6 + body, 7);
    return b;
}

class TileHeaders : public ::testing::TestWithParam<TileHeader> {};

TEST_P(TileHeaders, RefusedOrClampedAndDrawnSafely) {
    const TileHeader& c = GetParam();
    ASSERT_TRUE(velkor::page_on());
    std::memset(velkor::page[1], BG, velkor::PAGE_BYTES);
    load(c.file, vfix::map_file(300, 30, [](int, int) { return uint16_t{1}; }));
    EXPECT_EQ(velkor::TILE_SIZE, c.tile_size);
    EXPECT_EQ(velkor::COUNT, c.count);
    velkor::XPOS = 0;
    velkor::YPOS = 5;
    velkor::game_board(); // must neither divide by zero nor leave the window
    expect_outside_window_untouched();
    velkor::page_off();
    velkor::free_world();
}

// 300 tiles of 256 bytes are cut to 65535 / 256 = 255. A tile of 65536 bytes is refused, and so is
// 300 x 300 = 90000, whose low 16 bits, 24464, would look like a usable size. In the three-byte
// file the height's missing high byte counts as zero, giving 16 x 16 with no tiles.
INSTANTIATE_TEST_SUITE_P(
    Headers, TileHeaders,
    ::testing::Values(TileHeader{"count_past_the_store", header_and_body(16, 16, 300, 65535), 256,
                                 255},
                      TileHeader{"tile_of_65536_bytes", header_and_body(256, 256, 1, 100), 0, 0},
                      TileHeader{"tile_product_wraps", header_and_body(300, 300, 2, 100), 0, 0},
                      TileHeader{"zero_width", header_and_body(0, 16, 10, 100), 0, 0},
                      TileHeader{"zero_height", header_and_body(16, 0, 10, 100), 0, 0},
                      TileHeader{"largest_tile", header_and_body(1, 65535, 1, 65535), 65535, 1},
                      TileHeader{"short_header", Bytes{16, 0, 16}, 256, 0},
                      TileHeader{"empty_file", Bytes{}, 0, 0}),
    [](const ::testing::TestParamInfo<TileHeader>& info) { return std::string(info.param.name); });

TEST(TileBytes, ShortBodyLeavesTheRestZero) {
    const Bytes file = header_and_body(16, 16, 10, 300);
    velkor::load_tile_bytes(file.data(), file.size());
    ASSERT_EQ(velkor::COUNT, 10);
    EXPECT_EQ(velkor::TILE_BUFFER[299], 7);
    for (int i = 300; i < 2560; i++) ASSERT_EQ(velkor::TILE_BUFFER[i], 0) << i;
    velkor::free_world();
}

struct MapHeader {
    const char* name;
    Bytes file;
    uint16_t map_size;
};

void PrintTo(const MapHeader& c, std::ostream* os) {
    *os << c.name;
}

Bytes map_of_ones(uint16_t w, uint16_t h, std::size_t cells) {
    Bytes b = words({w, h});
    for (std::size_t i = 0; i < cells; i++) {
        b.push_back(1);
        b.push_back(0);
    }
    return b;
}

class MapHeaders : public ::testing::TestWithParam<MapHeader> {};

TEST_P(MapHeaders, CellCountWithinTheStore) {
    const MapHeader& c = GetParam();
    velkor::load_map_bytes(c.file.data(), c.file.size());
    EXPECT_EQ(velkor::MAP_SIZE, c.map_size);
    velkor::free_world();
}

// 200 x 200 = 40000 is cut to 32767 cells. 65535 x 65535 has 1 as its low 16 bits, so a product
// taken in 16 bits would give a one-cell map instead of the limit.
INSTANTIATE_TEST_SUITE_P(
    Headers, MapHeaders,
    ::testing::Values(MapHeader{"100x100", map_of_ones(100, 100, 10000), 10000},
                      MapHeader{"200x200_clamped", map_of_ones(200, 200, 32767), 32767},
                      MapHeader{"product_wraps", map_of_ones(65535, 65535, 10), 32767},
                      MapHeader{"zero_width", map_of_ones(0, 100, 10), 0},
                      MapHeader{"zero_height", map_of_ones(100, 0, 10), 0},
                      MapHeader{"one_byte_file", Bytes{5}, 0}),
    [](const ::testing::TestParamInfo<MapHeader>& info) { return std::string(info.param.name); });

TEST(MapBytes, ShortBodyFillsWhatItHas) {
    // 0x2C, 0x01 is 300, low byte first; the lone 9 becomes the low byte of a cell whose high byte
    // is zero, and the cells after it stay zero.
    const Bytes file = {3, 0, 2, 0, 1, 0, 0x2C, 0x01, 9}; // 3 x 2; 2.5 cells present
    velkor::load_map_bytes(file.data(), file.size());
    ASSERT_EQ(velkor::MAP_SIZE, 6);
    EXPECT_EQ(velkor::MAP_BUFFER[0], 1);
    EXPECT_EQ(velkor::MAP_BUFFER[1], 300);
    EXPECT_EQ(velkor::MAP_BUFFER[2], 9);
    EXPECT_EQ(velkor::MAP_BUFFER[3], 0);
    EXPECT_EQ(velkor::MAP_BUFFER[5], 0);
    velkor::free_world();
}

TEST(MapBytes, CellsPastTheStoreLimitShowBackground) {
    // 4000 x 10 cells are cut to 32767; from YPOS 8 the view's first row is still inside
    // (cells 32000..32015), the second (cells 36000..) is not.
    ASSERT_TRUE(velkor::page_on());
    std::memset(velkor::page[1], BG, velkor::PAGE_BYTES);
    load(vfix::tile_file(16, 16, 1), map_of_ones(4000, 10, 32767));
    velkor::XPOS = 0;
    velkor::YPOS = 8;
    velkor::game_board();
    // y 22 lies in the first view row (14..29); x 18 and 258 are offset 12 in the first and last
    // column, the right half of the tile.
    EXPECT_EQ(velkor::page[1][(14 + 8) * 320 + 6 + 12], vfix::tile_right(0));
    EXPECT_EQ(velkor::page[1][(14 + 8) * 320 + 261 - 3], vfix::tile_right(0));
    for (int y = 30; y < 158; y++) ASSERT_EQ(velkor::page[1][y * 320 + 100], BG) << y;
    velkor::page_off();
    velkor::free_world();
}

// A missing fixed file ends start-up with the keyboard handling of before in place again.
TEST(VelkorStartUp, MissingFileRemovesTheHandler) {
    pc_reset();
    Session session;
    vfix::write_world(session);
    std::filesystem::remove(session.path("tree.map"));
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(session.dir());

    // Static, so that the handler can count without a capture and still convert to a plain
    // function pointer.
    static int previous_bytes = 0;
    pc_setvect9([] {
        previous_bytes++;
        pc_inp(0x60);
        pc_outp(0x20, 0x20);
    });
    const KeyIsr previous = pc_getvect9();
    EXPECT_FALSE(velkor::start_up());
    // Put back before an assertion below can leave the test early, since the working directory
    // belongs to the whole process.
    std::filesystem::current_path(old);

    EXPECT_EQ(pc_getvect9(), previous);
    EXPECT_EQ(velkor::page[1], nullptr);
    PcKey a;
    ASSERT_TRUE(pc_key_from_name("a", a));
    key_host_down(a);
    // The key reached the handler installed before start_up, once, and left velkor's own key table
    // alone.
    EXPECT_EQ(previous_bytes, 1);
    EXPECT_EQ(velkor::scan[a.scan], 0);
    pc_setvect9(nullptr);
    velkor::free_world();
}

} // namespace
