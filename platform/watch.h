// The watch service behind pc_watch (platform/pc.h): the common part keeps the watched names,
// the quiet time and the delivery; a host part tells it which names of a folder changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Quiet time a changed file must keep before it is read: a writer that does not rename into
// place may still be writing.
constexpr uint32_t WATCH_QUIET_MS = 100;

// Gives the watch its turn after every backend sync: takes what the host saw and marks the
// files that have been quiet long enough as changed.
void watch_after_sync();
// Whether a watched file was touched and is not yet taken by the program.
bool watch_pending();
// How many changes the program has taken (pc_watch_changed) since start.
uint64_t watch_taken();
// Waits up to ms of real time for the host to see a change in a watched folder; true when it
// did (it is taken at the next watch_after_sync).
bool watch_wait_host(int ms);
// Forgets every watched name and the host's watches (pc_reset).
void watch_reset();
// Whether TEGEL_WATCH leaves the watch on (anything but "0").
bool watch_enabled();

// ---- The host part: one per build (inotify natively, the page's folder in the browser) ------

struct WatchEvent {
    int folder = -1;   // what watch_host_folder gave
    std::string name;  // the entry of that folder
    bool done = false; // a close after writing or a rename into place; false: still written
    bool all = false;  // events were lost: every watched name may have changed
};

// Starts watching a folder ("." for the current one); returns its number, -1 when it cannot.
// The same folder gives the same number.
int watch_host_folder(const std::string& dir);
// Moves what the host saw since the last call into out; waits up to wait_ms for something
// when there is nothing yet.
void watch_host_take(std::vector<WatchEvent>& out, int wait_ms);
void watch_host_reset();
