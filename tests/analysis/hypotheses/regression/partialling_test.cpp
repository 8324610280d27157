/*
 * Checks multiple regression on networks by partialling against a direct computation. The helpers
 * take residuals by least squares, correlate them cell by cell under each relabelling, and compare
 * the proportions with those of mrqap_by_partialling for the same seed. The R-square test and then
 * each independent in turn draw from one generator, so the replay must make its calls in that same
 * order. Further tests hold the observed fit and the predictions of sparse networks to the bits of
 * a full pass, check how missing cells are filled, and play the two menu commands.
 */
#include "analysis/hypotheses/regression/partialling.h"

#include <bit>

#include "analysis/hypotheses/regression/normal_equations.h"
#include "analysis/hypotheses/regression/valued_network.h"
#include "analysis/hypotheses/textbook_regression.h"
#include "driver/command_test.h"
#include "platform/error.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using namespace testing;

using Matrix = std::vector<std::vector<double>>;

// Copies a matrix counted from 1 into nested vectors counted from 0, widening its cells to double.
// A missing cell is copied as the number that marks it, so gaps must be filled beforehand.
Matrix cells_of(const tsmat& m) {
    Matrix cells(m.nr(), std::vector<double>(m.nc()));
    for (int i = 0; i < m.nr(); ++i) {
        for (int j = 0; j < m.nc(); ++j) cells[i][j] = m(i + 1, j + 1);
    }
    return cells;
}

/// What the predictors leave unexplained of the target, off the diagonal, by the normal equations.
Matrix residual(const std::vector<Matrix>& predictors, const Matrix& target) {
    const std::size_t n = target.size();
    // With no predictors the target is returned as it is, not centred and with its diagonal. That
    // does no harm to the correlations, which leave out the diagonal and do not depend on the
    // mean.
    if (predictors.empty()) return target;
    Rows cases;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            std::vector<double> c;
            for (const Matrix& x : predictors) c.push_back(x[i][j]);
            c.push_back(target[i][j]);
            cases.push_back(c);
        }
    }
    // The result has one slope for each predictor, in their order, and then the intercept, which
    // is why the fitted value below starts from b[predictors.size()].
    const std::vector<double> b = textbook_regression(cases);
    // The diagonal is never written after this, so it stays 0.
    Matrix r(n, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            double fitted = b[predictors.size()];
            for (std::size_t l = 0; l < predictors.size(); ++l) fitted += b[l] * predictors[l][i][j];
            r[i][j] = target[i][j] - fitted;
        }
    }
    return r;
}

// Correlates the cells of a with those of b, relabelling the rows and columns of b by the same
// order. As p is a permutation, cells off the diagonal stay off it, so skipping i == j leaves out
// the same diagonal in both matrices.
double correlation(const Matrix& a, const Matrix& b, const ReplayedShuffles::Order& p) {
    double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < a.size(); ++j) {
            if (i == j) continue;
            const double x = a[i][j], y = b[p[i]][p[j]];
            n += 1, sa += x, sb += y, saa += x * x, sbb += y * y, sab += x * y;
        }
    }
    // These are the centred sums: for x = 1, 2, 3 the sum of squares is 14 - 6 * 6 / 3 = 2. A
    // constant matrix would give 0 / 0, so callers need networks that vary.
    return (sab - sa * sb / n) / std::sqrt((saa - sa * sa / n) * (sbb - sb * sb / n));
}

/// The QAP proportions, with the observed order as one more permutation. Each test starts from the identity, while
/// the generator carries on from the last test.
std::pair<double, double> qap(const Matrix& a, const Matrix& b, ReplayedShuffles& shuffles, int permutations) {
    // restart() puts back the identity order only. The shuffles are taken by reference so that the
    // generator's state passes on to the next test.
    Tails tails{correlation(a, b, shuffles.restart().order())};
    for (int t = 0; t < permutations; ++t) tails.add(correlation(a, b, shuffles.swap_with_later()));
    // Counting the observed order means that no proportion can be 0: with 150 permutations of
    // which 7 reach the observed value, the result is 8 / 151.
    return {(tails.large + 1) / (permutations + 1), (tails.small + 1) / (permutations + 1)};
}

// Replays a whole run of mrqap_by_partialling: first R-square, as the correlation of the dependent
// with its predictions, then one test for each independent. The model must have no missing cells,
// because neither residual nor correlation looks for them.
void expect_brute_force(const DyadicModel& model, Partialling method) {
    constexpr int permutations = 150;
    constexpr std::uint32_t seed = 31;
    const Matrix y = cells_of(model.dependent);
    std::vector<Matrix> xs;
    for (const tsmat& x : model.independents) xs.push_back(cells_of(x));

    const Matrix unexplained = residual(xs, y);
    Matrix predicted = y;
    for (std::size_t i = 0; i < y.size(); ++i) {
        // What the residual leaves of y is the prediction. Its diagonal is set to 0 because y's
        // own diagonal would otherwise show through.
        for (std::size_t j = 0; j < y.size(); ++j) predicted[i][j] = i == j ? 0 : y[i][j] - unexplained[i][j];
    }
    ReplayedShuffles shuffles(model.dependent.nr(), seed);
    PartiallingResults results = mrqap_by_partialling(model, method, permutations, seed);
    const tsmat expected = results.take_expected();
    // This must be the first qap call on the stream. If an independent were tested before it,
    // every proportion after that would come from other shuffles.
    EXPECT_DOUBLE_EQ(results.rsquare_probability, qap(y, predicted, shuffles, permutations).first);
    for (std::size_t k = 0; k < xs.size(); ++k) {
        std::vector<Matrix> others = xs;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(k));
        // Full partialling takes the other independents out of the dependent too, while
        // semi-partialling keeps the dependent as it is. With a single independent nothing can be
        // taken out, and both methods correlate the raw matrices.
        const Matrix first = method == Partialling::full && !others.empty() ? residual(others, y) : y;
        const auto [as_large, as_small] =
            qap(first, xs.size() == 1 ? xs[k] : residual(others, xs[k]), shuffles, permutations);
        EXPECT_DOUBLE_EQ(results.independents[k].as_large, as_large) << k;
        EXPECT_DOUBLE_EQ(results.independents[k].as_small, as_small) << k;
    }
    for (std::size_t i = 1; i <= y.size(); ++i) {
        for (std::size_t j = 1; j <= y.size(); ++j) {
            // The tolerance allows for the predictions being held in single precision, whereas the
            // proportions above are ratios of counts and are compared as doubles.
            EXPECT_NEAR(expected(i, j), predicted[i - 1][j - 1], 1e-5);
        }
    }
}

TEST(Partialling, TestsEachResidualAgainstTheDependentOrItsResidualFromOneStream) {
    const auto net = [](unsigned seed) { return random_network(7, 0.4, Ties::directed, seed); };
    for (const Partialling method : {Partialling::full, Partialling::semi}) {
        SCOPED_TRACE(method == Partialling::full ? "full" : "semi");
        tsmat valued = net(4);
        // Values other than 0 and 1, one of them negative, make the residuals depend on the
        // strength of ties and not just on their presence.
        valued(1, 2) = 3.5f, valued(6, 3) = -2;
        // Three independents make four tests in a row from one stream; the single independent
        // after it takes the branch without residuals.
        expect_brute_force({net(1), {net(2), net(3), valued}}, method);
        expect_brute_force({net(1), {valued}}, method);
    }
}

// Sparse networks, a missing cell filled with its matrix's mean among them, are relabelled at the cost of their ties.
TEST(Partialling, SparseNetworksGiveWhatEveryCellGives) {
    const auto net = [](unsigned seed) { return random_network(50, 0.04, Ties::directed, seed); };
    for (const Partialling method : {Partialling::full, Partialling::semi}) {
        SCOPED_TRACE(method == Partialling::full ? "full" : "semi");
        DyadicModel gappy{net(11), {net(12), net(13)}};
        // Filling must come before the comparison. It leaves one cell holding a fraction among
        // cells of 0 and 1, which is a tie like the others when the network is relabelled.
        gappy.independents[0](3, 8) = NA;
        fill_with_means(gappy);
        expect_brute_force({net(11), {net(12)}}, method);
        expect_brute_force(gappy, method);
    }
}

// The observed fit of sparse networks comes from their ties alone; it must be that of every cell, to the bit.
TEST(Partialling, TheObservedFitOfSparseValuedNetworksIsThatOfEveryCell) {
    const int n = 60;
    const auto valued = [&](unsigned seed) { return valued_sparse_network(n, seed); };
    // With the first cell off the diagonal 0 everywhere, or a tie of the independent.
    for (const bool first_tie : {false, true}) {
        SCOPED_TRACE(first_tie);
        DyadicModel model{valued(1), {valued(2)}};
        if (first_tie) model.independents[0](1, 2) = 1.3f;
        RegressionSums sums(1);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                // The cases are added in row order because rounding makes the sums depend on the
                // order, and the comparisons below accept no difference at all.
                if (i != j) sums.add(std::vector{model.independents[0](i, j), model.dependent(i, j)});
            }
        }
        const RegressionFit every_cell = SolveRegressionNormalEquations(sums);
        // With 0 permutations just the observed fit is worked out.
        const PartiallingResults results = mrqap_by_partialling(model, Partialling::semi, 0, 1);
        EXPECT_EQ(results.observations, sums.cases());
        EXPECT_EQ(results.rsquare, every_cell.rsquare);
        // The coefficients of the fit are counted from 1, slopes first: with one independent, 1 is
        // the slope and 2 the intercept.
        EXPECT_EQ(results.intercept.value, every_cell.coefficients[2]);
        EXPECT_EQ(results.independents[0].value, every_cell.coefficients[1]);
    }
}

// The predictions are set out around the intercept from the ties; each cell must be what the fit gives it, in single
// precision, to the bit, and the diagonal 0. On 8 nodes the diagonal alone is more than an eighth of the cells.
TEST(Partialling, EachPredictionIsThatOfTheFit) {
    for (const auto& [n, independents] : {std::pair{50, 1}, {50, 2}, {8, 1}}) {
        DyadicModel model{valued_sparse_network(n, 3), {valued_sparse_network(n, 4), valued_sparse_network(n, 5)}};
        model.independents.resize(independents);
        // A stored negative zero must predict the same as an empty cell, namely the intercept.
        model.independents[0](7, 3) = -0.0F;
        PartiallingResults results = mrqap_by_partialling(model, Partialling::semi, 0, 1);
        const tsmat expected_values = results.take_expected();
        int wrong = 0;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                // The sum starts from the intercept and takes the independents in order, all in
                // double, and is rounded to single once at the end. Another order could change the
                // last bit.
                double fitted = results.intercept.value;
                for (int l = 0; l < independents; ++l)
                    fitted += results.independents[l].value * model.independents[l](i, j);
                const float expected = i == j ? 0 : static_cast<float>(fitted);
                // Comparing bits also tells 0 from -0, which == would take as equal.
                wrong += std::bit_cast<std::uint32_t>(expected_values(i, j)) != std::bit_cast<std::uint32_t>(expected);
            }
        }
        EXPECT_EQ(wrong, 0) << n << " " << independents;
    }
}

TEST(Partialling, MissingCellsTakeTheMeanOfTheirMatrix) {
    DyadicModel model{matrix_of({{5, 1, NA}, {3, 9, 2}, {4, NA, 7}}), {matrix_of({{0, NA, 4}, {2, 0, 1}, {3, 1, 0}})}};
    fill_with_means(model);
    // The mean is over the known cells off the diagonal: (4 + 2 + 1 + 3 + 1) / 5 = 2.2 here, and
    // (1 + 3 + 2 + 4) / 4 = 2.5 for the dependent.
    EXPECT_TRUE(has_cells(model.independents[0], {{0, 2.2, 4}, {2, 0, 1}, {3, 1, 0}}));
    EXPECT_TRUE(has_cells(model.dependent, {{5, 1, 2.5}, {3, 9, 2}, {4, 2.5, 7}}));
    // The first call filled these cells, so they are made missing again. With the diagonal
    // included, 5, 9 and 7 join the mean, which becomes 31 / 7.
    model.dependent(1, 3) = model.dependent(3, 2) = NA;
    model.diagonal = Diagonal::included;
    fill_with_means(model);
    EXPECT_TRUE(has_cells(model.dependent, {{5, 1, 31 / 7.}, {3, 9, 2}, {4, 31 / 7., 7}}));
    // A matrix without a single known cell has no mean to fill in, so it is refused.
    model.independents[0] = tsmat(3, 3, NA);
    EXPECT_THROW(fill_with_means(model), Error);
}

class PartiallingCommand : public CommandTest {
protected:
    PartiallingCommand() {
        // Off the diagonal: x = 0 1 1 2 0 3 against y = 1 3 2 5 0 7.
        write_dataset("y", {{9, 1, 3}, {2, 9, 5}, {0, 7, 9}});
        write_dataset("x", {{0, 0, 1}, {1, 0, 2}, {0, 3, 0}});
    }

    Transcript regress(const std::string& handler, const std::string& lines) {
        return play("command " + handler + "\nset InputDep = y\nset InputInd = x.##h\n" + lines + "\nok");
    }
};

TEST_F(PartiallingCommand, ReportsTheFitAndSavesThePredictions) {
    // By hand: b = 15 / (41 / 6) = 90 / 41, a = 3 - 7b / 6 and R-square = 15^2 / (41 / 6 * 34).
    const Transcript semi = regress("DekkerPartialling1Click", "set NoPerms = 1");
    EXPECT_THAT(semi.log(), HasSubstr(R"(
Independent variables:                  X



MODEL FIT

R-square   Adj R-Sqr    # of Obs
-------- ----------- -----------
   0.968       0.961           6


REGRESSION COEFFICIENTS

              Un-stdized Standardized
 Independent Coefficient  Coefficient
 ----------- ----------- ------------
   Intercept    0.439024     0.000000
           X    2.195122     0.984092
)"));
    EXPECT_THAT(semi.memos, ElementsAre(StartsWith("R-square = 0.968, p = ")));
    const tsmat expected = read_dataset("mrqap-predicted");
    // Each cell is (18 + 90x) / 41, so x = 2 in row 2, column 3 gives 198 / 41. The diagonal is 0,
    // although y has 9 there.
    EXPECT_TRUE(has_cells(expected, {{0, 18 / 41., 108 / 41.}, {108 / 41., 0, 198 / 41.}, {18 / 41., 288 / 41., 0}}));
    EXPECT_EQ(expected.title, "Expected values based on multiple regression QAP");

    const Transcript full = regress("FullPartialling1Click", "set NoPerms = 20\nset RandomSeed = 3");
    EXPECT_THAT(full.memos, ElementsAre("R-square = 0.968"));
    EXPECT_THAT(full.log(), AllOf(HasSubstr("MULTIPLE REGRESSION QAP VIA FULL PARTIALLING"),
                                  HasSubstr("Number of permutations performed: 20\n"),
                                  ContainsRegex("\n   Intercept    0.439024    0.000000 *\n"),
                                  ContainsRegex("\n           X    2.195122    0.984092        0.[0-9]{3}")));
}

TEST_F(PartiallingCommand, RefusalsEndWithAMessageAndNoResult) {
    write_dataset("pair", {{0, 1}, {2, 0}});
    // The fixture's matrices are 3 by 3, so pair clashes with x or with y depending on the field
    // it is given to. An empty list of independents gets the message about the size of Y.
    const std::pair<std::string, std::string> table[] = {
        {"set InputInd = x pair", "Not all X matrices are the same size."},
        {"set InputDep = pair", "Y matrix not the same size as the X matrices."},
        {"set InputInd =", "Y matrix not the same size as the X matrices."},
        {"set InputInd = absent", "Dataset ABSENT not found."},
        {"set NoPerms = many", "Not a valid integer: many"},
    };
    for (const auto& [lines, message] : table) {
        const Transcript t = regress("FullPartialling1Click", lines);
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_THAT(t.logs, IsEmpty());
    }
    EXPECT_FALSE(HeaderFileExists("mrqap-predicted"));
}

}  // namespace
}  // namespace kovalt::test
