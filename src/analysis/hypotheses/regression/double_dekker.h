#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "analysis/hypotheses/regression/mrqap_results.h"
#include "base/random.h"
#include "core/matrix.h"
#include "numeric/significance/permuted_dyads.h"

namespace kovalt {

// Multiple regression QAP by double semi-partialling ("Sensitivity of MRQAP tests to collinearity and autocorrelation
// conditions", Psychometrika 72, 2007): each coefficient is tested by relabelling the residual of its independent on
// the others, optionally only within classes of nodes, while the other independents and the dependent stay in place.

/// Square matrices of one size. Diagonal cells never take part.
struct DekkerModel {
    tsmat dependent;
    std::vector<tsmat> independents;
    /// Any code for each node; empty: a single class.
    tivec classes;
};

struct DekkerCoefficient {
    double value = 0;
    double standardized = 0;
    /// Of the tail in which the standardized coefficient lies.
    double p_value = missing;
    double as_large = missing;
    double as_small = missing;
    /// The population standard deviation of the permuted coefficients.
    double std_err = missing;
    /// The other independents determine it (collinearity.h): it is not tested.
    bool determined = false;
};

/// A result of n x n cells that sets out its rows on demand.
struct DekkerMatrix {
    int n = 0;
    /// Row i into `row`, of n cells.
    std::function<void(int i, std::span<float> row)> set_out_row;

    /// The whole matrix.
    [[nodiscard]] tsmat operator()() const;
};

struct DekkerResults {
    /// Missing cells off the diagonal, of all independents together and of the dependent.
    std::int64_t missing_independent_cells = 0;
    std::int64_t missing_dependent_cells = 0;
    /// The cells off the diagonal where nothing is missing.
    std::int64_t observations = 0;
    double rsquare = missing;
    double adjusted_rsquare = missing;
    double rsquare_probability = missing;
    /// The independents in order; the intercept, which is not tested, last.
    std::vector<DekkerCoefficient> coefficients;
    /// Each n x n, missing on the diagonal and wherever a cell is missing. Where the networks' ties are listed they
    /// are made as they are taken, a row at a time, so that neither need be held whole.
    DekkerMatrix predicted, residuals;
};

/// The networks of a model as the cells that each lists off its diagonal, for networks read a row at a time and never
/// held whole: each is what a DekkerTieListing of n nodes finished with.
struct DekkerTies {
    int n = 0;
    /// The independents in order, then the dependent.
    std::vector<StoredCells> networks;
    /// As for DekkerModel.
    tivec classes;
};

/// Lists the ties of a network of n nodes as the sums over listed ties take them: the cells off the diagonal that are
/// not 0, in row and then column order, with their values.
class DekkerTieListing {
public:
    explicit DekkerTieListing(int n);

    /// Cell (i, j), after every cell before it in that order; cells that are 0 may be left out. False once the network
    /// can no longer be listed, and must be read whole: a cell off the diagonal is missing, infinite, not a number or
    /// a negative zero, or more than one cell in eight of the n x n would be listed.
    bool add(int i, int j, float x);
    /// The cells listed, each row ended.
    [[nodiscard]] StoredCells finish() &&;

private:
    int n_;
    std::size_t most_;
    StoredCells cells_;
};

/// Which cells the sums visit. Complete networks that are sparse are best summed over their listed ties, to the bit
/// what every cell gives; every_cell takes the pass over all of them, which the lists must match.
enum class DekkerCells { listed_where_they_serve, every_cell };

/// R-square is tested by the restricted QAP correlation of the dependent with the predictions, then each coefficient in
/// turn; all draw from `generator`, seeded once with `seed`. Proportions are (count + 1) / (counted + 1), a
/// tie counting in both tails; a permutation whose coefficient has no positive variance counts nowhere for
/// T-statistics. A coefficient whose standardized value is below 1E-7 in magnitude is shown as 0, which changes the
/// predictions by rounding at most; a constant independent's part goes to the intercept. An independent that the others
/// determine is not tested, and the tests after it draw as they would after its test. Reports each coefficient's start
/// as a progress line. Throws Stopped.
///
/// Without missing cells X'X changes only in the row of k, so a permutation of coefficient k costs `independents`
/// permuted cross-products: on sparse networks, O(n + ties) each; with missing cells, O(independents^2) a cell. The
/// fits and the residuals cost O(ties x independents^2) once on complete sparse networks, whose ties are listed once
/// and shared by every sum, and O(cells x independents^2) otherwise; the predictions and residuals are n x n.
[[nodiscard]] DekkerResults mrqap_double_dekker(DekkerModel model, TrackedStatistic statistic, int permutations,
                                                int seed, SystemGenerator& generator = system_generator,
                                                DekkerCells cells = DekkerCells::listed_where_they_serve);

/// The same test of networks of two nodes or more given as their listed ties, with the same results as the model of
/// their matrices.
[[nodiscard]] DekkerResults mrqap_double_dekker(DekkerTies ties, TrackedStatistic statistic, int permutations, int seed,
                                                SystemGenerator& generator = system_generator);

}  // namespace kovalt
