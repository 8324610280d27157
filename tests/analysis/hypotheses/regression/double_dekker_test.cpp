/*
 * Checks a permutation regression on networks in two ways: against a slow recomputation that
 * refits a textbook regression for each relabelling, and against the same routine told to visit
 * every cell. The recomputation replays the random stream, first for the R-square test and then
 * for each independent in turn, so a change in the order or number of draws changes the expected
 * proportions. The later tests drive the dialog command, partly on three-node data that can be
 * worked by hand, and read back its log, messages and saved datasets.
 */
#include "analysis/hypotheses/regression/double_dekker.h"

#include <cstring>
#include <utility>

#include "analysis/hypotheses/textbook_regression.h"
#include "base/statistics.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"
#include "valued_network.h"

namespace kovalt::test {
namespace {

using namespace testing;

using Order = ReplayedShuffles::Order;

/// Within each class, taken in the order in which classes first occur, the nodes take the places of a shuffled list
/// of that class, which carries on from its last shuffle; one generator serves all classes.
class ClassShuffles {
public:
    // Classes {2, 1, 2, 1, 1, 2, 1} give codes_ {2, 1} and members_ {0, 2, 5} and {1, 3, 4, 6}.
    // The class met first is shuffled first, whatever its code, so sorting the codes would hand
    // the random numbers to other nodes.
    ClassShuffles(const std::vector<int>& classes, std::uint32_t seed) : state_(seed) {
        for (int i = 0; i < static_cast<int>(classes.size()); ++i) {
            const auto met = std::ranges::find(codes_, classes[i]);
            if (met == codes_.end()) codes_.push_back(classes[i]), members_.emplace_back();
            members_[std::ranges::find(codes_, classes[i]) - codes_.begin()].push_back(i);
        }
        restart();
    }
    // Puts the lists back in node order but leaves state_ alone, so the next shuffle goes on with
    // the generator where the last draw left it.
    void restart() { lists_ = members_; }
    // p[i] is the node whose values node i takes, and it belongs to i's own class. The lists are
    // not reset between calls, so each result depends on the ones before it.
    Order next() {
        Order p(lists_.size() == 0 ? 0 : count());
        for (std::size_t c = 0; c < lists_.size(); ++c) {
            Order& list = lists_[c];
            for (std::size_t i = 0; i < list.size(); ++i) {
                // One draw is spent on each place, even the last, which can only stay; skipping it
                // would shift the stream for what follows. The 32-bit state wraps on overflow, and
                // the 64-bit product shifted down lands in 0 to size - i - 1. With 4 nodes, i = 1
                // and a state of 2^31, the offset is 3 / 2 rounded down, so places 1 and 2 swap.
                state_ = state_ * 134775813u + 1;
                std::swap(list[i], list[i + (static_cast<std::uint64_t>(state_) * (list.size() - i) >> 32)]);
            }
            for (std::size_t r = 0; r < list.size(); ++r) p[members_[c][r]] = list[r];
        }
        return p;
    }

private:
    std::size_t count() const {
        std::size_t n = 0;
        for (const Order& m : members_) n += m.size();
        return n;
    }

    std::vector<int> codes_;
    std::vector<Order> members_, lists_;
    std::uint32_t state_;
};

bool present(double x) { return x < 1e37; }

/// The coefficient of the first column, its variance and its standardized value, by the textbook.
std::array<double, 3> first_coefficient(const Rows& cases) {
    const std::vector<double> fit = textbook_regression(cases);
    Rows on_others;
    double sy = 0, syy = 0, sx = 0, sxx = 0;
    for (const auto& c : cases) {
        std::vector<double> row(c.begin() + 1, c.end() - 1);
        row.push_back(c.front());
        on_others.push_back(row);
        sx += c.front(), sxx += c.front() * c.front(), sy += c.back(), syy += c.back() * c.back();
    }
    const double n = static_cast<double>(cases.size());
    const double sst_x = sxx - sx * sx / n, sst_y = syy - sy * sy / n;
    // A lone independent has nothing to be regressed on, so its whole sum of squares counts as
    // unexplained. Otherwise the first column is the target of the extra regression, which is why
    // it was moved to the end of each row.
    const double unexplained_x = cases.front().size() > 2 ? (1 - textbook_regression(on_others).back()) * sst_x : sst_x;
    // The row length equals the number of fitted parameters, the dependent's column standing in
    // for the intercept. Three independents and 50 cases give rows of 4 and 46 degrees of freedom.
    const double mse = (1 - fit.back()) * sst_y / (n - static_cast<double>(cases.front().size()));
    return {fit[0], mse / unexplained_x, fit[0] * std::sqrt(sst_x / sst_y)};
}

struct Case {
    const char* name;
    DekkerModel model;
    TrackedStatistic statistic;
};

void expect_brute_force(const Case& c) {
    SCOPED_TRACE(c.name);
    constexpr int permutations = 60;
    constexpr std::uint32_t seed = 17;
    const DekkerModel& model = c.model;
    const int n = model.dependent.nr();
    const std::size_t nx = model.independents.size();
    // One gap in the dependent or in any independent drops the cell from the regressions of all of
    // them.
    const auto complete = [&](int i, int j) {
        if (i == j || !present(model.dependent(i + 1, j + 1))) return false;
        for (const tsmat& x : model.independents) {
            if (!present(x(i + 1, j + 1))) return false;
        }
        return true;
    };
    std::vector<int> classes(n, 1);
    for (int i = 0; i < n && !model.classes.isempty(); ++i) classes[i] = model.classes[i + 1];

    const DekkerResults results = mrqap_double_dekker(model, c.statistic, permutations, seed);
    const tsmat predicted = results.predicted();
    ClassShuffles shuffles(classes, seed);
    // The R-square test: the correlation of the dependent with the relabelled predictions, where both are present.
    const auto prediction_correlation = [&](const Order& p) {
        tcorr pairs;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                // Only the predictions are relabelled, so their gaps move about while those of the
                // dependent stay, and the number of pairs can differ between relabellings.
                const double y = model.dependent(i + 1, j + 1), fitted = predicted(p[i] + 1, p[j] + 1);
                if (i != j && present(y) && present(fitted)) pairs.addcase(y, fitted);
            }
        }
        return pairs.calc().corr;
    };
    Order identity(n);
    std::iota(identity.begin(), identity.end(), 0);
    Tails fit_tails{prediction_correlation(identity)};
    for (int t = 0; t < permutations; ++t) fit_tails.add(prediction_correlation(shuffles.next()));
    // Adding one above and below counts the observed labelling among the outcomes: if 5 of the 60
    // relabellings reach the observed correlation, the probability is 6 / 61, and it cannot fall
    // below 1 / 61.
    EXPECT_DOUBLE_EQ(results.rsquare_probability, (fit_tails.large + 1) / (permutations + 1));
    // The coefficient tests begin from ordered lists but go on with the stream where the R-square
    // test stopped. This happens once, ahead of the loop: the second independent carries on from
    // the lists the first one left.
    shuffles.restart();
    for (std::size_t k = 0; k < nx; ++k) {
        // The residual of independent k on the others, over the complete cells.
        Rows on_others;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                if (!complete(i, j)) continue;
                std::vector<double> row;
                for (std::size_t l = 0; l < nx; ++l) {
                    if (l != k) row.push_back(model.independents[l](i + 1, j + 1));
                }
                row.push_back(model.independents[k](i + 1, j + 1));
                on_others.push_back(row);
            }
        }
        const std::vector<double> b = textbook_regression(on_others);
        std::vector<std::vector<double>> residual(n, std::vector<double>(n, NA));
        // r counts complete cells in the same row-by-row order in which on_others was filled, so
        // both loops must skip the same cells. The skipped ones keep NA.
        for (int i = 0, r = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                if (!complete(i, j)) continue;
                // b holds nx - 1 slopes and then the intercept. For a lone independent the
                // intercept is b[0], the loop adds nothing and the residual is the deviation from
                // the mean.
                double fitted = b[nx - 1];
                for (std::size_t l = 0; l + 1 < nx; ++l) fitted += b[l] * on_others[r][l];
                residual[i][j] = static_cast<float>(on_others[r++].back() - fitted);
            }
        }
        const auto statistic = [&](const Order& p) {
            Rows cases;
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    // The residual comes from the relabelled cell and the rest of the row from the
                    // cell itself, so both must be complete; with gaps, the case count varies
                    // between relabellings.
                    if (!complete(i, j) || !complete(p[i], p[j])) continue;
                    std::vector<double> row{residual[p[i]][p[j]]};
                    for (std::size_t l = 0; l < nx; ++l) {
                        if (l != k) row.push_back(model.independents[l](i + 1, j + 1));
                    }
                    row.push_back(model.dependent(i + 1, j + 1));
                    cases.push_back(row);
                }
            }
            const auto [coefficient, variance, standardized] = first_coefficient(cases);
            // A standardized value under 1e-7 is taken for rounding noise around zero. Setting the
            // coefficient to exactly 0 makes such relabellings tie, where noise of either sign
            // would push them into one tail or the other.
            const double kept = std::abs(standardized) < 1e-7 ? 0 : coefficient;
            return std::pair{c.statistic == TrackedStatistic::betas ? kept : kept / std::sqrt(variance), kept};
        };
        Tails tails{statistic(identity).first};
        // The expected standard error is the spread of the relabelled coefficients, with the
        // observed one left out, and it uses the coefficient even when the tails track the
        // t-statistic.
        tunivariate coefficients;
        for (int t = 0; t < permutations; ++t) {
            const auto [tracked, coefficient] = statistic(shuffles.next());
            tails.add(tracked);
            coefficients.addcase(coefficient);
        }
        const DekkerCoefficient& found = results.coefficients[k];
        EXPECT_DOUBLE_EQ(found.as_large, (tails.large + 1) / (permutations + 1)) << k;
        EXPECT_DOUBLE_EQ(found.as_small, (tails.small + 1) / (permutations + 1)) << k;
        EXPECT_NEAR(found.std_err, coefficients.calc().sd, 1e-6 * coefficients.calc().sd) << k;
    }
}

TEST(DoubleDekker, TestsEachResidualWithinItsClassesFromOneSeed) {
    const auto net = [](unsigned seed) { return random_network(7, 0.45, Ties::directed, seed); };
    tsmat valued = net(4);
    valued(1, 2) = 3.5f, valued(6, 3) = -2, valued(2, 5) = 1e4;
    tsmat gappy = net(5);
    gappy(1, 3) = gappy(4, 2) = NA;
    tsmat y = net(1);
    y(2, 6) = NA;
    y(3, 1) = 4;
    const Case cases[] = {
        {"t-statistics", {net(1), {net(2), valued, net(3)}}, TrackedStatistic::t_statistics},
        {"betas", {net(1), {valued, net(2)}}, TrackedStatistic::betas},
        {"missing cells", {y, {gappy, valued}}, TrackedStatistic::t_statistics},
        {"classes", {net(1), {net(2), valued}, tivec{2, 1, 2, 1, 1, 2, 1}}, TrackedStatistic::betas},
    };
    for (const Case& c : cases) expect_brute_force(c);
}

// Every test of the run draws from the generator it is given: the same stream as the shared one's, which stays put.
TEST(DoubleDekker, DrawsFromTheGeneratorItIsGiven) {
    const auto net = [](unsigned seed) { return random_network(7, 0.45, Ties::directed, seed); };
    const DekkerModel model{net(1), {net(2), net(3)}, tivec{2, 1, 2, 1, 1, 2, 1}};
    const std::uint32_t former = std::exchange(RandSeed, 99);
    SystemGenerator own;
    const DekkerResults mine = mrqap_double_dekker(model, TrackedStatistic::t_statistics, 60, 17, own);
    // This has to be checked before the second run, which draws from the shared generator and
    // moves RandSeed. Afterwards both generators must stand at the same state, as they do when the
    // two runs draw alike from seed 17.
    EXPECT_EQ(RandSeed, 99u);
    const DekkerResults shared = mrqap_double_dekker(model, TrackedStatistic::t_statistics, 60, 17);
    EXPECT_EQ(own.state(), RandSeed);
    EXPECT_EQ(mine.rsquare_probability, shared.rsquare_probability);
    for (std::size_t k = 0; k < model.independents.size(); ++k) {
        EXPECT_EQ(mine.coefficients[k].as_large, shared.coefficients[k].as_large) << k;
        EXPECT_EQ(mine.coefficients[k].std_err, shared.coefficients[k].std_err) << k;
    }
    RandSeed = former;
}

// Sparse networks are relabelled at the cost of their ties, complete ones by cross-products around each matrix's
// background; with a missing cell, over every cell.
TEST(DoubleDekker, SparseNetworksGiveWhatEveryCellGives) {
    const auto net = [](unsigned seed) { return random_network(60, 0.03, Ties::directed, seed); };
    tsmat valued = net(8);
    for (float& cell : valued.cells()) cell *= 2.5f;
    valued(3, 7) = -4;
    tsmat gappy = net(9);
    gappy(5, 6) = NA;
    const Case cases[] = {
        {"sparse, t-statistics", {net(6), {net(7), valued}}, TrackedStatistic::t_statistics},
        {"sparse, one independent", {net(6), {net(7)}}, TrackedStatistic::betas},
        {"sparse, missing cells", {net(6), {gappy, net(7)}}, TrackedStatistic::t_statistics},
    };
    for (const Case& c : cases) expect_brute_force(c);
}

/// The same figures, predictions and residuals, to the bit.
void expect_same_results(const DekkerResults& found, const DekkerResults& expected) {
    EXPECT_EQ(found.observations, expected.observations);
    EXPECT_EQ(found.missing_independent_cells + found.missing_dependent_cells, 0);
    EXPECT_EQ(found.rsquare, expected.rsquare);
    EXPECT_EQ(found.adjusted_rsquare, expected.adjusted_rsquare);
    EXPECT_EQ(found.rsquare_probability, expected.rsquare_probability);
    ASSERT_EQ(found.coefficients.size(), expected.coefficients.size());
    for (std::size_t k = 0; k < found.coefficients.size(); ++k) {
        const DekkerCoefficient &a = found.coefficients[k], &b = expected.coefficients[k];
        const std::array figures{a.value, a.standardized, a.p_value, a.as_large, a.as_small, a.std_err};
        const std::array others{b.value, b.standardized, b.p_value, b.as_large, b.as_small, b.std_err};
        for (std::size_t f = 0; f < figures.size(); ++f) EXPECT_EQ(figures[f], others[f]) << k << " " << f;
    }
    for (const auto& [mine, theirs] :
         {std::pair{&found.predicted, &expected.predicted}, std::pair{&found.residuals, &expected.residuals}}) {
        const tsmat a = (*mine)(), b = (*theirs)();
        ASSERT_EQ(a.cells().size(), b.cells().size());
        // Comparing bytes is stricter than comparing values: it tells 0 from -0. The size check
        // above keeps it from reading past the end of a smaller matrix.
        EXPECT_EQ(std::memcmp(a.cells().data(), b.cells().data(), a.cells().size_bytes()), 0);
    }
}

// Complete sparse networks are summed over the ties they list, each run of empty cells at once: every figure and
// every cell saved is that of the pass over every cell, whether the first case is a tie, the networks are mirrored,
// classes confine the relabelling, or the permuted products must visit every cell.
TEST(DoubleDekker, TheListedTiesGiveWhatEveryCellGivesToTheBit) {
    const int n = 70;
    const tsmat x = valued_sparse_network(n, 3), z = valued_sparse_network(n, 4), y = valued_sparse_network(n, 5);
    tsmat tied_first = y;
    tied_first(1, 2) = 2.5f;
    const auto mirrored = [&](const tsmat& m) {
        tsmat both = m;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j < i; ++j) both(j, i) = both(i, j);
        }
        return both;
    };
    // Each lists fewer than one cell in eight, but together they are too many for the predictions' departures.
    const auto sparse = [&](double density, unsigned seed) {
        tsmat m = random_network(n, density, Ties::directed, seed);
        for (float& cell : m.cells()) cell *= 1.25f;
        return m;
    };
    tivec classes(n);
    for (int i = 1; i <= n; ++i) classes[i] = i % 3;
    const Case cases[] = {
        {"one independent", {y, {x}}, TrackedStatistic::t_statistics},
        {"first case a tie", {tied_first, {x, z}}, TrackedStatistic::betas},
        {"mirrored", {mirrored(y), {mirrored(x), mirrored(z)}}, TrackedStatistic::t_statistics},
        {"classes", {y, {x, z}, classes}, TrackedStatistic::betas},
        {"predictions departing in too many cells", {y, {sparse(0.1, 6), sparse(0.1, 7)}}, TrackedStatistic::betas},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DekkerResults listed = mrqap_double_dekker(c.model, c.statistic, 40, 11);
        // Both runs share the model, seed 11 and 40 permutations, so the way cells are visited is
        // the one thing that differs. The generator is named because the cell choice follows it in
        // the argument list.
        const DekkerResults every =
            mrqap_double_dekker(c.model, c.statistic, 40, 11, system_generator, DekkerCells::every_cell);
        expect_same_results(listed, every);
    }
}

class DoubleDekkerCommand : public CommandTest {
protected:
    // The cross-product of the deviations is 36 - 7 * 18 / 6 = 15 and the sums of squares are 41 /
    // 6 for x and 34 for y, so R-square is 225 / 232.333 and the standardized slope is its root,
    // 0.98409. The 9s on the diagonal of y must leave these figures alone.
    DoubleDekkerCommand() {
        // Off the diagonal: x = 0 1 1 2 0 3 against y = 1 3 2 5 0 7, so b = 90 / 41 and a = 3 - 7b / 6.
        write_dataset("y", {{9, 1, 3}, {2, 9, 5}, {0, 7, 9}});
        write_dataset("x", {{0, 0, 1}, {1, 0, 2}, {0, 3, 0}});
    }

    // The caller's lines come after the default names, so a line that sets inputdep or InputInd
    // again replaces the default.
    Transcript regress(const std::string& lines) {
        return play("command NewSemiPartiallingMRQAP1Click\nset inputdep = y\nset InputInd = x\n" + lines + "\nok");
    }
};

TEST_F(DoubleDekkerCommand, TooFewPermutationsLeaveThePermutationFiguresMissing) {
    const Transcript t = regress("set noperms = 1");
    EXPECT_THAT(t.log(), HasSubstr(R"(
MODEL FIT

                R-Square    Adj R-Sqr      P-Value          Obs        Perms 
            ------------ ------------ ------------ ------------ ------------ 
      Model        0.968        0.961                         6            1 




REGRESSION COEFFICIENTS

                  Un-Stdized Stdized Coef      P-value     As Large     As Small      Std Err 
                ------------ ------------ ------------ ------------ ------------ ------------ 
              x      2.19512      0.98409                                                     
      Intercept      0.43902      0.00000                                                     
)"));
    EXPECT_THAT(t.memos, ElementsAre("R-square = 0.968", "Calculating coefficient 1 of 1"));
    // Of 232.333, 7.333 is unexplained, and the adjustment multiplies that share by (6 - 1) / (6 -
    // 2) for six cells and two parameters.
    EXPECT_TRUE(has_cells(read_dataset("y-mrfit"), {{225 / 232.333, 1 - (7.333 / 232.333) * 5 / 4, NA, 6, 1}}, 1e-3));
    EXPECT_TRUE(
        has_cells(read_dataset("y-mrcoef"), {{90 / 41., 0.984092, NA, NA, NA, NA}, {18 / 41., 0, NA, NA, NA, NA}}));
    // Each prediction is (18 + 90x) / 41: x = 2 gives 198 / 41, and y = 5 then leaves a residual
    // of 7 / 41.
    EXPECT_TRUE(has_cells(read_dataset("y-mrpred"),
                          {{NA, 18 / 41., 108 / 41.}, {108 / 41., NA, 198 / 41.}, {18 / 41., 288 / 41., NA}}));
    EXPECT_TRUE(has_cells(read_dataset("y-mrResid"),
                          {{NA, 23 / 41., 15 / 41.}, {-26 / 41., NA, 7 / 41.}, {-18 / 41., -1 / 41., NA}}));
}

// A class of one node can only keep its place, so each of the 9 relabellings repeats the observed
// fit: the proportions are (9 + 1) / 10 = 1 and the spread of the coefficients is 0.
TEST_F(DoubleDekkerCommand, ClassesOfOneNodeTieEveryPermutationAndTheInterceptIsNotTested) {
    write_dataset("singles", {{1}, {2}, {3}});
    const Transcript t =
        regress("set noperms = 9\nset PartitionFn = singles col 1\nset ModelFitFn = f\nset CoefficientsFn = c");
    EXPECT_THAT(t.log(), HasSubstr("Partition variable (if any):            singles col 1\n"));
    EXPECT_TRUE(has_cells(read_dataset("f"), {{225 / 232.333, 1 - (7.333 / 232.333) * 5 / 4, 1, 6, 9}}, 1e-3));
    EXPECT_TRUE(has_cells(read_dataset("c"), {{90 / 41., 0.984092, 1, 1, 1, 0}, {18 / 41., 0, 0, 0, 0, 0}}));
}

TEST_F(DoubleDekkerCommand, MissingCellsAreCountedAndSitOut) {
    write_dataset("x2", {{0, NA, 1}, {NA, 0, 2}, {0, 3, 0}});
    write_dataset("y", {{9, 1, 3}, {2, 9, 5}, {NA, 7, 9}});
    const Transcript t = regress("set InputInd = x|x2\nset noperms = 1");
    EXPECT_THAT(t.log(), HasSubstr("\n2 values missing among the independent data values.\n"
                                   "1 values missing among the dependent data values.\n"));
    // Three cells survive: (1, 3), (2, 3) and (3, 2). There x and x2 both read 1, 2, 3 and y reads
    // 3, 5, 7, which 1 + 2x meets exactly. Cell (3, 1) has both independents, yet it gets no
    // prediction because its dependent is missing.
    EXPECT_TRUE(has_cells(read_dataset("y-mrpred"), {{NA, NA, 3}, {NA, NA, 5}, {NA, 7, NA}}));
}

// Sparse networks are read as their ties, the diagonal passed over; a network with a missing cell or too many ties is
// read whole. Either way the command saves what every cell gives.
TEST_F(DoubleDekkerCommand, SparseNetworksSaveWhatEveryCellGives) {
    const int n = 50;
    const tsmat y = valued_sparse_network(n, 8), x = valued_sparse_network(n, 9);
    tsmat diagonal = x, gappy = x;
    for (int i = 1; i <= n; ++i) diagonal(i, i) = i % 2 == 0 ? 7.5f : NA;
    gappy(4, 9) = NA;
    const tsmat crowded = random_network(n, 0.2, Ties::directed, 10);
    const std::pair<const char*, tsmat> cases[] = {
        {"sparse", x}, {"values on the diagonal", diagonal}, {"a missing cell", gappy}, {"too many ties", crowded}};
    for (const auto& [name, independent] : cases) {
        SCOPED_TRACE(name);
        write_dataset("sy", y);
        write_dataset("sx", independent);
        play(
            "command NewSemiPartiallingMRQAP1Click\nset inputdep = sy\nset InputInd = sx\nset noperms = 30\n"
            "set randomseed = 7\nok");
        // The reference repeats the seed and the permutation count set in the script above, so the
        // two places must change together.
        const DekkerResults every = mrqap_double_dekker({y, {independent}}, TrackedStatistic::t_statistics, 30, 7,
                                                        system_generator, DekkerCells::every_cell);
        for (const auto& [saved_as, expected] :
             {std::pair{"sy-mrpred", every.predicted()}, {"sy-mrResid", every.residuals()}}) {
            const tsmat saved = read_dataset(saved_as);
            ASSERT_EQ(saved.cells().size(), expected.cells().size()) << saved_as;
            EXPECT_EQ(std::memcmp(saved.cells().data(), expected.cells().data(), saved.cells().size_bytes()), 0)
                << saved_as;
        }
        const tsmat coefficients = read_dataset("sy-mrcoef");
        EXPECT_EQ(coefficients(1, 1), static_cast<float>(every.coefficients[0].value));
        EXPECT_EQ(coefficients(1, 6), static_cast<float>(every.coefficients[0].std_err));
        EXPECT_EQ(read_dataset("sy-mrfit")(1, 3), static_cast<float>(every.rsquare_probability));
    }
}

TEST_F(DoubleDekkerCommand, SettingsThatDoNotConvertEndTheCommand) {
    regress("set noperms = 1");
    const tsmat first = read_dataset("y-mrcoef");
    // With the dependent changed, a run that went through would save other coefficients, so the
    // last check shows that neither bad setting got as far as saving.
    write_dataset("y", {{9, 5, 3}, {2, 9, 5}, {0, 1, 9}});
    for (const std::string lines : {"set noperms = many", "set randomseed = 1.5"}) {
        const Transcript t = regress(lines);
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr("Not a valid integer: ")));
        EXPECT_THAT(t.logs, IsEmpty());
    }
    EXPECT_TRUE(has_cells(read_dataset("y-mrcoef"), rows_of(first)));
}

TEST_F(DoubleDekkerCommand, WithoutIndependentsOrDependentTheDialogStaysOpen) {
    EXPECT_THAT(regress("set InputInd = ||").logs, IsEmpty());
    EXPECT_THAT(regress("set inputdep =").logs, IsEmpty());
    // The dataset name loses its extension before the output names are built from it. The list
    // |x||x| comes back as x|x when the dialog is opened again: empty entries go, the repeated one
    // stays.
    const Transcript t = play(
        "command NewSemiPartiallingMRQAP1Click\nset inputdep = trade.##h\nget dlg_efn\nget dlg_rfn\n"
        "get ModelFitFn\nget CoefficientsFn\nset InputInd = |x||x|\nok\n"
        "command NewSemiPartiallingMRQAP1Click\nget InputInd\nget pMethod");
    EXPECT_THAT(t.values,
                ElementsAre("trade-mrpred", "trade-mrResid", "trade-mrfit", "trade-mrcoef", "x|x", "T-Statistics"));
}

TEST_F(DoubleDekkerCommand, RefusalsEndWithAMessage) {
    write_dataset("pair", {{0, 1}, {2, 0}});
    // Each row replaces one setting and leaves the others valid, so each message can be put down
    // to a single cause. The same 2 by 2 network serves as a wrong independent, a wrong dependent
    // and a partition that is too short.
    const std::pair<std::string, std::string> table[] = {
        {"set InputInd = x|pair", "Not all X matrices are the same size."},
        {"set inputdep = pair", "Y matrix not the same size as the X matrices."},
        {"set PartitionFn = pair", "The partition pair has fewer than 3 values."},
    };
    for (const auto& [lines, message] : table) {
        const Transcript t = regress(lines);
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_THAT(t.logs, IsEmpty());
    }
}

}  // namespace
}  // namespace kovalt::test
