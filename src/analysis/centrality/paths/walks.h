#pragma once

#include <optional>

#include "core/matrix.h"

namespace kovalt {

/// The walks of a square network, counted for one length after another from 1, in single precision. A walk counts
/// with the product of its ties' values; a missing cell is no tie. The total adds up the lengths from 2 on, and is 0
/// at length 1. Both matrices have the network's labels.
class WalkCounter {
public:
    explicit WalkCounter(tsmat network);

    /// Goes on to the next length. Gives the largest change in any node's share of the walks that start from it (at
    /// first, from shares of 0), missing where counts beyond the single range leave the shares without a value, or
    /// nothing if the walks of this length add up to 0.
    std::optional<double> lengthen();

    int length() const { return length_; }
    const tsmat& of_this_length() const { return power_; }
    const tsmat& up_to_this_length() const { return total_; }

private:
    tsmat network_, power_, total_;
    tdvec shares_;
    int length_ = 1;
};

}  // namespace kovalt
