/*
 * Builds the table of raw and normalized power scores, and classifies a network's diagonal for the
 * form's warnings.
 */
#include "analysis/centrality/spectral/bonacich_power.h"

#include "core/columns.h"
#include "core/vector_math.h"
#include "graph/beta_centrality.h"

namespace kovalt {

tsmat power_table(tsvec power, PowerNormalization normalization) {
    tsmat table;
    table.title = "Bonacich Power";
    appendcol(table, "Power", power);
    switch (normalization) {
        case PowerNormalization::none: return table;
        case PowerNormalization::length_n: normalize(power, power.n()); break;
        // Length sqrt(n) makes the squares add up to n: four scores get length 2 and squares that
        // sum to 4.
        case PowerNormalization::sum_of_squares_n: normalize(power, std::sqrt(power.n())); break;
        case PowerNormalization::maximum_1: NormalizeCentralityScores(power, ScoreNormalization::unit_maximum); break;
    }
    appendcol(table, "Normalized Power", power);
    return table;
}

SelfTies self_ties_of(const tsmat& network) {
    SelfTies found = SelfTies::none;
    for (int i = 1; i <= network.nr(); ++i) {
        // The first cell is the reference: a diagonal of 0, 0, 1 is unequal, and one of 2, 2, 2 is
        // equal.
        if (NotNearlyEqual(network(i, i), network(1, 1))) return SelfTies::unequal;
        if (NotNearlyEqual(network(i, i), 0)) found = SelfTies::equal;
    }
    return found;
}

}  // namespace kovalt
