/*
 * Each function returns text for the headless script and runs nothing itself. The gestures click,
 * drag and dialog are joined from the single-line pieces, so the order of joining is the order in
 * which the program gets the input.
 */
#include "tests/support/script.h"

#include <sstream>

namespace script {

std::string move(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string passes(int n) {
    return "passes " + std::to_string(n) + "\n";
}

std::string press(const std::string& button) {
    return "press " + button + "\n";
}

std::string release(const std::string& button) {
    return "release " + button + "\n";
}

// "left right" with n = 2 gives the move, both presses, two passes, both releases and one pass. No
// pass falls between the presses, so the buttons go down together.
std::string click(int x, int y, const std::string& buttons, int n) {
    std::vector<std::string> each;
    std::istringstream in(buttons);
    for (std::string b; in >> b;) each.push_back(b);
    std::string s = move(x, y);
    for (const std::string& b : each) s += press(b);
    s += passes(n);
    for (const std::string& b : each) s += release(b);
    return s + passes(1);
}

std::string drag(const std::vector<Point>& path, const std::string& button) {
    // path[0] is read next, so an empty path has to leave here. A path of three points takes five
    // passes.
    if (path.empty()) return "";
    std::string s = move(path[0]) + passes(1) + press(button) + passes(1);
    for (std::size_t i = 1; i < path.size(); i++) s += move(path[i]) + passes(1);
    return s + release(button) + passes(1);
}

std::string key(const std::string& name) {
    return "key " + name + "\n";
}

std::string type(const std::string& text) {
    return "type " + text + "\n";
}

std::string dialog(const std::string& fkey, const std::vector<std::string>& answers) {
    std::string s = key(fkey);
    for (const std::string& a : answers) {
        if (!a.empty()) s += type(a);
        s += key("ENTER");
    }
    return s;
}

std::string dump(const std::string& name) {
    return passes(1) + "dump " + name + "\n";
}

std::string shot(const std::string& name) {
    return passes(1) + "shot " + name + "\n";
}

} // namespace script
