// The tile file: its header and tile bytes, and what each program accepts of it.
#include "formats/tilefile.h"
#include "tests/support/session.h"

#include <gtest/gtest.h>

namespace {

// The limit falls between 7281 and 7282 pixels, which is where nine tiles stop fitting in 16 bits:
// 9 x 7281 = 65529, but 9 x 7282 = 65538. The 65536 x 1 case would pass if the product were cut to
// 16 bits, since it would become 0.
TEST(TileEditorSize, RefusesZeroAndOverflow) {
    struct Case {
        uint32_t w, h;
        bool ok;
    };
    for (const Case c :
         {Case{16, 16, true}, Case{8, 8, true}, Case{1, 1, true}, Case{0, 5, false},
          Case{5, 0, false}, Case{300, 300, false}, Case{200, 200, false}, Case{85, 85, true},
          Case{86, 85, false}, Case{7281, 1, true}, Case{7282, 1, false}, Case{65536, 1, false}})
        EXPECT_EQ(formats::tile_fits_block(c.w, c.h), c.ok) << c.w << " x " << c.h;
}

// A refused header still fills its fields, low byte first: the five-byte file lacks only the high
// byte of the count, so the count reads as 3.
TEST(TileHeader, ShortHeaderIsRefusedAndReadsZerosPastTheEnd) {
    struct Case {
        Bytes file;
        bool whole;
        uint16_t w, h, n;
    };
    for (const Case& c :
         {Case{words({16, 8, 3}), true, 16, 8, 3},
          Case{words({0xFFFF, 0x8000, 1, 7}), true, 0xFFFF, 0x8000, 1},
          Case{Bytes{0x10, 0, 8, 0, 3}, false, 16, 8, 3},
          Case{Bytes{0x34, 0x12, 9}, false, 0x1234, 9, 0}, Case{Bytes{}, false, 0, 0, 0}}) {
        formats::TileHeader h;
        EXPECT_EQ(formats::parse_tile_header(c.file.data(), c.file.size(), h), c.whole)
            << c.file.size();
        EXPECT_EQ(h.width, c.w);
        EXPECT_EQ(h.height, c.h);
        EXPECT_EQ(h.count, c.n);
    }
}

// The header promises 2 x 1 x 2 = 4 bytes but only 3 follow, so the count copied comes from the
// file size and the room, not from the header.
TEST(TileBytes, CopiedUpToTheRoomOrTheFilesEnd) {
    Bytes file = words({2, 1, 2});
    file.insert(file.end(), {1, 2, 3});
    Bytes dst(4, 0xEE);
    EXPECT_EQ(formats::copy_tile_bytes(file.data(), file.size(), dst.data(), 4), 3u);
    // The untouched 0xEE shows that the missing byte is not filled in.
    EXPECT_EQ(dst, (Bytes{1, 2, 3, 0xEE}));
    EXPECT_EQ(formats::copy_tile_bytes(file.data(), file.size(), dst.data(), 2), 2u);
    EXPECT_EQ(formats::copy_tile_bytes(file.data(), 6, dst.data(), 4), 0u);
    // The size is below the six header bytes, so an unsigned size - 6 would wrap to a huge length.
    EXPECT_EQ(formats::copy_tile_bytes(file.data(), 2, dst.data(), 4), 0u);

    EXPECT_EQ(formats::encode_tile_file({2, 1, 2}, file.data() + 6, 3), file);
}

struct KeptCase {
    uint16_t w, h, n, kept;
};

// The kept count is the smaller of n and 65535 / (w * h) rounded down: for 16 x 16, 65535 / 256
// gives 255. A zero side keeps nothing.
TEST(TileSetKept, WalkTestKeepsTheTilesThatFitTheStore) {
    for (const KeptCase c : {KeptCase{16, 16, 10, 10}, KeptCase{16, 16, 300, 255},
                             KeptCase{0, 16, 5, 0}, KeptCase{16, 0, 5, 0}, KeptCase{256, 256, 1, 0},
                             KeptCase{65535, 1, 9, 1}, KeptCase{1, 1, 65535, 65535}})
        EXPECT_EQ(formats::tiles_kept(c.w, c.h, c.n), c.kept)
            << c.w << " x " << c.h << " x " << c.n;
}

TEST(TileAppend, TakesOnlyTheTilesBeforeTheStoresEnd) {
    EXPECT_EQ(formats::append_fit(10, 0, 255), 10);
    EXPECT_EQ(formats::append_fit(10, 250, 255), 5);
    EXPECT_EQ(formats::append_fit(10, 255, 255), 0);
    // A start far past the end must give 0, though 65535 + 10 wraps to 9 in 16 bits.
    EXPECT_EQ(formats::append_fit(10, 65535, 255), 0);
    EXPECT_EQ(formats::append_fit(0, 3, 255), 0);
}

} // namespace
