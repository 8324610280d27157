#include <fmt/format.h>

#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Centrality = AlgebraTest;

const Rows pair_tie = {{0, 1}, {1, 0}};

TEST_F(Centrality, MeasuresFollowTheDirectionChosenOrFound) {
    write_stack("x", {rows_of(network(3, {{1, 2}, {2, 3}})), rows_of(network(3, {{1, 2}}, Ties::directed))},
                {.matrices = {"Sym", "Arc"}});
    const Transcript found = type("y = cent(x)");
    EXPECT_THAT(found.logs, ElementsAre(HasSubstr("Matrix is not symmetric but you have chosen undirected")));
    const tsmat table = read_dataset("y");
    EXPECT_THAT(texts_of(table.cdvn), ElementsAre("Degree", "BetaCent", "kStepReach", "Between", "Closeness"));
    EXPECT_EQ(table.nm(), 2);
    EXPECT_EQ(std::tuple(table(1, 1), table(2, 1), table(3, 1)), std::tuple(1.0f, 2.0f, 1.0f));

    EXPECT_THAT(type("y = centrality(x directed)").logs,
                ElementsAre(HasSubstr("Matrix is symmetric but you have chosen directed algorithm.")));
    EXPECT_EQ(read_dataset("y").nc(), 9);
}

TEST_F(Centrality, CentralizationComparesWithAStar) {
    write_dataset("star", rows_of(network(4, {{1, 2}, {1, 3}, {1, 4}})));
    write_dataset("full", rows_of(network(4, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}})));
    const tsmat of_star = value_of("centralization(star)");
    EXPECT_THAT(texts_of(of_star.rdvn), ElementsAre("Degree", "BetaCent", "kStepReach", "Between", "Closeness"));
    // Every node of a star reaches every other within two steps: no spread to compare with.
    EXPECT_TRUE(has_cells(of_star, {{1}, {1}, {NA}, {1}, {1}}));
    EXPECT_TRUE(has_cells(value_of("centralization(full)"), {{0}, {0}, {NA}, {0}, {0}}));
    // The degree spread of a star of four: 3 x 3 - (3 + 1 + 1 + 1).
    EXPECT_FLOAT_EQ(value_of("centralization(star raw)")(1, 1), 6);

    // Directed data are held against the star of the same direction: out-degrees 3, 0, 0, 0 against those of the
    // out-star, in-degrees 0, 1, 1, 1 against the in-star's 3, 0, 0, 0.
    write_dataset("out", rows_of(network(4, {{1, 2}, {1, 3}, {1, 4}}, Ties::directed)));
    const tsmat directed = value_of("centralization(out)");
    const auto row = [&](const char* measure) { return directed(directed.rdvn.lookup(measure), 1); };
    EXPECT_FLOAT_EQ(row("OutDegree"), 1);
    EXPECT_FLOAT_EQ(row("InDegree"), 1.0f / 9);
}

TEST_F(Centrality, BetaRangesAndTheFormsSettings) {
    write_dataset("x", pair_tie);
    // (I - bA)^-1 A 1 = 1 / (1 - b) for each node of a single tie, scaled by default to a mean square of 1.
    const std::pair<const char*, Texts> ranges[] = {
        {"beta(x 0.1)", {"B0.1"}},
        {"beta(x 0.1 0.5 0.1)", {"B0.1", "B0.2", "B0.3", "B0.4", "B0.5"}},
        {"beta(x 0.2 0.2 0)", {"B0.2"}},
        {"beta(x)", {"B0.995"}},
    };
    for (const auto& [call, columns] : ranges) EXPECT_EQ(texts_of(value_of(call).cdvn), columns) << call;
    EXPECT_EQ(value_of("beta(x 0 0.5)").nc(), 11);
    EXPECT_TRUE(exists("bonamat"));

    play("command Power1Click\nset NormalizationMethod = none\ncancel");
    EXPECT_EQ(shown_by("y = beta(x 0.5)"), "Normalization method = none\nBeta = 0.5\n");
    EXPECT_TRUE(has_cells(read_dataset("y"), {{2}, {2}}));

    write_dataset("signed", {{0, -1}, {-1, 0}});
    EXPECT_THAT(shown_by("y = pnc(signed 0.1)"), HasSubstr("Negative tie weight = 2\n"));
    EXPECT_TRUE(has_cells(read_dataset("y"), {{1 / 1.2}, {1 / 1.2}}));
    play("command PNCentrality1Click\nset NegativeTieWeight = 1\ncancel");
    EXPECT_TRUE(has_cells(value_of("pn(signed 0.1)"), {{1 / 1.1}, {1 / 1.1}}));
}

TEST_F(Centrality, BetaRefusesWhatHasNoRange) {
    write_dataset("x", pair_tie);
    write_dataset("tall", {{0, 1}, {1, 0}, {1, 1}});
    expect_failure("y = beta(x 0.5 0.1)", "ERROR: The increment of beta must be positive.");
    expect_failure("y = beta(tall)", "Matrix must be square");
    expect_failure("y = pn(absent)", "Unable to open ABSENT");
    // Ranges whose betas could not be held are refused before the first, by their count, which takes in the betas of
    // the tolerance beyond the maximum; so is an increment that would never move beta on.
    expect_failure("y = beta(x 0 1 0.000000001)", "from 0 to 1 by 1E-9 has 1000100000 betas, too many to hold");
    write_dataset("huge", {{0, 1e30f}, {1e30f, 0}});
    expect_failure("y = beta(huge x x)", "has 1.01e+27 betas");
    expect_failure("y = pn(huge 0 1 1e-20)", "has 1e+20 betas");
    expect_failure("y = beta(x 1e10 10000000000.1 1e-7)",
                   "The increment of beta, 1E-7, is too small to move beta past 10000000000.");
    // Without a cycle the largest eigenvalue is 0, and so is the beta derived from it.
    write_dataset("arc", {{0, 1}, {0, 0}});
    EXPECT_THAT(shown_by("y = beta(arc)"), HasSubstr("Beta = 0\n"));

    // STOP ends a long range between two betas.
    const Transcript stopped = play("stop\nalgebra long = beta(x 0 1 0.0000001)");
    EXPECT_FALSE(exists("long")) << stopped.text;
}

TEST_F(Centrality, NwcCountsItsPassesAndItsFlag) {
    // In a star of three, the centre loses all it has and each leaf half of one of its two.
    write_dataset("star", rows_of(network(3, {{1, 2}, {1, 3}})));
    const tsmat once = value_of("nwc(star)");
    EXPECT_EQ(once.title, "NWC measure with 1 iterations.");
    EXPECT_THAT(texts_of(once.cdvn), ElementsAre("InNwc", "OutNwc"));
    EXPECT_TRUE(has_cells(once, {{0, 0}, {0.75, 0.75}, {0.75, 0.75}}));
    EXPECT_TRUE(has_cells(value_of("nwc(star 1 false)"), {{0, 0}, {1.5, 1.5}, {1.5, 1.5}}));
    // A missing cell is no tie, valued or not.
    write_dataset("gap", {{0, 1, 1}, {1, 0, NA}, {1, NA, 0}});
    for (const char* call : {"nwc(gap 3)", "nwc(gap -3)", "nwci(gap)", "nwcik(gap)", "nwcikd(gap)"}) {
        std::string on_star = call;
        on_star.replace(on_star.find("gap"), 3, "star");
        EXPECT_EQ(rows_of(value_of(call)), rows_of(value_of(on_star))) << call;
    }
    write_dataset("path", rows_of(network(4, {{1, 2}, {2, 3}, {3, 4}})));
    for (const char* call : {"nwc(path 50)", "nwci(path 50 same)", "nwci(path -50 opp)"}) {
        EXPECT_THAT(value_of(call).title, testing::MatchesRegex("NWCI? measure with [1-4]?[0-9] iterations.")) << call;
    }
    expect_failure("y = nwc(star two)", "'TWO' is not a valid integer value");
}

TEST_F(Centrality, AlignmentStartsEveryLevelFromTheGivenScores) {
    write_stack("net", {rows_of(network(4, {{1, 2}, {2, 3}, {3, 4}})), rows_of(network(4, {{1, 3}, {2, 4}, {3, 4}}))},
                {.matrices = {"Then", "Now"}});
    write_dataset("leaders", {{1}, {0}, {0}, {-1}});
    const Transcript shown = type("y = cpa(net leaders)");
    EXPECT_THAT(shown.logs, ElementsAre(HasSubstr(" iterations.\n")));
    const tsmat both = read_dataset("y");
    EXPECT_THAT(texts_of(both.cdvn), ElementsAre("Then", "Now"));
    for (int level = 1; level <= 2; ++level) {
        const tsmat alone = value_of(fmt::format("cpa(lev(net {}) leaders)", level));
        for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(both(i, level), alone(i, 1)) << level << ' ' << i;
    }
    EXPECT_FLOAT_EQ(both(1, 2), 1);
    EXPECT_FLOAT_EQ(both(4, 2), -1);

    EXPECT_THAT(shown_by("y = italign(net leaders row 30)"), HasSubstr("Normalization: ROW"));
    EXPECT_THAT(texts_of(value_of("italign(lev(net 1) leaders)").cdvn), ElementsAre("Align"));
    write_dataset("short", {{1}, {0}});
    expect_failure("y = cpa(net short)", "Vector needs to have same number of cells as the matrix has");
}

}  // namespace
}  // namespace kovalt::test
