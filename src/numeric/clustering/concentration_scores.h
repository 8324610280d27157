#pragma once

#include "core/matrix.h"

namespace kovalt {

// How sharply node scores (coreness) split into a core and a periphery: for each core size c, the c highest scores
// against the rest.

/// Row c is the core of size c, for c = 1..n - 1.
struct ConcentrationTable {
    /// 1 - twice the area under the curve of cumulated shares; missing when the scores sum to 0.
    double gini = missing;
    /// (sum of squares / sum^2 - 1/n) / (1 - 1/n): 0 for one score, missing when the scores sum to 0.
    double heterogeneity = missing;
    /// "Diff", "nDiff", "Corr", "Ident" and, with the ties, "CoreDen", "PerDen", "DenDiff"; titled "Concentration
    /// scores for different sizes of core". A value without a definition is missing.
    tsmat scores;
    /// The scores from the highest, rescaled to 0..1 when their range exceeds 1E-7.
    tdvec rescaled;
};

[[nodiscard]] double GiniCoefficient(const tdvec& scores);
[[nodiscard]] double ScoreHeterogeneity(const tdvec& scores);

/// The scores are ranked from the highest by the Shell sort, which decides among ties, and `order` (from 1..n) is
/// permuted with them: on return it lists the nodes from the core outwards. Diff is the mean gap between the core and
/// the first periphery score plus that between the last core score and the periphery, halved, on the rescaled scores;
/// nDiff is Diff times the root of c; Corr and Ident compare a 0/1 core indicator with the ranked scores (Corr) and the
/// rescaled ones (Ident). CoreDen and PerDen are the mean present tie (p, q), p other than q, within the core and
/// within the periphery; DenDiff is missing with either. O(n^2).
[[nodiscard]] ConcentrationTable ConcentrationScoresWithDensities(const tsmat& ties, const tdvec& scores, tivec& order);

/// The same without the densities, for scores alone: four columns.
[[nodiscard]] ConcentrationTable ConcentrationScores(const tdvec& scores, tivec& order);

}  // namespace kovalt
