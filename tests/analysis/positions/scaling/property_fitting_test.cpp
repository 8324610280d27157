/*
 * Checks the fitting of attributes as directions in a space of coordinates, first as functions and
 * then through the command that saves and plots them. An attribute is regressed on the coordinates
 * without an intercept, its weights are scaled to a unit direction, and shuffling its values gives
 * a p-value. The shuffles are replayed from the same seed and refitted by an independent formula.
 * The directions are then appended to the objects, after a row for the origin.
 */
#include "analysis/positions/scaling/property_fitting.h"

#include "base/random.h"
#include "driver/command_test.h"
#include "support/charts.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using namespace testing;

/// R of y with its least-squares fit on two coordinates, through the origin.
double r_through_origin(const std::vector<std::array<double, 2>>& c, const std::vector<double>& y) {
    // a, b and e collect the products of the coordinates, p and q their products with y: the two
    // normal equations of the fit.
    double a = 0, b = 0, e = 0, p = 0, q = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        a += c[i][0] * c[i][0], b += c[i][0] * c[i][1], e += c[i][1] * c[i][1];
        p += c[i][0] * y[i], q += c[i][1] * y[i];
    }
    // Solves the two equations by Cramer's rule. The two coordinates must not be proportional, or
    // det is 0.
    const double det = a * e - b * b, b1 = (e * p - b * q) / det, b2 = (a * q - b * p) / det;
    double n = 0, sf = 0, sy = 0, sff = 0, syy = 0, sfy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double f = b1 * c[i][0] + b2 * c[i][1];
        n += 1, sf += f, sy += y[i], sff += f * f, syy += y[i] * y[i], sfy += f * y[i];
    }
    // The correlation takes deviations from the means even though the fit itself has no constant
    // term.
    return (sfy - sf * sy / n) / std::sqrt((sff - sf * sf / n) * (syy - sy * sy / n));
}

TEST(PropertyFitting, CountsTheShufflesThatFitStrictlyBetter) {
    const tsmat c = matrix_of({{1, 0}, {0, 1}, {2, 1}, {1, 3}, {-1, 2}, {3, -1}, {0.5, 0.5}});
    const tsmat a = matrix_of({{2, 5}, {3, 1}, {7, 4}, {11, 2}, {4, 6}, {3, 3}, {2.5, 1}});
    constexpr int permutations = 200;
    // The seed must be set before the fit and match the one given to the replay below, or the two
    // would count different shuffles.
    RandSeed = 9;
    const PropertyFit fit = fit_properties(c, a, permutations);
    std::vector<std::array<double, 2>> coords;
    for (int i = 1; i <= 7; ++i) coords.push_back({c(i, 1), c(i, 2)});
    // One sequence serves both attributes: the second goes on where the first stopped, so it must
    // not be restarted inside the loop.
    ReplayedShuffles shuffles(7, 9);
    for (int j = 1; j <= 2; ++j) {
        std::vector<double> y;
        for (int i = 1; i <= 7; ++i) y.push_back(a(i, j));
        const double r = r_through_origin(coords, y);
        int greater = 0;
        for (int t = 0; t < permutations; ++t) {
            const auto& order = shuffles.swap_with_any();
            std::vector<double> permuted;
            for (int i = 0; i < 7; ++i) permuted.push_back(y[order[i]]);
            const double pr = r_through_origin(coords, permuted);
            // Squares are compared, so a strong negative R counts too. The margin of 1e-9 keeps a
            // shuffle that merely ties from counting through rounding.
            greater += pr * pr > r * r + 1e-9;
        }
        EXPECT_NEAR(fit.statistics(j, 1), r, 1e-5) << j;
        // The observed order counts as one of the arrangements, so with 200 shuffles the least
        // p-value is 1/201, not 0.
        EXPECT_FLOAT_EQ(fit.statistics(j, 3), (greater + 1.0) / (permutations + 1.0)) << j;
    }
    // With fewer than two permutations there is no p-value.
    EXPECT_TRUE(is_missing(fit_properties(c, a, 1).statistics(1, 3)));
}

TEST(PropertyFitting, AnAttributeIsFittedOverTheObjectsThatHaveItsValue) {
    const tsmat c = matrix_of({{1, 0}, {0, 1}, {2, 1}, {1, 3}, {NA, 2}});
    // 2 x + y where present; the missing coordinate and the missing value leave three objects.
    const tsmat a = matrix_of({{2}, {1}, {5}, {NA}, {9}});
    const PropertyFit fit = fit_properties(c, a, 0);
    EXPECT_NEAR(fit.statistics(1, 1), 1, 1e-6);
    // The weights (2, 1) have length sqrt(5), and the direction is the weights divided by it.
    EXPECT_NEAR(fit.directions(1, 1), 2 / std::sqrt(5.), 1e-6);
    const tsmat out = coordinates_with_directions(c, fit);
    // Five objects, including the one with a missing coordinate, then the origin in row 6 and the
    // single direction in row 7.
    EXPECT_EQ(out.nr(), 5 + 1 + 1);
    EXPECT_EQ(out(6, 1), 0);
    EXPECT_NEAR(out(7, 2), 1 / std::sqrt(5.), 1e-6);
}

class ProfitCommand : public CommandTest {};

TEST_F(ProfitCommand, RefusesOneDimensionAndUnequalRows) {
    write_dataset("line", {{1}, {2}, {3}});
    write_dataset("plane", {{1, 0}, {0, 1}, {1, 1}});
    write_dataset("attr", {{1}, {2}, {3}}, {{}, {"size"}});
    write_dataset("short", {{1}, {2}});
    const Transcript refused = play("command Profit1Click\nset inputfn = line\nset attribfn = attr\nok");
    EXPECT_THAT(refused.log(), HasSubstr("ERROR: line must have at least 2 columns of coordinates."));
    EXPECT_THAT(refused.windows, IsEmpty());
    EXPECT_THAT(play("command Profit1Click\nset inputfn = plane\nset attribfn = short\nok").log(),
                HasSubstr("ERROR: plane and short do not have the same number of rows."));
    const Transcript t =
        play("command Profit1Click\nset inputfn = plane\nset attribfn = attr\nset permutations = 20\nok");
    EXPECT_THAT(t.log(), HasSubstr("PROFIT coordinates saved as file plane-profit"));
    const tsmat out = read_dataset("plane-profit");
    // The attribute's column label, written as size, comes back in capitals as the label of the
    // last row.
    EXPECT_EQ(texts_of(out.rdvn).back(), "SIZE");
    // The objects, the origin and the attribute's direction are plotted.
    EXPECT_THAT(t.windows, ElementsAre(" Scatter Plot Viewer"));
    // A second script reads the chart that the run before it left open.
    const std::vector<std::string> shown = play("get Chart1").points;
    EXPECT_EQ(shown, chart_points_of(out));
    // Counted from 0, point 3 follows the three objects and is the origin.
    EXPECT_EQ(shown.at(3), "+ 0 0");
}

}  // namespace
}  // namespace kovalt::test
