// Lines of the headless script contract, in screen coordinates (320 x 200): what every area's
// sessions are written with. Each returns whole lines, so that pieces join with +.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace script {

struct Point {
    int x, y;
};

std::string move(int x, int y);
inline std::string move(Point p) {
    return move(p.x, p.y);
}
// n passes of the program's loop.
std::string passes(int n = 1);
// A button ("left", "right", "middle") going down or up.
std::string press(const std::string& button = "left");
std::string release(const std::string& button = "left");

// At (x, y): presses each of buttons ("left", or "left right" for both at once), lets n passes
// go by, lets go and gives one more pass.
std::string click(int x, int y, const std::string& buttons = "left", int n = 1);
inline std::string click(Point p, const std::string& buttons = "left", int n = 1) {
    return click(p.x, p.y, buttons, n);
}
// Holds button along path: a pass at the first point before the press and one after it, a pass
// at each further point, then lets go there and gives one more pass.
std::string drag(const std::vector<Point>& path, const std::string& button = "left");

// One key stroke (a character or a name: "ENTER", "F1", "CTRL+Z") and typed text (no blanks).
std::string key(const std::string& name);
std::string type(const std::string& text);
// A function key and its answers, each typed (unless empty) and ended by Enter.
std::string dialog(const std::string& fkey, const std::vector<std::string>& answers);
// ({"5", "5"} picks this one, never a string built from two pointers.)
inline std::string dialog(const std::string& fkey, std::initializer_list<std::string> answers) {
    return dialog(fkey, std::vector<std::string>(answers));
}
inline std::string dialog(const std::string& fkey, const std::string& answer) {
    return dialog(fkey, std::vector<std::string>{answer});
}

// The framebuffer (dump) or what the viewer sees (shot) after one more pass.
std::string dump(const std::string& name);
std::string shot(const std::string& name);

} // namespace script
