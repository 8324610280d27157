#pragma once

#include <cstdint>
#include <functional>

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

/// What a rewiring search improves, in the order of the form's choices.
enum class RewireObjective {
    maximize_cc,
    minimize_cc,
    maximize_distance,
    minimize_distance,
    min_cc_min_distance,
    min_cc_max_distance,
    max_cc_min_distance,
    max_cc_max_distance,
};

enum class ClusteringKind { weighted, unweighted };

/// The two whole-network measures, on ties that are cells above 0 and follow the rows. Either is missing (1E38) while
/// some node cannot reach another, and the coefficient also when no node has two neighbours.
struct RewireScores {
    /// Weighted: the tied ordered pairs among each node's neighbours over all their ordered pairs, summed over the
    /// nodes. Unweighted: the mean of each node's density among its neighbours, over nodes of two or more.
    double clustering = 0;
    /// Over all ordered pairs.
    double geodesic_sum = 0;
};

[[nodiscard]] RewireScores rewire_scores(const timat& network, ClusteringKind kind);

struct RewireOptions {
    RewireObjective objective = RewireObjective::maximize_cc;
    ClusteringKind clustering = ClusteringKind::weighted;
    /// The most ties changed (single objectives: distinct pairs newly tied; two objectives: moves in one pass).
    std::int64_t most_changes = INT32_MAX;
    /// Asked after every trial; true ends the search there, leaving the network as it stands.
    std::function<bool()> stop = [] { return false; };
};

struct RewireResult {
    RewireScores initial;
    RewireScores final;
    std::int64_t trials = 0;
};

/// A randomised hill climb on a square network: each trial moves one tie, from a pair of nodes tied either way to an
/// untied pair, and keeps the move only if it improves the objective strictly (any move while a single measure is
/// missing). Both orders of the pairs are shuffled from the generator at every pass, which tries each tie against each
/// non-tie; passes repeat while one accepted a move and fewer than 15 ran. Pairs that took part in a trial end as
/// symmetric 0/1 cells; the others and the diagonal keep their values. Each trial updates the neighbour counts of the
/// nodes it touches and measures distances 64 sources at a time: O(n^2 (n + ties) / 64) a trial.
RewireResult rewire(timat& network, const RewireOptions& options, SystemGenerator& generator);

}  // namespace kovalt
