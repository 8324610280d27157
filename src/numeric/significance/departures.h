#pragma once

#include <optional>
#include <vector>

#include "core/vector.h"
#include "numeric/significance/permuted_dyads.h"

namespace kovalt {

// Permuted cross-products of networks known only by their listed cells. A network's ties, listed once, serve every
// product that needs them, and no pass over its n x n cells is made.

/// The cells of an n x n matrix, each measured from an origin, that depart from the value that most of them hold, its
/// background, row by row in column order; row i ends at ends[i].
struct CellDepartures {
    double background = 0;
    std::vector<std::size_t> ends;
    std::vector<int> columns;
    /// Less the background, and their sum in order.
    std::vector<double> values;
    double total = 0;
};

/// The departures of a matrix whose cells off the diagonal hold `fill` unless `listed` gives them a value (listed
/// cells on the diagonal are passed over), with the diagonal left out as 0, all measured from `origin`; only the lower
/// half and the diagonal if `lower_only`. They are those that PermutedCrossProduct finds in the same matrix, for finite
/// cells that are not missing, with the same background to the bit. Nothing if more than one cell in eight of those
/// chosen depart, or some cell is not finite.
[[nodiscard]] std::optional<CellDepartures> departures_around(const StoredCells& listed, float fill, double origin,
                                                              bool lower_only);

/// The sum of the products of a's cells with b's cells at the permuted places, as PermutedCrossProduct takes it over
/// their departures, to the bit. With `sym`, a's departures are those of the lower half and the diagonal. Both must
/// outlive it. A permutation costs O(n + their departures), and while a row of a is read the row of b for a later row
/// is fetched.
class DepartureCrossProduct {
public:
    DepartureCrossProduct(const CellDepartures& a, const CellDepartures& b, bool sym);

    double operator()(const tivec& p) const;

private:
    /// With count_b, the departures of b that the permutation brings into the lower half are summed as they are marked.
    template <bool count_b>
    double over(const tivec& p) const;

    const CellDepartures& a_;
    const CellDepartures& b_;
    bool sym_;
    double cells_;
};

}  // namespace kovalt
