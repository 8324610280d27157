#pragma once

#include <vector>

#include "core/matrix.h"
#include "numeric/clustering/tabu_partition.h"

namespace kovalt {

// Blockmodels of regular equivalence: in a regular block every member of the row block has a tie to some member of
// the column block, and every member of the column block a tie from some member of the row block; in a null block
// there is no tie.

/// The errors of a partition against the nearest regular or null image: for each ordered pair of blocks, the smaller
/// of the rows with a tie and the rows without one, plus the same for the columns. A partition with an empty block
/// gets n^2. A tie is a present cell other than 0; the cells (i, i) count only when the diagonal is valid.
///
/// Costs O(n + ties + k^2).
class RegularErrorFit {
public:
    RegularErrorFit(const tsmat& network, int k, bool include_diagonal);

    float operator()(const tivec& partition, int&);

private:
    int n_;
    int k_;
    std::vector<int> start_;
    std::vector<int> head_;
    /// Per block pair: the rows and the columns with a tie, and when each node was last counted there.
    std::vector<long long> rows_, columns_;
    std::vector<int> row_seen_, column_seen_;
    int stamp_ = 0;
    std::vector<long long> size_;
};

/// Moves one node at a time to the first other block, in block order, that lowers the fit, for up to `rounds` rounds
/// over the nodes; a round without a move ends it. Returns the fit reached.
template <TabuFit Fit>
float FirstImprovementDescent(tivec& partition, int k, Fit& fit, int rounds = 50) {
    int stop = 0;
    float best = fit(partition, stop);
    for (int round = 1; round <= rounds; ++round) {
        bool moved = false;
        for (int i = 1; i <= partition.n(); ++i) {
            const int own = partition[i];
            bool kept = false;
            for (int c = 1; c <= k && !kept; ++c) {
                if (c == own) continue;
                partition[i] = c;
                const float f = fit(partition, stop);
                if (f < best) best = f, kept = moved = true;
            }
            if (!kept) partition[i] = own;
        }
        if (!moved) break;
    }
    return best;
}

/// A start for regular blockmodels from REGE similarities s: for pairs of distinct nodes, 1 - s within a block and s
/// between blocks; n^2 with an empty block. O(n^2).
class RegeStartFit {
public:
    RegeStartFit(const tsmat& similarities, int k) : similarities_(similarities), k_(k) {}
    float operator()(const tivec& partition, int& stop) const;

private:
    const tsmat& similarities_;
    int k_;
};

}  // namespace kovalt
