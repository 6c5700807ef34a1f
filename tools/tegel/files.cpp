// Reading inputs by the programs' rule for names, and writing a command's outputs through the
// platform's safe write.
#include "tools/tegel/tegel.h"

#include "platform/dosfs.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace tegel {

// Finds, reads and writes a command's files and gathers its messages. refuse throws and so ends
// the work, while warn queues a line in a shared list until take_warnings empties it. Input and
// output names both go through dos_resolve, so one rule decides which file a name means. For
// writing, add is called for each output and then commit once: it stages the whole set before it
// puts the first file in place, and undoes the earlier ones if a later one fails.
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
    // The list is handed over and left empty, so a warning is not returned twice.
    return std::exchange(warnings, {});
}

std::string size_text(uint32_t w, uint32_t h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

std::string count_text(uint64_t n, const std::string& thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

namespace {

// The file a name leads to: exactly that file, else one that matches without regard to case.
std::string input_path(const std::string& name) {
    const DosPath p = dos_resolve(name);
    return p.file;
}

// The whole file at path into bytes: "" when done, else why not.
std::string read_whole(const std::string& path, Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "cannot be opened: " + dos_error_text(errno);
    uint8_t chunk[65536];
    bool too_large = false;
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        bytes.insert(bytes.end(), chunk, chunk + n);
        // A short read means the end of the file or an error; ferror tells them apart below, and
        // has to be asked before fclose.
        if (n < sizeof chunk) break;
        // Tested while reading, so an input without an end stops here instead of filling memory.
        if (bytes.size() > INPUT_BYTES_MAX) {
            too_large = true;
            break;
        }
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return "cannot be read";
    if (too_large)
        return "is larger than " + std::to_string(INPUT_BYTES_MAX >> 20) +
               " MB, more than any file the converter reads";
    return "";
}

} // namespace

Bytes read_input(const std::string& name) {
    const std::string path = input_path(name);
    if (path.empty()) {
        std::error_code ec;
        // The error_code form keeps a failed lookup from throwing its own exception; the name is
        // then reported as missing.
        if (std::filesystem::is_directory(name, ec)) refuse(name, "is a folder, not a file");
        refuse(name, "no such file");
    }
    Bytes bytes;
    const std::string why = read_whole(path, bytes);
    if (!why.empty()) refuse(name, why);
    return bytes;
}

bool input_exists(const std::string& name) {
    return !input_path(name).empty();
}

// The last extension without its dot: MAP.TMX gives tmx, a.tar.gz gives gz, and a name without one
// gives an empty string.
std::string extension_of(const std::string& name) {
    const std::filesystem::path p(name);
    std::string ext = p.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    return dos_lower(ext);
}

// The slash stays on, so that path_in can join by plain appending: maps/a.tmx gives maps/, and
// a.tmx gives an empty string.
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
    // Both sides are made absolute and normal first, since lexically_relative compares only the
    // text of the paths. From /w/maps, /w/img/t.png becomes ../img/t.png.
    const fs::path base = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder));
    return fs::absolute(path)
        .lexically_normal()
        .lexically_relative(base.lexically_normal())
        .string();
}

// An existing file keeps the spelling it has on disk, so writing replaces it rather than adding a
// twin in another case. A new file takes the folder as it was found and the last part of the name
// as typed.
std::string output_path(const std::string& name) {
    const DosPath p = dos_resolve(name);
    if (!p.file.empty()) return p.file;
    if (!p.folders) return name; // staging says what is missing
    const auto slash = name.find_last_of("/\\");
    const std::string typed = slash == std::string::npos ? name : name.substr(slash + 1);
    return p.dir.empty() ? typed : (p.dir.back() == '/' ? p.dir : p.dir + "/") + typed;
}

void Outputs::add(const std::string& name, Bytes bytes) {
    const std::string path = output_path(name);
    // Two links to one file are one output, and so are two spellings of a new one: they would
    // make the two files the programs cannot tell apart.
    namespace fs = std::filesystem;
    // weakly_canonical follows links in the part of the path that exists and accepts a new file at
    // its end. If it fails, the path is compared as it stands.
    const auto where = [](const std::string& p) {
        std::error_code ec;
        const fs::path c = fs::weakly_canonical(p, ec);
        return ec ? fs::path(p) : c;
    };
    const fs::path here = where(path);
    for (const File& f : files) {
        const fs::path there = where(f.path);
        if (there == here || (there.parent_path() == here.parent_path() &&
                              dos_lower(there.filename()) == dos_lower(here.filename())))
            refuse(name, "is named for two of the outputs");
    }
    // The typed name is kept for messages and the resolved path for writing.
    files.push_back({name, path, std::move(bytes)});
}

void Outputs::commit() {
    const std::size_t n = files.size();
    std::vector<DosStaged> staged(n), kept(n);
    std::vector<std::string> targets(n);
    // Runs on failure and on success alike, over slots that may never have been filled.
    const auto discard_all = [&] {
        for (std::size_t k = 0; k < n; k++) {
            dos_discard_file(staged[k]);
            dos_discard_file(kept[k]);
        }
    };
    for (std::size_t i = 0; i < n; i++) {
        const File& f = files[i];
        std::string why = dos_stage_file(f.path, f.bytes.data(), f.bytes.size(), staged[i]);
        targets[i] = staged[i].target;
        // Every file but the last to go in keeps its old bytes beside it, so that a later
        // failure can put it back.
        std::error_code ec;
        // A single output gets no backup. A target that does not exist leaves its kept entry
        // empty, which the undo below reads as a new file.
        if (why.empty() && i + 1 < n && std::filesystem::exists(targets[i], ec)) {
            Bytes old;
            why = read_whole(targets[i], old);
            if (why.empty())
                why = dos_stage_file(targets[i], old.data(), old.size(), kept[i]);
            else
                why = "the old file, to be kept until all are in place, " + why;
        }
        if (!why.empty()) {
            // No target has been replaced yet, so dropping the staged files is enough.
            discard_all();
            refuse(f.name, "cannot be written: " + why);
        }
    }
    for (std::size_t i = 0; i < n; i++) {
        const std::string why = put_in_place(staged[i]);
        if (why.empty()) continue;
        // Undoes the files before i, latest first: a failure at i = 2 visits 1 and then 0, and one
        // at i = 0 visits none.
        for (std::size_t k = i; k-- > 0;) {
            if (!kept[k].temp.empty())
                dos_commit_file(kept[k]);
            else
                std::remove(targets[k].c_str()); // it was new
        }
        // Only after the undo, which still needs the kept copies.
        discard_all();
        refuse(files[i].name, "cannot be put in place: " + why);
    }
    discard_all();
}

} // namespace tegel
