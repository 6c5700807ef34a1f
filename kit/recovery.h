// Work kept when an editor ends with changes since its last save: recovery files in the
// current folder, written through the safe save and said on standard error, never on standard
// output. The next start in the folder says that such a file is there.
#pragma once

#include "platform/pc.h"

#include <cstdint>
#include <string>
#include <vector>

// A recovery file: its first name and its bytes.
using KeptFile = DosFile;

// program names the editor in messages ("kavel"); work() gives the files that keep the work as
// it stands, the main one first (its bytes are what a save writes and are compared with the last
// save). Counts the work as it is now as saved, says which recovery files of earlier runs are
// here (with how to load them, hint), and lets signals and the window's close button keep the
// work. An earlier run's file that this run did not load stays: the work then goes under the
// next free number ("kavel-recovery2.pat"), all files of a set together or none.
void recovery_setup(const char* program, std::vector<KeptFile> (*work)(), const char* hint);

// A save that succeeded (with the bytes it wrote) or a load: the work counts as saved now.
void recovery_saved(const std::vector<uint8_t>& bytes);
void recovery_loaded();

// The command that loads file k of the set (KAVEL's F2 the tile set, F5 the palette; DORNE's F2)
// took the file name leads to as the work; null: the work no longer comes from a file (a new
// set). Only files so taken, by their own command, may be replaced by this run's work.
void recovery_taken(std::size_t k, const char* name);

// Whether the work differs from what was last saved, loaded or there at start.
bool recovery_unsaved();

// Writes the recovery files when there is unsaved work, and says so. For the normal end, before
// the stores are freed; from then on nothing counts as unsaved.
void recovery_keep();
