// Files changed on disk: the names a program watches, each file's quiet time and the delivery
// at the program's turn. Where the changes come from is the host's part (watch_host_*).
#include "platform/watch.h"

#include "platform/dosfs.h"
#include "platform/pc.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr int SLOTS = 64;

// What a file was when the program last had it: a file put in place by a rename is a new
// inode, one rewritten in place has a new time or size.
struct Identity {
    bool there = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime_ns = 0, ctime_ns = 0;
    bool operator==(const Identity&) const = default;
};

struct Place {
    int folder = -1;
    std::string entry; // small letters: names match without regard to case
};

struct Watched {
    bool used = false;
    std::string name; // as the program gave it
    std::vector<Place> places;
    Identity known;
    bool stirred = false; // something happened to the file since
    bool done = false;    // and the last thing was a close after writing or a rename into place
    uint32_t last = 0;    // clock of the last event
    bool ready = false;   // changed, waiting for the program to take it
};

Watched slots[SLOTS];
int used_count = 0;
uint64_t taken = 0;
std::vector<WatchEvent> events;

std::string last_part(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string folder_of(const std::string& path) {
    const auto cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

Identity identity_of(const std::string& file) {
    Identity id;
    struct stat st {};
    if (file.empty() || stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return id;
    id.there = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    id.ctime_ns = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return id;
}

// Where a name's file lives: the folder the name leads to, and through a symbolic link also
// the folder of the file it points to (a save there renames into that folder).
void place(Watched& w, DosPath& p) {
    p = dos_resolve(w.name);
    w.places.clear();
    const std::string entry = p.file.empty() ? last_part(w.name) : last_part(p.file);
    const int folder = watch_host_folder(p.dir.empty() ? "." : p.dir);
    if (folder >= 0) w.places.push_back({folder, dos_lower(entry)});
    if (p.file.empty()) return;
    char real[PATH_MAX];
    if (!realpath(p.file.c_str(), real)) return;
    const int target = watch_host_folder(folder_of(real));
    const std::string real_entry = dos_lower(last_part(real));
    if (target >= 0 && (target != folder || real_entry != w.places.back().entry))
        w.places.push_back({target, real_entry});
}

// Takes what the host saw (waiting up to wait_ms for something) and marks the watched files it
// touched. True when it touched one.
bool take_events(int wait_ms) {
    events.clear();
    watch_host_take(events, wait_ms);
    const uint32_t now = pc_clock_ms();
    bool touched = false;
    for (const WatchEvent& e : events) {
        const std::string entry = dos_lower(e.name);
        for (Watched& w : slots) {
            if (!w.used) continue;
            for (const Place& p : w.places)
                if (e.all || (p.folder == e.folder && p.entry == entry)) {
                    w.stirred = true;
                    w.done = e.done || e.all;
                    w.last = now;
                    touched = true;
                    break;
                }
        }
    }
    return touched;
}

} // namespace

bool watch_enabled() {
    const char* v = std::getenv("TEGEL_WATCH");
    return !(v && std::strcmp(v, "0") == 0);
}

void pc_watch(int slot, const char* name) {
    if (slot < 0 || slot >= SLOTS || !name || !*name) return;
    pc_unwatch(slot);
    if (!watch_enabled() || !dos_name_refusal(name).empty()) return;
    Watched& w = slots[slot];
    w.used = true;
    w.name = name;
    DosPath p;
    place(w, p);
    w.known = identity_of(p.file);
    used_count++;
}

void pc_unwatch(int slot) {
    if (slot < 0 || slot >= SLOTS || !slots[slot].used) return;
    slots[slot] = Watched();
    used_count--;
}

int pc_watch_changed() {
    for (int i = 0; i < SLOTS; i++)
        if (slots[i].used && slots[i].ready) {
            slots[i].ready = false;
            taken++;
            return i;
        }
    return -1;
}

void watch_after_sync() {
    if (used_count == 0) return;
    take_events(0);
    const uint32_t now = pc_clock_ms();
    for (Watched& w : slots) {
        if (!w.used || !w.stirred || !w.done || now - w.last < WATCH_QUIET_MS) continue;
        w.stirred = false;
        DosPath p;
        place(w, p); // a new file may have come under another spelling, or a link
        const Identity id = identity_of(p.file);
        // A file gone is left alone until a complete one is there; one as the program last had
        // it (its own save) is no change.
        if (!id.there || id == w.known) continue;
        w.known = id;
        w.ready = true;
    }
}

uint64_t watch_taken() {
    return taken;
}

bool watch_pending() {
    for (const Watched& w : slots)
        if (w.used && (w.stirred || w.ready)) return true;
    return false;
}

bool watch_wait_host(int ms) {
    if (used_count == 0) return false;
    // Changes to other files of the folder (another program's temporary) wait on.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return false;
        if (take_events(static_cast<int>(left))) return true;
    }
}

void watch_reset() {
    for (Watched& w : slots) w = Watched();
    used_count = 0;
    taken = 0;
    events.clear();
    watch_host_reset();
}
