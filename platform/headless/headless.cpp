// The headless backend: input comes from a script, time is virtual, nothing is shown or heard.
#include "platform/headless/headless.h"

#include "platform/headless/changes.h"
#include "platform/headless/script.h"
#include "platform/pc.h"
#include "platform/watch.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The whole script file. Only an ordinary file is read: a folder would read as an empty script
// and a FIFO or a device could block for ever.
bool read_script(const char* path, std::string& text, std::string& error) {
    // Without O_NONBLOCK the open itself would hang on a FIFO that has no writer; with it the open
    // returns and the fstat below refuses the FIFO. Checking the descriptor, not the path, makes
    // sure that the file tested is the one read.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot read the script: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = "the script is not an ordinary file";
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read the script: ") + std::strerror(errno);
            close(fd);
            return false;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

class Headless;
// Set by the constructor, so that pc_reset and headless_use_script can reach the object after its
// ownership has gone to the caller of make_headless_backend.
Headless* instance = nullptr;

// The script advances only inside sync: run carries out commands until one sets need, and later
// syncs return to the program until that need is met. The program stands still while commands run,
// so a dump sees the screen memory exactly as the program left it at that input point.
class Headless final : public Backend {
  public:
    Headless() {
        instance = this;
        // Without a script cmds stays empty and endless false, so the first pass or key read with
        // nothing queued ends the program, unless pc_reset or headless_use_script comes first.
        if (const char* path = std::getenv("TEGEL_SCRIPT")) {
            script_name = path;
            std::string text, error;
            if (!read_script(path, text, error)) fatal(error);
            if (!parse_script(text, cmds, error)) fatal(error);
        }
        if (const char* log = std::getenv("TEGEL_SPEAKER_LOG")) {
            speaker_log = std::fopen(log, "a");
            if (!speaker_log) fatal(std::string("cannot open the speaker log ") + log);
        }
    }

    void sync(Sync kind) override {
        // A wait counts as a pass only while a key handler is installed. Other kinds of sync
        // neither use up passes_left nor end a finished script, except a key read.
        const bool pass =
            kind == Sync::MousePoll || (kind == Sync::Wait && key_handler_installed());

        // With passes 3 the first two passes leave 2 and 1 and return; the third reaches 0 and
        // runs the next commands in the same sync. passes_left is counted down only when the first
        // two tests hold.
        if (need == Need::Passes && pass && --passes_left <= 0) need = Need::None;
        if (need == Need::Clock) {
            if (kind == Sync::MousePoll) now++; // time passes while the program polls
            // A key read skips the rest of the wait; max keeps the clock from running backwards
            // when the program has already waited past the target.
            if (kind == Sync::KeyRead) now = std::max(now, clock_target);
            if (now >= clock_target) need = Need::None;
        }
        if (need == Need::Change) change_turn(kind);
        // This follows change_turn, so a wait_change still gets one turn, with its failure checks,
        // before a key read drops it.
        if (kind == Sync::KeyRead) need = Need::None; // a blocking read runs the script on
        if (need != Need::None) return;

        if (pos >= cmds.size() && endless && kind != Sync::KeyRead) return;
        if (pos >= cmds.size() && (pass || kind == Sync::KeyRead)) {
            // Keys typed ahead are still the script's input: give the program passes to read
            // them, but not forever.
            if (kind == Sync::KeyRead || (!key_queued() && !command_queued()) ||
                ++passes_with_keys_left > 1000) {
                std::fputs("script ended\n", stderr);
                pc_exit(86);
            }
            return;
        }
        run();
    }

    void wait(uint32_t ms) override { now += ms; }
    // The program sees the low 32 bits, which wrap after about 49 days; the waits here compare the
    // full 64-bit clock and are not affected.
    uint32_t now_ms() override { return static_cast<uint32_t>(now); }

    void tone(uint16_t hz) override {
        // Only changes are logged, one line each with the virtual time in milliseconds and the
        // frequency, 0 for silence.
        if (hz == sounding) return;
        sounding = hz;
        if (speaker_log) {
            std::fprintf(speaker_log, "%llu %u\n", static_cast<unsigned long long>(now),
                         static_cast<unsigned>(hz));
            std::fflush(speaker_log);
        }
    }

    void shutdown() override {
        if (speaker_log) std::fclose(speaker_log);
        // A null log makes a later tone or a second shutdown skip the closed file.
        speaker_log = nullptr;
    }

    // Replaces the script but leaves the clock, the held buttons and the tone as they are; reset
    // clears those. It must not be called from within a command, since run holds a reference into
    // cmds.
    void use_script(const std::string& text) {
        std::string error;
        std::vector<ScriptCommand> parsed;
        if (!parse_script(text, parsed, error)) fatal(error);
        cmds = std::move(parsed);
        pos = 0;
        need = Need::None;
        endless = false;
        passes_with_keys_left = 0;
    }

    void reset() {
        cmds.clear();
        pos = 0;
        need = Need::None;
        endless = true;
        passes_left = 0;
        passes_with_keys_left = 0;
        now = clock_target = 0;
        buttons = 0;
        // Comes after the clock is zeroed, so a tone still sounding is logged as ending at time 0
        // of the new run.
        tone(0);
    }

  private:
    // What must happen before the next command may run. Passes goes with passes_left, Clock with
    // clock_target, and Change with taken_before and change_start; one need holds at a time.
    enum class Need { None, Passes, Clock, Change };

    // The longest a wait_change waits: for a change from outside in real time, for the
    // program to take it in virtual time.
    static constexpr int CHANGE_REAL_MS = 10000;
    static constexpr uint64_t CHANGE_VIRTUAL_MS = 60000;

    // One turn of a wait_change: time passes as in a wait until the program has taken a
    // changed file; with nothing touched yet, a change from outside is waited for.
    void change_turn(Sync kind) {
        if (kind == Sync::MousePoll) now++;
        if (watch_taken() > taken_before) {
            need = Need::None;
            return;
        }
        // A change already pending skips the wait in real time, so from then on only the virtual
        // limit can run out: if nothing but mouse polls move the clock, the 60001st one fails.
        if (!watch_pending() && !watch_wait_host(CHANGE_REAL_MS))
            fatal(std::to_string(change_line) + ": no watched file changed");
        if (now - change_start > CHANGE_VIRTUAL_MS)
            fatal(std::to_string(change_line) + ": the program did not take the change");
    }

    // Callers rely on this not returning. Messages that begin with a line number join the script's
    // name, as in "headless: a.txt:3: cannot write b".
    [[noreturn]] void fatal(const std::string& msg) {
        std::fprintf(stderr, "headless: %s%s%s\n", script_name.c_str(),
                     script_name.empty() ? "" : ":", msg.c_str());
        pc_exit(2);
    }

    // Runs commands up to the next one that lets the program go on.
    void run() {
        while (pos < cmds.size()) {
            // pos moves on before the command acts, so after a waiting command returns, the next
            // run starts behind it.
            const ScriptCommand& c = cmds[pos++];
            switch (c.kind) {
            case ScriptCommand::Move:
                // The driver sees 2X; doubled without overflow, the driver then clamps it.
                mouse_host_move(c.a > INT64_MAX / 2   ? INT64_MAX
                                : c.a < INT64_MIN / 2 ? INT64_MIN
                                                      : 2 * c.a,
                                c.b);
                break;
            case ScriptCommand::Wheel:
                mouse_host_wheel(c.a, c.b);
                break;
            case ScriptCommand::Press:
                // The driver is given the whole button state each time: pressing 1 and then 2
                // reports 3, and releasing 1 reports 2.
                buttons |= static_cast<uint16_t>(c.a);
                mouse_host_buttons(buttons);
                break;
            case ScriptCommand::Release:
                buttons &= static_cast<uint16_t>(~c.a);
                mouse_host_buttons(buttons);
                break;
            case ScriptCommand::Key:
            case ScriptCommand::Type:
                // Each key goes up before the next goes down; Down and Up are separate so that a
                // script can hold one key across others. Those two read keys[0] and need a command
                // with at least one key.
                for (const PcKey& k : c.keys) {
                    key_host_down(k);
                    key_host_up(k);
                }
                break;
            case ScriptCommand::Down:
                key_host_down(c.keys[0]);
                break;
            case ScriptCommand::Up:
                key_host_up(c.keys[0]);
                break;
            case ScriptCommand::Passes:
                // A count of zero or less does not pause: the next command runs in the same sync.
                if (c.a > 0) {
                    need = Need::Passes;
                    passes_left = c.a;
                    return;
                }
                break;
            case ScriptCommand::Wait:
                if (c.a > 0) {
                    need = Need::Clock;
                    clock_target = now + static_cast<uint64_t>(c.a); // at most a day on
                    return;
                }
                break;
            case ScriptCommand::Dump:
                write_file(c, pc_vram, SCREEN_BYTES);
                break;
            case ScriptCommand::Palette:
                write_file(c, pc_dac(), 768);
                break;
            case ScriptCommand::Shot:
                if (!write_screenshot_png(c.text))
                    fatal(std::to_string(c.line) + ": cannot write " + c.text);
                break;
            case ScriptCommand::Copy:
            case ScriptCommand::Write:
            case ScriptCommand::Cut:
            case ScriptCommand::Remove:
                if (const std::string why = script_change_file(c); !why.empty())
                    fatal(std::to_string(c.line) + ": " + why);
                break;
            case ScriptCommand::WaitChange:
                need = Need::Change;
                // Only changes taken from here on count. A copy just before this command runs in
                // the same call, so the program cannot take that change before the count is noted.
                taken_before = watch_taken();
                change_start = now;
                change_line = c.line;
                return;
            }
        }
    }

    void write_file(const ScriptCommand& c, const uint8_t* data, std::size_t size) {
        std::FILE* f = std::fopen(c.text.c_str(), "wb");
        const bool ok = f && std::fwrite(data, 1, size, f) == size;
        // Buffered data may fail to reach the file only at the close, so its result counts too;
        // after a short write the file is still closed before the error is reported.
        if (f && std::fclose(f) != 0) fatal(std::to_string(c.line) + ": cannot write " + c.text);
        if (!ok) fatal(std::to_string(c.line) + ": cannot write " + c.text);
    }

    std::string script_name;
    std::vector<ScriptCommand> cmds;
    std::size_t pos = 0;
    Need need = Need::None;
    bool endless = false; // no script: input points return at once (pc_reset)
    int64_t passes_left = 0;
    int passes_with_keys_left = 0;
    uint64_t now = 0, clock_target = 0;
    uint64_t taken_before = 0, change_start = 0; // of the wait_change under way
    int change_line = 0;
    uint16_t buttons = 0;
    uint16_t sounding = 0;
    std::FILE* speaker_log = nullptr;
};

} // namespace

std::unique_ptr<Backend> make_headless_backend() {
    return std::make_unique<Headless>();
}

namespace {

Headless& headless_instance() {
    // Asking for the backend should construct it, and the constructor sets instance; if it is
    // still null, another backend was linked.
    if (!instance) backend();
    if (!instance) {
        std::fputs("headless: the backend chosen is not the script one (link backend_headless)\n",
                   stderr);
        std::abort();
    }
    return *instance;
}

} // namespace

void pc_reset() {
    // Fetched first, so that with the wrong backend the program aborts before any device state is
    // changed.
    Headless& h = headless_instance();
    video_power_on();
    mouse_power_on();
    keyboard_power_on();
    watch_reset();
    h.reset();
}

// Ends the endless state that pc_reset leaves: once these commands run out, the program ends as
// with a script file.
void headless_use_script(const std::string& text) {
    headless_instance().use_script(text);
}
