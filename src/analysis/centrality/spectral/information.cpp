/*
 * Builds the matrix whose inverse yields information centrality, and reads the scores from that
 * inverse.
 */
#include "analysis/centrality/spectral/information.h"

#include "core/marginals.h"
#include "core/recode.h"

namespace kovalt {

InformationSystem information_system(tsmat network, Diagonal diagonal) {
    constexpr double stand_in_tie = 0.1;
    const int n = network.nr();
    // The comparison has to precede symmetrize(), after which no pair would differ.
    InformationSystem system{.a = tdmat(n, n), .symmetrized = !all_mirrored_pairs(network, std::equal_to())};
    symmetrize(network, symtype::sy_union, MissingPartner::takes_other_value);
    for (int i = 1; i <= n; ++i) {
        const double degree = getrowsum(network, i, diagonal);
        if (degree == 0) system.isolates.append(i);
        for (int j = 1; j <= n; ++j) system.a(i, j) = 1 - (degree == 0 ? stand_in_tie : zero_if_missing(network(i, j)));
        // Replaces the diagonal cell that the loop has just filled.
        system.a(i, i) = 1 + degree;
    }
    return system;
}

tdvec information_scores(const tsmat& inverse) {
    const int n = inverse.nr();
    tdvec scores(n, missing);
    if (n == 0) return scores;
    double trace = 0;
    for (int i = 1; i <= n; ++i) trace += inverse(i, i);
    // Two nodes joined by a tie of 1 have an inverse with 0.5 on the diagonal and 0 elsewhere:
    // shared is (1 - 2 * 0.5) / 2 = 0, and both score 2.
    const double shared = (trace - 2 * rowsum(inverse, 1)) / n;
    for (int i = 1; i <= n; ++i) {
        if (inverse(i, i) > 0) scores[i] = 1 / (inverse(i, i) + shared);
    }
    return scores;
}

}  // namespace kovalt
