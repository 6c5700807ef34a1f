// Reading inputs by the programs' rule for names, and writing a command's outputs through the
// platform's safe write.
#include "tools/tegel/tegel.h"

#include "platform/dosfs.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace tegel {

void refuse(const std::string& file, const std::string& problem) {
    throw Refusal(file, problem);
}

namespace {

std::vector<std::string> warnings;

} // namespace

void warn(const std::string& file, const std::string& text) {
    warnings.push_back("tegel: " + file + ": warning: " + text);
}

std::vector<std::string> take_warnings() {
    return std::exchange(warnings, {});
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

namespace {

// The file a name leads to: exactly that file, else one that matches without regard to case.
std::string input_path(const std::string& name) {
    const DosPath p = dos_resolve(name);
    return p.file;
}

} // namespace

Bytes read_input(const std::string& name) {
    const std::string path = input_path(name);
    if (path.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(name, ec)) refuse(name, "is a folder, not a file");
        refuse(name, "no such file");
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) refuse(name, "cannot be opened: " + dos_error_text(errno));
    Bytes bytes;
    uint8_t chunk[65536];
    bool too_large = false;
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (n < sizeof chunk) break;
        if (bytes.size() > INPUT_BYTES_MAX) {
            too_large = true;
            break;
        }
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) refuse(name, "cannot be read");
    if (too_large)
        refuse(name, "is larger than " + std::to_string(INPUT_BYTES_MAX >> 20) +
                         " MB, more than any file the converter reads");
    return bytes;
}

bool input_exists(const std::string& name) {
    return !input_path(name).empty();
}

std::string extension_of(const std::string& name) {
    const std::filesystem::path p(name);
    std::string ext = p.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    return lower(ext);
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string stem_of(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

std::string path_in(const std::string& folder, const std::string& relative) {
    if (relative.empty() || relative[0] == '/' || folder.empty()) return relative;
    return folder + relative;
}

std::string relative_to(const std::string& folder, const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path base = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder));
    return fs::absolute(path)
        .lexically_normal()
        .lexically_relative(base.lexically_normal())
        .string();
}

void Outputs::add(const std::string& name, Bytes bytes) {
    for (const File& f : files)
        if (f.name == name) refuse(name, "is named for two of the outputs");
    files.push_back({name, std::move(bytes)});
}

void Outputs::commit() {
    std::vector<DosStaged> staged(files.size());
    for (std::size_t i = 0; i < files.size(); i++) {
        const File& f = files[i];
        const std::string why = dos_stage_file(f.name, f.bytes.data(), f.bytes.size(), staged[i]);
        if (!why.empty()) {
            for (std::size_t k = 0; k < i; k++) dos_discard_file(staged[k]);
            refuse(f.name, "cannot be written: " + why);
        }
    }
    for (std::size_t i = 0; i < staged.size(); i++) {
        const std::string why = dos_commit_file(staged[i]);
        if (!why.empty()) {
            for (std::size_t k = i + 1; k < staged.size(); k++) dos_discard_file(staged[k]);
            refuse(files[i].name, "cannot be put in place: " + why);
        }
    }
}

} // namespace tegel
