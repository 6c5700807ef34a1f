// Palette formats: the suite's 768-byte file, GIMP's .gpl, JASC and RIFF .pal, the .hex lists
// palette sites offer, and PNG (its palette, or a 16 x 16 swatch).
#include "tools/tegel/palettes.h"

#include "formats/palette.h"
#include "tools/tegel/png_io.h"
#include "tools/tegel/suite.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace tegel {

// Converts palettes between files and the suite's 768 stored bytes. parse_palette picks a reader
// by extension; apart from .plt, which is taken byte for byte, the readers collect a list of 8-bit
// colours and hand it to palette_of, which rounds each channel to a level the window can show.
// encode_palette goes the other way from shown_colours, again except for .plt. Bad input ends in
// refuse, which must not return: the code after each call relies on the check having held.
Rgb shown(const Palette& p, int index) {
    // index is not checked here and must be 0 to 255; 255 reads bytes 765 to 767.
    const uint8_t* c = p.bytes.data() + 3 * index;
    return {formats::dac_to_8bit(c[0] >> 2), formats::dac_to_8bit(c[1] >> 2),
            formats::dac_to_8bit(c[2] >> 2)};
}

std::vector<Rgb> shown_colours(const Palette& p) {
    std::vector<Rgb> out;
    for (int i = 0; i < 256; i++) out.push_back(shown(p, i));
    return out;
}

// Tries all 64 levels and keeps the nearest. The strict comparison leaves a tie with the lower
// level, and the subtraction is done in int, so a shown value below v gives a negative difference
// for abs instead of wrapping.
uint8_t level_of(uint8_t v) {
    int best = 0;
    for (int level = 1; level < 64; level++)
        if (std::abs(formats::dac_to_8bit(static_cast<uint8_t>(level)) - v) <
            std::abs(formats::dac_to_8bit(static_cast<uint8_t>(best)) - v))
            best = level;
    return static_cast<uint8_t>(best);
}

uint8_t stored_channel(uint8_t v) {
    const uint8_t level = level_of(v);
    // Any byte of level * 4 .. level * 4 + 3 shows the same; the palette file keeps the one
    // that is the colour shown.
    return formats::dac_to_8bit(level);
}

Palette palette_of(const std::vector<Rgb>& colours, const std::string& file) {
    // Has to come before the loop: a 257th colour would be written from byte 768, past the array.
    if (colours.size() > 256)
        refuse(file, "has " + std::to_string(colours.size()) + " colours, a palette holds 256");
    // The bytes start at zero, so with 16 colours bytes 48 to 767 stay 0.
    Palette p;
    for (std::size_t i = 0; i < colours.size(); i++) {
        p.bytes[3 * i] = stored_channel(colours[i].r);
        p.bytes[3 * i + 1] = stored_channel(colours[i].g);
        p.bytes[3 * i + 2] = stored_channel(colours[i].b);
    }
    return p;
}

namespace {

// Dropping each CR makes CRLF and LF files read alike. Blank lines are kept so that an index still
// matches the line number in messages; a last line without a newline counts, and a final newline
// adds no empty line.
std::vector<std::string> lines_of(const Bytes& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line.push_back(static_cast<char>(c));
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    // A line of only blanks has no first character to cut from, and substr would throw on npos.
    if (a == std::string::npos) return "";
    const auto b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// "R G B" (0..255 each) at the start of a line; the rest of the line is a name.
bool parse_triple(const std::string& line, Rgb& out) {
    std::istringstream in(line);
    int v[3];
    for (int& x : v) {
        // Reading into int lets 256 or -1 be seen whole and rejected; reading into uint8_t would
        // take a single character instead.
        if (!(in >> x) || x < 0 || x > 255) return false;
    }
    // Set only once all three numbers are good, so a failed parse leaves out as it was.
    out = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2])};
    return true;
}

std::string line_ref(std::size_t index) {
    return "line " + std::to_string(index + 1);
}

Palette parse_gpl(const Bytes& bytes, const std::string& name) {
    const auto lines = lines_of(bytes);
    if (lines.empty() || trim(lines[0]) != "GIMP Palette")
        refuse(name, "not a GIMP palette (no \"GIMP Palette\" line)");
    std::vector<Rgb> colours;
    for (std::size_t i = 1; i < lines.size(); i++) {
        const std::string line = trim(lines[i]);
        // These lines are skipped wherever they stand, not just at the top of the file.
        if (line.empty() || line[0] == '#' || line.rfind("Name:", 0) == 0 ||
            line.rfind("Columns:", 0) == 0)
            continue;
        Rgb c;
        if (!parse_triple(line, c))
            refuse(name, line_ref(i) + " is not a colour (three numbers 0 to 255)");
        colours.push_back(c);
    }
    return palette_of(colours, name);
}

Palette parse_jasc(const Bytes& bytes, const std::string& name) {
    const auto lines = lines_of(bytes);
    // The first three lines are fixed: mark, version and count. Requiring them here is what allows
    // lines[1] and lines[2] below.
    if (lines.size() < 3 || trim(lines[0]) != "JASC-PAL")
        refuse(name, "not a JASC palette (no \"JASC-PAL\" line)");
    if (trim(lines[1]) != "0100") refuse(name, "JASC palette of unknown version " + lines[1]);
    char* end = nullptr;
    const std::string count_word = trim(lines[2]);
    const long count = std::strtol(count_word.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "16x" leaves end at the x and is
    // refused. An empty word leaves end at the terminator and needs its own test.
    if (count_word.empty() || *end != '\0' || count < 0)
        refuse(name, "line 3 is not a colour count");
    if (count > 256) refuse(name, "has " + std::to_string(count) + " colours, a palette holds 256");
    std::vector<Rgb> colours;
    std::size_t i = 3;
    // Stops at the stated count, so lines after the last colour are ignored. Blank lines do not
    // count as colours.
    for (; i < lines.size() && colours.size() < static_cast<std::size_t>(count); i++) {
        const std::string line = trim(lines[i]);
        if (line.empty()) continue;
        Rgb c;
        if (!parse_triple(line, c))
            refuse(name, line_ref(i) + " is not a colour (three numbers 0 to 255)");
        colours.push_back(c);
    }
    if (colours.size() < static_cast<std::size_t>(count))
        refuse(name, "ends after " + std::to_string(colours.size()) + " of its " +
                         std::to_string(count) + " colours");
    return palette_of(colours, name);
}

uint32_t le32(const uint8_t* p) {
    // Low byte first: 04 04 00 00 is 1028. The top byte is widened before the shift because
    // shifting it as an int could reach the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
}

// Microsoft's RIFF palette: a "data" chunk of version, count and four bytes a colour.
Palette parse_riff(const Bytes& bytes, const std::string& name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data() + 8, "PAL ", 4) != 0)
        refuse(name, "RIFF file that is not a palette");
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = le32(&bytes[at + 4]);
        // The loop condition keeps at + 8 within the file, so this subtraction cannot wrap. A
        // chunk that claims more than what is left ends the walk and leads to the refusal below.
        if (size > bytes.size() - at - 8) break;
        if (std::memcmp(&bytes[at], "data", 4) == 0 && size >= 4) {
            const uint8_t* d = &bytes[at + 8];
            // The count follows two version bytes, which are not checked.
            const uint32_t count = d[2] | d[3] << 8;
            if (count > 256)
                refuse(name, "has " + std::to_string(count) + " colours, a palette holds 256");
            // 256 colours need 4 + 4 * 256 = 1028 bytes. This bound keeps the loop inside the
            // chunk; the fourth byte of each colour is skipped.
            if (4 + 4 * uint64_t{count} > size) refuse(name, "palette data ends early");
            std::vector<Rgb> colours;
            for (uint32_t i = 0; i < count; i++)
                colours.push_back({d[4 + 4 * i], d[5 + 4 * i], d[6 + 4 * i]});
            return palette_of(colours, name);
        }
        // RIFF pads chunks to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    refuse(name, "RIFF palette without colour data");
}

Palette parse_hex(const Bytes& bytes, const std::string& name) {
    std::vector<Rgb> colours;
    const auto lines = lines_of(bytes);
    for (std::size_t i = 0; i < lines.size(); i++) {
        std::string line = trim(lines[i]);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '#') line.erase(0, 1);
        // Checked before stoul, which would throw on a word with no digits and would accept a
        // prefix such as the one in "0x12ab".
        if (line.size() != 6 || line.find_first_not_of("0123456789abcdefABCDEF") != line.npos)
            refuse(name, line_ref(i) + " is not a colour RRGGBB");
        const unsigned long v = std::stoul(line, nullptr, 16);
        // Each cast keeps the low 8 bits: for ff8000 they are ff, 80 and 00.
        colours.push_back(
            {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
        // One colour past the limit already decides the refusal, so later lines are not parsed.
        if (colours.size() > 256) break;
    }
    if (colours.size() > 256) {
        std::size_t n = 0;
        for (const auto& l : lines) n += !trim(l).empty();
        refuse(name, "has " + std::to_string(n) + " colours, a palette holds 256");
    }
    return palette_of(colours, name);
}

Palette parse_png_palette(const Bytes& bytes, const std::string& name) {
    const Picture pic = read_png(bytes, name);
    std::vector<Rgb> colours;
    if (pic.indexed) {
        // Entries keep their place, duplicates included, so the picture's indices still fit the
        // palette. Alpha is dropped.
        for (const Rgba& c : pic.colormap) colours.push_back({c.r, c.g, c.b});
    } else {
        colours = distinct_colours(pic, name);
    }
    return palette_of(colours, name);
}

} // namespace

std::vector<Rgb> distinct_colours(const Picture& pic, const std::string& name) {
    std::vector<Rgb> colours;
    const std::size_t n = pic.pixels.size() / 4;
    std::size_t total = 0;
    // One flag for each 24-bit colour, so a lookup costs the same however many colours the picture
    // has.
    std::vector<bool> counted(1u << 24, false);
    for (std::size_t i = 0; i < n; i++) {
        const uint8_t* p = &pic.pixels[4 * i];
        // Alpha is left out of the key: pixels that differ only in transparency are one colour.
        // The picture must be RGBA, four bytes a pixel.
        const uint32_t key = uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
        if (counted[key]) continue;
        counted[key] = true;
        total++;
        // The list stops at 256 while total goes on, so the refusal can give the full count.
        if (colours.size() < 256) colours.push_back({p[0], p[1], p[2]});
    }
    if (total > 256) refuse(name, "has " + std::to_string(total) + " colours, a palette holds 256");
    return colours;
}

Palette parse_palette(const Bytes& bytes, const std::string& ext, const std::string& name) {
    if (ext == "plt") return parse_plt(bytes, name);
    if (ext == "gpl") return parse_gpl(bytes, name);
    if (ext == "pal") {
        // .pal names two formats, told apart by the first four bytes; whatever does not start with
        // RIFF is tried as JASC.
        if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
            return parse_riff(bytes, name);
        return parse_jasc(bytes, name);
    }
    if (ext == "hex") return parse_hex(bytes, name);
    if (ext == "png") return parse_png_palette(bytes, name);
    refuse(name, "unknown palette format \"." + ext + "\" (use .plt, .gpl, .pal, .hex or .png)");
}

Palette read_palette(const std::string& name) {
    const std::string ext = extension_of(name);
    // Refuses an unknown extension before the file is read. A new format has to be added here as
    // well as in parse_palette and encode_palette.
    if (ext != "plt" && ext != "gpl" && ext != "pal" && ext != "hex" && ext != "png")
        refuse(name,
               "unknown palette format \"." + ext + "\" (use .plt, .gpl, .pal, .hex or .png)");
    return parse_palette(read_input(name), ext, name);
}

Bytes encode_palette(const Palette& p, const std::string& ext, const std::string& name) {
    const std::vector<Rgb> colours = shown_colours(p);
    std::ostringstream out;
    char line[64];
    // Works from the stored bytes, not from the shown colours.
    if (ext == "plt") return encode_plt(p);
    if (ext == "gpl") {
        out << "GIMP Palette\nName: " << stem_of(name) << "\nColumns: 16\n#\n";
        for (int i = 0; i < 256; i++) {
            const Rgb& c = colours[i];
            std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", c.r, c.g, c.b, i);
            out << line;
        }
    } else if (ext == "pal") {
        out << "JASC-PAL\r\n0100\r\n256\r\n";
        for (const Rgb& c : colours)
            out << int{c.r} << ' ' << int{c.g} << ' ' << int{c.b} << "\r\n";
    } else if (ext == "hex") {
        for (const Rgb& c : colours) {
            std::snprintf(line, sizeof line, "%02x%02x%02x\n", c.r, c.g, c.b);
            out << line;
        }
    } else if (ext == "png") {
        Bytes swatch(256);
        // Pixel k has index k, so index 35 is in row 2, column 3 of the swatch. Reading the file
        // back takes its colour table, not the pixels.
        for (int i = 0; i < 256; i++) swatch[i] = static_cast<uint8_t>(i);
        return write_indexed_png(16, 16, swatch, colours, name);
    } else {
        refuse(name,
               "unknown palette format \"." + ext + "\" (use .plt, .gpl, .pal, .hex or .png)");
    }
    const std::string text = out.str();
    return Bytes(text.begin(), text.end());
}

Palette command_palette(const std::optional<std::string>& name) {
    if (name) return read_palette(*name);
    // Tested first so that a missing default file gives advice on --palette. A palette named by
    // the user is never replaced by the default.
    if (!input_exists("PALETTE.PLT"))
        refuse("PALETTE.PLT", "no palette: give --palette PLT or put PALETTE.PLT in this folder");
    return read_palette("PALETTE.PLT");
}

} // namespace tegel
