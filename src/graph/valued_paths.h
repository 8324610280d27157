#pragma once

#include "graph/distances.h"

namespace kovalt {

// Paths whose ties have values, among the first calcn() rows and columns of a matrix. The closures take O(n^3) time
// ("Algorithm 97: Shortest Path", Communications of the ACM 5, 1962).

/// The shortest total lengths, where a present, positive cell is a tie of that length. The cells are reals whatever
/// the input, so that neither a sum nor the code wraps round. A 0/1 network is searched breadth-first instead.
Distances<float> FloydDistances(const tmat& lengths, UnreachedCode unreached = {});

/// The same in place, but keeping what is not known: a distance is missing if every path has a missing length, and a
/// negative cell stays. The matrix must be square.
void ConvertToGeodesicDistances(tsmat& m);

/// Replaces every cell, the diagonal too, by the least sum of cells along a path. Absent ties must hold a large value.
void FloydMinPlus(tsmat& m);

enum class PathOperator { minimum, maximum, sum, product };

struct PathAlgebra {
    /// Makes one value of two paths between the same nodes.
    PathOperator choose;
    /// Makes the value of a path from those of its two parts.
    PathOperator combine;
};

inline constexpr PathAlgebra strongest_path{PathOperator::maximum, PathOperator::minimum};
inline constexpr PathAlgebra cheapest_path{PathOperator::minimum, PathOperator::sum};
inline constexpr PathAlgebra most_probable_path{PathOperator::maximum, PathOperator::product};

/// Replaces every cell off the diagonal by the value of the best path. Zero is a value like any other; a missing cell
/// lies on no path, and gives way to any path found.
void FloydPathAlgebra(tsmat& m, PathAlgebra algebra);

/// The fewest arcs among the paths of the best value, n where there is no path. Zero and missing cells are no ties.
/// Values that differ only by the rounding of single-precision cells are equally good.
timat OptimalPathEdgeCounts(const tsmat& m, PathAlgebra algebra);

}  // namespace kovalt
