// Work kept when an editor ends with changes since its last save: recovery files in the
// current folder, written through the safe save and said on standard error, never on standard
// output. The next start in the folder says that such a file is there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KeptFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// program names the editor in messages ("kavel"); work() gives the files that keep the work as
// it stands, the main one first (its bytes are what a save writes and are compared with the last
// save). Counts the work as it is now as saved, says whether a recovery file of an earlier run
// is here (with how to load it, hint), and lets signals and the window's close button keep the
// work.
void recovery_setup(const char* program, std::vector<KeptFile> (*work)(), const char* hint);

// A save that succeeded (with the bytes it wrote) or a load: the work counts as saved now.
void recovery_saved(const std::vector<uint8_t>& bytes);
void recovery_loaded();

// Whether the work differs from what was last saved, loaded or there at start.
bool recovery_unsaved();

// Writes the recovery files when there is unsaved work, and says so. For the normal end, before
// the stores are freed; from then on nothing counts as unsaved.
void recovery_keep();
