#include "kit/recovery.h"

#include "platform/pc.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string program_name;
std::vector<KeptFile> (*current_work)() = nullptr;
std::vector<uint8_t> saved_bytes;
std::string main_name;

std::vector<std::string> kept_names; // where this run has kept its work, once it has
std::vector<std::string> taken;      // file k of the set: the file its command took last

// The n-th name of a recovery file: "kavel-recovery.pat", then "kavel-recovery2.pat" (up to 9
// the name still fits the editors' name entry of 19 characters).
std::string numbered(const std::string& name, int n) {
    if (n == 1) return name;
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    return stem + std::to_string(n) + ext;
}

// Whether an ordinary file of that name is here, as a load would find it.
bool present(const std::string& name) {
    return !dos_find(name.c_str()).empty();
}

std::string small(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Whether file k of set n may take the work: it is not there, or its own command took it as
// the work.
bool replaceable(const std::vector<KeptFile>& files, std::size_t k, int n) {
    const std::string name = numbered(files[k].name, n);
    if (!present(name)) return true;
    return k < taken.size() && !taken[k].empty() && taken[k] == dos_file_key(name.c_str());
}

// The first number whose files are all free or taken as the work (a set is replaced only
// whole); 0 when none is.
int free_number(const std::vector<KeptFile>& files) {
    for (int n = 1; n < 1000; n++) {
        bool all = true;
        for (std::size_t k = 0; k < files.size() && all; k++) all = replaceable(files, k, n);
        if (all) return n;
    }
    return 0;
}

std::string joined(const std::vector<std::string>& names, const char* between) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : between) + n;
    return out;
}

bool keep_now() {
    if (!current_work) return false;
    std::vector<KeptFile> files = current_work();
    if (files.empty()) return false;
    if (kept_names.empty()) {
        const int n = free_number(files);
        if (n == 0) {
            std::fprintf(stderr, "%s: unsaved work could not be kept: no free recovery name\n",
                         program_name.c_str());
            return false;
        }
        if (n > 1)
            std::fprintf(stderr, "%s: %s is an earlier run's work and stays as it is\n",
                         program_name.c_str(), files.front().name.c_str());
        for (const KeptFile& f : files) kept_names.push_back(numbered(f.name, n));
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < files.size(); i++) files[i].name = kept_names[i];
    for (const KeptFile& f : files) names.push_back(f.name);
    std::string failed;
    if (!dos_save_all(files, failed)) {
        std::fprintf(stderr, "%s: unsaved work could not be kept: cannot write %s\n",
                     program_name.c_str(), failed.c_str());
        return false;
    }
    std::fprintf(stderr, "%s: unsaved work kept in %s\n", program_name.c_str(),
                 joined(names, " and ").c_str());
    return true;
}

// The recovery files of earlier runs in the folder, by number.
std::vector<std::string> earlier_files() {
    const auto dot = main_name.rfind('.');
    const std::string stem = small(main_name.substr(0, dot)), ext = small(main_name.substr(dot));
    std::vector<std::pair<unsigned long, std::string>> found;
    for (const DosEntry& e : dos_find((stem + "*" + ext).c_str())) {
        const std::string name = small(e.name);
        const std::string middle = name.substr(stem.size(), name.size() - stem.size() - ext.size());
        if (middle.empty()) {
            found.push_back({1, e.name});
        } else if (middle.size() < 4 && middle[0] != '0' && middle != "1" &&
                   middle.find_first_not_of("0123456789") == std::string::npos) {
            found.push_back({std::stoul(middle), e.name});
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

} // namespace

void recovery_setup(const char* program, std::vector<KeptFile> (*work)(), const char* hint) {
    program_name = program;
    current_work = work;
    const std::vector<KeptFile> files = work();
    main_name = files.empty() ? "" : files.front().name;
    recovery_loaded();
    const std::vector<std::string> earlier =
        main_name.find('.') == std::string::npos ? std::vector<std::string>{} : earlier_files();
    // Also in the window's title: started from the desktop, nobody reads standard error.
    if (earlier.size() == 1)
        pc_report(earlier.front() + " holds unsaved work kept from an earlier run (" + hint + ")");
    else if (earlier.size() > 1)
        pc_report(joined(earlier, ", ") + " hold unsaved work kept from earlier runs (" + hint +
                  ")");
    pc_set_keeper(recovery_unsaved, keep_now, main_name.c_str());
}

void recovery_saved(const std::vector<uint8_t>& bytes) {
    saved_bytes = bytes;
}

void recovery_loaded() {
    const std::vector<KeptFile> files = current_work ? current_work() : std::vector<KeptFile>{};
    saved_bytes = files.empty() ? std::vector<uint8_t>{} : files.front().bytes;
}

void recovery_taken(std::size_t k, const char* name) {
    if (taken.size() <= k) taken.resize(k + 1);
    taken[k] = name ? dos_file_key(name) : std::string();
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
