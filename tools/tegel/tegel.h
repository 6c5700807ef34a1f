// The converter's common ground: bytes, refusals, warnings, reading inputs and writing the
// outputs of one command all together or not at all.
#pragma once

#include "platform/dosfs.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tegel {

using Bytes = std::vector<uint8_t>;

// What a command cannot do, about one file. The command stops and writes nothing; main
// reports it as one line and ends with status 1.
struct Refusal : std::runtime_error {
    std::string file;
    Refusal(std::string file_name, const std::string& problem)
        : std::runtime_error(problem), file(std::move(file_name)) {}
};

[[noreturn]] void refuse(const std::string& file, const std::string& problem);

// A line about a file for standard error; the command goes on. Warnings are kept until the
// command has done its work, so that a failure stays the one line it reports.
void warn(const std::string& file, const std::string& text);
// The warnings so far, taken.
std::vector<std::string> take_warnings();

// No input the converter reads is larger (the largest PNG it takes is far smaller).
constexpr std::size_t INPUT_BYTES_MAX = std::size_t{256} << 20;

// "16 x 16", a size in messages.
std::string size_text(uint32_t w, uint32_t h);
// "1 byte", "2 bytes": a count and its thing, in the singular for one.
std::string count_text(uint64_t n, const std::string& thing);

// A whole input file. The name matches without regard to case when no file has it exactly,
// as the programs find their files.
Bytes read_input(const std::string& name);
bool input_exists(const std::string& name);

// The extension of a name in lower case, without the dot ("" when there is none).
std::string extension_of(const std::string& name);
// The folder part of a path, with its trailing slash ("" for a bare name).
std::string folder_of(const std::string& path);
// The name without folder and extension.
std::string stem_of(const std::string& path);
// A path relative to a folder (absolute paths stay as they are).
std::string path_in(const std::string& folder, const std::string& relative);
// relative to folder: a path as written into a map file beside others.
std::string relative_to(const std::string& folder, const std::string& path);

// Where an output named so goes: the file the name leads to by the programs' rule (another
// spelling of an existing file replaces that file, so the programs never see two), else the
// name as typed, in the folder it leads to.
std::string output_path(const std::string& name);

// The files a command writes. Nothing is written until commit, and then every file is
// written completely beside its target before any of them replaces an old file. They go into
// place in the order added (a command adds its main output last); when one cannot, the ones
// before it get their old bytes back, or are removed when they were new.
struct Outputs {
    struct File {
        std::string name, path; // as named, and where it goes
        Bytes bytes;
    };
    std::vector<File> files;
    std::string (*put_in_place)(DosStaged&) = dos_commit_file;
    void add(const std::string& name, Bytes bytes);
    void commit();
};

} // namespace tegel
