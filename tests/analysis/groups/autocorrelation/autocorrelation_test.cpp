#include "analysis/groups/autocorrelation/autocorrelation.h"

#include "base/settings.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/replayed_shuffles.h"

namespace kovalt::test {
namespace {

using namespace testing;

// The order p relabels rows and columns of w together while z stays in place, and both attribute
// columns add to the same sums. Values of p count from 0, cells of w from 1.
double by_definition(const tsmat& w, const Rows& z, const AutocorrelationOptions& options, const std::vector<int>& p) {
    const bool geary = options.method == Autocorrelation::geary;
    const int n = w.nr();
    double sum = 0, weights = 0, squares = 0;
    for (int i = 0; i < n; ++i) {
        squares += z[i][0] * z[i][0] + z[i][1] * z[i][1];
        for (int j = 0; j < n; ++j) {
            const double weight = w(p[i] + 1, p[j] + 1);
            // A skipped cell leaves both the sum and the weight total, so a missing proximity acts
            // like a weight of 0.
            if (weight > 1e37 || (i == j && options.diagonal == Diagonal::excluded)) continue;
            weights += weight;
            for (const int k : {0, 1}) sum += weight * (geary ? std::pow(z[i][k] - z[j][k], 2) : z[i][k] * z[j][k]);
        }
    }
    // Geary's factor is (n - 1) / 2, Moran's is n. The 2. keeps the division out of integers: 40
    // nodes give 19.5, not 19.
    return (geary ? (n - 1) / 2. : n) * sum / weights / squares;
}

TEST(Autocorrelation, ASeedGivesItsProportionsWithTiesInBothTails) {
    tsmat w = random_network(7, 0.4, Ties::directed, 4);
    // The loop makes the options with and without the diagonal give different results.
    w(2, 2) = 3;
    w(5, 1) = NA;
    // Rows 1 and 7 are equal, as are rows 2 and 6, so some different orders give the same
    // statistic and must count in both tails. The columns add up to 18 and 3, which gives the
    // means used for centring.
    const Rows raw{{1, 0}, {2, 1}, {4, 1}, {3, 0}, {5, 0}, {2, 1}, {1, 0}};
    Rows centred = raw;
    for (auto& z : centred) z = {z[0] - 18 / 7., z[1] - 3 / 7.};

    using enum Autocorrelation;
    const AutocorrelationOptions table[] = {{geary, true, Diagonal::excluded, 400, 58},
                                            {moran, true, Diagonal::excluded, 400, 59},
                                            {geary, false, Diagonal::included, 400, 60},
                                            {moran, false, Diagonal::included, 400, 61}};
    for (const AutocorrelationOptions& options : table) {
        const Rows& z = options.center ? centred : raw;
        // The seed must be that of the tested call, and one swap is drawn per permutation, or the
        // two sequences part.
        ReplayedShuffles shuffles(7, options.seed);
        Tails tails{by_definition(w, z, options, shuffles.order())};
        double sum = 0, squares = 0;
        for (int t = 0; t < 400; ++t) {
            const double x = by_definition(w, z, options, shuffles.swap_with_any());
            tails.add(x);
            sum += x / 400;
            // Mean and spread cover the 400 permutations without the observed value, and the
            // spread divides by 400, not 399.
            squares += x * x / 400;
        }
        const AutocorrelationTest test = test_autocorrelation(w, matrix_of(raw), options);
        EXPECT_THAT((std::array{test.observed, test.mean, test.sd, test.as_large, test.as_small}),
                    Pointwise(DoubleNear(1e-9), {tails.observed, sum, std::sqrt(squares - sum * sum), tails.large / 400,
                                                 tails.small / 400}));
        // The significance is the tail on the observed side of the value expected without
        // autocorrelation: 1 for Geary, -1 / (n - 1) = -1/6 for Moran with seven nodes.
        const bool is_low = tails.observed < (options.method == geary ? 1 : -1 / 6.);
        EXPECT_EQ(test.significance(), is_low ? test.as_small : test.as_large);
    }
}

TEST(Autocorrelation, SparseTiesWeighTheProximitiesTheyJoin) {
    // Few enough ties that a permutation walks them alone, valued, with a loop and a missing one.
    const int n = 40;
    tsmat w = random_network(n, 0.05, Ties::directed, 11);
    w(3, 3) = 2;
    w(7, 1) = NA;
    w(10, 12) = 2.5;
    Rows raw(n), centred(n);
    std::array<double, 2> means{};
    for (int i = 0; i < n; ++i) {
        // The remainders repeat, so many nodes share values. Node index 1 gets 37 % 11 / 4 = 1 and
        // 13 % 7 - 2.5 = 3.5.
        raw[i] = {(i * 37 % 11) / 4.0, (i * 13 % 7) - 2.5};
        for (const int k : {0, 1}) means[k] += raw[i][k] / n;
    }
    // Centring needs a second pass because the means are complete only after the last row.
    for (int i = 0; i < n; ++i) centred[i] = {raw[i][0] - means[0], raw[i][1] - means[1]};

    using enum Autocorrelation;
    const AutocorrelationOptions table[] = {{geary, true, Diagonal::excluded, 300, 5},
                                            {moran, true, Diagonal::included, 300, 6},
                                            {moran, false, Diagonal::excluded, 300, 7}};
    for (const AutocorrelationOptions& options : table) {
        const Rows& z = options.center ? centred : raw;
        ReplayedShuffles shuffles(n, options.seed);
        Tails tails{by_definition(w, z, options, shuffles.order())};
        double sum = 0;
        for (int t = 0; t < options.permutations; ++t) {
            const double x = by_definition(w, z, options, shuffles.swap_with_any());
            tails.add(x);
            sum += x / options.permutations;
        }
        const AutocorrelationTest test = test_autocorrelation(w, matrix_of(raw), options);
        EXPECT_THAT((std::array{test.observed, test.mean, test.as_large, test.as_small}),
                    Pointwise(DoubleNear(1e-9), {tails.observed, sum, tails.large / options.permutations,
                                                 tails.small / options.permutations}));
        // Cell (2, 5) belongs to rows 1 and 4 of z. It holds the proximity added over both
        // columns, from centred values where the options centre.
        EXPECT_FLOAT_EQ(test.attribute_proximities(2, 5),
                        options.method == geary ? std::pow(z[1][0] - z[4][0], 2) + std::pow(z[1][1] - z[4][1], 2)
                                                : z[1][0] * z[4][0] + z[1][1] * z[4][1]);
    }
}

TEST(Autocorrelation, AttributesFarFromZeroKeepTheirTies) {
    // Whole numbers near a million. Centring must cost none of the digits that make equal arrangements equal, and
    // without it c and I vary far less than the sums that they come from.
    const tsmat w = matrix_of({{1, 1, 0, 1, 1, 0},
                               {1, 0, 0, 1, 0, 1},
                               {0, 1, 0, 0, 1, 0},
                               {1, 0, 0, 1, 0, 0},
                               {0, 1, 1, 0, 1, 1},
                               {1, 1, 0, 0, 1, 0}});
    const std::array<long long, 6> above{1, 5, 2, 2, 0, 4};
    Rows attributes;
    for (const long long x : above) attributes.push_back({1e6 + static_cast<double>(x)});

    using enum Autocorrelation;
    for (const AutocorrelationOptions& options : {AutocorrelationOptions{moran, true, Diagonal::included, 199, 612},
                                                  AutocorrelationOptions{moran, false, Diagonal::included, 77, 993},
                                                  AutocorrelationOptions{geary, false, Diagonal::included, 259, 521}}) {
        // In whole numbers: six times the centred values, the values themselves, and the squared differences.
        const auto value = [&](int i) { return options.center ? 6 * above[i] - 14 : 1'000'000 + above[i]; };
        // Weight total and sum of squares do not change with the order, so comparing the weighted
        // sums alone gives the same tails. Centred values are six times too large: the offsets add
        // up to 14, so 5 becomes 6 * 5 - 14 = 16. That scales the sums by 36 and keeps their order
        // and ties.
        const auto weighted_sum = [&](const ReplayedShuffles::Order& p) {
            long long sum = 0;
            for (int i = 0; i < 6; ++i) {
                for (int j = 0; j < 6; ++j) {
                    const long long d = above[i] - above[j];
                    const auto weight = static_cast<long long>(w(p[i] + 1, p[j] + 1));
                    sum += weight * (options.method == geary ? d * d : value(i) * value(j));
                }
            }
            // The largest sums, 18 unit weights times about 1e12, stay far below 2^53, so the
            // conversion to double is exact and equal sums stay equal.
            return static_cast<double>(sum);
        };
        ReplayedShuffles shuffles(6, options.seed);
        Tails tails{weighted_sum(shuffles.order())};
        for (int t = 0; t < options.permutations; ++t) tails.add(weighted_sum(shuffles.swap_with_any()));

        const AutocorrelationTest test = test_autocorrelation(w, matrix_of(attributes), options);
        EXPECT_THAT((std::array{test.as_large, test.as_small}),
                    Pointwise(DoubleEq(), {tails.large / tails.count, tails.small / tails.count}));
    }
}

class MoranGearyCommand : public CommandTest {
protected:
    MoranGearyCommand() {
        write_dataset("path", network(4, {{1, 2}, {2, 3}, {3, 4}}));
        // Node 4 has no value, and the second column is constant, which the refusals below rely
        // on.
        write_dataset("traits", {{1, 7}, {2, 7}, {6, 7}, {NA, 7}});
    }

    // The added lines come after the defaults, so they can replace either input, and they must
    // bring their own ok.
    Transcript test(const std::string& lines) {
        return play("command IntervalAttributes1Click\nset InputFn = path\nset Attributes = traits\n" + lines);
    }
};

// Without node 4 the deviations are -2, -1 and 3, on a path of two edges.

TEST_F(MoranGearyCommand, GearyLeavesOutANodeWithoutAValue) {
    // The squared differences along the edges are 1 and 16, each met in both directions: 34 / 4
    // weights / 14 squares, times (3 - 1) / 2, is 0.607. Seed 0 leaves the arrangement as it was,
    // so the average equals the observed value, the error is 0 and both proportions are 1.
    EXPECT_THAT(test("set Seed = 0\nok").log(), HasSubstr(R"(
NOTE: Smaller values indicate positive autocorrelation.
      A value of 1.0 indicates perfect independence.

         Autocorrelation:       0.607
           Significance:        1.000

     Permutation average:       0.607
          Standard error:       0.000
     Proportion as large:       1.000
     Proportion as small:       1.000
)"));
    // For Geary the saved proximities are squared differences, such as (1 - 6)^2 = 25. The
    // diagonal is 0 even for the node without a value, unlike Moran's below.
    EXPECT_TRUE(has_cells(read_dataset("AUTOSIM"), {{0, 1, 25, NA}, {1, 0, 16, NA}, {25, 16, 0, NA}, {NA, NA, NA, 0}}));
}

TEST_F(MoranGearyCommand, ReadsTheFirstMatrixOfEachDataset) {
    const Rows path = rows_of(network(4, {{1, 2}, {2, 3}, {3, 4}}));
    // The stack has the path first and a matrix of ones after it.
    write_stack("paths", {path, Rows(4, std::vector<double>(4, 1))});
    EXPECT_THAT(test("set InputFn = paths\nset Seed = 0\nok").log(),
                HasSubstr("\nWARNING: Only the first matrix in a dataset is utilized.\n\nNOTE: Smaller values"));
    EXPECT_THAT(test("set Seed = 0\nok").log(), Not(HasSubstr("WARNING")));
    // Attributes read from a stack bring the warning as well as proximities do.
    EXPECT_THAT(test("set Attributes = paths\nset Seed = 0\nok").log(), HasSubstr("WARNING"));
}

TEST_F(MoranGearyCommand, MoranWithoutPermutationsHasNoSignificance) {
    // The short form mo is enough to choose Moran. With n = 3 the cross-products 2 and -3, taken
    // both ways, give 3 * -2 / 4 / 14 = -0.107, and the value under independence is -1 / (3 - 1).
    // Without permutations the significance stays blank.
    EXPECT_THAT(test("set Attributes = \"./traits\" Col 1\nset Model = mo\nset NoPerms = 0\nok").log(),
                HasSubstr(R"(
      A value of -0.500 indicates perfect independence.

         Autocorrelation:      -0.107
           Significance: )"
                          "\n\n\n"));
    EXPECT_TRUE(
        has_cells(read_dataset("AUTOSIM"), {{4, 2, -6, NA}, {2, 1, -3, NA}, {-6, -3, 9, NA}, {NA, NA, NA, NA}}));
}

TEST_F(MoranGearyCommand, EveryRefusalAsksAgain) {
    write_dataset("short", {{0, 1}, {1, 0}});
    write_dataset("empty", tsmat(4, 4));
    // Each line spoils one setting of a run that would otherwise work. The constant column and the
    // empty matrix would each put a 0 in the denominator of the statistic.
    const std::pair<std::string, std::string> table[] = {
        {"set InputFn = traits", "ERROR: Proximity matrix must be square."},
        {"set InputFn = absent", "Dataset absent not found."},
        {"set Attributes =", "ERROR: No attributes specified."},
        {"set Attributes = traits 1-3", "ERROR: TRAITS has no column 3."},
        {"set Attributes = short", "ERROR: SHORT must have the same number of rows as path."},
        {"set Attributes = traits col 2", "ERROR: Autocorrelation is undefined because the attribute does not vary."},
        {"set InputFn = empty", "ERROR: Autocorrelation is undefined because the proximities sum to zero."},
        {"set NoPerms = lots", "Not a valid small integer: lots"},
        {"set Model = match", "ERROR: Unknown method"},
    };
    for (const auto& [line, message] : table) {
        // The get after ok is answered because a refusal leaves the dialog open with its settings.
        const Transcript t = test(line + "\nok\nget Model");
        EXPECT_THAT(t.messages, ElementsAre(message));
        // The dialog itself accepts match and shows it as Match; the refusal comes when the run
        // starts.
        EXPECT_THAT(t.values, ElementsAre(line == "set Model = match" ? "Match" : "Geary"));
        EXPECT_THAT(t.logs, IsEmpty());
    }
    // A refused run must not leave a proximity dataset behind.
    EXPECT_FALSE(HeaderFileExists("AUTOSIM"));
}

TEST_F(MoranGearyCommand, WithoutFullPathnamesTheAttributeDatasetIsShownWithoutItsFolder) {
    settings.DisplayFullPathnames = false;
    const std::string here = folder.path() + "/";
    // Just the working folder is cut off. Quotes and column parts stay as typed, and a path to
    // another folder is kept whole.
    const std::pair<std::string, std::string> table[] = {
        {here + "traits", "traits"},
        {"\"" + here + "traits\" Col 1", "\"traits\" Col 1"},
        {here + "traits col 1-2", "traits col 1-2"},
        {"'" + here + "traits' 2", "'traits' 2"},
        {"/elsewhere/traits 1", "/elsewhere/traits 1"},
    };
    for (const auto& [typed, shown] : table) {
        // An unknown method brings the dialog back.
        const Transcript t = test(
            fmt::format("set InputFn = {}path\nset Attributes = {}\nset Model = match\nok\nget InputFn\nget Attributes",
                        here, typed));
        EXPECT_THAT(t.values, ElementsAre("path", shown)) << typed;
    }
    // With the setting back on, the same kind of entry keeps its folder.
    settings.DisplayFullPathnames = true;
    const Transcript t = test(fmt::format("set Attributes = {}traits 1\nset Model = match\nok\nget Attributes", here));
    EXPECT_THAT(t.values, ElementsAre(here + "traits 1"));
}

}  // namespace
}  // namespace kovalt::test
