#include "kit/recovery.h"

#include "platform/pc.h"

#include <cstdio>
#include <filesystem>

namespace {

std::string program_name;
std::vector<KeptFile> (*current_work)() = nullptr;
std::vector<uint8_t> saved_bytes;
std::string main_name;

bool keep_now() {
    if (!current_work) return false;
    const std::vector<KeptFile> files = current_work();
    std::string names;
    for (const KeptFile& f : files) {
        if (!dos_save(f.name.c_str(), f.bytes.data(), f.bytes.size())) {
            std::fprintf(stderr, "%s: unsaved work could not be kept: cannot write %s\n",
                         program_name.c_str(), f.name.c_str());
            return false;
        }
        names += (names.empty() ? "" : " and ") + f.name;
    }
    std::fprintf(stderr, "%s: unsaved work kept in %s\n", program_name.c_str(), names.c_str());
    return true;
}

} // namespace

void recovery_setup(const char* program, std::vector<KeptFile> (*work)(), const char* hint) {
    program_name = program;
    current_work = work;
    const std::vector<KeptFile> files = work();
    main_name = files.empty() ? "" : files.front().name;
    recovery_loaded();
    std::error_code ec;
    if (!main_name.empty() && std::filesystem::is_regular_file(main_name, ec))
        std::fprintf(stderr, "%s: %s holds unsaved work kept from an earlier run (%s)\n",
                     program_name.c_str(), main_name.c_str(), hint);
    pc_set_keeper(recovery_unsaved, keep_now, main_name.c_str());
}

void recovery_saved(const std::vector<uint8_t>& bytes) {
    saved_bytes = bytes;
}

void recovery_loaded() {
    const std::vector<KeptFile> files = current_work ? current_work() : std::vector<KeptFile>{};
    saved_bytes = files.empty() ? std::vector<uint8_t>{} : files.front().bytes;
}

bool recovery_unsaved() {
    if (!current_work) return false;
    const std::vector<KeptFile> files = current_work();
    return !files.empty() && files.front().bytes != saved_bytes;
}

void recovery_keep() {
    if (recovery_unsaved()) keep_now();
    // The program is ending and frees its stores: nothing is kept from here on.
    current_work = nullptr;
}
