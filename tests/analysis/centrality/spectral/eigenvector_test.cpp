/*
 * Tests eigenvector scores through the dialogs and, for the symmetrizing step, by direct calls.
 * The dialog tests use networks whose eigenvectors are known in closed form, and compare saved
 * scores, labels and warnings. The direct test holds the sparse symmetrization to the dense one,
 * bit by bit. The last tests cover the command that stacks the scores of several datasets, and the
 * one for hubs and authorities.
 */
#include "analysis/centrality/spectral/eigenvector.h"

#include <bit>
#include <cmath>
#include <limits>

#include "base/settings.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The centre of a star has this score in a vector of unit length, whatever the star's size. It is
// matched by 100 in the normalized column.
const double root_half = std::sqrt(0.5);

class Eigenvector : public CommandTest {
protected:
    Transcript eigenvector_of(const std::string& name, const std::string& options = "") {
        return play(fmt::format("command Eigenvector1Click\nset InputFn = {}\n{}\nok", name, options));
    }
};

TEST_F(Eigenvector, BothMethodsSolveAStar) {
    for (const int n : {3, 5, 8, 12}) {
        tsmat star(n, n);
        Rows expected{{root_half, 100}};
        for (int leaf = 2; leaf <= n; ++leaf) {
            star(1, leaf) = star(leaf, 1) = 1;
            // The leaves share the other half of the squared length: for n = 5 each scores 0.7071
            // / 2 = 0.354, or 50 when normalized.
            expected.push_back({root_half / std::sqrt(n - 1), 100 / std::sqrt(n - 1)});
        }
        write_dataset("star", star);
        for (const std::string method : {"#0", "#1"}) {
            const std::string log = eigenvector_of("star", "set pMethod = " + method).log();
            EXPECT_TRUE(has_cells(read_dataset("star-eig"), expected)) << n << method;
            EXPECT_THAT(log, HasSubstr("Network centralization index = 100.00%\n\n"));
            EXPECT_THAT(log, Not(HasSubstr("WARNING")));
            // Just the method chosen by #0 prints a table of eigenvalues, which tells the two
            // methods apart in the log.
            EXPECT_EQ(log.find("EIGENVALUES") != std::string::npos, method == "#0");
        }
    }
    EXPECT_EQ(settings.LastDataset, "star");
}

TEST_F(Eigenvector, RepairsAndReportsEachRelation) {
    write_stack("net", {{{0, 1, NA}, {0, 0, 0}, {5, 0, 0}}, {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}},
                {.rows = {"Ida", "Jon", "Kim"}, .matrices = {"Asks", "Talks"}});
    const std::string log = eigenvector_of("net").log();

    EXPECT_THAT(log, HasSubstr("RELATION 1: Asks\n\n\nWARNING: This procedure is for symmetric data.\n"));
    EXPECT_THAT(log, HasSubstr("Missing values recoded to zeros.\n\nEIGENVALUES"));
    // The normalized scores are 100, 100 and 0, so their differences from the largest add up to
    // 100. A star of 3 nodes gives 2 x (100 - 70.71) = 58.58, and 100 / 58.58 = 170.71%.
    EXPECT_THAT(log, HasSubstr("index = 170.71%\nWARNING: Centralization index uninterpretable"));
    EXPECT_THAT(log, HasSubstr("RELATION 2: Talks\n\nEIGENVALUES"));
    const tsmat first = read_dataset("net-eig");
    // The 5 faces a missing cell and is dropped with it, which leaves node 3 without ties and with
    // a score of 0.
    EXPECT_TRUE(has_cells(first, {{root_half, 100}, {root_half, 100}, {0, 0}}));
    EXPECT_THAT(first.rdvn, ElementsAre("Ida", "Jon", "Kim"));
    EXPECT_THAT(first.mdvn, ElementsAre("Asks", "Talks"));
    EXPECT_NEAR(read_dataset("net-eig", 2)(3, 1), std::sqrt(1 / 3.), 1e-6);
}

TEST_F(Eigenvector, ScoresOfADisconnectedNetworkArePositive) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        write_dataset("net", random_network(24, 0.04, Ties::undirected, seed));
        eigenvector_of("net");
        double sum = 0;
        for (const auto& row : rows_of(read_dataset("net-eig"))) sum += row[0];
        // A vector of unit length without negative scores sums to more than 1 as soon as two nodes
        // score. Negative or mixed signs would pull the sum down.
        EXPECT_GT(sum, 1) << seed;
    }
}

// The fast method symmetrizes the stored cells alone; the dense symmetrization is the definition.
TEST(SymmetrizedTies, AgreeWithTheDenseSymmetrization) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Small cases for a missing cell beside a value, a missing diagonal, negative ties,
    // not-a-number, no ties at all and a single node.
    std::vector<tsmat> cases = {
        matrix_of<tsmat>({{0, 1, NA}, {0, 0, 0}, {5, 0, 0}}),
        matrix_of<tsmat>({{NA, 2, 0}, {2, 0, -3}, {0, -3, 0.5}}),
        matrix_of<tsmat>({{0, -2, 0}, {0, 0, 1}, {4, 0, 0}}),
        matrix_of<tsmat>({{0, nan, 1}, {0, 0, 0}, {1, nan, 0}}),
        matrix_of<tsmat>({{0, 0}, {0, 0}}),
        matrix_of<tsmat>({{7}}),
    };
    // The altered cells put missing values on and off the diagonal, a negative tie and a fraction
    // among ordinary random ties.
    tsmat mixed = random_network(40, 0.1, Ties::directed, 3);
    mixed(2, 9) = NA;
    mixed(17, 17) = NA;
    mixed(30, 4) = -1;
    mixed(5, 33) = 0.25f;
    cases.push_back(mixed);
    cases.push_back(random_network(40, 0.1, Ties::undirected, 4));

    for (std::size_t c = 0; c < cases.size(); ++c) {
        tsmat dense = cases[c];
        // This changes dense in place and returns what it found, so the sparse copy on the next
        // line must be taken afterwards.
        const Symmetrization expected = symmetrize_for_eigenvector(dense);
        const SparseRows wanted(dense);
        const SymmetrizedTies found = symmetrized_ties(SparseRows(cases[c]));
        EXPECT_EQ(found.found.had_missing, expected.had_missing) << c;
        EXPECT_EQ(found.found.was_asymmetric, expected.was_asymmetric) << c;
        // Stops the test here on a mismatch, since the loop below reads the rows of both by the
        // same index.
        ASSERT_EQ(found.ties.n(), wanted.n()) << c;
        for (int i = 1; i <= wanted.n(); ++i) {
            EXPECT_THAT(found.ties.columns(i), testing::ElementsAreArray(wanted.columns(i))) << c << " row " << i;
            // Comparing bits lets a not-a-number match itself, which == would deny, and tells -0
            // from 0.
            const auto bits = [](std::span<const float> values) {
                std::vector<std::uint32_t> all;
                for (const float value : values) all.push_back(std::bit_cast<std::uint32_t>(value));
                return all;
            };
            EXPECT_EQ(bits(found.ties.values(i)), bits(wanted.values(i))) << c << " row " << i;
        }
    }
}

TEST_F(Eigenvector, WarnsWhenTheFastMethodDoesNotSettle) {
    // Two separate pairs have leading eigenvalues of 1 and 0.998. Repeated multiplication favours
    // the stronger pair by only about 0.2% a step, so the scores settle very slowly.
    write_dataset("net", {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0.998}, {0, 0, 0.998, 0}});
    EXPECT_THAT(eigenvector_of("net", "set pMethod = #1").log(),
                HasSubstr("WARNING: The fast method did not converge"));
}

TEST_F(Eigenvector, AfterStopTheDialogComesBackWithTheValuesEntered) {
    write_dataset("ring", network(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}));
    press_stop();
    const Transcript t = play(
        "command Eigenvector1Click\nset InputFn = ring\nset FixSigns = off\nset Output = out\nok\n"
        "get InputFn\nget FixSigns\nget Output");
    EXPECT_THAT(t.values, ElementsAre("ring", "off", "out"));
    EXPECT_TRUE(t.logs.empty());
    EXPECT_FALSE(HeaderFileExists("out"));
}

TEST_F(Eigenvector, MultipleEigenvectorStacksTheUsableLines) {
    write_dataset("pair", {{0, 1}, {NA, 0}}, {{"Ida", ""}});
    write_dataset("wide", {{0, 1, 1}, {1, 0, 1}});
    write_stack("two", {{{3}}, {{4}}}, {.matrices = {"Asks", "Talks"}});
    // The bars separate the lines of the memo. The absent dataset, the blank line and the matrix
    // that is not square give no rows, and the run still goes on to the last line.
    const Transcript t = play("command Dantrelsmultipleeigenvector1Click\nset Memo1 = absent|pair||wide|two\nok");

    EXPECT_THAT(t.messages, ElementsAre("Output saved as dataset Dantrel"));
    tsmat table = read_dataset("Dantrel");
    // An eigenvector may come out with either sign, so only magnitudes are compared.
    for (float& x : table.cells()) x = std::abs(x);
    EXPECT_TRUE(has_cells(table, {{2, 1, root_half}, {2, 1, root_half}, {5, 1, 1}, {5, 2, 1}}));
    // A node without a label is named by its number, and a matrix label is added where a dataset
    // has several matrices.
    EXPECT_THAT(table.rdvn, ElementsAre("pair-Ida", "pair-2", "two-Asks-1", "two-Talks-1"));

    play("command Dantrelsmultipleeigenvector1Click\nclick Button2\nok");
    // With the list emptied, the run still saves a dataset, but one without rows.
    EXPECT_EQ(load_header("Dantrel").nr(), 0);
}

TEST_F(Eigenvector, HubsAndAuthoritiesAreTheSingularVectors) {
    write_dataset("net", {{0, 3, 4}, {0, 0, NA}, {1, 0, 0}});
    play("command HubsAuthorities1Click\nset ifn = net\nset dimensions = 7\nok");

    // Row 1 points at nodes 2 and 3 with 3 and 4, so its authorities are 3/5 and 4/5 at a singular
    // value of 5. The tie 3 -> 1 gives the second dimension. Nothing is left for the third, and
    // the 7 dimensions asked for are cut to 3.
    const Rows expected[] = {{{1, 0}, {0, 0.6}, {0, 0.8}}, {{0, 1}, {0, 0}, {1, 0}}, {{0, 0}, {0, 0}, {0, 0}}};
    for (int k = 1; k <= 3; ++k) {
        tsmat scores = read_dataset("net-HubAuth", k);
        EXPECT_EQ(scores.nm(), 3);
        for (float& x : scores.cells()) x = std::abs(x);
        EXPECT_TRUE(has_cells(scores, expected[k - 1])) << k;
    }
}

}  // namespace
}  // namespace kovalt::test
