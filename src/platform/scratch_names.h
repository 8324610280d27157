#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt {

// Every program of a user puts its logs and temporary files into one scratch folder. A program takes each name there
// before it writes under it, and no other running program takes that name until it ends. In each folder where it
// takes names, a program keeps a small record of them, ".kovalt-scratch-" and a number, which it holds locked from
// its first name there to its end; a record that nobody holds is a killed program's, whose files go with the next
// name taken in that folder. Names are taken under a lock of the folder itself, held for a moment.

/// How a name is used.
struct ScratchUse {
    /// A new name must have no file yet, and its first file is created, empty: so no program of an earlier version,
    /// which takes no names, writes there meanwhile.
    bool create = false;
    /// The files stay when the program ends, as another program may still read them.
    bool keep = false;
};

/// The files (names within the folder) that make up name number k.
using ScratchNameFiles = std::function<std::vector<std::string>(int k)>;

/// Takes for this program the first name number k, from `first` on, that it has taken before or that no other running
/// program has. Returns k; `first` where the folder cannot be opened or the record written, for the writes that follow
/// to say why.
int take_scratch_name(std::string_view folder, int first, const ScratchNameFiles& files, ScratchUse use = {});

/// The name itself for 1, else the name with a hyphen and the number before its extension: print.txt, print-2.txt.
std::string numbered_name(std::string_view name, int number);

/// Takes the file at `path` under its own name, or under the first numbered_name of it that is free. Returns its path.
std::string take_scratch_file(std::string_view path, ScratchUse use = {});

/// Whether this program has taken the file at `path`.
bool took_scratch_file(std::string_view path);

/// At the program's end: removes the files of every name that it took, except those to keep, and its records.
void end_scratch_names();

}  // namespace kovalt
