// DOS-style file access for the programs: the name rule of platform/dosfs.h, the safe save,
// the folder search, and a report of every open and save.
#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/pc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace {

// A name as a line of text can show it: control characters in caret notation (^[ for Escape).
std::string visible(const std::string& name) {
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c == 127) {
            out.push_back('^');
            out.push_back(c == 127 ? '?' : static_cast<char>(c + 64));
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

std::string pending_name; // the typed name of the load whose line is held

// A name DOS would not take is reported and refused.
bool refused(const std::string& name) {
    const std::string why = dos_name_refusal(name);
    if (why.empty()) return false;
    pc_report("refused name \"" + visible(name) + "\": " + why);
    return true;
}

std::FILE* open_read(const char* name, bool report) {
    if (!name) return nullptr;
    const std::string typed = name;
    if (refused(typed)) return nullptr;
    const DosPath p = dos_resolve(typed);
    std::FILE* f = p.file.empty() ? nullptr : std::fopen(p.file.c_str(), "rb");
    const int err = errno;
    if (in_startup()) {
        // The program's own data: quiet when there, and a hint where it comes from when not.
        if (!f) {
            const std::string folder = current_folder();
            pc_report("no file " + typed + " in " + folder + " (the default data: \"mkdata " +
                      folder + "\", or \"make run\" in the source folder)");
        }
    } else if (report) {
        if (f) {
            // Held until the program has looked at the contents (dos_refuse_loaded).
            report_pending("loaded " + typed);
            pending_name = typed;
        } else if (p.file.empty())
            pc_report("no file " + typed);
        else
            pc_report("could not open " + typed + ": " + dos_error_text(err));
    }
    return f;
}

// Up to max bytes of the file opened in stream, which is closed and null again on return.
bool read_into(std::size_t max, std::vector<uint8_t>& out, std::FILE*& stream) {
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

} // namespace

std::FILE* dos_open_read(const char* name) {
    return open_read(name, true);
}

bool dos_read_file(const char* name, std::size_t max, std::vector<uint8_t>& out,
                   std::FILE*& stream) {
    stream = open_read(name, true);
    return read_into(max, out, stream);
}

bool dos_read_file(const char* name, std::size_t max, std::vector<uint8_t>& out) {
    std::FILE* stream = nullptr;
    return dos_read_file(name, max, out, stream);
}

bool dos_read_quiet(const char* name, std::size_t max, std::vector<uint8_t>& out,
                    std::FILE*& stream) {
    stream = open_read(name, false);
    return read_into(max, out, stream);
}

bool dos_save(const char* name, const void* data, std::size_t size) {
    if (!name) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    std::string failed;
    return dos_save_all({{name, std::vector<uint8_t>(p, p + size)}}, failed);
}

bool dos_save_all(const std::vector<DosFile>& files, std::string& failed) {
    failed.clear();
    std::vector<DosStaged> staged(files.size());
    auto fail = [&](const std::string& typed, const std::string& why) {
        for (DosStaged& st : staged) dos_discard_file(st);
        failed = typed;
        if (!why.empty()) pc_report("could not save " + typed + ": " + why);
        return false;
    };
    // Every file is written out beside its place first; only then does any of them land.
    for (std::size_t i = 0; i < files.size(); i++) {
        const std::string& typed = files[i].name;
        if (refused(typed)) return fail(typed, "");
        const DosPath p = dos_resolve(typed);
        const std::string why =
            !p.folders ? (typed.empty() ? "no name" : "no such folder")
                       : dos_stage_file(p.file.empty() ? p.create : p.file, files[i].bytes.data(),
                                        files[i].bytes.size(), staged[i]);
        if (!why.empty()) return fail(typed, why);
    }
    for (std::size_t i = 0; i < files.size(); i++) {
        const std::string why = dos_commit_file(staged[i]);
        if (!why.empty()) return fail(files[i].name, why);
    }
    for (const DosFile& f : files) {
        const std::size_t size = f.bytes.size();
        pc_report("saved " + f.name + " (" + std::to_string(size) +
                  (size == 1 ? " byte)" : " bytes)"));
    }
    return true;
}

void dos_refuse_loaded(const char* why) {
    const std::string line = report_take_pending();
    if (line.empty()) return;
    pc_report("could not load " + pending_name + ": " + (why ? why : "not taken"));
}

std::string dos_file_key(const char* name) {
    if (!name || !dos_name_refusal(name).empty()) return "";
    return dos_resolve(name).file;
}

std::vector<DosEntry> dos_find(const char* pattern) {
    std::vector<DosEntry> out;
    if (!pattern) return out;
    std::string where = pattern;
    const auto slash = where.find_last_of("/\\");
    const std::string last = slash == std::string::npos ? where : where.substr(slash + 1);
    std::string dir;
    if (slash != std::string::npos) {
        // The folder resolves as every other name's folder does.
        const DosPath p = dos_resolve(where.substr(0, slash + 1) + "x");
        if (!p.folders) return out;
        dir = p.dir;
    }
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        if (fnmatch(last.c_str(), e->d_name, FNM_CASEFOLD | FNM_PERIOD) != 0) continue;
        // What is listed can be opened: a name the open would refuse is left out.
        if (!dos_name_refusal(e->d_name).empty()) continue;
        const std::string path = dir.empty() ? std::string(e->d_name) : dir + "/" + e->d_name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto size = static_cast<unsigned long long>(st.st_size);
        out.push_back(
            {e->d_name, static_cast<uint32_t>(std::min<unsigned long long>(size, 0xFFFFFFFFull))});
    }
    closedir(d);
    std::sort(out.begin(), out.end(), [](const DosEntry& a, const DosEntry& b) {
        const std::string fa = dos_lower(a.name), fb = dos_lower(b.name);
        return fa != fb ? fa < fb : a.name < b.name;
    });
    return out;
}
