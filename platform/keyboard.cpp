// The keyboard: the controller that delivers set 1 bytes through interrupt vector 9, and the
// BIOS's handler and queue that the editors read.
#include "platform/devices.h"
#include "platform/pc.h"

#include <cstring>
#include <deque>

namespace {

// Never null, because pc_setvect9 puts the BIOS handler in place of a null one. Comparing it with
// pc_bios_keyboard_isr tells whether the program has its own handler.
KeyIsr vector9 = pc_bios_keyboard_isr;
uint8_t port60 = 0;
const PcKey* delivering = nullptr; // the key whose bytes are being sent

// Room for a long line typed ahead; the PC's 15 would drop keys of a script typing a name.
constexpr std::size_t queue_limit = 256;
std::deque<uint16_t> bios_queue; // ascii | second code << 8
int pending_second = -1;         // second code of an extended key already half read
std::deque<PcCommand> commands;  // undo, redo and save, beside the BIOS queue

void send_byte(uint8_t b) {
    // The byte must be in the port before the call, since the handler takes no argument and reads
    // it from there.
    port60 = b;
    vector9();
}

struct Named {
    const char* name;
    uint8_t ascii, scan;
    bool grey;
    // Read after a 0 for keys without a character; for the others the BIOS handler uses the scan
    // code instead.
    uint8_t second;
};

constexpr Named named_keys[] = {
    {"ENTER", 13, 0x1C, false, 0}, {"ESC", 27, 0x01, false, 0},   {"BACKSPACE", 8, 0x0E, false, 0},
    {"SPACE", 32, 0x39, false, 0}, {"TAB", 9, 0x0F, false, 0},    {"F1", 0, 0x3B, false, 59},
    {"F2", 0, 0x3C, false, 60},    {"F3", 0, 0x3D, false, 61},    {"F4", 0, 0x3E, false, 62},
    {"F5", 0, 0x3F, false, 63},    {"F6", 0, 0x40, false, 64},    {"F7", 0, 0x41, false, 65},
    {"F8", 0, 0x42, false, 66},    {"F9", 0, 0x43, false, 67},    {"F10", 0, 0x44, false, 68},
    {"F11", 0, 0x57, false, 0x85}, {"F12", 0, 0x58, false, 0x86}, {"UP", 0, 0x48, true, 72},
    {"DOWN", 0, 0x50, true, 80},   {"LEFT", 0, 0x4B, true, 75},   {"RIGHT", 0, 0x4D, true, 77},
    {"HOME", 0, 0x47, true, 71},   {"END", 0, 0x4F, true, 79},    {"PGUP", 0, 0x49, true, 73},
    {"PGDN", 0, 0x51, true, 81},   {"INS", 0, 0x52, true, 82},    {"DEL", 0, 0x53, true, 83},
};

// US layout: the scan code of the key that gives a character, shifted or not.
uint8_t scan_of_char(char c) {
    static const char* plain[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static const char* shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    // Scan codes run on without gaps along a row, so the position is added to the row's first
    // code: 'w' and 'W' are at index 1 of the second row, giving 0x10 + 1 = 0x11.
    static const uint8_t first[] = {0x02, 0x10, 0x1E, 0x2B};
    if (c == ' ') return 0x39;
    for (int r = 0; r < 4; r++)
        for (const char* row : {plain[r], shifted[r]})
            if (const char* hit = std::strchr(row, c))
                return static_cast<uint8_t>(first[r] + (hit - row));
    return 0;
}

} // namespace

bool pc_key_from_char(char c, PcKey& key) {
    // This also keeps the zero character out of scan_of_char, where strchr would match a row's
    // terminator and yield a false scan code.
    if (c < 32 || c > 126) return false;
    const uint8_t scan = scan_of_char(c);
    if (!scan) return false;
    key = PcKey{static_cast<uint8_t>(c), scan, false, 0};
    return true;
}

// Clearing ascii makes the key an extended one that reads as 0 and then its scan code.
// Ctrl+Shift+S gets no command and stays such a key.
void key_apply_ctrl(PcKey& key, bool shift) {
    key.ascii = 0;
    key.bios_second = key.scan;
    if (key.scan == 0x2C) key.command = shift ? PcCommand::Redo : PcCommand::Undo; // Z
    if (key.scan == 0x15) key.command = PcCommand::Redo;                           // Y
    if (key.scan == 0x1F && !shift) key.command = PcCommand::Save;                 // S
}

bool pc_key_from_name(const std::string& name, PcKey& key) {
    if (name.size() == 1) return pc_key_from_char(name[0], key);
    for (const char* prefix : {"CTRL+SHIFT+", "CTRL+"}) {
        const std::string p = prefix;
        // The exact length lets "CTRL+SHIFT+Z" match only the longer prefix, and limits these
        // names to a single character after it.
        if (name.size() == p.size() + 1 && name.compare(0, p.size(), p) == 0) {
            const char c = name.back();
            if (!pc_key_from_char(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c, key))
                return false;
            key_apply_ctrl(key, p.size() > 5);
            return true;
        }
    }
    for (const Named& n : named_keys)
        if (name == n.name) {
            key = PcKey{n.ascii, n.scan, n.grey, n.second};
            return true;
        }
    return false;
}

void pc_bios_keyboard_isr() {
    const uint8_t b = pc_inp(0x60);
    // The codes come from the key being delivered, not from translating the byte; ENTER gives 13
    // with second code 0x1C.
    const uint8_t second = !delivering         ? 0
                           : delivering->ascii ? delivering->scan
                                               : delivering->bios_second;
    // Keys that give no code at all (Shift, Ctrl) only change the BIOS's own state.
    const bool gives_code = delivering && (delivering->ascii != 0 || second != 0);
    // Releases and the 0xE0 prefix have the top bit set, so a grey key queues one word for its two
    // bytes. When the queue is full the new key is dropped.
    if (gives_code && b < 0x80 && b != 0xE0 && bios_queue.size() < queue_limit) {
        bios_queue.push_back(static_cast<uint16_t>(delivering->ascii | (second << 8)));
    }
    pc_outp(0x20, 0x20);
}

void key_host_down(const PcKey& key) {
    // With the BIOS handler in place a command key sends no bytes and goes to the command queue. A
    // program with its own handler gets it as plain key bytes instead.
    if (key.command != PcCommand::None && !key_handler_installed()) {
        if (commands.size() < queue_limit) commands.push_back(key.command);
        return;
    }
    delivering = &key;
    if (key.grey) send_byte(0xE0);
    send_byte(key.scan);
    // The pointer refers to the caller's key, so it must not outlive this call; with it null, the
    // BIOS handler queues nothing.
    delivering = nullptr;
}

void key_host_up(const PcKey& key) {
    // Matches key_host_down: a command key that sent no press bytes sends no release bytes.
    if (key.command != PcCommand::None && !key_handler_installed()) return;
    delivering = &key;
    if (key.grey) send_byte(0xE0);
    send_byte(static_cast<uint8_t>(key.scan | 0x80));
    delivering = nullptr;
}

void keyboard_power_on() {
    vector9 = pc_bios_keyboard_isr;
    port60 = 0;
    delivering = nullptr;
    bios_queue.clear();
    pending_second = -1;
    commands.clear();
}

bool key_handler_installed() {
    return vector9 != pc_bios_keyboard_isr;
}

// Looks only at what has already arrived and gives the host no turn, unlike pc_kbhit.
bool key_queued() {
    return pending_second >= 0 || !bios_queue.empty();
}

bool command_queued() {
    return !commands.empty();
}

void key_restore_bios() {
    vector9 = pc_bios_keyboard_isr;
}

uint8_t pc_inp(uint16_t port) {
    return port == 0x60 ? port60 : 0xFF;
}

KeyIsr pc_getvect9() {
    return vector9;
}

void pc_setvect9(KeyIsr isr) {
    vector9 = isr ? isr : pc_bios_keyboard_isr;
    // An Install turn is the one kind that does not end the startup phase in platform_sync.
    platform_sync(Sync::Install);
}

PcCommand pc_command() {
    if (commands.empty()) return PcCommand::None;
    const PcCommand c = commands.front();
    commands.pop_front();
    return c;
}

bool pc_kbhit() {
    // The host gets a turn only when nothing waits. The test is then repeated, because that turn
    // may have delivered a key.
    if (pending_second >= 0 || !bios_queue.empty()) return true;
    platform_sync(Sync::KeyTest);
    return pending_second >= 0 || !bios_queue.empty();
}

uint8_t pc_getch() {
    // The second half goes out before any queued key, or an extended key would be torn apart.
    if (pending_second >= 0) {
        const auto c = static_cast<uint8_t>(pending_second);
        pending_second = -1;
        return c;
    }
    // A turn may bring only a release or a command, so the loop goes on until a word is queued. If
    // a key was already waiting, the loop is skipped and waiting commands are kept.
    while (bios_queue.empty()) {
        platform_sync(Sync::KeyRead);
        // Undo, redo, save and the wheel do nothing while a dialog waits for its answer.
        commands.clear();
        mouse_wheel_clear();
    }
    const uint16_t word = bios_queue.front();
    bios_queue.pop_front();
    const auto ascii = static_cast<uint8_t>(word & 0xFF);
    // UP is queued as 0x4800: this call returns 0 and the next one 72.
    if (ascii == 0) pending_second = word >> 8;
    return ascii;
}
