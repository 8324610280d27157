#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/hypotheses/regression/mrqap_results.h"
#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// Logistic regression of a 0/1 network on dyadic covariates, its coefficients and log-likelihood judged by relabelling
// the nodes of the network.

struct LogisticQapTables {
    /// "LL", "R-Sqr", "Sig", "Obs", "Perms".
    tsmat fit;
    /// A row for the intercept and each covariate.
    tsmat coefficients;
    /// Every fit's coefficients, the observed one first.
    tsmat history;
    /// For each covariate, whether the others determine it (collinearity.h); such a covariate is not tested.
    std::vector<bool> determined;
};

/// `fits` counts the observed fit, the first of them; the others permute the dependent by in-place shuffles
/// (swap_each_with_later) from the generator, started from `seed`, or without one where it stands. Symmetric data use
/// the cells below the diagonal. A dyad with a missing covariate or dependent takes no part; the design is built once.
/// A permuted fit that does not converge is left out of the distributions. Proportions count the observed fit as one,
/// and are missing for an undefined observed statistic; log likelihoods within 1E-9 of the observed one, relative, tie
/// with it. A covariate that is constant wherever the covariates are
/// present gets 0 in every fit, the intercept taking its part; one that the others determine over the observed cases
/// has its coefficient and odds ratio alone. Throws Error "Unable to run logistic regression" when the observed fit
/// does not converge.
///
/// O(fits x iterations x cases x variables^2).
[[nodiscard]] LogisticQapTables RunLogisticQAPRegression(const tsmat& y, const std::vector<tsmat>& covariates,
                                                         const std::vector<std::string>& labels,
                                                         TrackedStatistic tracked, int fits, bool symmetric,
                                                         std::optional<std::uint32_t> seed = std::nullopt,
                                                         SystemGenerator& generator = system_generator);

}  // namespace kovalt
