// DOS-style names on a case-sensitive file system, and a save that never leaves a half-written
// file behind.
#include "platform/dosfs.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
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

bool write_all(int fd, const uint8_t* p, std::size_t n) {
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

    std::string temp = join(folder_of(target), ".tegel-save-XXXXXX");
    std::vector<char> templ(temp.begin(), temp.end());
    templ.push_back('\0');
    const int fd = mkstemp(templ.data());
    if (fd < 0) return dos_error_text(errno);
    temp = templ.data();

    int err = 0;
    if (fchmod(fd, mode) != 0 || !write_all(fd, static_cast<const uint8_t*>(data), size) ||
        fsync(fd) != 0)
        err = errno;
    if (close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        unlink(temp.c_str());
        return dos_error_text(err);
    }
    out.temp = temp;
    out.target = target;
    return "";
}

std::string dos_commit_file(DosStaged& staged) {
    if (staged.temp.empty()) return "nothing staged";
    const std::string shown = last_part(staged.target);
    const int err = rename(staged.temp.c_str(), staged.target.c_str()) == 0 ? 0 : errno;
    if (err != 0) unlink(staged.temp.c_str());
    staged = DosStaged{};
    if (err == 0) return "";
    if (err == EISDIR) return shown + " is a folder";
    return dos_error_text(err);
}

void dos_discard_file(DosStaged& staged) {
    if (!staged.temp.empty()) unlink(staged.temp.c_str());
    staged = DosStaged{};
}

std::string dos_write_file(const std::string& path, const void* data, std::size_t size) {
    DosStaged staged;
    const std::string why = dos_stage_file(path, data, size, staged);
    return why.empty() ? dos_commit_file(staged) : why;
}
