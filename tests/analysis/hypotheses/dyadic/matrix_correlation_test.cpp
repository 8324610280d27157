/*
 * Checks the older matrix correlation in three layers. older_qap_measures is compared with
 * measures_by_hand, which recomputes the five measures for each arrangement that ReplayedShuffles
 * yields from the same seed. ObservedMatrixCorrelation is checked on constant and incomplete
 * matrices. The command tests then play the form and look at the log and the messages. The
 * observed arrangement is itself the first of the requested ones, so proportions are divided by
 * that number with nothing added.
 */
#include "analysis/hypotheses/dyadic/matrix_correlation.h"

#include "base/random.h"
#include "base/settings.h"
#include "base/statistics.h"
#include "driver/command_test.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using namespace testing;

/// The five measures of one arrangement, by their definitions.
std::array<double, 5> measures_by_hand(const tsmat& structure, const tsmat& observed, const ReplayedShuffles::Order& p,
                                       bool diagonal) {
    // a counts the pairs where both cells are zero, b those where only the structure has a tie, c
    // those where only the observed matrix has one, and d those where both do.
    double pairs = 0, products = 0, matches = 0, a = 0, b = 0, c = 0, d = 0;
    const int n = structure.nr();
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
            // Only the observed matrix is rearranged, rows and columns by the same order, so each
            // node keeps its own ties. The order counts from 0 and the matrices from 1.
            const double e = observed(p[j] + 1, p[k] + 1), f = structure(j + 1, k + 1);
            // A pair is dropped when either cell is missing, so with gaps the number of pairs can
            // change from one arrangement to the next.
            if ((j == k && !diagonal) || e >= 1e37 || f >= 1e37) continue;
            pairs += 1, products += e * f, matches += e == f;
            (e == 0 ? (f == 0 ? a : b) : (f == 0 ? c : d)) += 1;
        }
    }
    // In order: mean product, share of matches, share of joint ties among pairs with any tie, the
    // ratio built from a * d and b * c, and the number of mismatches. The third and fourth are
    // missing when their denominator is zero.
    return {products / pairs, matches / pairs, b + c + d > 0 ? d / (b + c + d) : NA,
            a * d + b * c > 0 ? (a * d - b * c) / (a * d + b * c) : NA, pairs - matches};
}

TEST(OlderQapMeasures, CountTheObservedArrangementAsTheFirst) {
    tsmat structure = random_network(6, 0.5, Ties::directed, 3);
    tsmat observed = random_network(6, 0.4, Ties::directed, 4);
    // A value other than 0 or 1 separates the measures: paired with a 1 it is a joint tie but not
    // a match. The 2 on the structure's diagonal matters only when the diagonal is included.
    observed(2, 5) = 3.5f;
    structure(3, 3) = 2;
    for (const auto& [diagonal, gap] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        // The gap is never filled again, so the two cases without it have to come first in the
        // list.
        if (gap) structure(1, 4) = NA;
        constexpr int arrangements = 200;
        RandSeed = 21;
        const tsmat table = older_qap_measures(structure, observed, diagonal_if(diagonal), arrangements);
        ReplayedShuffles shuffles(6, 21);
        std::vector<Tails> tails;
        std::vector<tunivariate> values(5);
        for (const double x : measures_by_hand(structure, observed, shuffles.order(), diagonal)) tails.push_back({x});
        for (int t = 0; t <= arrangements - 1; ++t) {
            const auto measured =
                measures_by_hand(structure, observed, t == 0 ? shuffles.order() : shuffles.swap_with_any(), diagonal);
            for (int m = 0; m < 5; ++m) {
                tails[m].add(measured[m]);
                // Undefined values must stay out of the mean and the deviation, where a huge
                // missing code would swamp the rest.
                if (measured[m] < 1e37) values[m].addcase(measured[m]);
            }
        }
        for (int m = 0; m < 5; ++m) {
            SCOPED_TRACE(table.rdvn[m + 1]);
            const double large = tails[m].large / arrangements, small = tails[m].small / arrangements;
            EXPECT_NEAR(table(m + 1, 1), tails[m].observed, 1e-6);
            // The significance is the tail in the direction of the observed value. The last
            // measure is a distance, where small means alike, so it takes the lower tail.
            EXPECT_FLOAT_EQ(table(m + 1, 2), m == 4 || tails[m].observed < 0 ? small : large);
            EXPECT_NEAR(table(m + 1, 3), values[m].calc().mean, 1e-5);
            EXPECT_NEAR(table(m + 1, 4), values[m].calc().sd, 1e-5);
            EXPECT_FLOAT_EQ(table(m + 1, 5), large);
            EXPECT_FLOAT_EQ(table(m + 1, 6), small);
            EXPECT_EQ(table(m + 1, 7), arrangements);
        }
    }
}

TEST(OlderQapMeasures, AnUndefinedMeasureHasNoProportionsAndOneArrangementHasAllOnes) {
    const tsmat zeros(4, 4), ones(4, 4, 1.f);
    const tsmat table = older_qap_measures(zeros, zeros, Diagonal::excluded, 1);
    // The 12 pairs off the diagonal are all 0 and 0: the product is 0, matches are 1 and
    // mismatches 0. The one arrangement equals itself, so both proportions are 1.
    EXPECT_TRUE(has_cells(table, {{0, 1, 0, 0, 1, 1, 1},
                                  {1, 1, 1, 0, 1, 1, 1},
                                  {NA, NA, NA, NA, NA, NA, 0},
                                  {NA, NA, NA, NA, NA, NA, 0},
                                  {0, 1, 0, 0, 1, 1, 1}}));
    // Here b is 12, so the third measure is 0 / 12, which is defined, and not missing as above.
    EXPECT_EQ(older_qap_measures(zeros, ones, Diagonal::excluded, 1)(3, 1), 0);
}

TEST(ObservedMatrixCorrelation, GivesZeroForOneConstantMatrixAndOneForTwo) {
    const tsmat varied = matrix_of({{0, 1, 2}, {3, 0, 1}, {2, 2, 0}});
    const tsmat flat(3, 3, 2.f);
    EXPECT_EQ(ObservedMatrixCorrelation(flat, varied, Diagonal::excluded).r, 0);
    EXPECT_EQ(ObservedMatrixCorrelation(flat, flat, Diagonal::excluded).r, 1);
    tsmat gappy = varied;
    gappy(1, 2) = NA;
    const ObservedCorrelation both = ObservedMatrixCorrelation(gappy, varied, Diagonal::included);
    EXPECT_EQ(both.missing_pairs, 1);
    // This is the plain sum of products, 22, over the pairs present in both. Here that means the
    // squares of the varied matrix without the 1 in row 1, column 2.
    EXPECT_DOUBLE_EQ(both.hubert_gamma, 0 + 4 + 9 + 0 + 1 + 4 + 4 + 0);
}

class OlderQapCommand : public CommandTest {
protected:
    OlderQapCommand() {
        write_dataset("obs", {{0, 1, 0}, {1, 0, 1}, {0, 1, 0}});
        write_dataset("str", {{0, 1, 1}, {1, 0, 0}, {1, 1, 0}});
    }

    Transcript correlate(const std::string& lines) {
        return play("command QAPCorrelation1Click\nset InputData = obs\nset InputStruct = str\n" + lines + "\nok");
    }
};

TEST_F(OlderQapCommand, ReportsTheStatisticsOfBothMatricesAndTheMeasures) {
    // With seed 0 the observed arrangement is repeated, which makes the table predictable: the
    // mean equals the observed value, the deviation is 0 and both proportions are 1.
    const Transcript t = correlate("set NoPerms = 30\nset RandomSeed = 0");
    // Off the diagonal obs = 1 0 1 1 0 1 and str = 1 1 1 0 1 1: r = (3 / 6 - 4 / 6 * 5 / 6) / (sqrt(8) / 6 * sqrt(5) /
    // 6).
    EXPECT_THAT(t.log(), HasSubstr("Hubert's gamma: 3.000\n"));
    EXPECT_THAT(
        t.log(),
        ContainsRegex("Pearson Correlation:  *-0\\.316  *1\\.000  *-0\\.316  *0\\.000  *1\\.000  *1\\.000  *30"));
    // The two rows differ in the second, fourth and fifth places, hence a distance of 3.
    EXPECT_THAT(t.log(),
                ContainsRegex("Hamming Distance:  *3\\.000  *1\\.000  *3\\.000  *0\\.000  *1\\.000  *1\\.000  *30"));
    EXPECT_THAT(t.log(), HasSubstr("Univariate statistics"));
    EXPECT_EQ(settings.LastDataset, "obs");
}

TEST_F(OlderQapCommand, ATypingErrorTakesTheDefaultAndDataErrorsAreMessages) {
    // A field that does not convert is said and takes its default, those after it are not read, and the run goes on.
    const struct {
        std::string lines, message, echoed;
    } typing[] = {
        {"set NoPerms = many\nset Diagonal = perhaps", "Not a valid integer: many", "# of Permutations: +0\n"},
        {"set Diagonal = perhaps", "Warning: perhaps is not a boolean. Default selected.", "Hubert's gamma: 3\\.000"},
        {"set RandomSeed = 1.5", "Not a valid small integer: 1.5", "Random seed: +0\n"},
    };
    for (const auto& [lines, message, echoed] : typing) {
        const Transcript t = correlate(lines);
        EXPECT_THAT(t.messages, ElementsAre(message));
        // The expected text is a regular expression, so " +0" stands for one or more spaces before
        // the 0.
        EXPECT_THAT(t.log(), ContainsRegex(echoed)) << lines;
    }

    write_dataset("pair", {{0, 1}, {1, 0}});
    write_dataset("wide", {{0, 1, 1}, {1, 0, 1}});
    write_dataset("none", Rows{});
    // The other matrix keeps its fixture value in each case. The pair is square and so gets as far
    // as the size check, while the empty dataset is refused for having no cells although its size
    // differs too.
    const std::pair<std::string, std::string> data[] = {
        {"set InputStruct = wide", "ERROR: QAP may only be used to compare square matrices."},
        {"set InputStruct = pair", "ERROR: Matrices obs and pair are not the same size."},
        {"set InputData = none", "ERROR: Dataset none has 0 rows and 0 columns, and so no cells."},
    };
    for (const auto& [lines, message] : data) {
        const Transcript t = correlate(lines);
        EXPECT_THAT(t.messages, ElementsAre(message));
        // Data errors stop the run before any log is written, unlike the typing errors above.
        EXPECT_THAT(t.logs, IsEmpty());
    }
    EXPECT_THAT(correlate("set InputData = absent").messages, ElementsAre("Dataset absent does not exist."));
}

}  // namespace
}  // namespace kovalt::test
