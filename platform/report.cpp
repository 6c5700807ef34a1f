// The one place that tells the user what a file action did: standard error in every backend,
// and the backend's own display (the SDL window's title).
#include "platform/devices.h"
#include "platform/dosfs.h"
#include "platform/pc.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

std::string program = "TEGEL";
std::string pending;

} // namespace

void report_to_stderr(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", dos_lower(program).c_str(), line.c_str());
    std::fflush(stderr);
}

namespace {

void emit(const std::string& line) {
    report_to_stderr(line);
    backend().report(line);
}

} // namespace

void pc_set_program_name(const char* name) {
    if (name && *name) program = name;
}

std::string current_folder() {
    std::string buf(4096, '\0');
    if (!getcwd(buf.data(), buf.size())) return ".";
    buf.resize(buf.find('\0'));
    return buf;
}

std::string window_title() {
    // The last two parts say enough ("build/demo") and keep the title short.
    std::string folder = current_folder();
    const auto last = folder.rfind('/');
    if (last != std::string::npos && last > 0) {
        const auto before = folder.rfind('/', last - 1);
        if (before != std::string::npos && before > 0) folder.erase(0, before + 1);
    }
    return program + " - " + folder;
}

void pc_report(const std::string& line) {
    report_flush();
    emit(line);
}

void report_pending(const std::string& line) {
    report_flush();
    pending = line;
}

void report_flush() {
    if (pending.empty()) return;
    const std::string line = pending;
    pending.clear();
    emit(line);
}

std::string report_take_pending() {
    std::string line;
    line.swap(pending);
    return line;
}
