// The web page's backend. The program runs on the page's own thread: every wait and every few
// polls it hands the page its turn (ASYNCIFY unwinds to the browser and resumes later), which is
// when events arrive and the canvas is drawn. It looks at the picture at the SDL backend's pace.
#include "platform/web/web_backend.h"

#include "platform/devices.h"
#include "platform/look_pace.h"
#include "platform/pc.h"
#include "platform/present.h"
#include "platform/shown_lines.h"
#include "platform/view/geometry.h"
#include "platform/view/keys.h"
#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Polls with nothing new before a poll sleeps until the next look at the picture (an event
// still wakes it at once).
constexpr int idle_polls = 3;
constexpr int longest_sleep_ms = 50;
constexpr int settled_sleep_ms = 1000;

CloseAnswer ask_close(void*, const char* place) {
    switch (tegel_web_ask(close_question(place).c_str())) {
    case 1:
        return CloseAnswer::Discard;
    case 2:
        return CloseAnswer::Back;
    default:
        return CloseAnswer::Keep;
    }
}

bool env_on(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '1' && v[1] == 0;
}

class WebBackend final : public Backend {
  public:
    WebBackend() : start(emscripten_get_now()) {}
    ~WebBackend() override { shutdown(); }

    void sync(Sync kind) override {
        if (!open()) return;

        if (kind == Sync::KeyRead) {
            take();
            present_if_due();
            if (!key_queued()) sleep_for_event(idle_sleep_ms());
            return;
        }
        if (kind == Sync::Install || quiet < idle_polls) {
            quiet = take() ? 0 : quiet + 1;
            present_if_due();
            return;
        }
        // Polling without waiting: give the page its turn and sleep until the next look or
        // event. While a button is held the program repeats an action every pass; keep those
        // quick.
        if (sleep_for_event(buttons == 0 ? idle_sleep_ms() : 1))
            quiet = 0;
        else
            quiet = std::min(quiet + 1, idle_polls);
    }

    void wait(uint32_t ms) override {
        if (!open()) {
            emscripten_sleep(ms);
            return;
        }
        const double deadline = emscripten_get_now() + ms;
        if (ms > 0) quiet = 0; // the program is pacing itself
        for (;;) {
            take();
            present_if_due();
            if (emscripten_get_now() >= deadline) break;
            const int t = std::max(1, std::min(ms_until(deadline), ms_until(pace.next_look)));
            tegel_web_sleep(t);
        }
    }

    uint32_t now_ms() override { return static_cast<uint32_t>(emscripten_get_now() - start); }

    void tone(uint16_t hz) override {
        if (!closed) tegel_web_tone(hz);
    }

    // What a file action did, in the line under the picture (a window's title elsewhere); the
    // lines of the start one after the other.
    void report(const std::string& line) override {
        lines.add(line, in_startup());
        if (opened) line_due();
    }

    void shutdown() override {
        if (closed) return;
        closed = true;
        if (opened) tegel_web_close();
    }

  private:
    bool open() {
        if (closed) return false;
        if (opened) return true;
        if (!tegel_web_open()) {
            std::fprintf(stderr, "tegel: no web page to show the program in\n"
                                 "tegel: set TEGEL_PLATFORM=headless to run a script\n");
            pc_exit(1);
        }
        opened = true;
        tegel_web_title(window_title().c_str());
        line_due(); // the lines of the start show from now
        aspect = env_on("TEGEL_ASPECT");
        pace.next_look = emscripten_get_now();
        return true;
    }

    void line_due() {
        std::string line;
        if (lines.update(emscripten_get_now(), line) && !line.empty())
            tegel_web_message(line.c_str());
    }

    // How long a pass with nothing to do sleeps: until the next look; once a look found nothing
    // new with no input since the one before, until the next event (a program waiting for
    // input changes nothing by itself; its own waits go through wait()), with a long bound
    // all the same.
    int idle_sleep_ms() const {
        if (settled || pace.dormant()) return settled_sleep_ms;
        return std::clamp(ms_until(pace.next_look), 1, longest_sleep_ms);
    }

    static int ms_until(double t) {
        const double d = t - emscripten_get_now();
        return d <= 0 ? 0 : static_cast<int>(d + 0.999);
    }

    // Hands the page its turn for up to ms and handles what came. True when anything did.
    bool sleep_for_event(int ms) {
        tegel_web_sleep(ms);
        const bool any = take();
        present_if_due();
        return any;
    }

    // Handles every waiting event. True when there was any.
    bool take() {
        line_due();
        bool any = false;
        int32_t ev[4 * 64];
        for (;;) {
            const int n = tegel_web_take(ev, 64);
            for (int i = 0; i < n; i++) handle(ev + 4 * i);
            if (n > 0) any = true;
            if (n < 64) break;
        }
        return any;
    }

    void present_if_due() {
        const double now = emscripten_get_now();
        if (!pace.due(now)) return;
        const bool changed = present();
        pace.looked(now, changed);
        settled = !changed && !input_since_look;
        input_since_look = false;
    }

    // Hands the page a new picture when the viewer would see something new, converting only
    // the areas that changed. True when it did.
    bool present() {
        ScreenRect areas[MAX_CHANGED_AREAS];
        const int n = present_changes(shown, areas);
        if (n == 0) return false;
        int32_t where[4 * MAX_CHANGED_AREAS];
        for (int a = 0; a < n; a++)
            for (int y = areas[a].y; y < areas[a].y + areas[a].h; y++)
                for (int x = areas[a].x; x < areas[a].x + areas[a].w; x++) {
                    const int i = y * SCREEN_W + x;
                    const uint32_t c = shown.argb[i]; // 0xAARRGGBB to the canvas's R, G, B, A
                    rgba[4 * i] = static_cast<uint8_t>(c >> 16);
                    rgba[4 * i + 1] = static_cast<uint8_t>(c >> 8);
                    rgba[4 * i + 2] = static_cast<uint8_t>(c);
                    rgba[4 * i + 3] = 0xFF;
                }
        for (int a = 0; a < n; a++) {
            where[4 * a] = areas[a].x;
            where[4 * a + 1] = areas[a].y;
            where[4 * a + 2] = areas[a].w;
            where[4 * a + 3] = areas[a].h;
        }
        tegel_web_show(rgba.data(), where, n);
        return true;
    }

    void handle(const int32_t* e) {
        pace.input();
        input_since_look = true;
        settled = false;
        switch (e[0]) {
        case WEB_MOVE:
            pointer_at(e[1], e[2]);
            break;
        case WEB_DOWN:
        case WEB_UP:
            pointer_at(e[2], e[3]);
            if (e[0] == WEB_DOWN)
                buttons |= static_cast<uint16_t>(e[1]);
            else
                buttons &= static_cast<uint16_t>(~e[1]);
            mouse_host_buttons(buttons);
            break;
        case WEB_KEY:
            key_down(e[1], static_cast<uint16_t>(e[2]), e[3] != 0);
            break;
        case WEB_KEY_UP:
            key_up(e[1], static_cast<uint16_t>(e[2]));
            break;
        case WEB_SIZE:
            view = view_fit(e[1], e[2], aspect);
            tegel_web_view(view.x, view.y, view.w, view.h);
            break;
        case WEB_BLUR:
            release_all();
            break;
        case WEB_WHEEL:
            mouse_host_wheel(e[1], e[2]);
            break;
        case WEB_QUIT: // as the window's close button: unsaved work is asked about first
            host_close_requested(ask_close, nullptr);
            break;
        default:
            break;
        }
    }

    void pointer_at(int px, int py) {
        int x = 0, y = 0;
        view_to_driver(view, px, py, x, y);
        mouse_host_move(x, y);
    }

    static bool valid(int sc) { return sc >= 0 && sc < usb::COUNT; }

    void key_down(int sc, uint16_t mod, bool repeat) {
        if (!valid(sc)) return;
        const bool enter = sc == usb::RETURN || sc == usb::KP_ENTER;
        if (sc == usb::F12 || (enter && (mod & keymod::ALT))) {
            swallowed[sc] = true;
            if (repeat) return;
            if (sc == usb::F12)
                tegel_web_screenshot();
            else
                tegel_web_fullscreen();
            return;
        }
        PcKey key;
        const HostKey kind = pc_key_from_host(sc, mod, key);
        if (kind == HostKey::None) return;
        // Shift and the like have no BIOS code; only a program's own handler sees them.
        if (kind == HostKey::Modifier && !key_handler_installed()) return;
        key_host_down(key);
        held[sc] = true;
        held_key[sc] = key;
    }

    void key_up(int sc, uint16_t mod) {
        if (!valid(sc)) return;
        if (swallowed[sc]) {
            swallowed[sc] = false;
            return;
        }
        held[sc] = false;
        PcKey key;
        const HostKey kind = pc_key_from_host(sc, mod, key);
        if (kind == HostKey::None) return;
        if (kind == HostKey::Modifier && !key_handler_installed()) return;
        key_host_up(key);
    }

    // The page no longer sees the keys and buttons (another tab, another window): let them go,
    // or the walk test would walk on for ever.
    void release_all() {
        for (int sc = 0; sc < usb::COUNT; sc++) {
            swallowed[sc] = false;
            if (!held[sc]) continue;
            held[sc] = false;
            key_host_up(held_key[sc]);
        }
        if (buttons) {
            buttons = 0;
            mouse_host_buttons(0);
        }
    }

    double start;
    bool opened = false, closed = false;
    ShownLines lines;
    bool aspect = false;
    ViewRect view = view_fit(SCREEN_W, SCREEN_H, false);

    ShownPicture shown; // what the page was last given
    std::vector<uint8_t> rgba = std::vector<uint8_t>(4 * SCREEN_BYTES);
    LookPace pace;
    int quiet = 0;
    bool input_since_look = false, settled = false;

    uint16_t buttons = 0;
    bool swallowed[usb::COUNT] = {};
    bool held[usb::COUNT] = {};
    PcKey held_key[usb::COUNT] = {};
};

} // namespace

// For the page, which may be left at any moment: while the program waits for its next turn,
// whether it has unsaved work, and keeping that in the recovery files at once (the page keeps
// a save's fsync from waiting meanwhile, and stores the folder right after).
extern "C" EMSCRIPTEN_KEEPALIVE int tegel_web_unsaved() {
    return host_unsaved_work() ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int tegel_web_keep_work() {
    return host_keep_work() ? 1 : 0;
}

std::unique_ptr<Backend> make_web_backend() {
    return std::make_unique<WebBackend>();
}
