/*
 * Checks two further degree commands, one that divides ties by the degree at the other end and one
 * that prints a sorted table with centralization and heterogeneity. Both are played on small
 * networks, and the saved datasets are compared with scores worked by hand. For the second command
 * the wording of the log is checked as well, including what it prints where a figure does not
 * exist. Later plays in a test rely on the answers that the form has kept.
 */
#include "base/settings.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using InverseWeightedDegree = CommandTest;

TEST_F(InverseWeightedDegree, DiscountsEachTieByTheDegreeAtItsOtherEnd) {
    // Without the diagonal and the missing cell, the out-degrees are 4, 3, 0 and the in-degrees 0, 1, 6.
    write_dataset("net", {{9, 1, 3}, {NA, 0, 3}, {0, 0, 0}});
    play("command Inverseweighteddegree1Click\nset Ifn = net\nok");
    EXPECT_THAT(read_dataset("net-IWD").cdvn, ElementsAre("nOutIWD", "nInIWD"));
    // Normalizing multiplies the raw scores by 1.5 here, which is the largest tie, 3, over the 2
    // other nodes.
    EXPECT_TRUE(has_cells(read_dataset("net-IWD"), {{2.25, 0}, {0.75, 0.375}, {0, 2.625}}));

    play("command Inverseweighteddegree1Click\nset Output = Raw scores\nok");
    // Sent ties are divided by the receiver's in-degree: node 1 gets 1 / 1 + 3 / 6 = 1.5. Received
    // ties are divided by the sender's out-degree: node 3 gets 3 / 4 + 3 / 3 = 1.75.
    EXPECT_TRUE(has_cells(read_dataset("net-IWD"), {{1.5, 0}, {0.5, 0.25}, {0, 1.75}}));
}

TEST_F(InverseWeightedDegree, SymmetricRelationsGetOneColumnFromTheirOwnDegrees) {
    write_stack("net", {rows_of(network(3, {{1, 2}, {1, 3}})), rows_of(network(3, {{2, 3}}))});
    play("command Inverseweighteddegree1Click\nset Ifn = net\nok");
    EXPECT_THAT(read_dataset("net-IWD").cdvn, ElementsAre("nIWD"));
    // In the first relation node 1 has two partners of degree 1, so 2 over the 2 others is 1, and
    // a leaf has 1/2 over 2. In the second, node 1 has no tie and gets 0, so no degrees carry over
    // between relations.
    EXPECT_THAT(read_stack("net-IWD"), ElementsAre(Rows{{1}, {0.25}, {0.25}}, Rows{{0}, {0.5}, {0.5}}));
}

class OlderDegree : public CommandTest {
protected:
    Transcript degree_of_net(const std::string& options) {
        return play(fmt::format("command Degree1Click\nset InputFn = net\n{}\nok", options));
    }
};

TEST_F(OlderDegree, PrintsAStarSortedAndSavesItInOrder) {
    write_dataset("net", network(4, {{3, 1}, {3, 2}, {3, 4}}, Ties::directed), {{"Ida", "Jon", "Kim", "Lev"}});
    const std::string log = degree_of_net("set Symmetric = Yes").log();
    // Kim is the third node but must come directly under the header line, as the one with the
    // highest degree.
    EXPECT_THAT(log, ContainsRegex("---\n +3 +Kim +3.000 +100.000 +0.500\n"));
    // The shares are 1/2 and three times 1/6. Their squares add up to 1/4 + 3/36 = 33.33%, and
    // with 1/4 as the least possible for 4 nodes, the normalized figure is (1/3 - 1/4) / (3/4) =
    // 11.11%.
    EXPECT_THAT(log, HasSubstr("\nNetwork Centralization = 100.00%\n"
                               "Blau Heterogeneity = 33.33%.  Normalized (IQV) = 11.11%\n\n"
                               "Actor-by-centrality matrix saved as dataset net-deg\n"));
    const std::vector<double> leaf{1, 100 / 3., 1 / 6.};
    // Unlike the log, the dataset keeps the order of the nodes, with the centre in the third row.
    EXPECT_TRUE(has_cells(read_dataset("net-deg"), {leaf, leaf, {3, 100, 0.5}, leaf}));
}

TEST_F(OlderDegree, ValuesDiagonalsAndMissingCells) {
    write_stack("net", {{{4, 2, NA}, {0, 0, 1}, {2, 0, 0}}, Rows(3, {0, 0, 0})}, {.matrices = {"Work", "None"}});
    const std::string log = degree_of_net("").log();
    EXPECT_THAT(log,
                HasSubstr("(Outdegree) = 12.500%\nNetwork Centralization (Indegree) = 12.500%\n\nNote: For valued"));
    EXPECT_THAT(log, HasSubstr("\n\nRelation 2: None\n\n"));
    EXPECT_THAT(read_dataset("net-deg").mdvn, ElementsAre("Work", "None"));
    // The diagonal 4 is left out of the largest value too: node 1 sends 2 of a possible 2 partners
    // * 2, hence 50. One gap of 1 over 2 * 2 * 2 gives the 12.5% in the log.
    EXPECT_TRUE(has_cells(read_dataset("net-deg"), {{2, 2, 50, 50}, {1, 2, 25, 50}, {2, 1, 50, 25}}));

    // The relation without a tie has no shares, so no heterogeneity: missing, shown blank.
    EXPECT_THAT(degree_of_net("set Symmetric = Yes\nset Diagonal = Yes").log(),
                HasSubstr("Network Centralization = 0.00%\nBlau Heterogeneity = .  Normalized (IQV) = \n"));
    // With the diagonal, node 1 has 4 + 2 + 2 = 8, its missing cell filled from the mirror. It now
    // counts as its own partner, so the most possible is 3 * 4 = 12, and its share is 8 of 14.
    EXPECT_TRUE(has_cells(read_dataset("net-deg"), {{8, 800 / 12., 8 / 14.}, {3, 25, 3 / 14.}, {3, 25, 3 / 14.}}));
    EXPECT_TRUE(has_cells(read_dataset("net-deg", 2), {{0, 0, NA}, {0, 0, NA}, {0, 0, NA}}));
}

TEST_F(OlderDegree, ALoneNodeHasNoShareOfPartnersNorCentralization) {
    // Without its diagonal a lone node has no partner to be tied to; with it, it is its own, but no star can be drawn
    // on one node, and one share has no spread.
    struct Case {
        // The options set both Symmetric and Diagonal in each case, so the cases do not depend on
        // their order.
        Rows cells;
        std::string options;
        Rows saved;
        std::string summary;
    };
    const std::vector<Case> cases{
        {{{0}},
         "set Symmetric = Yes\nset Diagonal = No",
         {{0, NA, NA}},
         "Network Centralization = \nBlau Heterogeneity = .  Normalized"},
        {{{1}},
         "set Symmetric = Yes\nset Diagonal = Yes",
         {{1, 100, 1}},
         "Heterogeneity = 100.00%.  Normalized (IQV) = \n"},
        {{{1}},
         "set Symmetric = No\nset Diagonal = No",
         {{0, 0, NA, NA}},
         "(Outdegree) = \nNetwork Centralization (Indegree) = \n"},
        {{{1}}, "set Symmetric = No\nset Diagonal = Yes", {{1, 1, 100, 100}}, "(Indegree) = 0.000%\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        write_dataset("net", c.cells);
        EXPECT_THAT(degree_of_net(c.options).log(), HasSubstr(c.summary));
        EXPECT_TRUE(has_cells(read_dataset("net-deg"), c.saved));
    }
}

TEST_F(OlderDegree, ProposesTheMenuDatasetAndAsksAgainAfterAnError) {
    write_dataset("oblong", {{0, 1, 1}});
    write_dataset("net", network(3, {{1, 2}}));
    // The form takes its first input name from here, so the first ok fails on the oblong matrix
    // without the script having named it.
    settings.LastMenuDataset = "oblong";
    // The form stays open after the error, which lets the same script correct the input and
    // confirm again. The second ok goes through although Symmetric holds a word that is no
    // boolean.
    const Transcript t = play("command Degree1Click\nget Output\nok\nset InputFn = net\nset Symmetric = perhaps\nok");
    EXPECT_THAT(t.values, ElementsAre("HaldenDegree"));
    EXPECT_THAT(t.messages, ElementsAre("ERROR: File oblong does not contain a square matrix.",
                                        "Warning: perhaps is not a boolean. Default selected."));
    // The default that replaces "perhaps" is asymmetric treatment. The note on valued data must be
    // absent, since these ties are all 0 or 1.
    EXPECT_THAT(t.log(), HasSubstr("ASYMMETRIC"));
    EXPECT_THAT(t.log(), Not(HasSubstr("Note:")));
}

}  // namespace
}  // namespace kovalt::test
