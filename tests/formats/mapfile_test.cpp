// The map file and the map editor's reading of tile files: sizes accepted, decoding and
// encoding.
#include "formats/mapfile.h"
#include "formats/tilefile.h"
#include "tests/support/session.h"

#include <gtest/gtest.h>

using formats::encode_map_file;
using formats::map_size_ok;
using formats::parse_map_file;
using formats::parse_tile_file;
using MapStore = formats::MapData;
using TileStore = formats::TileSet;

namespace {

struct SizeCase {
    uint16_t w, h;
    bool ok;
};

// The product and each side are limited separately: 181 x 181 is 32761 and fits, 182 x 181 is
// 32942 and does not. 256 x 256 would wrap to 0 in 16 bits, and 40000 x 0 has no cells but a side
// that is too long.
TEST(DorneMapSize, AtMost32767CellsAndSides) {
    for (const SizeCase& c :
         {SizeCase{100, 100, true}, SizeCase{181, 181, true}, SizeCase{32767, 1, true},
          SizeCase{1, 32767, true}, SizeCase{0, 0, true}, SizeCase{0, 32767, true},
          SizeCase{182, 181, false}, SizeCase{32768, 1, false}, SizeCase{256, 256, false},
          SizeCase{40000, 0, false}, SizeCase{0, 65535, false}, SizeCase{65535, 65535, false}})
        EXPECT_EQ(map_size_ok(c.w, c.h), c.ok) << c.w << " x " << c.h;
}

struct TileCase {
    uint16_t w, h, n;
    bool ok;
};

// Width is 1 to 320, height is at least 1, and width x height x count may not pass 65535: 16 x 16
// x 255 is 65280, one tile more is 65536. A single tile must fit even in an empty set, so 320 x
// 205 (65600 bytes) is refused with count 0.
TEST(DorneTileSize, ShowableSizesAndSetsWithin65535Bytes) {
    for (const TileCase& c :
         {TileCase{16, 16, 255, true}, TileCase{8, 8, 1023, true}, TileCase{1, 1, 65535, true},
          TileCase{320, 204, 1, true}, TileCase{320, 1, 0, true}, TileCase{16, 16, 0, true},
          TileCase{16, 16, 256, false}, TileCase{0, 16, 1, false}, TileCase{321, 1, 1, false},
          TileCase{16, 0, 1, false}, TileCase{320, 205, 0, false}, TileCase{2, 65535, 0, false}})
        EXPECT_EQ(formats::tile_set_ok(c.w, c.h, c.n), c.ok) << c.w << " x " << c.h << " x " << c.n;
}

// Width and height come first, then the cells row by row, each as a word with the low byte first;
// 300 is 0x012C and ends the file as 2C 01.
TEST(DorneMapFile, ThreeByTwoEncodedByteForByte) {
    const uint16_t cells[] = {1, 0, 2, 0, 0, 300};
    EXPECT_EQ(encode_map_file(3, 2, cells),
              (Bytes{0x03, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0x2C, 0x01}));
}

TEST(DorneMapFile, DecodesWhatItEncodes) {
    std::vector<uint16_t> cells(7 * 5);
    // The step makes the values use both bytes of a cell, and from i = 29 they pass 65535 and wrap
    // (67026 becomes 1490), so swapped or lost bytes would show.
    for (std::size_t i = 0; i < cells.size(); i++) cells[i] = static_cast<uint16_t>(i * 2311 + 7);
    const Bytes b = encode_map_file(7, 5, cells.data());
    MapStore m;
    ASSERT_TRUE(parse_map_file(b.data(), b.size(), m));
    EXPECT_EQ(m.width, 7);
    EXPECT_EQ(m.height, 5);
    EXPECT_EQ(m.cells, cells);
}

TEST(DorneMapFile, RefusedFilesLeaveTheStoreAlone) {
    const MapStore before{2, 1, {9, 8}};
    // The first three files end inside the four-byte header. The others have a full header with a
    // size over the limits, so they must be refused before the store is resized.
    for (const Bytes& b : {Bytes{}, Bytes{1}, Bytes{1, 0, 1}, words({200, 200}),
                           words({32768, 1, 5}), words({256, 256})}) {
        // Each file gets a fresh copy, so a store changed by one refusal cannot affect the check
        // of the next.
        MapStore m = before;
        EXPECT_FALSE(parse_map_file(b.data(), b.size(), m)) << b.size();
        EXPECT_EQ(m.width, 2);
        EXPECT_EQ(m.height, 1);
        EXPECT_EQ(m.cells, before.cells);
    }
}

// Only the header is required in full. After it come 0x012C, which is 300, and a lone byte 5 that
// counts as a word with high byte 0; the other four of the six cells are 0.
TEST(DorneMapFile, ShortFileFillsWhatItHasAndExtraBytesAreIgnored) {
    MapStore m;
    const Bytes shorter = {3, 0, 2, 0, 0x2C, 0x01, 0x05};
    ASSERT_TRUE(parse_map_file(shorter.data(), shorter.size(), m));
    EXPECT_EQ(m.cells, (std::vector<uint16_t>{300, 5, 0, 0, 0, 0}));

    // The store still holds six cells from the short file; a 1 x 2 map must shrink it to two, and
    // the words 12 and 13 are left unread.
    Bytes longer = words({1, 2, 10, 11, 12, 13});
    ASSERT_TRUE(parse_map_file(longer.data(), longer.size(), m));
    EXPECT_EQ(m.cells, (std::vector<uint16_t>{10, 11}));
}

// Three tiles of 2 x 2 need 12 bytes and the file brings 5, so the last seven pixels are 0. The
// header is three words here, one more than in a map file.
TEST(DorneTileFile, ShortDataLeavesZerosAndShortHeaderIsRefused) {
    TileStore t;
    Bytes b = words({2, 2, 3});
    b.insert(b.end(), {1, 2, 3, 4, 5});
    ASSERT_TRUE(parse_tile_file(b.data(), b.size(), t));
    EXPECT_EQ(t.width, 2);
    EXPECT_EQ(t.height, 2);
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.pixels, (Bytes{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0}));

    const TileStore before = t;
    // The first file is cut inside the count word; the rest break the size rules. The same store
    // is used throughout, so it must still hold the good set after every refusal.
    for (const Bytes& bad : {Bytes{2, 0, 2, 0, 3}, words({0, 2, 1}), words({2, 0, 1}),
                             words({321, 1, 1}), words({16, 16, 256})}) {
        EXPECT_FALSE(parse_tile_file(bad.data(), bad.size(), t));
        EXPECT_EQ(t.pixels, before.pixels);
        EXPECT_EQ(t.count, before.count);
    }
}

} // namespace
