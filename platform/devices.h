// The emulated devices as the backends see them: how host input reaches the mouse driver and
// the keyboard controller, and how the picture the viewer sees is composed. Common code, so
// that both backends behave alike.
#pragma once

#include "formats/palette.h"
#include "platform/pc.h"

#include <cstdint>
#include <memory>
#include <string>

// ---- Backend -------------------------------------------------------------------------------

// The places where the program gives the host a chance to run: input is taken (events or the
// script) and the picture presented.
enum class Sync {
    MousePoll, // mouse service 3: one pass of an editor's loop
    KeyTest,   // BIOS key test
    KeyRead,   // blocking BIOS key read with an empty queue: must deliver a key or end
    Wait,      // a wait of the program (time has passed by then)
    Install,   // a keyboard handler was installed or removed
};

struct Backend {
    virtual ~Backend() = default;
    virtual void sync(Sync kind) = 0;
    // Lets ms milliseconds pass, staying responsive.
    virtual void wait(uint32_t ms) = 0;
    virtual uint32_t now_ms() = 0;
    // The speaker: hz > 0 sounds a square wave, 0 is silence.
    virtual void tone(uint16_t hz) = 0;
    // Called once when the program ends, however it ends.
    virtual void shutdown() {}
    // A line about a file action, already on standard error, for the viewer (the SDL backend
    // shows it in the window title for a few seconds).
    virtual void report(const std::string& line) { (void)line; }
    // Whether standard output is a terminal, the text screen pc_clrscr clears. Defined once a
    // build: isatty natively (terminal.cpp); in the browser build the page answers
    // (web/terminal.cpp), since emscripten's isatty says yes for any stream.
    virtual bool stdout_is_terminal();
};

// Every turn the program gives the host goes through here (host.cpp).
void platform_sync(Sync kind);

// ---- Reports -------------------------------------------------------------------------------

// pc_report (pc.h) writes "kavel: LINE" to standard error and hands LINE to the backend.
// "KAVEL - build/demo": the program and the folder it works in (its last two parts).
std::string window_title();
// The current folder in full, for messages.
std::string current_folder();
// True until the program first asks for input or waits: what it opens by then is its data.
bool in_startup();
// A "loaded NAME" line held until the program's next input call, so that a program that
// rejects the file's contents first can say so instead (dos_refuse_loaded); report_flush emits
// it.
void report_pending(const std::string& line);
void report_flush();
// "kavel: LINE" on standard error alone, for when the backend can no longer show anything.
void report_to_stderr(const std::string& line);
// The held line taken back (empty when none).
std::string report_take_pending();

// The backend, created on first use by make_backend.
Backend& backend();
// Its shutdown, once, however the program ends (pc_exit, or at exit).
void backend_shutdown();

// Creates the backend of this executable. Each executable links exactly one definition:
// backend_sdl (the programs: TEGEL_PLATFORM=headless selects the script backend, otherwise a
// window) or backend_headless (tests and fuzz targets: the script backend, never a window).
std::unique_ptr<Backend> make_backend();

// ---- Power-on state and ending, for in-process tests and fuzz targets ----------------------

// Each device as the PC starts: text mode, a zero framebuffer and a black DAC; no mouse driver
// reset yet, the pointer in the middle, no button down; an empty BIOS queue and the BIOS's
// keyboard handler. pc_reset (platform/headless/headless.h) calls them all.
void video_power_on();
void mouse_power_on();
void keyboard_power_on();

// With a hook set, pc_exit flushes standard output and calls hook(status) instead of ending
// the process; the hook must not return (it throws). nullptr ends the process again.
void pc_exit_hook(void (*hook)(int status));

// ---- Mouse ---------------------------------------------------------------------------------

// Moves the pointer to driver units (x in half pixels), clamped to the ranges of services 7, 8.
void mouse_host_move(int64_t x, int64_t y);
void mouse_host_buttons(uint16_t bits);
// Wheel notches: dx to the right, dy towards the user (the view scrolls down). They wait for
// pc_wheel; a dialog's key read drops them (mouse_wheel_clear).
void mouse_host_wheel(int64_t dx, int64_t dy);
void mouse_wheel_clear();
void mouse_driver_pos(int& x, int& y);

// ---- Keyboard ------------------------------------------------------------------------------

// One key as the PC sees it: the BIOS code pair and the set 1 scan code.
struct PcKey {
    uint8_t ascii = 0;       // 0 for an extended key
    uint8_t scan = 0;        // set 1 make code; also the BIOS second code of an extended key
    bool grey = false;       // sent with the 0xE0 prefix
    uint8_t bios_second = 0; // second BIOS code when ascii is 0 (usually scan)
    // Undo, redo or save (Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z, Ctrl+S): in BIOS mode such a key queues
    // the command
    // and no BIOS code; a program's own handler still gets its scan code.
    PcCommand command = PcCommand::None;
};

// Names of the script contract and single characters: "a", "A", "7", ".", "ENTER", "F1", ...,
// and CTRL+ or CTRL+SHIFT+ before a character key ("CTRL+Z", "CTRL+SHIFT+Z", "CTRL+A"), which
// gives what the window gives for that key. Returns false for an unknown name.
bool pc_key_from_name(const std::string& name, PcKey& key);
// A printable ASCII character with the scan code of its key on a US layout.
bool pc_key_from_char(char c, PcKey& key);

// A key going down (also each auto-repeat) and up. In BIOS mode a down puts the key into the
// BIOS queue; with a program's handler installed the set 1 bytes are fed to it one at a time.
void key_host_down(const PcKey& key);
void key_host_up(const PcKey& key);
// True while a program's keyboard handler replaces the BIOS's.
bool key_handler_installed();
// Whether the BIOS queue holds a key (no backend turn).
bool key_queued();
// Whether an undo or redo waits.
bool command_queued();
// Puts the BIOS's handler back without giving the backend a turn (used on exit).
void key_restore_bios();
// A character key with Ctrl (and Shift) held, as the window gives it: undo or redo for Z and Y,
// save for S, else 0 and the scan code (so that Ctrl+H never reads as Backspace).
void key_apply_ctrl(PcKey& key, bool shift);

// ---- Ending from outside -------------------------------------------------------------------

// Gives the program its turn after every backend sync: a signal that came is acted on here.
void host_after_sync();
// The window's close button: ends the program, unless there is unsaved work and the answer to
// ask (which names the place the work would be kept in) is to go back.
enum class CloseAnswer { Keep, Discard, Back };
void host_close_requested(CloseAnswer (*ask)(void* context, const char* place), void* context);
// The display went away under the program (the X server ended): keeps the unsaved work as a
// signal would and ends at once with status 1, without a word more to the display.
[[noreturn]] void host_display_gone();
// The question's text, the same for every backend.
std::string close_question(const char* place);
// For a host that can be torn down between two platform calls without asking (a web page being
// left): whether there is unsaved work, and keeping it in the recovery files now, as a signal
// would; the program runs on. False when there is none or it could not be kept.
bool host_unsaved_work();
bool host_keep_work();

// ---- Picture -------------------------------------------------------------------------------

// 6-bit DAC value to 8 bits as the window shows it; the converter exports the same colours.
using formats::dac_to_8bit;

// What the viewer sees: the framebuffer through the palette as 0xAARRGGBB, with the mouse
// cursor drawn over it when visible. pitch is in pixels.
void compose_argb(uint32_t* dst, int pitch);
// Writes the composed picture as a 320x200 RGB PNG. Returns false on failure.
bool write_screenshot_png(const std::string& path);
// Writes 320x200 pixels of RGB (three bytes a pixel, row by row) as a PNG.
bool write_rgb_png(const std::string& path, const uint8_t* rgb);
