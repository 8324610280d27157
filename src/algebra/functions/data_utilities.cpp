/*
 * Turns vectors into diagonal matrices, carries missing cells from one dataset to another, and
 * writes randomized versions of a network. Arguments come off the Call one by one, so the reading
 * calls must stay in the order in which the language lists them. An empty argument list ends in a
 * Refusal that carries the syntax. The diagonal matrix is saved whole, while the other two results
 * are written matrix by matrix.
 */
#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "algebra/functions/matrix_by_matrix.h"
#include "core/matrix_tests.h"
#include "graph/fixed_marginals.h"
#include "storage/dataset_names.h"

namespace kovalt::algebra {
namespace {

// A row or column of n cells becomes an n by n matrix with the vector's labels on both dimensions:
// the row (4, 7) gives m(1, 1) = 4 and m(2, 2) = 7. A single cell counts as a row, so its column
// label is the one kept.
void diagonal_matrix(Call& call, std::string_view syntax) {
    if (call.peek().empty()) throw Refusal(std::string(syntax));
    const tsmat v = call.load();
    const bool is_row = v.nr() == 1;
    if (!is_row && v.nc() != 1) throw Refusal("Input dataset should be either a row or column vector.");
    const int n = is_row ? v.nc() : v.nr();
    tsmat m(n, n);
    m.rdvn = m.cdvn = is_row ? v.cdvn : v.rdvn;
    for (int i = 1; i <= n; ++i) m(i, i) = is_row ? v(1, i) : v(i, 1);
    save_dataset(call.output, m);
}

/// Five times the fewer of the ties (cells of 1) and the other cells, the diagonal of a square matrix left out.
std::int64_t default_steps(const timat& m) {
    std::int64_t ones = 0, others = 0;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (m.IsSquare() && i == j) continue;
            (m(i, j) == 1 ? ones : others) += 1;
        }
    }
    // A 4 by 4 matrix with 3 ties has 9 other cells off the diagonal, which gives 5 * 3 = 15
    // steps. Without ties, or without other cells, the result is 0.
    return 5 * std::min(ones, others);
}

}  // namespace

void AlgDiagonal(Call& call) { diagonal_matrix(call, "Syntax is <outfile> = diag(<infile>)"); }
void AlgJoinDiagonal(Call& call) { diagonal_matrix(call, "Syntax is <outfile> = joinmats(<infile>)"); }

void AlgCopyMissing(Call& call) {
    if (call.peek().empty()) {
        call.log.put("Syntax is <outfile> = copymissing(<datamatrix> <patternmatrix)");
        call.log.put("  <datamatrix> contains the data values that will appear in the output file");
        throw Refusal("  <patternmatrix> is the dataset that contains the missing values");
    }
    const std::string data_name = call.word(), pattern_name = call.required();
    tsmatds data = open_dataset(data_name), pattern = open_dataset(pattern_name);
    // The matrix counts must agree too, because the pattern is loaded below by the number of the
    // data matrix in hand.
    if (data.nr() != pattern.nr() || data.nc() != pattern.nc() || data.nm() != pattern.nm())
        throw Refusal("Matrices must be the same dimensions.");
    const std::string title = BaseFileName(data_name) + " with missing values drawn from " + pattern_name;
    transform_matrices(data, call.output, [&](tsmat& m, int k) {
        pattern.loaddat(k);
        // A cell missing in either dataset ends up missing; the pattern's present values are never
        // used.
        std::ranges::transform(m.cells(), pattern.cells(), m.cells().begin(),
                               [](float own, float mask) { return is_missing(mask) ? float{missing} : own; });
        m.title = title;
    });
}

void AlgRandomize(Call& call) {
    if (call.peek().empty())
        throw Refusal("Syntax is <outfile> = randomize(<infile>[# of matrices][# of steps][p(rect)])");
    auto m = call.load<timat>();
    const int matrices = call.size_or(1, "matrices");
    if (matrices < 1) throw Refusal("ERROR: The number of matrices must be at least 1.");
    const std::string steps_word = call.word();
    // An absent, unreadable or negative number of steps becomes 0, and 0 asks for the default.
    std::int64_t steps = std::max<std::int64_t>(0, parse_int64(steps_word).value_or(0));
    const float rectangles = static_cast<float>(call.number_or(1));
    const bool rectangular = !m.IsSquare();
    if (steps == 0) steps = default_steps(m);
    call.log.println("Number of steps = {}", steps);

    const SwapOptions options{.steps = steps,
                              .rectangle_probability = rectangles,
                              .diagonal = rectangular ? Diagonal::included : Diagonal::excluded,
                              .loops_allowed = rectangular,
                              .symmetric = IsSymmetric(m)};
    system_generator.randomize();
    DatasetWriter writer(call.output);
    for (int k = 1; k <= matrices; ++k) {
        checkpoint(k, matrices);
        // The input is not reloaded between rounds, so each matrix starts from the one before it,
        // under options worked out once from the input.
        RandomizeFixedMarginals(m, options);
        writer.append(m);
    }
    // The input's matrix labels describe its own matrices, not the randomized ones written here.
    m.mdvn.clear();
    writer.finish(m);
}

}  // namespace kovalt::algebra
