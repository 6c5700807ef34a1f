// The road of one tile, headless, in one folder with the demo data: KAVEL paints a motif into a
// tile, stores it and saves the set as "TREE.PAT"; DORNE loads that file, paints a run of the
// tile into a map and saves it as "TREE.MAP"; VELKOR reads both as "tree.pat" and "tree.map"
// and scrolls the run under its hero. The palettes differ between the programs, so every
// screen check compares palette indices.
#include "tests/road/road.h"
#include "tests/support/screen_check.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace road;

const std::string KAVEL = KAVEL_PATH, DORNE = DORNE_PATH, VELKOR = VELKOR_PATH;
constexpr int FRAMES = 14; // frames of cursor-right: the run's last cell leaves the view

// The start-up blank tile of KAVEL's store.
Bytes startup_blank() {
    Bytes t(256, 0);
    for (int i = 2; i <= 14; i++) t[16 + i] = t[i * 16 + 2] = t[i * 16 + 14] = t[14 * 16 + i] = 15;
    return t;
}

// The walk test's window as it should look: the map's tiles from YPOS 5 and XPOS, background
// colour 5, and hero pattern k at (140, 118) with colour 0 transparent.
struct World {
    Bytes tiles, map;
    std::vector<Bytes> heroes; // HERO01.IMG .. HERO07.IMG as files

    uint8_t at(int x, int y, int xpos, int k) const {
        const Bytes& h = heroes[k];
        const int hw = word_at(h, 0), hh = word_at(h, 2), hx = x - 140, hy = y - 118;
        if (hx >= 0 && hy >= 0 && hx < hw && hy < hh && h[4 + hy * hw + hx] != 0)
            return h[4 + hy * hw + hx];
        if (y < 14 || y >= 14 + 9 * 16) return 5; // the window's margins
        const int i = (y - 14) / 16, j = (x - 6) / 16;
        const int mw = word_at(map, 0), cell = (5 + i) * mw + xpos + j;
        const uint16_t v = word_at(map, 4 + 2 * static_cast<std::size_t>(cell));
        if (v == 0) return 5;
        return tiles[6 + (v - 1) * 256 + ((y - 14) % 16) * 16 + (x - 6) % 16];
    }
};

// f with the window (6, 10)-(261, 161) as it shows the world at xpos with hero frame k.
Bytes window_model(const Frame& f, const World& w, int xpos, int k) {
    Bytes want = f.px;
    for (int y = 10; y <= 161; y++)
        for (int x = 6; x <= 261; x++)
            want[static_cast<std::size_t>(y) * 320 + x] = w.at(x, y, xpos, k);
    return want;
}

// One run of the road: each program started directly in the folder, or by the make targets of
// the README (`make run`, `make run-dorne`, `make run-velkor`) with their own command lines, on
// the programs of this build. Through make, the folder starts empty and mkdata fills it; its
// later runs must keep the files the programs saved.
struct Trip {
    Session s;
    Bytes demo_pat, demo_map;
    RunResult kavel, dorne, velkor;

    explicit Trip(bool by_make, const std::map<std::string, std::string>& env = {}) {
        Session demo;
        demo.add_default_data();
        demo_pat = demo.read("tree.pat");
        demo_map = demo.read("tree.map");
        if (!by_make) s.add_default_data();

        const auto go = [&](const std::string& program, const std::string& target,
                            const std::string& script) {
            if (!by_make) return s.run(program, script, {}, env);
            // -o: the build and the packages are this test's own, so make leaves them be.
            return s.run(MAKE_COMMAND, script,
                         {"-s", "--no-print-directory", "-C", SOURCE_DIR, "-o", "build", "-o",
                          "deps", target, std::string("BUILD=") + BINARY_DIR,
                          "DEMO=" + s.dir().string()},
                         {{"MAKEFLAGS", ""}, {"MFLAGS", ""}, {"MAKELEVEL", ""}});
        };
        kavel = go(KAVEL, "run",
                   kavel_paint_motif() + "move 260 190\npasses 1\ndump kavel.dump\n" +
                       dialog("F1", "TREE.PAT") + "key ESC\n");
        dorne = go(DORNE, "run-dorne",
                   dialog("F3", "TREE.PAT") + "passes 1\ndump loaded.dump\n" + dorne_paint_run() +
                       "move 240 30\npasses 1\ndump dorne.dump\n" + dialog("F1", "TREE.MAP") +
                       "key ESC\n");
        std::string walk = "passes 2\ndump v0.dump\ndown RIGHT\n";
        for (int n = 1; n <= FRAMES; n++)
            walk += "passes 1\ndump v" + std::to_string(n) + ".dump\n";
        velkor = go(VELKOR, "run-velkor", walk + "up RIGHT\nkey ESC\n");
    }
};

class Road : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        static std::unique_ptr<Trip> trips[2]; // one trip for all the checks below
        std::unique_ptr<Trip>& t = trips[GetParam() ? 1 : 0];
        if (!t) t = std::make_unique<Trip>(GetParam());
        trip = t.get();
        s = &t->s;
    }
    Trip* trip = nullptr;
    Session* s = nullptr;
};

TEST_P(Road, KavelSavesTheMotifOverTheDemoTileFile) {
    ASSERT_EQ(trip->kavel.status, 0) << trip->kavel.err;
    const Bytes pat = s->read("tree.pat");
    ASSERT_NE(pat, trip->demo_pat) << "F1 with \"TREE.PAT\" did not replace the demo's tree.pat";
    EXPECT_FALSE(s->exists("TREE.PAT")) << "the save made a second file beside tree.pat";

    // The whole store: the motif in tile 0, the block's other tiles cleared to grass, and the
    // start-up blank everywhere else.
    Bytes want = words({16, 16, 255});
    for (int k = 0; k < 255; k++) {
        Bytes t = startup_blank();
        if (k == 0) t = motif_tile();
        if (k == 1 || k == 2 || k == 20 || k == 21 || k == 22 || k == 40 || k == 41 || k == 42)
            t = Bytes(256, GRASS);
        want.insert(want.end(), t.begin(), t.end());
    }
    ASSERT_EQ(pat.size(), want.size());
    for (int k = 0; k < 255; k++)
        ASSERT_EQ(Bytes(pat.begin() + 6 + 256 * k, pat.begin() + 6 + 256 * (k + 1)),
                  Bytes(want.begin() + 6 + 256 * k, want.begin() + 6 + 256 * (k + 1)))
            << "tile " << k;
    EXPECT_EQ(pat, want);

    // The canvas and the actual-size view showed the motif before the save.
    const Frame f = s->frame("kavel.dump");
    ASSERT_TRUE(f.valid());
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            ASSERT_EQ(f.at(canvas_x(x), canvas_y(y)), motif(x, y)) << "canvas " << x << ", " << y;
            ASSERT_EQ(f.at(274 - 16 + x, 32 - 16 + y), motif(x, y)) << "view " << x << ", " << y;
        }
}

TEST_P(Road, DorneLoadsTheTileFilePaintsARunAndSavesTheMap) {
    ASSERT_EQ(trip->dorne.status, 0) << trip->dorne.err;
    // F3 showed the motif in the picker's first cell.
    const Frame loaded = s->frame("loaded.dump");
    ASSERT_TRUE(loaded.valid());
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            ASSERT_EQ(loaded.at(222 + x, 102 + y), motif(x, y)) << "picker " << x << ", " << y;

    const Bytes map = s->read("tree.map");
    ASSERT_NE(map, trip->demo_map) << "F1 with \"TREE.MAP\" did not replace the demo's tree.map";
    EXPECT_FALSE(s->exists("TREE.MAP"));
    ASSERT_EQ(map.size(), 20004u);
    EXPECT_EQ(word_at(map, 0), 100);
    EXPECT_EQ(word_at(map, 2), 100);
    for (int r = 0; r < 100; r++)
        for (int c = 0; c < 100; c++) {
            const uint16_t want = r == RUN_ROW && c >= RUN_FIRST && c <= RUN_LAST ? 1 : 0;
            ASSERT_EQ(word_at(map, 4 + 2 * static_cast<std::size_t>(r * 100 + c)), want)
                << "map cell " << c << ", " << r;
        }

    // The board, one row down, shows the run on board row 11.
    const Frame f = s->frame("dorne.dump");
    ASSERT_TRUE(f.valid());
    for (int c = RUN_FIRST; c <= RUN_LAST; c++)
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                ASSERT_EQ(f.at(5 + 16 * c + x, 4 + 16 * (RUN_ROW - 1) + y), motif(x, y))
                    << "board cell " << c << ", pixel " << x << ", " << y;
}

TEST_P(Road, VelkorShowsTheRunAndScrollsItUnderTheHero) {
    ASSERT_EQ(trip->velkor.status, 0) << trip->velkor.err;
    World w{s->read("tree.pat"), s->read("tree.map"), {}};
    for (int n = 1; n <= 7; n++) {
        w.heroes.push_back(s->read("HERO0" + std::to_string(n) + ".IMG"));
        ASSERT_EQ(w.heroes.back().size(), 1156u);
    }
    ASSERT_EQ(w.tiles.size(), 65286u);
    ASSERT_EQ(w.map.size(), 20004u);

    for (int n = 0; n <= FRAMES; n++) {
        const Frame f = s->frame("v" + std::to_string(n) + ".dump");
        ASSERT_TRUE(f.valid()) << "frame " << n;
        EXPECT_TRUE(same_screen(f.px, window_model(f, w, n, n % 7))) << "frame " << n;
        // Map row 12 is view row 7; the run's first cell, map column 3, moves 16 pixels left
        // with every frame. Where the hero does not cover it, it shows the motif.
        const int x0 = 6 + 16 * (RUN_FIRST - n), y0 = 14 + 16 * (RUN_ROW - 5);
        int seen = 0;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                const int sx = x0 + x, sy = y0 + y;
                if (sx < 6 || (sx >= 140 && sx < 172 && sy >= 118 && sy < 154)) continue;
                ASSERT_EQ(f.at(sx, sy), motif(x, y))
                    << "frame " << n << " pixel " << x << ", " << y;
                seen++;
            }
        EXPECT_EQ(seen > 0, n <= RUN_FIRST) << "frame " << n;
    }
}

// The watch is on unless TEGEL_WATCH=0: the road with it on and off gives the same screens,
// output and files, and no reload.
TEST(RoadWatch, OnAndOffGiveTheSameRoad) {
    Trip on(false, {{"TEGEL_WATCH", "1"}}), off(false, {{"TEGEL_WATCH", "0"}});
    for (const auto& [a, b] : {std::pair{&on.kavel, &off.kavel}, std::pair{&on.dorne, &off.dorne},
                               std::pair{&on.velkor, &off.velkor}}) {
        EXPECT_EQ(a->status, 0) << a->err;
        EXPECT_EQ(a->status, b->status);
        EXPECT_EQ(a->out, b->out);
        EXPECT_EQ(a->err, b->err);
        EXPECT_EQ(a->err.find("reload"), std::string::npos) << a->err;
    }
    std::vector<std::string> names = {"kavel.dump", "loaded.dump", "dorne.dump", "tree.pat",
                                      "tree.map"};
    for (int n = 0; n <= FRAMES; n++) names.push_back("v" + std::to_string(n) + ".dump");
    for (const std::string& name : names) {
        ASSERT_TRUE(on.s.exists(name)) << name;
        EXPECT_EQ(on.s.read(name), off.s.read(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Started, Road, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ByMakeTargets" : "Directly");
                         });

} // namespace
