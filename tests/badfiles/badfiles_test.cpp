// Every file reader of the three programs fed bad files, one table row for each reader and kind
// of bad file. Each row runs the program headless on the demo data with the bad file in place,
// and runs it again with a file whose effect is stated (or with no file at all, where a refusal
// with nothing changed is the behaviour); what the two runs show and write must agree. Rows
// whose outcome is left open only require a normal end, never a signal or a sanitizer report.
#include "formats/bytes.h"
#include "tests/support/script.h"
#include "tests/support/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string KAVEL = KAVEL_PATH, DORNE = DORNE_PATH, VELKOR = VELKOR_PATH;

// ---- File contents -------------------------------------------------------------------------

// The demo data files, made once.
const std::map<std::string, Bytes>& demo_files() {
    static const std::map<std::string, Bytes> files = [] {
        Session s;
        s.add_default_data();
        std::map<std::string, Bytes> m;
        for (const auto& e : fs::directory_iterator(s.dir()))
            m[e.path().filename().string()] = s.read(e.path().filename().string());
        return m;
    }();
    return files;
}
const Bytes& demo(const std::string& name) {
    return demo_files().at(name);
}

// The first n bytes of b (all of them when it is shorter).
Bytes cut(const Bytes& b, std::size_t n) {
    return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size())));
}
Bytes join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes filled(std::size_t n, uint8_t v) {
    return Bytes(n, v);
}
Bytes body(const Bytes& b, std::size_t header) {
    return Bytes(b.begin() + static_cast<long>(header), b.end());
}
Bytes trailer() {
    return filled(500, 0xA5);
}

// KAVEL's blank tiles: the start-up one, and the square one of a rebuilt store.
Bytes startup_blank() {
    Bytes t(256, 0);
    for (int i = 2; i <= 14; i++) t[16 + i] = t[i * 16 + 2] = t[i * 16 + 14] = t[14 * 16 + i] = 15;
    return t;
}
Bytes reset_blank(int w) {
    Bytes t(static_cast<std::size_t>(w * w), 0);
    for (int i = 1; i <= w - 2; i++)
        t[w + i] = t[i * w + 1] = t[i * w + w - 2] = t[(w - 2) * w + i] = 15;
    return t;
}
Bytes tiles_of(const Bytes& tile, int n) {
    Bytes b;
    for (int k = 0; k < n; k++) b = join(b, tile);
    return b;
}

// PCX pictures: the header of an 8-bit picture from (0, 0) to (x2, y2).
Bytes pcx_header(int16_t x2, int16_t y2, int16_t nubi) {
    Bytes h(128, 0);
    h[0] = 10, h[1] = 5, h[2] = 1, h[3] = 8, h[65] = 1;
    auto put = [&](std::size_t at, int16_t v) {
        formats::set_word(h.data() + at, static_cast<uint16_t>(v));
    };
    put(8, x2), put(10, y2), put(12, 72), put(14, 72), put(66, nubi);
    return h;
}
// 20 x 10 pixels of distinct literals (all below 0xC0) and one run per row.
Bytes pcx_body() {
    Bytes b;
    for (int y = 0; y < 10; y++) {
        for (int x = 0; x < 16; x++) b.push_back(static_cast<uint8_t>((x * 7 + y * 13) % 0xC0));
        b.push_back(0xC4), b.push_back(static_cast<uint8_t>(200 + y));
    }
    return b;
}
Bytes pcx_palette() {
    Bytes p(768);
    for (std::size_t i = 0; i < p.size(); i++) p[i] = static_cast<uint8_t>(i * 5 + 3);
    return p;
}
Bytes pcx_file(const Bytes& header, const Bytes& data) {
    return join(join(header, data), join(Bytes{12}, pcx_palette()));
}
// What a file that ends early reads as from there on: 255, that is runs of 63 pixels of 255.
Bytes pcx_ends() {
    return filled(64, 0xFF);
}

// ---- The table -----------------------------------------------------------------------------

struct Content {
    enum Kind { Missing, File, Folder, Dangling } kind = Missing;
    std::function<Bytes()> bytes;
};
Content missing() {
    return {};
}
Content folder() {
    return {Content::Folder, {}};
}
Content dangling() {
    return {Content::Dangling, {}};
}

// One reader: the file it opens, a script that makes it read the file and write what it shows
// (dumps, palettes, saved files into the folder), and those outputs.
struct Reader {
    std::string name, program, file, script;
    std::vector<std::string> outputs;
    std::vector<std::string> remove = {};        // demo files taken away first
    std::map<std::string, std::string> env = {}; // e.g. a speaker log
};

constexpr int AS_REFERENCE = -1;

// One kind of bad file for a reader, and the run it must agree with (none: only a normal end).
struct Kind {
    std::string name;
    Content bad;
    std::optional<Content> same_as;
    std::vector<std::string> compare = {}; // outputs compared; empty: all of the reader's
    int status = 0;
};

struct Case {
    Reader reader;
    Kind kind;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.reader.name << "_" << c.kind.name;
}

// Lazily made contents, so that listing the tests makes no files.
using Src = std::function<Bytes()>;
Src named(const std::string& n) {
    return [n] { return demo(n); };
}
Bytes words_of(const std::vector<uint16_t>& ws) {
    Bytes b;
    for (uint16_t w : ws) formats::put_word(b, w);
    return b;
}
Content as_is(Src s) {
    return {Content::File, std::move(s)};
}
Content empty() {
    return as_is([] { return Bytes{}; });
}
Content only_words(std::vector<uint16_t> ws) {
    return as_is([ws] { return words_of(ws); });
}
// s with its header words replaced.
Content reheaded(Src s, std::vector<uint16_t> ws) {
    return as_is([s, ws] {
        Bytes b = s();
        const Bytes h = words_of(ws);
        std::copy(h.begin(), h.end(), b.begin());
        return b;
    });
}
Content first(Src s, std::size_t n) {
    return as_is([s, n] { return cut(s(), n); });
}
// s at its full length with every byte from n on 0.
Content zeroed_from(Src s, std::size_t n) {
    return as_is([s, n] {
        Bytes b = s();
        std::fill(b.begin() + static_cast<long>(n), b.end(), 0);
        return b;
    });
}
Content longer(Src s) {
    return as_is([s] { return join(s(), trailer()); });
}

// The demo files the rows are made from: tree.pat holds 125 tiles of 16 x 16, tree.map is
// 840 x 20 cells, HERO01.IMG a 32 x 36 pattern.
const Src pat = named("tree.pat"), map = named("tree.map"), hero = named("HERO01.IMG");
constexpr std::size_t PAT_CUT = 6 + 10 * 256 + 100; // inside tile 10

// KAVEL's store after F2 of a file holding the pixels: the rest of its 255 slots (16 x 16)
// keep the square blank.
Src kavel_store(std::vector<uint16_t> header, Src pixels) {
    return [header, pixels] {
        Bytes store = tiles_of(reset_blank(16), 255);
        const Bytes p = pixels();
        std::copy(p.begin(), p.end(), store.begin());
        return join(words_of(header), store);
    };
}
Src pat_pixels(std::size_t n) {
    return [n] { return body(cut(pat(), n), 6); };
}
// F3 of five tiles over the start-up blanks.
const Src five = [] { return join(words({16, 16, 5}), cut(body(pat(), 6), 5 * 256)); };
Src five_sized(uint16_t w, uint16_t h) {
    return [w, h] {
        Bytes b = five();
        const Bytes hd = words({w, h});
        std::copy(hd.begin(), hd.end(), b.begin());
        return b;
    };
}

// PCX rows: the 20 x 10 picture, cut short, or with bytes after its palette.
const Src h20 = [] { return pcx_header(19, 9, 20); };
const Src pcx_cut = [] { return cut(join(h20(), pcx_body()), 128 + 77); };
const Src pcx_long = [] { return join(pcx_file(h20(), pcx_body()), trailer()); };

const std::string END = "key ESC\n";

// Palette files: no header, 768 bytes, nothing past them read. Which colours the entries a
// short file lacks take is open, so those rows compare only the screen's palette indices.
std::vector<Kind> palette_kinds(const std::string& name, const Content& short_like,
                                const std::vector<std::string>& short_compare,
                                const Content& unopened_like,
                                const std::vector<std::string>& unopened_compare,
                                int unopened_status) {
    return {
        {"Empty", empty(), short_like, short_compare},
        {"Short", first(named(name), 100), short_like, short_compare},
        {"Trailing", longer(named(name)), as_is(named(name))},
        {"Folder", folder(), unopened_like, unopened_compare, unopened_status},
        {"DanglingLink", dangling(), unopened_like, unopened_compare, unopened_status},
    };
}

// A reader opening one name through a dialog of its program, then writing what it shows.
Reader dialog_reader(const std::string& name, const std::string& program, const std::string& key,
                     const std::string& file, const std::string& then,
                     std::vector<std::string> outputs) {
    std::string typed = file;
    for (char& ch : typed) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return {name, program, file, script::dialog(key, typed) + script::passes() + then + END,
            std::move(outputs)};
}

std::vector<Case> cases() {
    std::vector<Case> all;
    auto add = [&](const Reader& r, const std::vector<Kind>& kinds) {
        for (const Kind& k : kinds) all.push_back({r, k});
    };
    const auto plt = as_is(named("PALETTE.PLT"));

    // ---- KAVEL ----
    add({"Kavel_StartPalette",
         KAVEL,
         "PALETTE.PLT",
         "passes 1\ndump s.dump\npalette p.bin\n" + END,
         {"s.dump", "p.bin"}},
        palette_kinds("PALETTE.PLT", plt, {"s.dump"}, plt, {"s.dump"}, 0));

    // F2: the header sets the tile size; a refused file changes nothing; a short one fills the
    // slots it reaches, the others keep the square blank; the header's count is not used.
    const std::string save = "dump s.dump\nkey F1\ntype OUT.PAT\nkey ENTER\n";
    const std::vector<std::string> saved = {"s.dump", "out.pat"};
    add(dialog_reader("Kavel_TileFileF2", KAVEL, "F2", "t.pat", save, saved),
        {{"Empty", empty(), missing()},
         {"HeaderOnly", only_words({16, 16, 125}),
          as_is(kavel_store({16, 16, 125}, pat_pixels(6)))},
         {"HeaderOnly8x8", only_words({8, 8, 1023}), as_is([] {
              return join(words({8, 8, 1023}), tiles_of(reset_blank(8), 1023));
          })},
         {"ZeroWidth", reheaded(pat, {0, 16, 125}), missing()},
         {"ZeroHeight", reheaded(pat, {16, 0, 125}), missing()},
         {"Width65535", reheaded(pat, {65535, 1, 1}), missing()},
         {"Height65535", reheaded(pat, {1, 65535, 1}), missing()},
         {"TilePast16Bits", reheaded(pat, {300, 300, 1}), missing()},
         {"BlockPast16Bits", reheaded(pat, {100, 100, 1}), missing()},
         {"Count65535", reheaded(pat, {16, 16, 65535}), as_is(pat)},
         {"Truncated", first(pat, PAT_CUT), as_is(kavel_store({16, 16, 125}, pat_pixels(PAT_CUT)))},
         {"Trailing", longer(kavel_store({16, 16, 255}, pat_pixels(SIZE_MAX))),
          as_is(kavel_store({16, 16, 255}, pat_pixels(SIZE_MAX)))},
         {"Folder", folder(), missing()},
         {"DanglingLink", dangling(), missing()}});

    // F3 at block position 0: the file's width and height are not used; its count of tiles is
    // read over the start-up blanks, as far as the file goes.
    add(dialog_reader("Kavel_TileFileF3", KAVEL, "F3", "t.pat", save, saved),
        {{"Empty", empty(), missing()},
         {"HeaderOnly", only_words({16, 16, 5}), as_is([] {
              return join(words({16, 16, 5}), tiles_of(startup_blank(), 5));
          })},
         {"ZeroSizes", as_is(five_sized(0, 0)), as_is(five)},
         {"Sizes65535", as_is(five_sized(65535, 65535)), as_is(five)},
         {"Count65535", reheaded(pat, {16, 16, 65535}), std::nullopt},
         {"Truncated", first(five, 6 + 640), as_is([] {
              return join(cut(five(), 6 + 640), body(tiles_of(startup_blank(), 5), 640));
          })},
         {"Trailing", longer(five), as_is(five)},
         {"Folder", folder(), missing()},
         {"DanglingLink", dangling(), missing()}});

    // F5: a file that cannot be opened changes nothing; a short one changes no palette index.
    add(dialog_reader("Kavel_PaletteF5", KAVEL, "F5", "p.plt", "palette p.bin\ndump s.dump\n",
                      {"p.bin", "s.dump"}),
        palette_kinds("PALETTE.PLT", missing(), {"s.dump"}, missing(), {}, 0));

    // F6: the listing's only picture is "a.pcx"; Enter takes it; F10 twice shows it. A file
    // that ends early goes on as runs of colour 255; the palette is the file's last 768 bytes.
    Reader pcx{"Kavel_PictureF6",
               KAVEL,
               "a.pcx",
               "key F6\nkey ENTER\npasses 1\npalette p.bin\nkey F10\npasses 1\nkey F10\n"
               "passes 2\ndump pic.dump\n" +
                   END,
               {"pic.dump", "p.bin", "spk.log"}};
    pcx.remove = {"SAMPLE.PCX"};
    pcx.env = {{"TEGEL_SPEAKER_LOG", "spk.log"}};
    add(pcx,
        {{"Empty", empty(), missing(), {"pic.dump", "p.bin"}},
         {"HeaderOnly",
          as_is(h20),
          as_is([] { return pcx_file(h20(), pcx_ends()); }),
          {"pic.dump"}},
         {"Width65535", as_is([] { return pcx_file(pcx_header(-1, 9, 20), pcx_body()); }),
          std::nullopt},
         {"PastTheScreen", as_is([] { return pcx_file(pcx_header(999, 999, 1000), pcx_body()); }),
          std::nullopt},
         {"Truncated",
          as_is(pcx_cut),
          as_is([] { return pcx_file(pcx_cut(), pcx_ends()); }),
          {"pic.dump"}},
         {"Trailing",
          as_is(pcx_long),
          as_is([] {
              const Bytes l = pcx_long();
              return join(join(h20(), pcx_body()), join(Bytes{12}, body(l, l.size() - 768)));
          }),
          {"pic.dump", "p.bin"}},
         {"Folder", folder(), missing()},
         {"DanglingLink", dangling(), missing()}});

    // The font: a short file fills the glyphs it holds, the others stay blank.
    add({"Kavel_Font", KAVEL, "ENG.FNT", "passes 1\ndump s.dump\n" + END, {"s.dump"}},
        {{"Empty", empty(), missing()},
         {"Short", first(named("ENG.FNT"), 100), zeroed_from(named("ENG.FNT"), 100)},
         {"Trailing", longer(named("ENG.FNT")), as_is(named("ENG.FNT"))},
         {"Folder", folder(), missing()},
         {"DanglingLink", dangling(), missing()}});

    // The tone file: 23 bytes; what a shorter file's missing bytes mean is open.
    Reader tone{"Kavel_Tone",
                KAVEL,
                "sound.snd",
                "key F8\npasses 1\nkey F8\npasses 1\n" + END,
                {"spk.log"}};
    tone.env = {{"TEGEL_SPEAKER_LOG", "spk.log"}};
    add(tone, {{"Empty", empty(), std::nullopt},
               {"Short", first(named("sound.snd"), 21), std::nullopt},
               {"Trailing", longer(named("sound.snd")), as_is(named("sound.snd"))},
               {"Folder", folder(), missing()},
               {"DanglingLink", dangling(), missing()}});

    // ---- DORNE ----
    // Without a start-up palette DORNE ends silently; its status is open.
    add({"Dorne_StartPalette",
         DORNE,
         "PALETTE.PLT",
         "passes 1\ndump s.dump\npalette p.bin\n" + END,
         {"s.dump", "p.bin"}},
        palette_kinds("PALETTE.PLT", plt, {"s.dump"}, missing(), {}, AS_REFERENCE));

    // The cursor file: only its first 64 bytes are read; a shorter file's effect is open.
    add({"Dorne_Cursor",
         DORNE,
         "MOUSE.FNT",
         "move 100 100\npasses 1\nshot c.png\n" + END,
         {"c.png"}},
        {{"Empty", empty(), std::nullopt},
         {"Short", first(named("MOUSE.FNT"), 32), std::nullopt},
         {"Trailing", longer(named("MOUSE.FNT")), as_is(named("MOUSE.FNT"))},
         {"Folder", folder(), missing()},
         {"DanglingLink", dangling(), missing()}});

    // F2: a map of more than 32767 cells is refused; a short file fills what it has.
    const std::string save_map = "key F1\ntype OUT.MAP\nkey ENTER\n";
    add(dialog_reader("Dorne_MapF2", DORNE, "F2", "m.map", "dump s.dump\n" + save_map,
                      {"s.dump", "out.map"}),
        {{"Empty", empty(), missing()},
         {"HeaderOnly", first(map, 4), zeroed_from(map, 4)},
         {"ZeroWidth", only_words({0, 20}), std::nullopt},
         {"Width65535", reheaded(map, {65535, 1}), missing()},
         {"CellsPast16Bits", reheaded(map, {200, 200}), missing()},
         {"Truncated", first(map, 4 + 1001), zeroed_from(map, 4 + 1001)},
         {"Trailing", longer(map), as_is(map)},
         {"Folder", folder(), missing()},
         {"DanglingLink", dangling(), missing()}});

    // F3: tile sizes the board and the picker cannot show, or sets past 65535 bytes, are
    // refused; a short file leaves zeros. A brush of the first tile is then painted.
    const std::string brush =
        "move 230 110\npasses 2\npress left\npasses 1\nmove 246 126\npasses 1\nrelease left\n"
        "passes 1\nmove 50 50\npasses 1\npress left\npasses 1\nrelease left\npasses 1\n";
    add(dialog_reader("Dorne_TileFileF3", DORNE, "F3", "t.pat", brush + "dump s.dump\n" + save_map,
                      {"s.dump", "out.map"}),
        {{"Empty", empty(), missing()},
         {"HeaderOnly", first(pat, 6), zeroed_from(pat, 6)},
         {"ZeroWidth", reheaded(pat, {0, 16, 125}), missing()},
         {"ZeroHeight", reheaded(pat, {16, 0, 125}), missing()},
         {"Width65535", reheaded(pat, {65535, 1, 1}), missing()},
         {"Count65535", reheaded(pat, {16, 16, 65535}), missing()},
         {"TilePast16Bits", reheaded(pat, {300, 300, 1}), missing()},
         {"Truncated", first(pat, PAT_CUT), zeroed_from(pat, PAT_CUT)},
         {"Trailing", longer(pat), as_is(pat)},
         {"Folder", folder(), missing()},
         {"DanglingLink", dangling(), missing()}});

    add(dialog_reader("Dorne_PaletteF4", DORNE, "F4", "p.plt", "palette p.bin\ndump s.dump\n",
                      {"p.bin", "s.dump"}),
        palette_kinds("PALETTE.PLT", missing(), {"s.dump"}, missing(), {}, 0));

    // ---- VELKOR: without its palette, tile or map file it ends with status 1 ----
    auto velkor = [](const std::string& name, const std::string& file) {
        return Reader{name,
                      VELKOR,
                      file,
                      "passes 2\ndump v.dump\npalette p.bin\ndown RIGHT\npasses 3\ndump w.dump\n"
                      "up RIGHT\n" +
                          END,
                      {"v.dump", "w.dump", "p.bin"}};
    };
    add(velkor("Velkor_Palette", "sprite.plt"),
        palette_kinds("sprite.plt", as_is(named("sprite.plt")), {"v.dump", "w.dump"}, missing(), {},
                      1));

    // The loaders fill stores of zeros, so a short file leaves zeros; sizes past the stores
    // are the implementation's to limit.
    add(velkor("Velkor_TileFile", "tree.pat"),
        {{"Empty", empty(), std::nullopt},
         {"HeaderOnly", first(pat, 6), zeroed_from(pat, 6)},
         {"ZeroWidth", reheaded(pat, {0, 16, 125}), std::nullopt},
         {"Width65535", reheaded(pat, {65535, 16, 125}), std::nullopt},
         {"TilePast16Bits", reheaded(pat, {300, 300, 1}), std::nullopt},
         {"Count65535", reheaded(pat, {16, 16, 65535}), std::nullopt},
         {"Truncated", first(pat, PAT_CUT), zeroed_from(pat, PAT_CUT)},
         {"Trailing", longer(pat), as_is(pat)},
         {"Folder", folder(), missing(), {}, 1},
         {"DanglingLink", dangling(), missing(), {}, 1}});

    add(velkor("Velkor_MapFile", "tree.map"),
        {{"Empty", empty(), std::nullopt},
         {"HeaderOnly", first(map, 4), zeroed_from(map, 4)},
         {"ZeroWidth", reheaded(map, {0, 20}), std::nullopt},
         {"Sides65535", reheaded(map, {65535, 65535}), std::nullopt},
         {"CellsPast16Bits", reheaded(map, {300, 300}), std::nullopt},
         {"Truncated", first(map, 4 + 20 * 840 + 1), zeroed_from(map, 4 + 20 * 840 + 1)},
         {"Trailing", longer(map), as_is(map)},
         {"Folder", folder(), missing(), {}, 1},
         {"DanglingLink", dangling(), missing(), {}, 1}});

    // The hero pattern loader has no failure path; the size passed (1156) bounds the read.
    add(velkor("Velkor_Hero", "HERO01.IMG"),
        {{"Empty", empty(), std::nullopt},
         {"HeaderOnly", first(hero, 4), std::nullopt},
         {"ZeroWidth", reheaded(hero, {0, 36}), std::nullopt},
         {"Sides65535", reheaded(hero, {65535, 65535}), std::nullopt},
         {"PixelsPastTheFile", reheaded(hero, {320, 200}), std::nullopt},
         {"Truncated", first(hero, 4 + 500), std::nullopt},
         {"Trailing", longer(hero), as_is(hero)},
         {"Folder", folder(), missing()},
         {"DanglingLink", dangling(), missing()}});
    return all;
}

// ---- Running a row -------------------------------------------------------------------------

RunResult run_with(const Case& c, const Content& content, const Session& s) {
    for (const auto& [name, data] : demo_files()) s.write(name, data);
    for (const std::string& r : c.reader.remove) fs::remove(s.path(r));
    const fs::path at = s.path(c.reader.file);
    fs::remove(at);
    switch (content.kind) {
    case Content::Missing:
        break;
    case Content::File:
        s.write(c.reader.file, content.bytes());
        break;
    case Content::Folder:
        fs::create_directory(at);
        break;
    case Content::Dangling:
        fs::create_symlink(s.path("no-such-folder/no-such-file"), at);
        break;
    }
    return s.run(c.reader.program, c.reader.script, {}, c.reader.env, 60);
}

// An orderly end: no signal, no sanitizer report, and the script was not cut short.
void expect_orderly(const RunResult& r, const char* which) {
    EXPECT_LT(r.status, 128) << which << " run ended by signal " << r.status - 128 << "\n" << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << which << " run:\n" << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << which << " run:\n" << r.err;
    EXPECT_NE(r.status, 86) << which << " run did not get through its script\n" << r.err;
}

std::string first_difference(const Bytes& a, const Bytes& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(i);
}

class BadFile : public ::testing::TestWithParam<Case> {};

TEST_P(BadFile, AgreesWithTheStatedRunAndEndsInOrder) {
    const Case& c = GetParam();
    Session bad;
    const RunResult rb = run_with(c, c.kind.bad, bad);
    expect_orderly(rb, "bad-file");
    if (c.kind.status != AS_REFERENCE) {
        EXPECT_EQ(rb.status, c.kind.status) << rb.err;
    }

    std::vector<std::string> compare = c.kind.compare;
    if (compare.empty() && c.kind.status == 0) compare = c.reader.outputs;
    if (!c.kind.same_as) {
        for (const std::string& name : c.reader.outputs)
            EXPECT_TRUE(bad.exists(name)) << name << " was not written";
        return;
    }
    Session ref;
    const RunResult rr = run_with(c, *c.kind.same_as, ref);
    expect_orderly(rr, "reference");
    EXPECT_EQ(rb.status, rr.status) << rb.err;
    EXPECT_EQ(rb.out, rr.out);
    for (const std::string& name : compare) {
        ASSERT_TRUE(ref.exists(name)) << "the reference run wrote no " << name;
        ASSERT_TRUE(bad.exists(name)) << "the bad-file run wrote no " << name;
        const Bytes a = bad.read(name), b = ref.read(name);
        EXPECT_TRUE(a == b) << name
                            << " differs from the reference run: " << first_difference(a, b);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, BadFile, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.reader.name + "_" + info.param.kind.name;
                         });

} // namespace
