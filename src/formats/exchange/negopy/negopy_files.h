#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/tie_accumulator.h"

namespace kovalt {

// A pair of text files: names, a line "k name" for each node, and links, a line "i j v1 v2 ..." for each tie with a
// value for each relation. The first line of each is a heading.

/// The largest number reads as many nodes; a number without a line has an empty name. Names lose the blanks and
/// control characters at their ends. Throws FileError, naming `file` and the line, for a line that starts with no
/// number, and Error for more nodes than `most_cells` allows with `relations` + 1 matrices.
[[nodiscard]] tstrvec ReadNegopyNames(std::string_view text, std::string_view file, int relations,
                                      std::int64_t most_cells = largest_import);

struct NegopyLinks {
    /// How often each pair was named, then the sum of each relation's values over those lines, in file order and in
    /// single precision.
    std::vector<tsmat> matrices;
    /// Pairs out of range and repeated pairs, for the report.
    std::vector<std::string> notes;
};

/// Reads the ties among n nodes. Each line ends after its values; a line that names node 0 is passed over. Values
/// may run on to the next line. Throws FileError, naming `file` and the line, for a word where a number belongs.
[[nodiscard]] NegopyLinks ReadNegopyLinks(std::string_view text, std::string_view file, int n, int relations);

}  // namespace kovalt
