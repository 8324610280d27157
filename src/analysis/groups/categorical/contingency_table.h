#pragma once

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// Ties cross-classified by the groups 1..k of their two nodes, against the counts expected if ties fell
// independently of the groups. The undirected model counts each tie of a symmetric network once, under both cells
// of its pair of groups; the directed model counts every arc under the groups of its sender and receiver.

enum class TieModel { undirected, directed };

struct ContingencyTest {
    tdmat observed;
    tdmat expected;
    double chi_square = 0;
    /// Of the relabellings drawn, each by an in-place shuffle from the system generator, which the caller seeds.
    tdmat average;
    int performed = 0;
    /// Relabellings whose chi-square is at least the observed one.
    int as_large = 0;
};

/// A cell whose value, rounded, is at least 1 is a tie; a missing one is none. Each relabelling costs the number of
/// ties, and is drawn from `generator`, which the caller seeds.
[[nodiscard]] ContingencyTest contingency_test(const tsmat& network, const tivec& groups, int k, TieModel model,
                                               int permutations, SystemGenerator& generator = system_generator);

}  // namespace kovalt
