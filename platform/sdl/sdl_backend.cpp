// The real-window backend. Everything happens on the program's own thread, inside the platform
// calls it already makes: events are taken and the picture presented in sync() and wait().
#include "platform/sdl/sdl_backend.h"

#include "platform/look_pace.h"
#include "platform/shown_lines.h"

#include "platform/pc.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_close.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/view/geometry.h"
#include "platform/view/keys.h"

#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The key mapping takes SDL's scan codes and modifier bits as they are: the first and last
// code of every run of usb's values, and each modifier bit.
static_assert(usb::A == +SDL_SCANCODE_A && usb::Z == +SDL_SCANCODE_Z &&
              usb::NUM_1 == +SDL_SCANCODE_1 && usb::NUM_0 == +SDL_SCANCODE_0 &&
              usb::RETURN == +SDL_SCANCODE_RETURN && usb::BACKSLASH == +SDL_SCANCODE_BACKSLASH &&
              usb::SEMICOLON == +SDL_SCANCODE_SEMICOLON &&
              usb::CAPSLOCK == +SDL_SCANCODE_CAPSLOCK && usb::F1 == +SDL_SCANCODE_F1 &&
              usb::F12 == +SDL_SCANCODE_F12 && usb::SCROLLLOCK == +SDL_SCANCODE_SCROLLLOCK &&
              usb::INSERT == +SDL_SCANCODE_INSERT && usb::KP_PERIOD == +SDL_SCANCODE_KP_PERIOD &&
              usb::LCTRL == +SDL_SCANCODE_LCTRL && usb::RALT == +SDL_SCANCODE_RALT &&
              usb::COUNT == +SDL_NUM_SCANCODES);
static_assert(keymod::LSHIFT == +KMOD_LSHIFT && keymod::RSHIFT == +KMOD_RSHIFT &&
              keymod::LCTRL == +KMOD_LCTRL && keymod::RCTRL == +KMOD_RCTRL &&
              keymod::LALT == +KMOD_LALT && keymod::RALT == +KMOD_RALT &&
              keymod::NUM == +KMOD_NUM && keymod::CAPS == +KMOD_CAPS);

namespace {

using Clock = std::chrono::steady_clock;

// Polls with nothing new before each poll may sleep a millisecond, and before it may sleep until
// the next look at the picture (input still wakes it at once).
constexpr int idle_polls = 3;
constexpr int deep_idle_polls = 200;
// Longest sleep between looks at the picture.
constexpr int longest_sleep_ms = 50;

int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    if (*end || n < 1 || n > 64) return fallback;
    return static_cast<int>(n);
}

bool env_on(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '1' && v[1] == 0;
}

class SdlBackend final : public Backend {
  public:
    SdlBackend() : start_ticks(SDL_GetTicks64()) {
        // Keep the default signal handling: Ctrl+C ends the program even when it never polls.
        // Set before any subsystem starts (the speaker may start first).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    ~SdlBackend() override { shutdown(); }

    void sync(Sync kind) override {
        if (!open()) return;
        title_due();

        if (kind == Sync::KeyRead) {
            pump();
            present_if_due();
            // Sleep until an event comes or the picture is due for a look; the caller asks
            // again until a key is queued.
            if (!key_queued()) sleep_for_event(std::clamp(ms_until_look(), 1, longest_sleep_ms));
            return;
        }
        if (kind == Sync::Install || quiet < idle_polls) {
            quiet = pump() ? 0 : quiet + 1;
            present_if_due();
            return;
        }
        // A program polling without waiting: give the core back, but wake at once for input.
        // While a button is held the program repeats an action every pass; keep those quick,
        // unless the last pass drew nothing (painting the same cell again). An editor's loop
        // with nothing to do waits for the next event or look at the picture: a pointer moving
        // on would otherwise wake it every millisecond.
        const bool repeating = buttons != 0 && !(kind == Sync::MousePoll && pass_drew_nothing());
        const bool deep = !repeating && (quiet >= deep_idle_polls || kind == Sync::MousePoll);
        if (sleep_for_event(deep ? std::clamp(ms_until_look(), 1, longest_sleep_ms) : 1))
            quiet = 0;
        else
            quiet = std::min(quiet + 1, deep_idle_polls);
    }

    void wait(uint32_t ms) override {
        if (!open()) {
            SDL_Delay(ms);
            return;
        }
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
        if (ms > 0) quiet = 0; // the program is pacing itself
        for (;;) {
            pump();
            present_if_due();
            title_due();
            if (Clock::now() >= deadline) break;
            const int t = std::max(1, std::min(ms_until(deadline), ms_until_look()));
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, t)) handle(e);
        }
    }

    uint32_t now_ms() override {
        const uint64_t t = SDL_GetTicks64(); // restarts at 0 after SDL_Quit
        return static_cast<uint32_t>(t >= start_ticks ? t - start_ticks : 0);
    }

    void tone(uint16_t hz) override {
        if (!closed) speaker.set(hz);
    }

    // The title names the program and its folder, and for a few seconds what a file action did
    // (the lines of the start one after the other).
    void report(const std::string& line) override {
        lines.add(line, in_startup());
        if (window) title_due();
    }

    void shutdown() override {
        if (closed) return;
        closed = true;
        speaker.close();
        presenter.close();
        // SDL 2.26 wakes its event wait by a message to the window over a second connection; one
        // still in flight when the window goes makes the X library end the program with status
        // 1. A moment first lets the server take it.
        if (window) SDL_Delay(20);
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        SDL_Quit();
    }

  private:
    std::string title() const {
        return message.empty() ? window_title() : window_title() + " - " + message;
    }

    void title_due() {
        if (lines.update(clock_ms(), message)) SDL_SetWindowTitle(window, title().c_str());
    }

    // Opens the window on first use. False once shut down.
    bool open() {
        if (closed) return false;
        if (window) return true;

        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) no_display(SDL_GetError());
        // Without a display SDL falls back to drivers nobody can see; unless asked for, that
        // is no display either.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
            !(asked && std::strstr(asked, driver)))
            no_display("no display found");

        aspect = env_on("TEGEL_ASPECT");
        int scale = env_int("TEGEL_SCALE", 0);
        if (scale == 0) scale = fitting_scale(3);
        int w = 0, h = 0;
        view_window_size(scale, aspect, w, h);
        Uint32 flags = SDL_WINDOW_RESIZABLE;
        if (env_on("TEGEL_FULLSCREEN")) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

        window = SDL_CreateWindow(title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  w, h, flags);
        if (!window || !presenter.open(window)) {
            std::fprintf(stderr, "tegel: cannot open a window: %s\n", SDL_GetError());
            pc_exit(1);
        }
        sdl_watch_display(window);
        SDL_ShowCursor(SDL_DISABLE); // the driver draws its own cursor
        SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
        SDL_StopTextInput();

        relayout();
        redraw = true;
        pace.next_look = clock_ms();
        title_due(); // the lines of the start show from now
        return true;
    }

    [[noreturn]] static void no_display(const char* why) {
        std::fprintf(stderr,
                     "tegel: cannot open a window: %s\n"
                     "tegel: run under a display (DISPLAY), or set TEGEL_PLATFORM=headless\n",
                     why);
        pc_exit(1);
    }

    // The default scale, lowered until the window fits the screen.
    int fitting_scale(int scale) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return scale;
        int w = 0, h = 0;
        while (scale > 1) {
            view_window_size(scale, aspect, w, h);
            if (w <= usable.w && h <= usable.h) break;
            scale--;
        }
        return scale;
    }

    // The drawn rectangle for the current output size.
    void relayout() {
        int ww = 0, wh = 0;
        presenter.relayout(aspect);
        SDL_GetWindowSize(window, &ww, &wh);
        view = presenter.view();
        out_w = presenter.out_w();
        out_h = presenter.out_h();
        win_w = std::max(ww, 1);
        win_h = std::max(wh, 1);
    }

    static double clock_ms() {
        return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
    }

    int ms_until_look() const {
        const double d = pace.next_look - clock_ms();
        return d <= 0 ? 0 : static_cast<int>(d + 0.999);
    }

    static int ms_until(Clock::time_point t) {
        const auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(t - Clock::now()).count();
        return us <= 0 ? 0 : static_cast<int>((us + 999) / 1000);
    }

    // Whether the framebuffer is as at the last such question, which is then asked of it as it
    // is now.
    bool pass_drew_nothing() {
        if (std::memcmp(at_last_pass.data(), pc_vram, SCREEN_BYTES) == 0) return true;
        std::memcpy(at_last_pass.data(), pc_vram, SCREEN_BYTES);
        return false;
    }

    // Waits up to ms for an event and handles all that came. True when there was any.
    bool sleep_for_event(int ms) {
        SDL_Event e;
        const bool any = SDL_WaitEventTimeout(&e, ms) != 0;
        if (any) {
            handle(e);
            pump();
        }
        present_if_due();
        return any;
    }

    // Handles every waiting event. True when there was any.
    bool pump() {
        bool any = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            handle(e);
            any = true;
        }
        return any;
    }

    // Looks at the picture once a refresh and presents it when what the viewer sees changed.
    void present_if_due() {
        const double now = clock_ms();
        if (pace.due(now)) pace.looked(now, present());
    }

    // Presents the picture if the viewer would see something new. True when it did.
    bool present() {
        const bool drew = presenter.present(redraw);
        redraw = false;
        return drew;
    }

    void pointer_at(int wx, int wy) {
        // Window coordinates to output pixels (they differ on high-density displays).
        const int px = static_cast<int>(static_cast<long long>(wx) * out_w / win_w);
        const int py = static_cast<int>(static_cast<long long>(wy) * out_h / win_h);
        int x = 0, y = 0;
        view_to_driver(view, px, py, x, y);
        mouse_host_move(x, y);
    }

    static uint16_t button_bit(uint8_t b) {
        switch (b) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 4;
        default:
            return 0;
        }
    }

    void handle(const SDL_Event& e) {
        pace.input();
        switch (e.type) {
        case SDL_QUIT:
            host_close_requested(sdl_ask_close, window);
            redraw = true; // went back: the box may have covered the window
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                relayout();
                redraw = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                redraw = true;
                break;
            default:
                break;
            }
            break;
        case SDL_RENDER_DEVICE_RESET: // the texture is gone with the device
            if (!presenter.device_reset()) {
                std::fprintf(stderr, "tegel: lost the display: %s\n", SDL_GetError());
                pc_exit(1);
            }
            redraw = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
            redraw = true;
            break;
        case SDL_MOUSEMOTION:
            pointer_at(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointer_at(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                buttons |= button_bit(e.button.button);
            else
                buttons &= static_cast<uint16_t>(~button_bit(e.button.button));
            mouse_host_buttons(buttons);
            break;
        case SDL_MOUSEWHEEL: {
            // SDL's y is away from the user; a flipped wheel says so. Shift turns it sideways.
            const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            int dx = e.wheel.x * flip, dy = -e.wheel.y * flip;
            if ((SDL_GetModState() & KMOD_SHIFT) && dx == 0) std::swap(dx, dy);
            mouse_host_wheel(dx, dy);
            break;
        }
        case SDL_KEYDOWN:
            key_down(e.key);
            break;
        case SDL_KEYUP:
            key_up(e.key);
            break;
        default:
            break;
        }
    }

    void key_down(const SDL_KeyboardEvent& k) {
        const SDL_Scancode sc = k.keysym.scancode;
        if (static_cast<int>(sc) < 0 || static_cast<int>(sc) >= SDL_NUM_SCANCODES) return;
        const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
        if (sc == SDL_SCANCODE_F12 || (enter && (k.keysym.mod & KMOD_ALT))) {
            swallowed[sc] = true;
            if (k.repeat) return;
            if (sc == SDL_SCANCODE_F12)
                screenshot();
            else
                toggle_fullscreen();
            return;
        }
        PcKey key;
        const HostKey kind = pc_key_from_host(sc, static_cast<uint16_t>(k.keysym.mod), key);
        if (kind == HostKey::None) return;
        // Shift and the like have no BIOS code; only a program's own handler sees them.
        if (kind == HostKey::Modifier && !key_handler_installed()) return;
        key_host_down(key);
    }

    void key_up(const SDL_KeyboardEvent& k) {
        const SDL_Scancode sc = k.keysym.scancode;
        if (static_cast<int>(sc) < 0 || static_cast<int>(sc) >= SDL_NUM_SCANCODES) return;
        if (swallowed[sc]) {
            swallowed[sc] = false;
            return;
        }
        PcKey key;
        const HostKey kind = pc_key_from_host(sc, static_cast<uint16_t>(k.keysym.mod), key);
        if (kind == HostKey::None) return;
        if (kind == HostKey::Modifier && !key_handler_installed()) return;
        key_host_up(key);
    }

    void toggle_fullscreen() {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
            SDL_SetWindowFullscreen(window, 0);
            // Without a window manager nothing reports the old size back; set it ourselves.
            SDL_SetWindowSize(window, windowed_w, windowed_h);
        } else {
            SDL_GetWindowSize(window, &windowed_w, &windowed_h);
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        relayout();
        redraw = true;
    }

    // "tegel-NNN.png" with the first free number, in the current folder.
    static void screenshot() {
        for (int n = 0; n < 1000; n++) {
            char name[32];
            std::snprintf(name, sizeof name, "tegel-%03d.png", n);
            struct stat st;
            if (stat(name, &st) == 0) continue;
            pc_report(write_screenshot_png(name)
                          ? std::string("screenshot ") + name
                          : std::string("could not write screenshot ") + name);
            return;
        }
        pc_report("could not write a screenshot: no free name tegel-000.png to tegel-999.png");
    }

    uint64_t start_ticks;
    bool closed = false;
    SDL_Window* window = nullptr;
    SdlPresenter presenter;
    bool aspect = false;
    ViewRect view;
    int out_w = 1, out_h = 1, win_w = 1, win_h = 1;
    int windowed_w = 1, windowed_h = 1; // the window's size before full screen

    bool redraw = false; // the window needs drawing even if the picture is as before
    LookPace pace;
    int quiet = 0; // polls in a row with no event

    ShownLines lines;
    std::string message; // the line the title shows now

    uint16_t buttons = 0;
    std::vector<uint8_t> at_last_pass = std::vector<uint8_t>(SCREEN_BYTES);
    bool swallowed[SDL_NUM_SCANCODES] = {}; // platform keys whose release the program must not see
    Speaker speaker;
};

} // namespace

std::unique_ptr<Backend> make_sdl_backend() {
    return std::make_unique<SdlBackend>();
}
