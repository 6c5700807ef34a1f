// The stand-in for the PC the three programs were made for: video BIOS, VGA framebuffer and
// DAC, mouse driver, BIOS keyboard, keyboard interrupt, speaker, timer, console and DOS files.
// Programs and the kit reach the host only through these calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---- Video ---------------------------------------------------------------------------------

constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 200;
constexpr int SCREEN_BYTES = SCREEN_W * SCREEN_H;

// "Segment 0xA000": the framebuffer the kit writes directly.
extern uint8_t pc_vram[SCREEN_BYTES];

// Video BIOS service 0: 0x13 clears the framebuffer; 3 is the text mode.
void pc_set_video_mode(uint8_t mode);
uint8_t pc_video_mode();

// Port output: 0x3C8 DAC write index, 0x3C9 DAC data (6-bit values, three per entry),
// 0x20 end of interrupt. Other ports are ignored.
void pc_outp(uint16_t port, uint8_t value);
// Port input: 0x60 is the byte the keyboard controller last received. Others read 0xFF.
uint8_t pc_inp(uint16_t port);

// The display palette as programmed, 256 entries of 6-bit red, green, blue.
const uint8_t* pc_dac();

// ---- Mouse driver (interrupt 0x33) ---------------------------------------------------------

struct MouseRegs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    const uint8_t* es_dx = nullptr; // service 9: the 64-byte screen and cursor masks
};

// Services 0 (reset), 1 (show), 2 (hide), 3 (position and buttons), 4 (set position),
// 7 (horizontal range), 8 (vertical range), 9 (graphics cursor). Results come back in regs.
void pc_int33(MouseRegs& regs);

// The mouse wheel, beside the driver (which has none): the notches turned since the last call,
// dx to the right, dy towards the user. No backend turn: ask after a mouse poll.
void pc_wheel(int& dx, int& dy);

// ---- Keyboard ------------------------------------------------------------------------------

// BIOS keyboard: a waiting key without taking it; a blocking read without echo. An extended
// key reads as 0 and then its second code.
bool pc_kbhit();
uint8_t pc_getch();

// Interrupt vector 9. The handler is called once for every byte the keyboard sends and reads
// it from port 0x60. The initial handler is the BIOS's, which fills the BIOS queue.
using KeyIsr = void (*)();
KeyIsr pc_getvect9();
void pc_setvect9(KeyIsr isr);
void pc_bios_keyboard_isr();

// Undo, redo and save (Ctrl+Z, Ctrl+Y, Ctrl+S) come as commands beside the BIOS queue, so that
// no key of the programs changes meaning. pc_command takes the oldest waiting one (no backend
// turn: ask after pc_kbhit).
enum class PcCommand : uint8_t { None, Undo, Redo, Save };
PcCommand pc_command();

// ---- Speaker, time, console, exit ----------------------------------------------------------

// Starts a square wave of hz; 18 Hz or less starts nothing.
void pc_sound(uint16_t hz);
void pc_nosound();

// Waits ms milliseconds; nothing else of the program runs meanwhile.
void pc_delay(uint16_t ms);

// Milliseconds since start (virtual in the headless backend).
uint32_t pc_clock_ms();

// A value to seed the random generator with: TEGEL_SEED when set, else the time of day.
uint32_t pc_seed_source();

void pc_cputs(const char* text);
void pc_clrscr();

[[noreturn]] void pc_exit(int status);

// A program that can lose work says how to keep it: unsaved() tells whether there is any, keep()
// writes it to place (a file name, for the question) and tells whether that worked. From then on
// SIGTERM, SIGHUP and SIGINT keep the work before the program ends (a second one ends it at
// once), and closing the window asks first when there is unsaved work; if keeping it fails
// there, the window stays open.
void pc_set_keeper(bool (*unsaved)(), bool (*keep)(), const char* place);

// The program's name as its window title and standard error show it ("KAVEL"); main sets it
// first.
void pc_set_program_name(const char* name);

// A line for the user: "kavel: LINE" on standard error, and LINE in the backend's own display
// (the window's title, the page's line) for a few seconds; the lines said while the program
// starts show there one after the other.
void pc_report(const std::string& line);

// ---- Files changed on disk -----------------------------------------------------------------

// Asks to be told when the file name leads to (as a load finds it) is replaced or rewritten
// from outside; slot is the program's number for it, and a later call for the slot replaces
// the name. The file counts as the program has it now: its own save, watched anew, is no change.
// A change is taken once the file has been quiet for about 100 ms and is there; a burst of
// changes is one. TEGEL_WATCH=0 turns the watch off.
void pc_watch(int slot, const char* name);
void pc_unwatch(int slot);
// The next slot whose file changed, or -1 (no backend turn: ask once a pass of the loop).
int pc_watch_changed();

// ---- DOS files -----------------------------------------------------------------------------

// Every open and save follows one rule for names (platform/dosfs.h): an ordinary file that
// matches exactly, else the first that matches without regard to case (the lower-case spelling
// first, then byte order); folders and other non-files never match. Names DOS refused (control
// characters, the characters DOS never allowed) are refused without touching anything. Each open
// and save is reported in one line (standard error, and the window title for a few seconds); a file
// missing while the program starts says where the default data comes from.

// Opens an ordinary file for reading raw bytes. Returns nullptr when there is none.
std::FILE* dos_open_read(const char* name);

// Reads up to max bytes from the start of the named file (found as dos_open_read finds it)
// into out: fewer when the file is shorter. The file is open only within the call, in stream
// (a program's one file stream), which is null again on return. False, with out untouched,
// when the file does not open.
bool dos_read_file(const char* name, std::size_t max, std::vector<uint8_t>& out,
                   std::FILE*& stream);
bool dos_read_file(const char* name, std::size_t max, std::vector<uint8_t>& out);
// The same without a report: for a file read as an effect (the tone file at each click), not
// as the user's action.
bool dos_read_quiet(const char* name, std::size_t max, std::vector<uint8_t>& out,
                    std::FILE*& stream);

// Writes a whole file safely: a temporary in the target's folder (through a symbolic link, in
// the folder of the file it points to, keeping the link), every write, flush and close checked,
// fsync, then rename over the old file. With no matching file the name is created in lower
// case. On failure the old file is untouched and false is returned.
bool dos_save(const char* name, const void* data, std::size_t size);

// Several whole files saved together: each is written out beside its place first, and only when
// all of them are does any replace its old file, so that both or neither land (a failure in the
// last renames aside). Each is reported as dos_save reports; failed names the file that failed.
struct DosFile {
    std::string name;
    std::vector<uint8_t> bytes;
};
bool dos_save_all(const std::vector<DosFile>& files, std::string& failed);

// A load's "loaded NAME" line waits for the program's next input call; a program that then
// rejects the file's contents calls this first, and the line becomes "could not load NAME: why".
void dos_refuse_loaded(const char* why);

// The file a load of name would open, as a path that is the same for every spelling of it; ""
// when there is none.
std::string dos_file_key(const char* name);

struct DosEntry {
    std::string name;
    uint32_t size = 0;
};

// Ordinary files of the current folder matching a pattern such as "*.pcx" without regard to
// case, in a stable order (by name, case folded). Names an open would refuse are left out.
std::vector<DosEntry> dos_find(const char* pattern);
