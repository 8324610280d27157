/*
 * Transforms the cells of a dataset, or fills a new one with random draws. Recoding, the Laplacian
 * and path algebra change each matrix in place and leave the walk through the dataset to
 * transform_matrices. Rotation loads its whole matrix at once, and the random command writes level
 * by level from one reused matrix.
 */
#include "algebra/functions/functions.h"
#include "algebra/functions/matrix_by_matrix.h"
#include "base/comparison.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/older_matrix.h"
#include "graph/valued_paths.h"
#include "numeric/random/distributions.h"
#include "numeric/random/generators.h"
#include "numeric/scaling/factor_rotation.h"

namespace kovalt::algebra {
namespace {

std::optional<PathOperator> path_operator(std::string_view word) {
    switch (initial_of(word)) {
        case 'S': return PathOperator::sum;
        case 'P': return PathOperator::product;
        // The second letter separates the two: MIN gives the minimum, while MAX or a bare M gives
        // the maximum.
        case 'M': return word.size() > 1 && upper_case(word[1]) == 'I' ? PathOperator::minimum : PathOperator::maximum;
        default: return std::nullopt;
    }
}

}  // namespace

void AlgRecode(Call& call) {
    tsmatds input = call.open();
    const double value = call.number_or(0);
    // Checked after the first number is read, so a line with only one number turns that value into
    // missing.
    const double replacement = call.remaining() > 0 ? call.number_or(0) : double{missing};
    transform_matrices(input, call.output, [=](tsmat& m) {
        for (float& cell : m.cells()) {
            if (NearlyEqual(cell, value)) cell = static_cast<float>(replacement);
        }
    });
}

void AlgLaplacian(Call& call) {
    tsmatds input = call.open();
    transform_matrices(input, call.output, [](tsmat& m) {
        for (int i = 1; i <= m.nr(); ++i) {
            double degree = 0;
            const std::span<float> row = m.row(i);
            for (int j = 1; j <= m.nc(); ++j) {
                if (j == i || is_missing(row[j - 1])) continue;
                degree += row[j - 1];
                // Subtracting from 0 keeps a zero cell at plain 0, where negation would give -0. A
                // first row of 9, 2, 3 becomes 5, -2, -3: its own diagonal cell is ignored and the
                // new row sums to 0.
                row[j - 1] = 0 - row[j - 1];
            }
            // Rows beyond the last column have no diagonal cell to hold their degree.
            if (i <= m.nc()) m(i, i) = static_cast<float>(degree);
        }
    });
}

void AlgPathAlgebra(Call& call) {
    const std::string source = call.word(), outer = call.word(), inner = call.word();
    const std::optional<PathOperator> choose = path_operator(outer), combine = path_operator(inner);
    if (source.empty() || !choose || !combine) {
        call.log.put("Syntax is <outfile> = opp(<infile> <outerfunc> <innerfunc>)");
        throw Refusal("  choices for outerfunc and innerfunc are: SUM, PROD, MIN, MAX");
    }
    tsmatds input = open_dataset(source);
    // The outer function chooses among paths and the inner one combines the ties along a path, so
    // their order matters.
    transform_matrices(input, call.output, [&](tsmat& m) { FloydPathAlgebra(m, {*choose, *combine}); });
}

void AlgRotate(Call& call) {
    auto loadings = call.load<smatrix>();
    const bool quartimax = initial_of(call.word()) == 'Q';
    VarimaxRotate(loadings, loadings.nc(), quartimax ? RotationCriterion::quartimax : RotationCriterion::varimax);
    loadings.title = quartimax ? "QUARTIMAX rotation" : "VARIMAX rotation";
    loadings.save(call.output);
}

void AlgRandom(Call& call) {
    // Each size is read in its own turn and is 1 if left out; the word for the distribution comes
    // last.
    const int rows = call.size_or(1, "rows"), columns = call.size_or(1, "columns");
    const int levels = call.size_or(1, "levels");
    const bool normal = initial_of(call.word()) == 'N';
    require_holdable(rows, columns, levels);
    system_generator.randomize();
    int drawn = 0;
    // A seed of 0 would continue generators that were never started, which give only zeros.
    while (drawn == 0) drawn = system_generator.below(32000);
    Seed seed(-drawn);
    DatasetWriter writer(call.output);
    tsmat m(rows, columns);
    for (int level = 1; level <= levels; ++level) {
        checkpoint(level, levels);
        // Every cell is drawn anew for each level, with one seed running on through all of them,
        // so the levels do not repeat one another.
        for (float& cell : m.cells()) {
            cell = normal ? static_cast<float>(NormalDeviate(seed)) : CombinedCongruentialRandom(seed);
        }
        writer.append(m);
    }
    writer.finish();
}

}  // namespace kovalt::algebra
