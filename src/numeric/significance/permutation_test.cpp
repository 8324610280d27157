/*
 * Sorts permuted statistics into greater, less or tied, and shuffles nodes within groups by
 * rewriting p at each group's own places.
 */
#include "numeric/significance/permutation_test.h"

#include "core/renumber.h"
#include "core/shuffle.h"

namespace kovalt {

void PermutationTally::add(double permuted) {
    ++performed_;
    permuted_.addcase(permuted);
    if (!is_valid_case(permuted) || !is_valid_case(observed_)) return;

    const auto as_compared = [&](double x) -> double { return rule_.single_precision ? static_cast<float>(x) : x; };
    const double excess = as_compared(permuted) - as_compared(observed_);
    // Both bounds are strict: with tolerance 0.5 and observed 2, a permuted 2.5 ties and 2.6 is
    // greater.
    ++(excess > rule_.tolerance ? greater_ : excess < -rule_.tolerance ? less_ : ties_);
}

GroupedShuffle::GroupedShuffle(const tivec& groups, SystemGenerator& generator) : generator_(&generator) {
    const Renumbering<int> partition = simplerenumber(groups);
    members_.allocsize(partition.k());
    for (int node = 1; node <= groups.n(); ++node) members_[partition.codes[node]].append(node);
    shuffled_ = members_;
}

void GroupedShuffle::operator()(tivec& p) {
    for (int group = 1; group <= members_.n(); ++group) {
        swap_each_with_later(shuffled_[group], *generator_);
        // Members 2, 5 shuffled to 5, 2 give p[2] = 5 and p[5] = 2, whatever p held before.
        for (int r = 1; r <= members_[group].n(); ++r) p[members_[group][r]] = shuffled_[group][r];
    }
}

}  // namespace kovalt
