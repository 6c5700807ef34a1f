// The colour stage: exact colours by their 6-bit levels, libimagequant where there are more
// colours than entries, and the editors' own entries kept in the start-up palette.
#include "tools/tegel/colours.h"

#include "formats/palette.h"
#include "mkdata.h"

#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <new>

namespace tegel {

namespace {

// Indices the programs draw with (kit/, kavel/, dorne/), and the cursor's light colour.
constexpr int FIXED_ENTRIES[] = {0, 3, 4, 5, 7, 8, 9, 10, 11, 15, 19, 64, 72, 136, 255};
constexpr int FRAME_FIRST = 88, FRAME_LAST = 95;   // KAVEL's window fill, DORNE's window frame
constexpr int CYCLE_FIRST = 208, CYCLE_LAST = 215; // DORNE's palette cycling

constexpr uint32_t LEVELS = 1u << 18;

// The key of an entry of a palette file (8 bits a channel, shown by its top 6), as level_key
// gives it for a colour that shows so.
uint32_t stored_key(const uint8_t* e) {
    return uint32_t{e[0]} >> 2 << 12 | uint32_t{e[1]} >> 2 << 6 | uint32_t{e[2]} >> 2;
}

Rgb colour_of_key(uint32_t key) {
    return {formats::dac_to_8bit(static_cast<uint8_t>(key >> 12)),
            formats::dac_to_8bit(static_cast<uint8_t>(key >> 6 & 63)),
            formats::dac_to_8bit(static_cast<uint8_t>(key & 63))};
}

void set_entry(Palette& p, int index, const Rgb& c) {
    p.bytes[3 * index] = stored_channel(c.r);
    p.bytes[3 * index + 1] = stored_channel(c.g);
    p.bytes[3 * index + 2] = stored_channel(c.b);
}

// The picture as opaque RGBA: tiles have no transparency, so a pixel is its colour.
Bytes opaque_rgba(const Picture& pic, const std::string& name) {
    Bytes out;
    if (pic.indexed) {
        out.reserve(pic.pixels.size() * 4);
        for (uint8_t v : pic.pixels) {
            if (v >= pic.colormap.size())
                refuse(name, "pixel index " + std::to_string(v) + " is past its palette");
            const Rgba& c = pic.colormap[v];
            out.insert(out.end(), {c.r, c.g, c.b, 255});
        }
    } else {
        out = pic.pixels;
        for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    }
    return out;
}

uint32_t distance(const Rgb& a, const uint8_t* p) {
    const int dr = a.r - p[0], dg = a.g - p[1], db = a.b - p[2];
    return static_cast<uint32_t>(dr * dr + dg * dg + db * db);
}

int nearest_entry(const std::vector<Rgb>& colours, const uint8_t* p) {
    uint32_t best = UINT32_MAX;
    int index = 0;
    for (int k = 0; k < static_cast<int>(colours.size()); k++) {
        const uint32_t d = distance(colours[k], p);
        if (d < best) best = d, index = k;
    }
    return index;
}

std::string hex_colour(const uint8_t* p) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p[0], p[1], p[2]);
    return text;
}

// libimagequant's objects, given back however the stage ends.
struct Quantiser {
    liq_attr* attr = liq_attr_create();
    liq_image* image = nullptr;
    liq_result* result = nullptr;
    Quantiser() {
        if (!attr) throw std::bad_alloc();
    }
    ~Quantiser() {
        if (result) liq_result_destroy(result);
        if (image) liq_image_destroy(image);
        liq_attr_destroy(attr);
    }
    Quantiser(const Quantiser&) = delete;
    Quantiser& operator=(const Quantiser&) = delete;
};

void check(liq_error e, const std::string& name) {
    if (e == LIQ_OK) return;
    if (e == LIQ_OUT_OF_MEMORY) throw std::bad_alloc();
    refuse(name, "its colours cannot be reduced (libimagequant error " + std::to_string(e) + ")");
}

// The picture remapped to at most max colours: libimagequant's palette and an index a pixel.
// With fixed colours, the palette is made of them only.
struct Quantised {
    std::vector<Rgb> colours;
    Bytes indices;
};
Quantised quantise(const Picture& pic, const Bytes& rgba, int max, bool dither,
                   const std::vector<Rgb>& fixed, const std::string& name) {
    // libimagequant makes palettes of two colours or more.
    if (max < 2)
        refuse(name, "cannot be reduced to 1 colour (--colours 2 is the least that reduces)");
    Quantiser q;
    check(liq_set_max_colors(q.attr, max), name);
    check(liq_set_quality(q.attr, 0, 100), name);
    q.image = liq_image_create_rgba(q.attr, rgba.data(), static_cast<int>(pic.width),
                                    static_cast<int>(pic.height), 0);
    if (!q.image) throw std::bad_alloc();
    for (const Rgb& c : fixed)
        check(liq_image_add_fixed_color(q.image, {c.r, c.g, c.b, 255}), name);
    check(liq_image_quantize(q.image, q.attr, &q.result), name);
    check(liq_set_dithering_level(q.result, dither ? 1.0f : 0.0f), name);
    Quantised out;
    out.indices.resize(std::size_t{pic.width} * pic.height);
    check(liq_write_remapped_image(q.result, q.image, out.indices.data(), out.indices.size()),
          name);
    const liq_palette* p = liq_get_palette(q.result);
    for (unsigned i = 0; i < p->count; i++)
        out.colours.push_back({p->entries[i].r, p->entries[i].g, p->entries[i].b});
    return out;
}

// A truecolour picture matched to a palette, colour by colour by the levels the window shows.
Indexed match_palette(const Picture& pic, const ColourRule& rule, const std::string& name) {
    Indexed out;
    out.palette = *rule.palette;
    const std::vector<Rgb> shown_pal = shown_colours(out.palette);
    std::vector<int16_t> exact(LEVELS, -1);
    for (int i = 255; i >= 0; i--) {
        const uint8_t* b = out.palette.bytes.data() + 3 * i;
        exact[stored_key(b)] = static_cast<int16_t>(i);
    }
    const std::size_t n = std::size_t{pic.width} * pic.height;
    std::size_t missing = 0;
    std::string first_missing;
    for (std::size_t i = 0; i < n; i++) {
        const uint8_t* p = &pic.pixels[4 * i];
        if (exact[level_key(p)] >= 0) continue;
        if (missing++ == 0)
            first_missing = hex_colour(p) + " at (" + std::to_string(i % pic.width) + ", " +
                            std::to_string(i / pic.width) + ")";
    }
    if (missing > 0 && !rule.nearest)
        refuse(name, "colour " + first_missing + " is not in the palette (" +
                         std::to_string(missing) +
                         " pixels without a palette colour; --nearest takes the closest)");
    if (missing > 0 && rule.dither) {
        const Quantised q = quantise(pic, opaque_rgba(pic, name), 256, true, shown_pal, name);
        // Back from libimagequant's order to the palette's: the first entry of each colour.
        std::vector<uint8_t> entry_of(q.colours.size());
        for (std::size_t k = 0; k < q.colours.size(); k++) {
            const uint8_t c[3] = {q.colours[k].r, q.colours[k].g, q.colours[k].b};
            entry_of[k] = static_cast<uint8_t>(nearest_entry(shown_pal, c));
        }
        out.indices.resize(n);
        for (std::size_t i = 0; i < n; i++) out.indices[i] = entry_of[q.indices[i]];
        return out;
    }
    out.indices.resize(n);
    for (std::size_t i = 0; i < n; i++) {
        const uint8_t* p = &pic.pixels[4 * i];
        const uint32_t key = level_key(p);
        if (exact[key] < 0) { // the entry nearest to the colour as the display shows it
            const Rgb c = colour_of_key(key);
            const uint8_t seen[3] = {c.r, c.g, c.b};
            exact[key] = static_cast<int16_t>(nearest_entry(shown_pal, seen));
        }
        out.indices[i] = static_cast<uint8_t>(exact[key]);
    }
    return out;
}

} // namespace

// By a table: pictures are large.
uint32_t level_key(const uint8_t* p) {
    static const std::array<uint8_t, 256> level = [] {
        std::array<uint8_t, 256> t{};
        for (int v = 0; v < 256; v++) t[v] = level_of(static_cast<uint8_t>(v));
        return t;
    }();
    return uint32_t{level[p[0]]} << 12 | level[p[1]] << 6 | level[p[2]];
}

bool editor_entry(int index) {
    return std::find(std::begin(FIXED_ENTRIES), std::end(FIXED_ENTRIES), index) !=
               std::end(FIXED_ENTRIES) ||
           (index >= FRAME_FIRST && index <= FRAME_LAST) ||
           (index >= CYCLE_FIRST && index <= CYCLE_LAST);
}

int editor_entries() {
    int n = 0;
    for (int i = 0; i < 256; i++) n += editor_entry(i);
    return n;
}

bool is_startup_palette(const std::string& name) {
    return dos_lower(std::filesystem::path(name).filename().string()) == "palette.plt";
}

Palette default_startup_palette() {
    const mkdata::Bytes bytes = mkdata::palette_bytes(mkdata::editor_palette());
    Palette p;
    std::copy(bytes.begin(), bytes.end(), p.bytes.begin());
    return p;
}

Indexed colour_stage(const Picture& pic, const ColourRule& rule, const std::string& name) {
    if (rule.palette) {
        if (pic.indexed) return {pic.pixels, *rule.palette};
        return match_palette(pic, rule, name);
    }
    Indexed out;
    // An indexed picture keeps its indices and palette, also where the editors' entries stay
    // when its palette holds them already (a sheet of the start-up palette, edited elsewhere).
    const auto holds_editor_entries = [&] {
        for (std::size_t i = 0; i < pic.colormap.size(); i++) {
            const uint8_t c[3] = {pic.colormap[i].r, pic.colormap[i].g, pic.colormap[i].b};
            const uint8_t* e = rule.editors->bytes.data() + 3 * i;
            if (editor_entry(static_cast<int>(i)) && level_key(c) != stored_key(e)) return false;
        }
        return true;
    };
    if (pic.indexed && rule.colours >= (rule.editors ? 256 : pic.colormap.size()) &&
        (!rule.editors || holds_editor_entries())) {
        if (rule.editors) out.palette = *rule.editors;
        out.indices = pic.pixels;
        for (std::size_t i = 0; i < pic.colormap.size(); i++)
            set_entry(out.palette, static_cast<int>(i),
                      {pic.colormap[i].r, pic.colormap[i].g, pic.colormap[i].b});
        return out;
    }
    // The entries the picture's colours may take, in order.
    std::vector<int> slots;
    for (int i = 0; i < 256 && slots.size() < rule.colours; i++)
        if (!rule.editors || !editor_entry(i)) slots.push_back(i);
    if (rule.editors) out.palette = *rule.editors;

    const Bytes rgba = opaque_rgba(pic, name);
    const std::size_t n = std::size_t{pic.width} * pic.height;
    std::vector<int32_t> ordinal(LEVELS, -1);
    std::vector<uint32_t> keys; // distinct colours in reading order
    for (std::size_t i = 0; i < n; i++) {
        const uint32_t key = level_key(&rgba[4 * i]);
        if (ordinal[key] < 0) {
            ordinal[key] = static_cast<int32_t>(keys.size());
            keys.push_back(key);
        }
    }
    out.indices.resize(n);
    if (keys.size() <= slots.size()) {
        for (std::size_t k = 0; k < keys.size(); k++)
            set_entry(out.palette, slots[k], colour_of_key(keys[k]));
        for (std::size_t i = 0; i < n; i++)
            out.indices[i] = static_cast<uint8_t>(slots[ordinal[level_key(&rgba[4 * i])]]);
        return out;
    }
    std::string why;
    if (rule.editors && rule.colours >= std::size_t(256 - editor_entries()))
        why =
            " (the palette keeps " + std::to_string(editor_entries()) + " entries for the editors)";
    else if (slots.size() < 256)
        why = " (--colours " + std::to_string(slots.size()) + ")";
    warn(name, "has " + std::to_string(keys.size()) +
                   " colours as the display shows them; reduced to " +
                   std::to_string(slots.size()) + why);
    const Quantised q = quantise(pic, rgba, static_cast<int>(slots.size()), rule.dither, {}, name);
    for (std::size_t k = 0; k < q.colours.size(); k++)
        set_entry(out.palette, slots[k], q.colours[k]);
    for (std::size_t i = 0; i < n; i++) out.indices[i] = static_cast<uint8_t>(slots[q.indices[i]]);
    return out;
}

Indexed colour_picture(const Picture& pic, const ColourOptions& o, const std::string& name) {
    ColourRule rule;
    rule.nearest = o.nearest;
    rule.dither = o.dither;
    rule.colours = o.colours.value_or(256);
    if (rule.colours == 0 || rule.colours > 256)
        refuse(name, "--colours takes 1 to 256, not " + std::to_string(rule.colours));
    if (o.palette)
        rule.palette = read_palette(*o.palette);
    else if (!pic.indexed && !o.palette_out && o.editor == EditorColours::Auto &&
             input_exists("PALETTE.PLT"))
        rule.palette = read_palette("PALETTE.PLT");
    const bool keep =
        o.editor == EditorColours::Keep ||
        (o.editor == EditorColours::Auto && o.palette_out && is_startup_palette(*o.palette_out));
    if (!rule.palette && keep) {
        // The start-up palette the written one replaces, else the default data's.
        const std::string beside = folder_of(o.palette_out.value_or("")) + "PALETTE.PLT";
        rule.editors = input_exists(beside) ? read_palette(beside) : default_startup_palette();
    }
    return colour_stage(pic, rule, name);
}

} // namespace tegel
