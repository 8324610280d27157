#pragma once

#include <array>
#include <string_view>

#include "core/matrix.h"

namespace kovalt {

// A trajectory is the sequence of positions that one person held, in the order of entry, possibly closed by an
// end-of-trajectory position. Each trajectory adds to a table of one row per position and these 17 columns.

inline constexpr int trajectory_measure_count = 17;

extern const std::array<std::string_view, trajectory_measure_count> trajectory_measure_labels;
extern const std::array<std::string_view, trajectory_measure_count> trajectory_measure_legends;

class tTrajectory {
public:
    /// The position that ends a trajectory when addcase is given a negative one.
    explicit tTrajectory(int eot) : eotid_(eot) {}

    void clear();
    /// Meeting the end-of-trajectory position completes the trajectory and adds nothing.
    void addcase(int id, float value, int eot = -1);
    /// Orders the positions by entry time, with the suite's sort.
    void finalize();
    /// Adds this trajectory's part to a zero-filled table of 17 columns.
    void calc(tsmat& m);

    int n() const { return idlist_.n(); }
    bool complete() const { return complete_; }
    const tivec& positions() const { return idlist_; }

private:
    tivec idlist_;
    tsvec valuelist_;
    int eotid_;
    bool readytoanalyze_ = false;
    bool complete_ = false;
};

/// Turns the table's sums into proportions and averages; a position that no trajectory held has all but its counts
/// and its betweenness missing.
void averagetrajectorymeasures(tsmat& m);

}  // namespace kovalt
