#pragma once

namespace kovalt {

/// How many files this program has open, and how many the system lets it have open at once.
struct OpenFiles {
    int open = 0;
    int most = 0;

    /// Whether another open would be refused for want of room, with a few to spare for what any open needs beside.
    bool at_limit() const { return open + spare >= most; }

    static constexpr int spare = 8;
};

OpenFiles open_files();

}  // namespace kovalt
