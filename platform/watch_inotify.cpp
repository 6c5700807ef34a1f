// The watch's host part on Linux: inotify on the folders, so that a file renamed over the old
// one (a safe save) is seen as well as one rewritten in place.
#include "platform/watch.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

int fd = -1;

} // namespace

int watch_host_folder(const std::string& dir) {
    if (fd < 0) fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return -1;
    // The same folder gives the same watch descriptor.
    return inotify_add_watch(fd, dir.c_str(),
                             IN_CLOSE_WRITE | IN_MOVED_TO | IN_MODIFY | IN_ONLYDIR);
}

void watch_host_take(std::vector<WatchEvent>& out, int wait_ms) {
    if (fd < 0) return;
    if (wait_ms > 0) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, wait_ms) <= 0) return;
    }
    alignas(inotify_event) char buf[8192];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event e;
            std::memcpy(&e, buf + at, sizeof e);
            const ssize_t next = at + static_cast<ssize_t>(sizeof e + e.len);
            if (next > n) break;
            WatchEvent w;
            w.folder = e.wd;
            if (e.mask & IN_Q_OVERFLOW) {
                w.all = true;
                out.push_back(w);
            } else if (e.len > 0) {
                const char* name = buf + at + sizeof e;
                w.name.assign(name, strnlen(name, e.len));
                w.done = (e.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0;
                out.push_back(w);
            }
            at = next;
        }
    }
}

void watch_host_reset() {
    if (fd >= 0) close(fd);
    fd = -1;
}
