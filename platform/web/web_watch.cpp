// The watch's host part in the browser: the page's folder is shared by the page's tabs through
// the browser's store. When another tab stores a file, the page reads the store into this
// module's folder and names what changed (Module.tegelChanged); each name is a whole file.
#include "platform/watch.h"

#include <emscripten.h>

#include <string>

// Names changed since the last call, one a line, at most max - 1 bytes and a 0.
EM_JS(int, tegel_web_changed, (char* out, int max), {
    const q = Module["tegelChangedNames"] || [];
    let text = "";
    // Measured in UTF-8 bytes, as the buffer holds them; a name that can never fit is dropped,
    // so that it does not hold back the ones after it.
    while (q.length) {
        const more = lengthBytesUTF8(q[0]) + 1;
        if (more >= max) {
            q.shift();
            continue;
        }
        if (lengthBytesUTF8(text) + more >= max) break;
        text += q.shift() + "\n";
    }
    stringToUTF8(text, out, max);
    return lengthBytesUTF8(text);
});

namespace {

bool watching = false;

} // namespace

int watch_host_folder(const std::string& dir) {
    // Everything the page shares is its one folder, the current one.
    if (dir != ".") return -1;
    watching = true;
    return 0;
}

void watch_host_take(std::vector<WatchEvent>& out, int wait_ms) {
    (void)wait_ms; // the page never blocks: changes come between turns
    if (!watching) return;
    char buf[4096];
    if (tegel_web_changed(buf, sizeof buf) <= 0) return;
    std::string text = buf;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        WatchEvent e;
        e.folder = 0;
        e.name = text.substr(at, end - at);
        e.done = true;
        out.push_back(e);
        at = end == std::string::npos ? text.size() : end + 1;
    }
}

void watch_host_reset() {
    watching = false;
}
