/*
 * Checks the regression of ties on group membership against a slow but plain fit, then checks the
 * command built on it. brute_fit adds up one model row per present dyad and solves the normal
 * equations. The first test repeats it over the same shuffles that anova_density_test should draw,
 * so the permutation counts must agree exactly and not just roughly. That holds only while both
 * sides use the same seed and draw one shuffle per arrangement. The command tests cover the saved
 * tables, the printed coefficients and the messages that end a run.
 */
#include "analysis/groups/categorical/anova_density.h"

#include "base/random.h"
#include "driver/command_test.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pointwise;

struct BruteFit {
    std::vector<double> b;
    double r_square;
};

/// Least squares over a row of the model for each present dyad, solved by elimination.
BruteFit brute_fit(const tsmat& w, const tivec& g, const DensityModelDesign& design, const std::vector<int>& order) {
    // The design has one row per ordered pair of groups, so its row count is the square of the
    // number of groups, and one column per coefficient.
    const int n = w.nr(), k = static_cast<int>(std::sqrt(design.rows.nr())), p = design.rows.nc();
    std::vector<std::vector<double>> a(p, std::vector<double>(p + 1, 0));
    double sum = 0, squares = 0, m = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // The order relabels the nodes of the network while the groups stay in place. It is
            // 0-based and the matrix 1-based, hence the + 1.
            const float y = w(order[i] + 1, order[j] + 1);
            if (i == j || is_missing(y)) continue;
            // Turns the pair of groups into a 1-based design row: with two groups, a tie from
            // group 2 to group 1 uses row (2 - 1) * 2 + 1 = 3.
            const int block = (g[i + 1] - 1) * k + g[j + 1];
            for (int r = 0; r < p; ++r) {
                for (int c = 0; c < p; ++c) a[r][c] += design.rows(block, r + 1) * design.rows(block, c + 1);
                // The last column of the augmented matrix collects the right-hand side of the
                // normal equations.
                a[r][p] += design.rows(block, r + 1) * y;
            }
            sum += y, squares += y * y, ++m;
        }
    }
    // Elimination overwrites the right-hand side, which is needed again below for the explained
    // sum of squares.
    const std::vector<std::vector<double>> xty = a;
    for (int c = 0; c < p; ++c) {
        for (int r = 0; r < p; ++r) {
            if (r == c) continue;
            const double f = a[r][c] / a[c][c];
            // Starting at c is enough, because earlier steps have already cleared row c to the
            // left of it. There is no pivoting, so each diagonal element must be nonzero when its
            // turn comes.
            for (int x = c; x <= p; ++x) a[r][x] -= f * a[c][x];
        }
    }
    BruteFit fit{std::vector<double>(p), 0};
    double explained = 0;
    // The coefficients times the original right-hand side add up to the sum of squares of the
    // fitted values.
    for (int r = 0; r < p; ++r) fit.b[r] = a[r][p] / a[r][r], explained += fit.b[r] * xty[r][p];
    // The total is taken around the mean, so the ties must not all be equal or the division below
    // has a zero divisor.
    const double total = squares - sum * sum / m;
    fit.r_square = (total - (squares - explained)) / total;
    return fit;
}

TEST(AnovaDensity, FitsAndCountsAsADyadByDyadRegressionWould) {
    tsmat w = random_network(7, 0.4, Ties::directed, 11);
    // A value above 1 and a missing cell make sure that the fit handles valued ties and skips
    // absent ones.
    w(2, 5) = 3;
    w(4, 1) = static_cast<float>(missing);
    const tivec g{1, 2, 1, 2, 2, 1, 2};
    for (const DensityModel model :
         {DensityModel::structural_blockmodel, DensityModel::constant_homophily, DensityModel::core_periphery_2}) {
        const DensityModelDesign design = density_model_design(model, 2);
        ReplayedShuffles shuffles(7, 23);
        const BruteFit observed = brute_fit(w, g, design, shuffles.order());
        const int p = design.rows.nc();
        // The observed arrangement is one of the 200 and counts as a tie with itself, so the
        // counts start at 1 and the loop adds 199 shuffles.
        int r_count = 1;
        std::vector<int> large(p, 1), small(p, 1);
        for (int t = 1; t < 200; ++t) {
            const BruteFit permuted = brute_fit(w, g, design, shuffles.swap_with_any());
            // The small tolerance lets arrangements with equal fits count as ties even when their
            // sums were rounded differently.
            r_count += permuted.r_square >= observed.r_square - 1e-12;
            for (int j = 0; j < p; ++j) {
                large[j] += permuted.b[j] >= observed.b[j] - 1e-12;
                small[j] += observed.b[j] >= permuted.b[j] - 1e-12;
            }
        }
        // Must be the seed given to the replay above, or the counts come from different shuffles.
        RandSeed = 23;
        const AnovaDensityTest test = anova_density_test(w, g, 2, design, {.arrangements = 200});
        EXPECT_THAT(test.coefficients, Pointwise(DoubleNear(1e-9), observed.b));
        EXPECT_NEAR(test.r_square, observed.r_square, 1e-9);
        // Seven nodes give 42 ordered pairs, and one of them is missing.
        EXPECT_EQ(test.observations, 41);
        EXPECT_EQ(test.r_square_count, r_count);
        EXPECT_EQ(test.as_large, large);
        EXPECT_EQ(test.as_small, small);
    }
}

class AnovaDensityModels : public CommandTest {
protected:
    AnovaDensityModels() {
        write_dataset("net", {{0, 1, 1, 0}, {1, 0, 0, 0}, {1, 1, 0, 1}, {0, 0, 1, 0}});
        write_dataset("side", {{3}, {3}, {3}, {8}});
    }

    Transcript fit(const std::string& more) {
        // The extra settings come after the defaults, so a test can name another attribute and
        // override side.
        return play("command CategoricalAttributes1Click\nset InputFn = net\nset Attributes = side col 1\n" + more +
                    "\nok");
    }
};

TEST_F(AnovaDensityModels, ReportsTheDensitiesTheFitAndTheExpectedValues) {
    const std::string log = fit("set Model = Constant Homophily\nset NoPerms = 1").log();
    // Within group 3: five ties of six pairs; between: two of six.
    EXPECT_TRUE(has_cells(read_dataset("densitytable"), {{5 / 6., 1 / 3.}, {1 / 3., NA}}));
    EXPECT_THAT(log, HasSubstr("Density table saved as dataset "));
    EXPECT_THAT(log, HasSubstr("MODEL FIT"));
    // The intercept is the density between groups, 1/3, and In-group is what membership adds: 5/6
    // - 1/3 = 0.5. The expected values below are these sums put back into each pair.
    EXPECT_THAT(log, HasSubstr("   Intercept    0.333333     0.000000\n    In-group    0.500000"));
    const tsmat expected = read_dataset("anovadensity_expectedvalues");
    EXPECT_EQ(expected.title, "Expected values from Anova Density model (Constant Homophily)");
    EXPECT_TRUE(has_cells(expected, {{0, 5 / 6., 5 / 6., 1 / 3.},
                                     {5 / 6., 0, 5 / 6., 1 / 3.},
                                     {5 / 6., 5 / 6., 0, 1 / 3.},
                                     {1 / 3., 1 / 3., 1 / 3., 0}}));
}

TEST_F(AnovaDensityModels, SeedZeroKeepsTheObservedArrangementSoEveryProportionIsOne) {
    const std::string log = fit("set Model = Constant Homophily\nset NoPerms = 20\nset Seed = 0").log();
    EXPECT_THAT(log, HasSubstr("Number of permutations performed: 20"));
    EXPECT_THAT(log, HasSubstr("   Intercept    0.333333    0.000000       1.0000      1.0000      1.0000\n"));
}

TEST_F(AnovaDensityModels, EndsWithAMessageForWhatItCannotFit) {
    // The density table is saved before the model name is checked, and the message tells the user
    // so.
    EXPECT_THAT(fit("set Model = Baseline").messages,
                ElementsAre("ERROR: Unknown method  Already saved in this run: densitytable."));
    write_dataset("short", {{1}, {2}});
    EXPECT_THAT(fit("set Model = Constant\nset Attributes = short col 1").messages,
                ElementsAre("ERROR: Attribute short col 1 must be of length 4"));
    EXPECT_THAT(fit("set Attributes = side col 1\nset NoPerms = lots").messages,
                ElementsAre("Not a valid integer: lots"));
    // One group: the model's variable is the intercept.
    write_dataset("side", {{3}, {3}, {3}, {3}});
    EXPECT_THAT(fit("set NoPerms = 10\nset Model = Constant").messages, ElementsAre(HasSubstr("cannot be fitted")));
}

}  // namespace
}  // namespace kovalt::test
