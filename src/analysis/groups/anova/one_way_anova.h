#pragma once

#include "core/matrix.h"
#include "numeric/random/generators.h"

namespace kovalt {

/// A one-way analysis of variance of y across groups 1..k, one for each case. Missing values of y drop out of every
/// count and sum, and a group without a value is no group.
struct OneWayAnova {
    double ssb = 0;
    double ssw = 0;
    double sst = 0;
    int df_between = 0;
    int df_within = 0;
    int df_total = 0;
    /// Missing with a single group.
    double f = 0;
    /// Of the between-groups sum of squares over relabellings of the cases, the observed order counted once.
    double significance = 0;
    int performed = 0;
};

/// `permutations` relabellings by ShuffleVector on the generator, which a seed of 0 leaves in the observed order;
/// STOP keeps those drawn. Each costs the number of cases. Throws Error "ERROR: Division by zero" when no degree of
/// freedom or no variance is left within groups.
[[nodiscard]] OneWayAnova one_way_anova(const tsvec& y, const tivec& groups, int k, int permutations,
                                        const systemrng& generator);

}  // namespace kovalt
