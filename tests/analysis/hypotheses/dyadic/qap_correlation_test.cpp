/*
 * Checks the QAP correlation of two networks, where the nodes of one are shuffled to see how often
 * chance does as well as the data. tqapsim offers a detailed test with a row for each measure and
 * a fast one for the correlation alone; both must agree with each other and with a replay of the
 * same shuffles. Proportions count the observed arrangement as one more, so n permutations are
 * divided by n + 1. The command tests then run lists of datasets through the form.
 */
#include "analysis/hypotheses/dyadic/qap_similarity.h"
#include "core/columns.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using namespace testing;

constexpr double blank = missing_as<float>;

TEST(QapSimilarity, MeasuresTheCompletePairsOffTheDiagonal) {
    // The pairs are (2, 2), (1, 0), (0, 3), (0, 0) and (0, 0).
    const tsmat a = matrix_of({{9, 2, 1}, {0, 9, 0}, {0, NA, 9}});
    const tsmat b = matrix_of({{NA, 2, 0}, {3, 1, 0}, {0, 5, 1}});
    const tsmat results = tqapsim{.nperm = 0}.runpermutations(a, b);
    // For the correlation the means are 0.6 and 1, the cross product is 4 - 5 * 0.6 * 1 = 1 and
    // the squares are 3.2 and 8. The distance is the root of 0 + 1 + 9.
    EXPECT_THAT(extractcolumn<double>(results, 1),
                Pointwise(DoubleNear(1e-6), {1 / std::sqrt(3.2 * 8), std::sqrt(10.), 0.4, 0.6, 1 / 3., 1 / 3., 4.}));
    // Without permutations only the observed column can be filled.
    for (int j = 2; j <= 8; ++j) EXPECT_THAT(extractcolumn(results, j), Each(blank));
}

TEST(QapSimilarity, ASeedGivesItsProportionsInBothTests) {
    for (const auto& [ties, seed] : {std::pair{Ties::directed, 0}, {Ties::undirected, 912}}) {
        const tsmat a = random_network(8, 0.4, ties, 1), b = random_network(8, 0.5, ties, 2);
        const auto shared_ties = [&](const ReplayedShuffles::Order& p) {
            double sum = 0;
            // Runs through the 64 cells row by row, with cell / 8 as the row and cell % 8 as the
            // column. Shuffling leaves means and variances alone, so this sum ranks arrangements
            // just as the correlation does.
            for (int cell = 0; cell < 64; ++cell) sum += a.cells()[cell] * b(p[cell / 8] + 1, p[cell % 8] + 1);
            return sum;
        };
        ReplayedShuffles shuffles(8, seed);
        Tails tails{shared_ties(shuffles.order())};
        // The kind of swap matters: this test is replayed with swap_with_later, and another kind
        // would give other arrangements from the same seed.
        for (int t = 0; t < 399; ++t) tails.add(shared_ties(shuffles.swap_with_later()));
        const float large = (tails.large + 1) / 400, small = (tails.small + 1) / 400;

        const tqapsim test{.dyads = {.sym = ties == Ties::undirected}, .seed = seed, .nperm = 399};
        const Rows detailed = rows_of(test.runpermutations(a, b));
        // Columns 7 and 8 hold the shares at least and at most as large as observed. Column 2
        // repeats the one on the side of the observed sign.
        EXPECT_THAT(detailed[tsim::pearson],
                    ElementsAre(_, detailed[0][0] > 0 ? large : small, _, _, _, _, large, small));
        // A distance falls as shared ties rise, so the two tails change places.
        EXPECT_THAT(detailed[tsim::euclidean], ElementsAre(_, large, _, _, _, _, small, large));
        EXPECT_TRUE(has_cells(test.runfastpermutations(a, b), {detailed[tsim::pearson]}));
    }
}

// The fast test relabels sparse networks at the cost of their ties, the detailed one visits every cell.
TEST(QapSimilarity, OnSparseNetworksTheFastTestGivesTheDetailedCorrelation) {
    for (const Ties ties : {Ties::directed, Ties::undirected}) {
        tsmat a = random_network(60, 0.04, ties, 3), b = random_network(60, 0.05, ties, 4);
        // Any two distinct values carry the same correlation as 0 and 1, so this changes the scale
        // but not the arrangement of the ties.
        for (float& cell : b.cells()) cell = cell != 0 ? 2.5f : 0.f;
        const tqapsim test{.dyads = {.sym = ties == Ties::undirected}, .seed = 99, .nperm = 300};
        const Rows detailed = rows_of(test.runpermutations(a, b));
        EXPECT_TRUE(has_cells(test.runfastpermutations(a, b), {detailed[tsim::pearson]}));
        // The common value is now 1000 and no longer 0. The expected row is still the one computed
        // before the shift, because a constant changes no correlation.
        for (float& cell : a.cells()) cell += 1000;  // around another background
        EXPECT_TRUE(has_cells(test.runfastpermutations(a, b), {detailed[tsim::pearson]}));
    }
}

TEST(QapSimilarity, TheFastTestIsBlindToWhereTheValuesLie) {
    // Adding a constant to every cell changes no correlation, so it may change nothing in their test.
    const tsmat a = random_network(8, 0.4, Ties::directed, 5), b = random_network(8, 0.5, Ties::directed, 6);
    const auto shared_ties = [&](const ReplayedShuffles::Order& p) {
        double sum = 0;
        for (int cell = 0; cell < 64; ++cell) sum += a.cells()[cell] * b(p[cell / 8] + 1, p[cell % 8] + 1);
        return sum;
    };
    ReplayedShuffles shuffles(8, 4711);
    Tails tails{shared_ties(shuffles.order())};
    for (int t = 0; t < 399; ++t) tails.add(shared_ties(shuffles.swap_with_later()));
    const float large = (tails.large + 1) / 400, small = (tails.small + 1) / 400;

    const tqapsim test{.seed = 4711, .nperm = 399};
    const Rows near_zero = rows_of(test.runfastpermutations(a, b));
    EXPECT_THAT(near_zero[0], ElementsAre(_, _, _, _, _, _, large, small));
    // Products of cells this large are around 10 to the power 10, so rounding could hide a
    // difference of one tie or split equal arrangements unless the offset is taken out first.
    for (const float offset : {1000.f, 100000.f}) {
        tsmat far_a = a, far_b = b;
        for (float& cell : far_a.cells()) cell += offset;
        for (float& cell : far_b.cells()) cell -= offset;
        EXPECT_TRUE(has_cells(test.runfastpermutations(far_a, far_b), near_zero)) << offset;
    }
}

TEST(QapSimilarity, EqualArrangementsOfFractionsTie) {
    // Two nodes have two arrangements, with sums 0.01 + 0.49 = 0.5 and 0.07 + 0.07 = 0.14. The
    // observed one is the larger, so no arrangement exceeds it and about half equal it.
    const tsmat pair = matrix_of({{0, 0.1}, {0.7, 0}});
    const tsmat results = tqapsim{.nperm = 50}.runfastpermutations(pair, pair);
    // If rounding kept equal arrangements from tying, this share would fall to 1 / 51, far below
    // the bound.
    EXPECT_GT(getvbcn(results, 1, "Prop >= Obs"), 0.2);
    EXPECT_EQ(getvbcn(results, 1, "Prop <= Obs"), 1);

    // Arrangements whose sums are equal in tenths tie in both tests.
    const Rows x{{0, 3, 3, 1}, {1, 0, 2, 0}, {0, 2, 0, 2}, {0, 1, 0, 0}};
    const Rows tenths{{0, -0.4, 1.5, 5.8}, {0.2, 0, 1.3, -2.3}, {0.5, 0.8, 0, -0.9}, {-2.7, 0.1, 3.9, 0}};
    const auto in_tenths = [&](const ReplayedShuffles::Order& p) {
        long long sum = 0;
        for (int i = 0; i < 4; ++i) {
            // Counting in whole tenths keeps the reference exact: -0.4 becomes -4, and equal sums
            // are equal whatever the order of addition.
            for (int j = 0; j < 4; ++j) sum += std::llround(x[i][j]) * std::llround(10 * tenths[p[i]][p[j]]);
        }
        return static_cast<double>(sum);
    };
    ReplayedShuffles shuffles(4, 134);
    Tails tails{in_tenths(shuffles.order())};
    for (int t = 0; t < 99; ++t) tails.add(in_tenths(shuffles.swap_with_later()));
    const float large = (tails.large + 1) / 100, small = (tails.small + 1) / 100;
    const tqapsim test{.seed = 134, .nperm = 99};
    for (const tsmat& tested : {test.runfastpermutations(matrix_of(x), matrix_of(tenths)),
                                test.runpermutations(matrix_of(x), matrix_of(tenths))}) {
        EXPECT_THAT(rows_of(tested)[0], ElementsAre(_, _, _, _, _, _, large, small));
    }
}

TEST(QapSimilarity, UndefinedValuesAreNotCounted) {
    // Only the two cells of row 1 off the diagonal are present, so any correlation of this matrix
    // rests on two pairs.
    const tsmat ties = matrix_of({{0, 1, 2}, {NA, 0, NA}, {NA, NA, 0}});
    const tsmat flat(3, 3, 0.3f);
    const tqapsim test{.nperm = 100};
    // A constant matrix has no variance. Every column of the row must then be missing, proportions
    // included.
    EXPECT_THAT(rows_of(test.runpermutations(ties, flat))[0], Each(Gt(1e37)));
    EXPECT_THAT(rows_of(test.runfastpermutations(network(3, {{1, 2}}), flat))[0], Each(Gt(1e37)));

    // Only a permutation that leaves node 1 in place has any pairs.
    ReplayedShuffles shuffles(3, test.seed);
    Tails tails{1};
    for (int t = 0; t < 100; ++t) {
        // With node 1 in place, two pairs give a correlation of 1 if nodes 2 and 3 stay and -1 if
        // they trade places. The replay must still draw on the skipped rounds to keep in step.
        if (const auto& p = shuffles.swap_with_later(); p[0] == 0) tails.add(p[1] == 1 ? 1 : -1);
    }
    // The denominator is the number of defined arrangements plus the observed one, not 101.
    EXPECT_FLOAT_EQ(test.runpermutations(ties, ties)(1, 2), (tails.large + 1) / (tails.count + 1));
}

class QapCorrelationCommand : public CommandTest {
protected:
    QapCorrelationCommand() {
        // Off the diagonal path and gap are exact opposites, which makes their correlation -1. The
        // arc runs along one tie of the path in one direction.
        write_dataset("path", network(3, {{1, 2}, {2, 3}}));
        write_dataset("gap", network(3, {{1, 3}}));
        write_dataset("arc", network(3, {{1, 2}}, Ties::directed));
    }

    Transcript correlate(const std::string& names, const std::string& lines = "ok") {
        return play("command QAPCorrelation2Click\nset Memo1 = " + names + "\n" + lines);
    }
};

TEST_F(QapCorrelationCommand, TestsEveryPair) {
    // The empty name between the two bars is passed over.
    const std::string log = correlate("path||gap|arc").log();
    EXPECT_THAT(log, ContainsRegex(R"(gap \* path \(5000 permutations\).*arc \* path.*arc \* gap.*)"
                                   "QAP statistics saved as datafile QAP Correlation Results"));
    // Of 6 cells path fills 4, arc 1, and they share 1: (1 / 6 - 4 / 36) / (sqrt(8) / 6 * sqrt(5)
    // / 6) = 1 / sqrt(10).
    const double r = 1 / std::sqrt(10.);
    const tsmat correlations = read_dataset("QAP Correlation Results");
    EXPECT_TRUE(has_cells(correlations, {{1, -1, r}, {-1, 1, -r}, {r, -r, 1}}));
    EXPECT_EQ(texts_of(correlations.cdvn), (Texts{"path", "gap", "arc"}));
    // The second matrix holds the p-values. The tie of gap falls on its own place in 1 of 3
    // positions; the arc lands on the path in 4 of 6 and misses gap in 4 of 6. The tolerance
    // allows for 5000 random draws.
    EXPECT_TRUE(has_cells(read_dataset("QAP Correlation Results", 2),
                          {{0, 1 / 3., 2 / 3.}, {1 / 3., 0, 2 / 3.}, {2 / 3., 2 / 3., 0}}, 0.03));
}

TEST_F(QapCorrelationCommand, AMistypedCountGivesNoPValuesAndAnUncheckedBoxNoDataset) {
    EXPECT_THAT(correlate("path|gap", "set pResults = off\nok").log(), Not(HasSubstr("saved")));
    EXPECT_FALSE(HeaderFileExists("QAP Correlation Results"));
    // The form does not read 5e3 as a whole number, and the run goes on with 0 permutations. The
    // p-values between datasets are then missing, while those on the diagonal stay 0.
    const Transcript t = correlate("path|gap", "set pResultsFn = out\nset pNumPerm = 5e3\nset pType = #1\nok");
    EXPECT_THAT(t.log(), AllOf(HasSubstr("(0 permutations)"), HasSubstr("NOTE: When you have missing data")));
    EXPECT_TRUE(has_cells(read_dataset("out", 2), {{0, NA}, {NA, 0}}));
}

TEST_F(QapCorrelationCommand, UnfitDataLeaveTheFormOpen) {
    write_dataset("holed", {{0, NA, 1}, {1, 0, 0}, {0, 0, 0}});
    write_dataset("wide", {{0, 1, 2}, {1, 0, 2}});
    write_dataset("pair", {{0, 1}, {2, 0}});
    // The first two cases hold the same datasets in opposite order, and the message follows
    // whichever is listed first.
    const std::pair<std::string, std::string> table[] = {
        {"holed|wide", "Error: Data contain missing values."},
        {"wide|holed", "Some of your matrices are not square."},
        {"path|pair", "Some of your matrices are not the same size"},
        {"path|absent", "Dataset absent not found."},
        {"", "There are no matrices"},
    };
    for (const auto& [names, message] : table) {
        // The get comes after ok and works only while the form is still open. The added bars hold
        // no names, and the value read back no longer contains them.
        const Transcript t = correlate(names + "| |", "ok\nget Memo1");
        EXPECT_THAT(t.messages, ElementsAre(StartsWith(message)));
        EXPECT_THAT(t.values, ElementsAre(names));
        EXPECT_THAT(t.logs, IsEmpty());
    }
}

}  // namespace
}  // namespace kovalt::test
