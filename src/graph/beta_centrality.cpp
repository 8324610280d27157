#include "graph/beta_centrality.h"

#include "base/number_text.h"
#include "core/columns.h"
#include "core/marginals.h"
#include "core/vector_math.h"
#include "dataset/dataset_writer.h"
#include "graph/spectrum.h"
#include "graph/tie_weights.h"
#include "numeric/row_operations.h"
#include "numeric/svd_solve.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// I - beta A.
tsmat identity_minus(double beta, tsmat a) {
    for (int i = 1; i <= a.nr(); ++i) {
        for (int j = 1; j <= a.nc(); ++j) a(i, j) = static_cast<float>((i == j ? 1 : 0) - beta * a(i, j));
    }
    return a;
}

tsmat walk_inverse(const tsmat& weights, double beta, const ProgressLines& memo) {
    memo("Computing matrix inverse.");
    tsmat inverse = PseudoInverseFromSvd(SingularValueDecompose(identity_minus(beta, weights)), solution_cut_off);
    memo("Inverse completed.");
    return inverse;
}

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

}  // namespace

void NormalizeCentralityScores(tsvec& scores, ScoreNormalization normalization) {
    const double divisor = divisor_of(scores, normalization);
    if (divisor != 0) change_values(scores, [divisor](double x) { return x / divisor; });
}

std::optional<double> BetaFromMaxEigenvalue(const tsmat& network, double factor) {
    const std::optional lambda = LargestRealEigenvalue(network);
    if (!lambda) throw NoConvergence("Unable to calculate maximum eigenvalue.");
    return *lambda != 0 ? std::optional(factor / *lambda) : std::nullopt;
}

tsvec BetaCentralityByInverse(const tsmat& network, double beta, ScoreNormalization normalization,
                              const ProgressLines& memo) {
    const tsmat weights = tie_weights(network);
    const tsmat inverse = walk_inverse(weights, beta, memo);
    save_dataset("bonamat", inverse);
    tsvec scores = to_vector<float>(MatrixVectorProduct(inverse, getmarginals(weights).rows));
    NormalizeCentralityScores(scores, normalization);
    return scores;
}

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
    const tsmat inverse = walk_inverse(weights, beta, memo);
    const Marginals degrees = getmarginals(weights);
    return {to_vector<float>(MatrixVectorProduct(inverse, degrees.rows)),
            to_vector<float>(VectorMatrixProduct(degrees.columns, inverse))};
}

tsvec BetaCentralityByPowers(const tsmat& network, double beta, int last_power, const ProgressLines& memo) {
    const tsmat weights = tie_weights(network);
    tdvec sums(weights.nr()), walks(weights.nr(), 1);
    for (std::int64_t k = 0; k <= last_power; ++k) {
        checkpoint(k, last_power);
        memo("Calculating matrix power " + std::to_string(k));
        walks = MatrixVectorProduct(weights, walks);
        add_multiple(sums, 1, walks);
        multiply_by(walks, beta);
    }
    return to_vector<float>(sums);
}

tdvec katz_scores(const tsmat& network, double beta) {
    return getmarginals(PseudoInverse(identity_minus(beta, tie_weights(network)))).rows;
}

tdvec alternating_katz_scores(const tsmat& network, double beta) {
    const tsmat weights = tie_weights(network);
    tdvec first_step(weights.nr(), 1);
    add_multiple(first_step, beta, getmarginals(weights).rows);
    return MatrixVectorProduct(PseudoInverse(identity_minus(beta * beta, RowCrossProducts(weights))), first_step);
}

tsvec PNCentralityByInverse(tsmat network, double beta, double negweight) {
    for (float& x : network.cells()) {
        if (x < 0) x *= negweight;
    }
    return to_vector<float>(katz_scores(network, beta));
}

}  // namespace kovalt
