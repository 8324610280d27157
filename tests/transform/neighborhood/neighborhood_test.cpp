/*
 * Runs the Egonet1Click command on a small directed network and checks which nodes it picks, in
 * what order, and what it saves. The fixture writes the dataset net before each test, and ego()
 * plays the command with a focal list and a choice about keeping the focal nodes. Each run writes
 * net-Ego again, so a result has to be read before the next run.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Neighborhood : public CommandTest {
protected:
    Neighborhood() {
        // 3-5, 7-3 and 1-2; the cell 4-3 is missing.
        Rows cells(7, std::vector<double>(7, 0));
        cells[2][4] = cells[6][2] = cells[0][1] = 1;
        cells[3][2] = NA;
        write_dataset("net", cells, {.matrices = {"Ties"}});
    }

    Transcript ego(const std::string& focal, const std::string& include = "Yes") {
        return play(
            fmt::format("command Egonet1Click\nset Inputfn = net\nset focalnodes = {}\nset IncludeFocal = {}\n"
                        "ok",
                        focal, include));
    }
};

TEST_F(Neighborhood, FocalNodesThenNeighboursInTheOrderFound) {
    // In the second case the focal nodes keep the order typed, 3 then 1; the neighbours of 3 (5
    // and 7) come before 2, the neighbour of 1.
    const std::pair<std::string, Texts> cases[] = {
        {"3", {"3", "5", "7"}},
        {"3 1", {"3", "1", "5", "7", "2"}},
    };
    for (const auto& [focal, labels] : cases) {
        const Transcript t = ego(focal);
        EXPECT_THAT(t.messages, ElementsAre()) << focal;
        EXPECT_EQ(texts_of(read_dataset("net-Ego").rdvn), labels) << focal;
    }
    // Nodes 1 and 2 are left out as focal nodes, yet each comes back as the other's neighbour: 2
    // is found from 1, then 1 from 2.
    ego("1 2", "No");
    EXPECT_EQ(texts_of(read_dataset("net-Ego").cdvn), (Texts{"2", "1"}));
    // Without node 3 the egonet is 5 and 7, and 2 of 7 nodes is 28.6%.
    EXPECT_THAT(ego("3", "No").log(),
                HasSubstr("This egonet has 2 nodes. It comprises 28.6% of all nodes in the network."));
    ego("3");
    // Rows and columns run 3, 5, 7, so the tie 3-5 is the first row's second cell and 7-3 the
    // third row's first.
    EXPECT_EQ(read_stack("net-Ego"), (std::vector<Rows>{{{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}}));
    EXPECT_EQ(texts_of(read_dataset("net-Ego").mdvn), (Texts{"Ties"}));
}

TEST_F(Neighborhood, TheBrowsedDatasetFormSelectsAndBadPositionsAreRefused) {
    // Only row 3 of the mask is nonzero, so its column 1 selects the same focal node as typing 3.
    write_dataset("mask", Rows{{0}, {0}, {1}, {0}, {0}, {0}, {0}});
    EXPECT_THAT(ego("\"mask\" COL 1").messages, ElementsAre());
    EXPECT_EQ(texts_of(read_dataset("net-Ego").rdvn), (Texts{"3", "5", "7"}));
    EXPECT_THAT(ego("2 9").messages, ElementsAre("ERROR: The list of nodes names 9, but there are 7 nodes."));

    write_dataset("wide", Rows{{0, 1}});
    EXPECT_THAT(play("command Egonet1Click\nset Inputfn = wide\nok").messages,
                ElementsAre("Number of rows does not equal number of columns. This is not a network."));
}

}  // namespace
}  // namespace kovalt::test
