/*
 * Turns the text of an input script into a list of ScriptCommand values, or into one message about
 * the first line that is wrong. A line is cut into words, its first word picks a row of the
 * command table, the row fixes the word count, and a switch then checks and converts the
 * arguments. Key names and typed characters are resolved to PcKey values here, so an unknown key
 * is refused at parsing. Nothing is carried out and no state is kept between calls.
 */
#include "platform/headless/script.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

// The whole word must be a decimal number, so "12x" is refused. The empty word needs its own test,
// since strtoll would stop at its terminator and it would pass as 0. v is written only on success.
bool parse_int(const std::string& s, int64_t& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it; an old ERANGE would make a good number
    // fail.
    errno = 0;
    const long long n = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return false;
    v = n;
    return true;
}

struct CommandShape {
    const char* name;
    ScriptCommand::Kind kind;
    int args; // words after the command
};

// A new kind needs a row here and a case in parse_script's switch.
constexpr CommandShape commands[] = {
    {"move", ScriptCommand::Move, 2},       {"press", ScriptCommand::Press, 1},
    {"release", ScriptCommand::Release, 1}, {"key", ScriptCommand::Key, 1},
    {"type", ScriptCommand::Type, 1},       {"down", ScriptCommand::Down, 1},
    {"up", ScriptCommand::Up, 1},           {"passes", ScriptCommand::Passes, 1},
    {"wait", ScriptCommand::Wait, 1},       {"dump", ScriptCommand::Dump, 1},
    {"shot", ScriptCommand::Shot, 1},       {"palette", ScriptCommand::Palette, 1},
    {"wheel", ScriptCommand::Wheel, 2},     {"copy", ScriptCommand::Copy, 2},
    {"write", ScriptCommand::Write, 2},     {"cut", ScriptCommand::Cut, 2},
    {"remove", ScriptCommand::Remove, 1},   {"wait_change", ScriptCommand::WaitChange, 0},
};

// The file commands change files of the program's folder only: no absolute name, no "..".
bool in_folder(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    // Compares whole parts between slashes: "a/../b" is refused, while "a..b" passes.
    std::istringstream parts(name);
    for (std::string part; std::getline(parts, part, '/');)
        if (part == "..") return false;
    return true;
}

} // namespace

bool parse_script(const std::string& source, std::vector<ScriptCommand>& out, std::string& error) {
    std::istringstream in(source);
    std::string raw;
    int line = 0;
    // After a failure out still holds the commands of the lines before the bad one.
    out.clear();
    while (std::getline(in, raw)) {
        line++;
        // The cut is made even inside a word: "type a#b" types only "a".
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        // Splits at any run of white space, so an argument can't contain a space and a carriage
        // return at the line's end disappears.
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;

        const auto fail = [&](const std::string& msg) {
            error = std::to_string(line) + ": " + msg;
            return false;
        };
        const CommandShape* shape = nullptr;
        for (const CommandShape& s : commands)
            if (w[0] == s.name) shape = &s;
        if (!shape) return fail("unknown command '" + w[0] + "'");
        // w includes the command word: "move 10 20" gives 3 words, 2 of them arguments.
        if (static_cast<int>(w.size()) - 1 != shape->args)
            return fail("'" + w[0] + "' takes " + std::to_string(shape->args) + " argument(s)");

        ScriptCommand c;
        c.kind = shape->kind;
        c.line = line;
        switch (c.kind) {
        case ScriptCommand::Move:
            if (!parse_int(w[1], c.a) || !parse_int(w[2], c.b))
                return fail("move needs two numbers");
            break;
        case ScriptCommand::Wheel:
            if (!parse_int(w[1], c.a) || !parse_int(w[2], c.b))
                return fail("wheel needs two numbers");
            break;
        case ScriptCommand::Press:
        case ScriptCommand::Release:
            if (w[1] == "left")
                c.a = 1;
            else if (w[1] == "right")
                c.a = 2;
            else if (w[1] == "middle")
                c.a = 4;
            else
                return fail("unknown button '" + w[1] + "' (left, right or middle)");
            break;
        case ScriptCommand::Key:
        case ScriptCommand::Down:
        case ScriptCommand::Up: {
            PcKey k;
            if (!pc_key_from_name(w[1], k)) return fail("unknown key '" + w[1] + "'");
            c.keys.push_back(k);
            break;
        }
        case ScriptCommand::Type:
            c.text = w[1];
            // One character without a key refuses the whole script, not just that character.
            for (char ch : w[1]) {
                PcKey k;
                if (!pc_key_from_char(ch, k)) return fail(std::string("cannot type '") + ch + "'");
                c.keys.push_back(k);
            }
            break;
        case ScriptCommand::Passes:
        case ScriptCommand::Wait:
            if (!parse_int(w[1], c.a) || c.a < 0)
                return fail("'" + w[0] + "' needs a count of 0 or more");
            // Only wait has an upper bound; passes shares the check for negative counts alone.
            if (c.kind == ScriptCommand::Wait && c.a > SCRIPT_WAIT_MAX)
                return fail("'wait' takes at most " + std::to_string(SCRIPT_WAIT_MAX) +
                            " milliseconds (a day)");
            break;
        case ScriptCommand::Dump:
        case ScriptCommand::Shot:
        case ScriptCommand::Palette:
            c.text = w[1];
            break;
        case ScriptCommand::Remove:
            c.text = w[1];
            if (!in_folder(c.text)) return fail("'remove' takes a file of this folder");
            break;
        case ScriptCommand::Copy:
        case ScriptCommand::Write:
            c.text = w[1];
            c.to = w[2];
            if (!in_folder(c.text) || !in_folder(c.to))
                return fail("'" + w[0] + "' takes files of this folder");
            break;
        case ScriptCommand::Cut:
            c.text = w[1];
            if (!in_folder(c.text)) return fail("'cut' takes a file of this folder");
            if (!parse_int(w[2], c.a) || c.a < 0) return fail("'cut' needs a length of 0 or more");
            break;
        case ScriptCommand::WaitChange:
            break;
        }
        out.push_back(std::move(c));
    }
    return true;
}
