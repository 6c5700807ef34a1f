// DOS-style file access on a case-sensitive file system: names match without regard to case,
// and saving never leaves a half-written file behind.
#include "platform/pc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string fold(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The entry of dir whose name equals want, exactly if there is one, else without regard to
// case (the first in name order, so the choice is stable). Empty when none matches.
std::string match_entry(const std::string& dir, const std::string& want) {
    if (want == "." || want == "..") return want;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::vector<std::string> found;
    bool exact = false;
    while (dirent* e = readdir(d)) {
        if (want == e->d_name)
            exact = true;
        else if (strcasecmp(want.c_str(), e->d_name) == 0)
            found.push_back(e->d_name);
    }
    closedir(d);
    if (exact) return want;
    if (found.empty()) return {};
    std::sort(found.begin(), found.end());
    return found.front();
}

std::string join(const std::string& dir, const std::string& name) {
    std::string path = dir;
    if (!path.empty() && path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

// Resolves every folder of a path without regard to case. The last part is returned apart,
// unresolved. False when a folder does not exist.
bool resolve_folder(const std::string& path, std::string& dir, std::string& last) {
    std::string rest = path;
    dir.clear();
    if (!rest.empty() && rest[0] == '/') {
        dir = "/";
        rest.erase(0, 1);
    }
    for (;;) {
        const auto slash = rest.find('/');
        if (slash == std::string::npos) break;
        const std::string part = rest.substr(0, slash);
        rest.erase(0, slash + 1);
        if (part.empty()) continue;
        const std::string hit = match_entry(dir, part);
        if (hit.empty()) return false;
        dir = join(dir, hit);
    }
    last = rest;
    return !last.empty();
}

bool is_regular(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool write_all(int fd, const uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace

std::FILE* dos_open_read(const char* name) {
    if (!name) return nullptr;
    std::string dir, last;
    if (!resolve_folder(name, dir, last)) return nullptr;
    const std::string hit = match_entry(dir, last);
    if (hit.empty()) return nullptr;
    const std::string path = join(dir, hit);
    if (!is_regular(path)) return nullptr;
    return std::fopen(path.c_str(), "rb");
}

bool dos_read_file(const char* name, std::size_t max, std::vector<uint8_t>& out,
                   std::FILE*& stream) {
    stream = dos_open_read(name);
    if (!stream) return false;
    // Read in pieces, so that a generous limit costs nothing for a small file.
    constexpr std::size_t PIECE = 64 * 1024;
    std::vector<uint8_t> bytes;
    while (bytes.size() < max) {
        const std::size_t at = bytes.size();
        bytes.resize(at + std::min(PIECE, max - at));
        const std::size_t n = std::fread(bytes.data() + at, 1, bytes.size() - at, stream);
        bytes.resize(at + n);
        if (n == 0) break;
    }
    std::fclose(stream);
    stream = nullptr;
    out = std::move(bytes);
    return true;
}

bool dos_read_file(const char* name, std::size_t max, std::vector<uint8_t>& out) {
    std::FILE* stream = nullptr;
    return dos_read_file(name, max, out, stream);
}

bool dos_save(const char* name, const void* data, std::size_t size) {
    if (!name) return false;
    std::string dir, last;
    if (!resolve_folder(name, dir, last) || last == "." || last == "..") return false;

    std::string target;
    mode_t mode = 0;
    const std::string hit = match_entry(dir, last);
    if (!hit.empty()) {
        target = join(dir, hit);
        struct stat st;
        if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        mode = st.st_mode & 07777;
    } else {
        target = join(dir, fold(last));
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    std::string temp = join(dir, ".tegel-save-XXXXXX");
    std::vector<char> templ(temp.begin(), temp.end());
    templ.push_back('\0');
    const int fd = mkstemp(templ.data());
    if (fd < 0) return false;
    temp = templ.data();

    bool ok = fchmod(fd, mode) == 0 && write_all(fd, static_cast<const uint8_t*>(data), size) &&
              fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (ok && rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) unlink(temp.c_str());
    return ok;
}

std::vector<DosEntry> dos_find(const char* pattern) {
    std::vector<DosEntry> out;
    if (!pattern) return out;
    std::string dir, last;
    if (!resolve_folder(pattern, dir, last)) return out;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        if (fnmatch(last.c_str(), e->d_name, FNM_CASEFOLD | FNM_PERIOD) != 0) continue;
        struct stat st;
        if (stat(join(dir, e->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto size = static_cast<unsigned long long>(st.st_size);
        out.push_back(
            {e->d_name, static_cast<uint32_t>(std::min<unsigned long long>(size, 0xFFFFFFFFull))});
    }
    closedir(d);
    std::sort(out.begin(), out.end(), [](const DosEntry& a, const DosEntry& b) {
        const std::string fa = fold(a.name), fb = fold(b.name);
        return fa != fb ? fa < fb : a.name < b.name;
    });
    return out;
}
