/*
 * Turns a network into path lengths and compares nodes by how those lengths, or their tie values,
 * are distributed. The type of data picks the path algorithm, and the resulting lengths can be
 * counted into profile columns, whose layout depends on whether the lengths are symmetric. Two
 * further routines work on the relation itself: one compares sorted rows and columns pair by pair,
 * the other replaces ties by reciprocal distances in place.
 */
#include "graph/path_profiles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/keywords.h"
#include "core/transpose.h"
#include "graph/valued_paths.h"
#include "platform/progress.h"
#include "storage/cell_codec.h"

namespace kovalt {

std::optional<PathData> DataTypeFromText(std::string_view text, bool ranks_are_costs) {
    // The first list that matches decides, so strengths with their "ca" are tried before costs
    // with their "c".
    if (MatchKeywords(text, "a|n")) return PathData::adjacency;
    if (MatchKeywords(text, "s|ca")) return PathData::strengths;
    if (MatchKeywords(text, ranks_are_costs ? "c|d|r" : "c|d")) return PathData::costs;
    if (MatchKeywords(text, "p")) return PathData::probabilities;
    return std::nullopt;
}

std::string DataTypeName(PathData type, bool ranks_are_costs) {
    switch (type) {
        case PathData::adjacency: return "ADJACENCY";
        case PathData::strengths: return "STRENGTHS";
        case PathData::costs: return ranks_are_costs ? "COSTS/RANKS" : "COSTS";
        case PathData::probabilities: return "PROBABILITIES";
    }
    return {};
}

timat optimal_path_lengths(const tsmat& relation, PathData type) {
    check_square(relation);
    switch (type) {
        case PathData::adjacency: {
            const Distances<float> distances = FloydDistances(relation);
            // Here a tie of value 2 adds 2 to the length, whereas the cases below count the ties
            // on the path.
            timat lengths(relation.nr(), relation.nc());
            for (int i = 1; i <= lengths.nr(); ++i) {
                for (int j = 1; j <= lengths.nc(); ++j)
                    lengths(i, j) = cell_rules::clamp_to_cell<std::int16_t>(distances.d(i, j));
            }
            return lengths;
        }
        case PathData::strengths: return OptimalPathEdgeCounts(relation, strongest_path);
        case PathData::costs: return OptimalPathEdgeCounts(relation, cheapest_path);
        case PathData::probabilities: return OptimalPathEdgeCounts(relation, most_probable_path);
    }
    return {};
}

// Reads the whole matrix even after an asymmetric pair, because the largest length is still
// needed. The diagonal takes part in that maximum, and an empty matrix gives symmetric and 0.
LengthRange DistanceSymmetryAndMax(const timat& lengths) {
    LengthRange range;
    for (int i = 1; i <= lengths.nr(); ++i) {
        for (int j = 1; j <= lengths.nc(); ++j) {
            range.largest = std::max(range.largest, lengths(i, j));
            if (lengths(i, j) != lengths(j, i)) range.symmetric = false;
        }
    }
    return range;
}

// The caller must provide enough columns in `profiles`: up to twice the largest length beyond
// `offset`. With offset 3 and largest 4, a node at length 2 from j counts in column 5, and one at
// length 2 to j in column 3 + 4 + 2 = 9; 8 columns are used.
int add_length_frequencies(tsmat& profiles, int offset, const timat& lengths) {
    const int n = lengths.nr();
    const LengthRange range = DistanceSymmetryAndMax(lengths);
    for (int j = 1; j <= n; ++j) {
        for (int k = 1; k <= n; ++k) {
            if (k == j) continue;
            if (lengths(j, k) > 0) profiles(j, offset + lengths(j, k)) += 1;
            // For symmetric lengths this would repeat the counts of the line above, so it is left
            // out.
            if (!range.symmetric && lengths(k, j) > 0) profiles(j, offset + range.largest + lengths(k, j)) += 1;
        }
    }
    return range.symmetric ? range.largest : 2 * range.largest;
}

namespace {

std::vector<std::vector<float>> sorted_lines(const tsmat& relation, bool rows, bool include_diagonal) {
    const int n = relation.nr();
    std::vector<std::vector<float>> lines(n + 1);
    for (int i = 1; i <= n; ++i) {
        for (int l = 1; l <= n; ++l) {
            if (l == i && !include_diagonal) continue;
            const float x = rows ? relation(i, l) : relation(l, i);
            if (!is_missing(x)) lines[i].push_back(x);
        }
        std::ranges::sort(lines[i]);
    }
    return lines;
}

// Compares values of equal rank and ignores the tail of the longer line: {1, 2, 5} against {1, 4}
// gives 0 + 4 = 4.
double squared_differences(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0;
    for (std::size_t l = 0; l < std::min(a.size(), b.size()); ++l) {
        const double d = double{a[l]} - b[l];
        sum += d * d;
    }
    return sum;
}

}  // namespace

void add_sorted_profile_differences(tsmat& sums, const tsmat& relation, bool include_diagonal) {
    check_square(relation);
    const int n = relation.nr();
    const auto out = sorted_lines(relation, true, include_diagonal);
    const auto in = sorted_lines(relation, false, include_diagonal);
    for (int j = 2; j <= n; ++j) {
        checkpoint(j - 1, n);
        for (int k = 1; k < j; ++k) {
            // Ranks are compared and not partners, so two nodes with the same tie values to
            // different nodes differ by 0.
            const double s = squared_differences(out[j], out[k]) + squared_differences(in[j], in[k]);
            sums(j, k) += static_cast<float>(s);
        }
    }
}

void to_reciprocal_geodesics(tsmat& relation) {
    const int n = relation.nr();
    for (float& cell : relation.cells()) {
        // No shortest path among n nodes has more than n - 1 ties, so n can stand for "no path". A
        // detour through such a cell adds up to more than n and so never replaces it.
        if (cell < 0.0000001f || is_missing(cell)) cell = static_cast<float>(n);
    }
    FloydMinPlus(relation);
    for (int i = 1; i <= n; ++i) {
        // With n = 5, distance 2 gives 4 / 2 = 2 and no path gives 4 / 5 = 0.8. The diagonal is
        // overwritten, since the step above left no zeros there.
        for (int j = 1; j <= n; ++j) relation(i, j) = i == j ? 0 : static_cast<float>((n - 1) / double{relation(i, j)});
    }
}

}  // namespace kovalt
