// The rule that turns a DOS-style name into a Linux path, and the safe whole-file write. Pure
// file-system code without the rest of the platform, so that tools (mkdata) follow the same rule
// as the programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// ASCII capitals to small letters, as names are compared.
std::string dos_lower(std::string s);
// strerror's text, starting with a small letter, for a line of a report.
std::string dos_error_text(int err);
// Writes all n bytes, again after an interruption; false with errno set when it cannot.
bool dos_write_all(int fd, const uint8_t* p, std::size_t n);

// Why DOS would refuse name (a control character, or one of the characters DOS never allowed in
// a name), or empty when it is a name DOS takes. '/' and '\' separate folders.
std::string dos_name_refusal(const std::string& name);

// Where a name leads. Every folder on the way matches without regard to case (folders only); the
// last part resolves to an ordinary file (a symbolic link to one counts) that matches exactly,
// else to the first of those that match without regard to case, the all-lower-case spelling
// first and then in byte order. Folders, dangling links and other non-files never match.
struct DosPath {
    bool folders = false; // every folder on the way was found
    std::string dir;      // the resolved folder, "" for the current one
    std::string file;     // the matching ordinary file, "" when none
    std::string create;   // what a save makes when nothing matches: the last part in lower case
};
DosPath dos_resolve(const std::string& name);

// Writes size bytes as the whole file at path, safely: through symbolic links to the file they
// point to (the link stays), a temporary in that file's folder, every write checked, fsync,
// close checked, then renamed over the old file, whose mode is kept. Returns "" on success, else
// why it failed ("no space left on device"); the old file is then untouched.
std::string dos_write_file(const std::string& path, const void* data, std::size_t size);

// The two halves of dos_write_file, for a tool that writes several files or none:
// dos_stage_file writes the complete file as a temporary beside the file path leads to;
// dos_commit_file renames it into place; dos_discard_file removes one not to be committed.
// Each returns "" on success, else why it failed, and leaves no temporary behind on failure.
// The temporary has no name until it goes into place where the file system allows (O_TMPFILE),
// so that a writer killed meanwhile leaves nothing; a named one is locked while it is written,
// and the next save in that folder removes those whose writer is gone.
struct DosStaged {
    std::string temp, target; // temp: the temporary's name (given only at commit if unnamed)
    int fd = -1;              // open and locked from staging until commit or discard
    bool named = false;       // temp exists in the folder
};
std::string dos_stage_file(const std::string& path, const void* data, std::size_t size,
                           DosStaged& out);
std::string dos_commit_file(DosStaged& staged);
void dos_discard_file(DosStaged& staged);
