/*
 * Scores nodes by the walks that start or end at them, each further step damped by beta. The
 * scorers first turn the network into tie_weights; then they multiply row sums by an explicit
 * inverse, add up powers, or leave the system to solve_walks, which inverts only where
 * substitution would be slow. The two signed-network functions at the end only prepare the cells
 * and reuse the same path.
 */
#include "graph/beta_centrality.h"

#include <limits>

#include "base/number_text.h"
#include "core/columns.h"
#include "core/marginals.h"
#include "core/submatrix.h"
#include "core/vector_math.h"
#include "dataset/dataset_writer.h"
#include "graph/spectrum.h"
#include "graph/tie_weights.h"
#include "numeric/linear/inversion.h"
#include "numeric/linear/row_operations.h"
#include "numeric/linear/sparse_rows.h"
#include "numeric/linear/svd_solve.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Roughly the largest magnitude of an eigenvalue, by power iteration from the row with the largest cell.
double spectral_radius(const tsmat& m) {
    // Without cells there is no largest one to start from.
    if (!m.hasval()) return 0;
    const auto largest = std::ranges::max_element(m.cells(), {}, [](float x) { return std::abs(x); });
    tdvec x(m.nr());
    x[1 + static_cast<int>((largest - m.cells().begin()) / m.nc())] = 1;
    double growth = 0;
    // Each pass rescales x to length 1, so the last growth alone approximates the magnitude; the
    // sign of the eigenvalue is lost.
    for (int step = 0; step < 30; ++step) {
        x = VectorMatrixProduct(x, m);
        growth = euclidean_length(x);
        divide_by(x, growth);
    }
    return growth;
}

/// (I - beta A)^-1, or the pseudo-inverse if an eigenvalue of I - beta A is within the cut-off of 0. A small singular
/// value alone is no reason: where one cycle leads to another, the standard beta already gives one, and its direction
/// carries most of the walks.
tsmat walk_inverse(const tsmat& weights, double beta, double cut_off) {
    if (const std::optional factors = LuDecompose(identity_minus(beta, weights)); factors && !factors->singular) {
        tsmat inverse = inverse_of(*factors);
        // The eigenvalues of the inverse are the reciprocals of those of I - beta A, so a smallest
        // one of 0.01 shows as a radius of 100. The inverse is kept only while that smallest one
        // exceeds the cut-off; a radius that is NaN fails the test too and leads to the
        // pseudo-inverse.
        if (spectral_radius(inverse) * cut_off < 1) return inverse;
    }
    return PseudoInverseFromSvd(SingularValueDecompose(converted<float>(identity_minus(beta, weights))), cut_off);
}

// Uses solution_cut_off, whereas solve_walks inverts with pseudo_inverse_cut_off. If the inversion
// throws, the second memo line is not written.
tsmat announced_walk_inverse(const tsmat& weights, double beta, const ProgressLines& memo) {
    memo("Computing matrix inverse.");
    tsmat inverse = walk_inverse(weights, beta, solution_cut_off);
    memo("Inverse completed.");
    return inverse;
}

/// The x that solves x = start + beta A x. Where each step is sure to shrink the error quickly, by substitution.
tdvec solve_walks(const tsmat& weights, double beta, const tdvec& start) {
    double largest_row = 0;
    for (int i = 1; i <= weights.nr(); ++i) largest_row = std::max(largest_row, sum_of_magnitudes(weights.row(i)));
    // Bounds the factor by which one substitution shrinks the largest error. With beta 0.1 and row
    // sums of at most 5 it is 0.5, and the loop below ends after 52 passes; just under 0.9 it
    // takes about 340.
    const double shrinkage = std::abs(beta) * largest_row;
    if (!(shrinkage < 0.9)) return MatrixVectorProduct(walk_inverse(weights, beta, pseudo_inverse_cut_off), start);
    // The products pass over the ties alone, with the same sums as over the dense rows.
    const SparseRows ties(weights);
    tdvec x = start;
    for (double error = 1; error > std::numeric_limits<double>::epsilon(); error *= shrinkage) {
        checkpoint();
        // The exchange hands the previous x to the product and resets x to start in one go, so
        // that the next line completes x = start + beta A x.
        const tdvec passed_on = MatrixVectorProduct(ties, std::exchange(x, start));
        add_multiple(x, beta, passed_on);
    }
    return x;
}

// For scores 3 and 4 the divisors are 5 for unit length, 5 / sqrt(2) = 3.54 for unit mean square,
// and 4 for the maximum.
double divisor_of(const tsvec& scores, ScoreNormalization normalization) {
    const tstatsrec present = getstats(scores);
    switch (normalization) {
        case ScoreNormalization::unit_length: return present.nrm;
        case ScoreNormalization::unit_mean_square: return present.nrm / std::sqrt(present.n);
        case ScoreNormalization::unit_maximum: return present.max;
        case ScoreNormalization::none: break;
    }
    return 1;
}

/// Raw scores, none missing, normalized as single scores where single cells read them all as numbers, and else, as
/// beside a tie of 3E36, in double, so that only what the normalized scores leave beyond the range is missing.
tsvec normalized_scores(tdvec raw, ScoreNormalization normalization) {
    if (std::ranges::none_of(raw, [](double x) { return std::abs(x) >= 1e37; })) {
        tsvec scores = to_vector<float>(raw);
        NormalizeCentralityScores(scores, normalization);
        return scores;
    }
    double squares = 0, largest = -std::numeric_limits<double>::infinity();
    for (const double x : raw) squares += x * x, largest = std::max(largest, x);
    // Mirrors divisor_of in double: raw scores 3E37 and 4E37 have length 5E37 and become 0.6 and
    // 0.8.
    const double divisor = normalization == ScoreNormalization::unit_length        ? std::sqrt(squares)
                           : normalization == ScoreNormalization::unit_mean_square ? std::sqrt(squares / raw.n())
                           : normalization == ScoreNormalization::unit_maximum     ? largest
                                                                                   : 1;
    if (divisor != 0) divide_by(raw, divisor);
    return to_vector<float>(raw);
}

}  // namespace

tdmat identity_minus(double beta, const tsmat& weights) {
    tdmat system(weights.nr(), weights.nc());
    // Subtracting from 0 instead of negating makes an absent tie a plain 0, not -0.
    std::ranges::transform(weights.cells(), system.cells().begin(), [beta](float x) { return 0 - beta * x; });
    for (int i = 1; i <= system.nr(); ++i) system(i, i) += 1;
    return system;
}

void NormalizeCentralityScores(tsvec& scores, ScoreNormalization normalization) {
    const double divisor = divisor_of(scores, normalization);
    if (divisor != 0) change_values(scores, [divisor](double x) { return x / divisor; });
}

std::optional<double> BetaFromMaxEigenvalue(const tsmat& network, double factor) {
    const std::optional lambda = LargestRealEigenvalue(network);
    if (!lambda) throw NoConvergence("Unable to calculate maximum eigenvalue.");
    // With the default factor and an eigenvalue of 4, beta is 0.24875, just under the 0.25 at
    // which the walk sums of a network without negative ties stop converging. A network without
    // cycles has only eigenvalues of 0 and gets no beta.
    return *lambda != 0 ? std::optional(factor / *lambda) : std::nullopt;
}

BetaCentralityWithInverse BetaCentralityAndInverse(const tsmat& network, double beta, ScoreNormalization normalization,
                                                   const ProgressLines& memo) {
    const tsmat weights = tie_weights(network);
    BetaCentralityWithInverse result{.inverse = announced_walk_inverse(weights, beta, memo)};
    // The row sums of the weights are A 1, so one product with the inverse finishes the formula.
    // The inverse has to be in place before this line.
    result.scores = normalized_scores(MatrixVectorProduct(result.inverse, getmarginals(weights).rows), normalization);
    return result;
}

tsvec BetaCentralityByInverse(const tsmat& network, double beta, ScoreNormalization normalization,
                              const ProgressLines& memo) {
    BetaCentralityWithInverse result = BetaCentralityAndInverse(network, beta, normalization, memo);
    save_dataset("bonamat", result.inverse);
    // A member of a local struct is not moved implicitly on return; without the move the scores
    // would be copied.
    return std::move(result.scores);
}

// Goes through BetaCentralityByInverse, so each call also saves the inverse. A table that already
// has cells keeps its labels and heading, whatever beta is passed.
void BetaCentralityColumn(tsmat& table, const tsmat& network, double beta, const ProgressLines& memo) {
    const tsvec scores = BetaCentralityByInverse(network, beta, ScoreNormalization::none, memo);
    if (!table.hasval()) {
        table.rdvn = network.rdvn;
        table.cdvn = {"B" + FloatToStr(beta)};
    }
    storecol(table, 1, scores);
}

OutInScores BetaCentralityInOutByInverse(const tsmat& network, double beta, const ProgressLines& memo) {
    const tsmat weights = tie_weights(network);
    const tsmat inverse = announced_walk_inverse(weights, beta, memo);
    const Marginals degrees = getmarginals(weights);
    // One inverse serves both directions: the inverse for A' is the transpose of the one for A, so
    // multiplying the column sums from the left gives the scores of A'.
    return {to_vector<float>(MatrixVectorProduct(inverse, degrees.rows)),
            to_vector<float>(VectorMatrixProduct(degrees.columns, inverse))};
}

tsvec BetaCentralityByPowers(const tsmat& network, double beta, int last_power, const ProgressLines& memo) {
    const tsmat weights = tie_weights(network);
    tdvec sums(weights.nr()), walks(weights.nr(), 1);
    // The counter is 64 bits wide so that it can pass the largest int. A negative last_power runs
    // no pass and leaves all scores 0.
    for (std::int64_t k = 0; k <= last_power; ++k) {
        checkpoint(k, last_power);
        memo("Calculating matrix power " + std::to_string(k));
        walks = MatrixVectorProduct(weights, walks);
        add_multiple(sums, 1, walks);
        // Scaling after the sum is taken keeps the first term free of beta. For two nodes joined
        // to each other, beta 0.5 and last_power 2, each score is 1 + 0.5 + 0.25 = 1.75.
        multiply_by(walks, beta);
    }
    return to_vector<float>(sums);
}

// Starting from 1 counts the walk of length 0 as well: two nodes joined to each other score 2 each
// at beta 0.5, from x = 1 + 0.5 x.
tdvec katz_scores(const tsmat& network, double beta) {
    const tsmat weights = tie_weights(network);
    return solve_walks(weights, beta, tdvec(weights.nr(), 1));
}

tdvec alternating_katz_scores(const tsmat& network, double beta) {
    const tsmat weights = tie_weights(network);
    tdvec first_step(weights.nr(), 1);
    // Putting y into the equation for x gives x = (1 + beta A 1) + beta^2 A A' x. This sum is the
    // constant part, so solve_walks can take the rest with beta squared.
    add_multiple(first_step, beta, getmarginals(weights).rows);
    return solve_walks(RowCrossProducts(weights), beta * beta, first_step);
}

tsmat weigh_negative_ties(tsmat network, double weight) {
    // A weight of -1 turns negative ties into positive ones of the same size, and 0 drops them.
    for (float& x : network.cells()) x = static_cast<float>(x < 0 ? weight * x : zero_if_missing(x));
    return network;
}

tsvec PNCentralityByInverse(tsmat network, double beta, double negweight) {
    return to_vector<float>(katz_scores(weigh_negative_ties(std::move(network), negweight), beta));
}

}  // namespace kovalt
