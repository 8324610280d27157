/*
 * Combines several labelled networks by stacking, union and intersection, and matches a network to
 * an attribute table. The fixture saves t1 with nodes A, B, C and t2 with B, C, D, so two nodes
 * are shared and each dataset has one of its own. Expected cells depend on the order of names in
 * Memo1, which sets the order of nodes and of matrices.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Stacks : public CommandTest {
protected:
    Stacks() {
        write_dataset("t1", Rows{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {.rows = {"A", "B", "C"}});
        write_dataset("t2", Rows{{1, 0, 1}, {0, 1, 0}, {1, 1, 1}}, {.rows = {"B", "C", "D"}});
    }
};

TEST_F(Stacks, TimeStackGivesAbsentNodesNoTiesAtAll) {
    const Transcript t = play("command imeStack1Click\nset Memo1 = t1||gone|t2\nset IdFn = ids\nok");
    EXPECT_THAT(t.log(), HasSubstr("WARNING: gone is left out"));
    const std::vector<Rows> stack = read_stack("StackedMatrices");
    // The nodes are A, B, C, D. D is not in t1, so its row, column and diagonal cell are all NA,
    // and the same holds for A in t2.
    EXPECT_EQ(stack[0], (Rows{{1, 2, 3, NA}, {4, 5, 6, NA}, {7, 8, 9, NA}, {NA, NA, NA, NA}}));
    EXPECT_EQ(stack[1], (Rows{{NA, NA, NA, NA}, {NA, 1, 0, 1}, {NA, 0, 1, 0}, {NA, 1, 1, 1}}));
    // Each row gives a node's position in t1 and t2, with 0 for absent: B is second in t1 and
    // first in t2.
    EXPECT_EQ(read_stack("ids")[0], (Rows{{1, 0}, {2, 1}, {3, 2}, {0, 3}}));

    play(
        "command imeStack1Click\nset Memo1 = t1|t2\nset MatchLabels = off\nset Absent = Use zeros\n"
        "set OutputShape = Append as rows\nset Outputfn = tall\nok");
    const tsmat tall = read_dataset("tall");
    EXPECT_EQ(tall.nr(), 6);
    // Without label matching, B and C are not merged, and the labels are dataset number and row
    // number.
    EXPECT_EQ(texts_of(tall.rdvn), (Texts{"1-1", "1-2", "1-3", "2-1", "2-2", "2-3"}));
}

TEST_F(Stacks, UnionSkipsMissingCellsAndAddsDuplicates) {
    write_dataset("u1", Rows{{0, 2}, {NA, 0}}, {.rows = {"a", "b"}});
    write_dataset("u2", Rows{{0, 3}, {NA, 0}}, {.rows = {"a", "c"}});
    write_dataset("u3", Rows{{0, 1}, {0, 0}}, {.rows = {"a", "b"}});
    play("command Union1Click\nset Memo1 = u2|u1|u3\nset pUseMissing = on\nok");
    const tsmat graph = read_dataset("UnionGraph");
    EXPECT_EQ(texts_of(graph.rdvn), (Texts{"a", "c", "b"}));
    // b-a is missing in u1 but 0 in u3; c-a is held only as missing; c and b are never together.
    EXPECT_EQ(rows_of(graph), (Rows{{0, 3, 3}, {NA, 0, NA}, {0, NA, 0}}));
    // The first three columns mark membership in u2, u1 and u3. The last holds the number of the
    // last dataset with that node: b is in two of them but gets 3.
    EXPECT_EQ(read_stack("NetworkId")[0], (Rows{{1, 1, 1, 3}, {1, 0, 0, 1}, {0, 1, 1, 3}}));

    // No Memo1 is set, so this run depends on the list remembered from the one before. With
    // matching off, all six nodes stay separate.
    play("command Union1Click\nset pMatchLabels = off\nset PrefixType = Filename\nset pUseZeros = on\nok");
    EXPECT_EQ(texts_of(read_dataset("UnionGraph").rdvn), (Texts{"u2-a", "u2-c", "u1-a", "u1-b", "u3-a", "u3-b"}));
}

TEST_F(Stacks, IntersectionKeepsTheCommonNodesOrSaysThereAreNone) {
    play("command Intersection1Click\nset Memo1 = t1|t2\nok");
    // Each matrix keeps rows and columns B and C: 5 6 and 8 9 from t1, 1 0 and 0 1 from t2.
    EXPECT_EQ(read_stack("IntersectionGraph"), (std::vector<Rows>{{{5, 6}, {8, 9}}, {{1, 0}, {0, 1}}}));
    EXPECT_EQ(texts_of(read_dataset("IntersectionGraph").rdvn), (Texts{"B", "C"}));

    // A dataset that does not exist counts as having no nodes here, whereas the time stack leaves
    // it out and goes on.
    const Transcript t = play("command Intersection1Click\nset Memo1 = t1|t2|gone\nset pOutputfn = none\nok");
    EXPECT_THAT(t.log(), HasSubstr("No node is in every dataset"));
    EXPECT_FALSE(HeaderFileExists("none"));
}

TEST_F(Stacks, NetworkAndAttributesKeepTheCommonLabelsSorted) {
    write_dataset("net", Rows{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {.rows = {"b", "a", "c"}});
    write_dataset("att", Rows{{10, 11}, {20, 21}, {30, 31}}, {.rows = {"c", "x", "b"}, .columns = {"p", "q"}});
    const Transcript t = play("command MatchNetworkandAttribdatasets1Click\nset netinfn = net\nset attinfn = att\nok");
    EXPECT_THAT(t.messages, ElementsAre());
    // The common labels are b and c. In the network they pick both rows and columns, 1 3 and 7 9;
    // in the attributes they pick rows only, and sorting puts b's 30 31 first.
    EXPECT_EQ(read_stack("net-matched")[0], (Rows{{1, 3}, {7, 9}}));
    EXPECT_EQ(read_stack("att-matched")[0], (Rows{{30, 31}, {10, 11}}));
    EXPECT_EQ(texts_of(read_dataset("att-matched").rdvn), (Texts{"b", "c"}));

    write_dataset("plain", Rows{{1}});
    EXPECT_THAT(play("command MatchNetworkandAttribdatasets1Click\nset netinfn = plain\nok").messages,
                ElementsAre("Matrix must must have row labels."));
}

TEST_F(Stacks, NetworkAndAttributesKeepTheCellsAsTheyAreStored) {
    // Neither value survives a trip through single precision.
    timat counts = matrix_of<timat>({{16777217, 2}, {3, 4}});
    // The labels are out of order on purpose: sorting moves the large count from the first cell to
    // the last.
    counts.rdvn = counts.cdvn = {"b", "a"};
    save_dataset("counts", counts, datatype::integerdt);
    tdmat shares = matrix_of<tdmat>({{0.1}, {0.2}});
    shares.rdvn = {"a", "b"};
    save_dataset("shares", shares, datatype::doubledt);

    play("command MatchNetworkandAttribdatasets1Click\nset netinfn = counts\nset attinfn = shares\nok");
    EXPECT_EQ(stored_type("counts-matched"), datatype::integerdt);
    // 16777217 is 2^24 + 1, the first whole number single precision cannot hold; it would come
    // back as 16777216.
    EXPECT_EQ(load_dataset<timat>("counts-matched").cells()[3], 16777217);
    EXPECT_EQ(stored_type("shares-matched"), datatype::doubledt);
    EXPECT_EQ(load_dataset<tdmat>("shares-matched").cells()[0], 0.1);
}

}  // namespace
}  // namespace kovalt::test
