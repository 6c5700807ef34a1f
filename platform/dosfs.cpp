// DOS-style names on a case-sensitive file system, and a save that never leaves a half-written
// file behind.
#include "platform/dosfs.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Characters DOS never took in a name, besides control characters. The path separators and the
// full stop of the extension are fine.
constexpr const char* forbidden = "\"*+,:;<=>?[]| ";

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    std::string path = dir;
    if (path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

bool is_kind(const std::string& path, mode_t kind) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// The entry of dir named want that is of the given kind (after links): the exact name if it is
// one, else the first that matches without regard to case, the lower-case spelling first, then
// in byte order, so every reader and every save picks the same one. Empty when none matches.
std::string match_entry(const std::string& dir, const std::string& want, mode_t kind) {
    if (want == "." || want == "..") return kind == S_IFDIR ? want : std::string();
    if (is_kind(join(dir, want), kind)) return want;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::vector<std::string> found;
    while (dirent* e = readdir(d))
        if (strcasecmp(want.c_str(), e->d_name) == 0 && is_kind(join(dir, e->d_name), kind))
            found.push_back(e->d_name);
    closedir(d);
    if (found.empty()) return {};
    return *std::min_element(found.begin(), found.end(),
                             [](const std::string& a, const std::string& b) {
                                 const bool la = dos_lower(a) == a, lb = dos_lower(b) == b;
                                 return la != lb ? la : a < b;
                             });
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string last_part(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at (it may not exist: a dangling link's target).
// False for a loop.
bool follow_links(std::string& path) {
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::vector<char> buf(static_cast<std::size_t>(std::max<off_t>(st.st_size, 255)) + 1);
        const ssize_t n = readlink(path.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0) return false;
        const std::string target(buf.data(), static_cast<std::size_t>(n));
        path = target[0] == '/' ? target : join(folder_of(path), target);
    }
    return false;
}

// What a new file gets: read and write for all, less the umask. Emscripten has no process umask:
// its stand-in starts at 0777 (which would make every new file unreadable) and its file system
// applies none, so there the usual umask 022 is taken.
mode_t new_file_mode() {
#ifdef __EMSCRIPTEN__
    return 0644;
#else
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
#endif
}

constexpr const char* temp_prefix = ".tegel-save-";

// Removes the temporaries in dir left by writers that are gone: a writer holds its lock until
// the temporary is renamed or removed, so one whose lock can be taken has no writer. Only the
// user's own ordinary files are looked at; a temporary another writer holds is never touched.
void sweep_leftovers(const std::string& dir) {
#ifdef __EMSCRIPTEN__
    // The browser's flock takes any lock, and the page is the only writer there.
    (void)dir;
#else
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (dirent* e = readdir(d))
        if (std::strncmp(e->d_name, temp_prefix, std::strlen(temp_prefix)) == 0)
            names.push_back(e->d_name);
    closedir(d);
    for (const std::string& name : names) {
        const std::string path = join(dir, name);
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held, there;
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &there) == 0 &&
            there.st_dev == held.st_dev && there.st_ino == held.st_ino)
            unlink(path.c_str());
        close(fd);
    }
#endif
}

// A name for a temporary in dir that is not taken yet (a collision is retried by the caller).
std::string temp_name(const std::string& dir) {
    static unsigned counter = 0;
    const unsigned long n = (static_cast<unsigned long>(getpid()) << 20) ^
                            (static_cast<unsigned long>(time(nullptr)) << 8) ^ ++counter;
    return join(dir, temp_prefix + std::to_string(n % 100000000ul));
}

// An unnamed temporary in dir, locked; -1 where the file system (or /proc, through which it
// gets its name) does not allow one.
int open_unnamed(const std::string& dir, mode_t mode) {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__) // the browser's file system links no such file
    if (access("/proc/self/fd", X_OK) != 0) return -1;
    const int fd = open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
        close(fd);
        return -1;
    }
    return fd;
#else
    (void)dir;
    (void)mode;
    return -1;
#endif
}

// A named temporary in dir, created and locked: out names it. -1 with errno on failure.
int open_named(const std::string& dir, std::string& out) {
    for (int tries = 0; tries < 100; tries++) {
        std::string templ = join(dir, std::string(temp_prefix) + "XXXXXX");
        const int fd = mkostemp(templ.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // Between its creation and the lock another save may have taken it for a leftover.
        struct stat st;
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) {
            out = templ;
            return fd;
        }
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Gives an unnamed temporary its name, through /proc as linkat(2) describes.
bool link_unnamed(DosStaged& staged) {
    const std::string self = "/proc/self/fd/" + std::to_string(staged.fd);
    const std::string dir = folder_of(staged.target);
    for (int tries = 0; tries < 100; tries++) {
        const std::string name = temp_name(dir);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            staged.temp = name;
            staged.named = true;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

} // namespace

std::string dos_lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string dos_error_text(int err) {
    std::string s = std::strerror(err);
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
    return s;
}

bool dos_write_all(int fd, const uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string dos_name_refusal(const std::string& name) {
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c == 127) return "DOS names hold no control characters";
        if (std::strchr(forbidden, ch))
            return ch == ' ' ? std::string("DOS names hold no blanks")
                             : std::string("DOS names never hold ") + ch;
    }
    return "";
}

DosPath dos_resolve(const std::string& name) {
    DosPath out;
    std::string rest = name;
    std::replace(rest.begin(), rest.end(), '\\', '/');
    if (!rest.empty() && rest[0] == '/') {
        out.dir = "/";
        rest.erase(0, 1);
    }
    for (;;) {
        const auto slash = rest.find('/');
        if (slash == std::string::npos) break;
        const std::string part = rest.substr(0, slash);
        rest.erase(0, slash + 1);
        if (part.empty()) continue;
        const std::string hit = match_entry(out.dir, part, S_IFDIR);
        if (hit.empty()) return out;
        out.dir = join(out.dir, hit);
    }
    if (rest.empty() || rest == "." || rest == "..") return out;
    out.folders = true;
    const std::string hit = match_entry(out.dir, rest, S_IFREG);
    if (!hit.empty()) out.file = join(out.dir, hit);
    out.create = join(out.dir, dos_lower(rest));
    return out;
}

std::string dos_stage_file(const std::string& path, const void* data, std::size_t size,
                           DosStaged& out) {
    out = DosStaged{};
    std::string target = path;
    if (!follow_links(target)) return "too many symbolic links";
    const std::string shown = last_part(target);

    mode_t mode = 0;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return shown + " is a folder";
        if (!S_ISREG(st.st_mode)) return shown + " is not an ordinary file";
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return dos_error_text(errno);
    } else {
        mode = new_file_mode();
    }

    const std::string dir = folder_of(target);
    sweep_leftovers(dir);
    std::string temp;
    int fd = open_unnamed(dir, mode);
    if (fd < 0) fd = open_named(dir, temp);
    if (fd < 0) return dos_error_text(errno);

    int err = 0;
    if (fchmod(fd, mode) != 0 || !dos_write_all(fd, static_cast<const uint8_t*>(data), size) ||
        fsync(fd) != 0)
        err = errno;
    if (err != 0) {
        if (!temp.empty()) unlink(temp.c_str());
        close(fd);
        return dos_error_text(err);
    }
    // The temporary stays open and locked until it is in place, so that no other save takes
    // it for a leftover; the data is on the disk by now.
    out.temp = temp.empty() ? temp_name(dir) : temp;
    out.target = target;
    out.fd = fd;
    out.named = !temp.empty();
    return "";
}

std::string dos_commit_file(DosStaged& staged) {
    if (staged.temp.empty()) return "nothing staged";
    const std::string shown = last_part(staged.target);
    int err = 0;
    if (!staged.named && !link_unnamed(staged)) err = errno ? errno : EIO;
    if (err == 0 && rename(staged.temp.c_str(), staged.target.c_str()) != 0) err = errno;
    if (err != 0 && staged.named) unlink(staged.temp.c_str());
    // Written and synced at staging: the close cannot lose the data any more.
    if (staged.fd >= 0) close(staged.fd);
    staged = DosStaged{};
    if (err == 0) return "";
    if (err == EISDIR) return shown + " is a folder";
    return dos_error_text(err);
}

void dos_discard_file(DosStaged& staged) {
    if (staged.named) unlink(staged.temp.c_str());
    if (staged.fd >= 0) close(staged.fd);
    staged = DosStaged{};
}

std::string dos_write_file(const std::string& path, const void* data, std::size_t size) {
    DosStaged staged;
    const std::string why = dos_stage_file(path, data, size, staged);
    return why.empty() ? dos_commit_file(staged) : why;
}
