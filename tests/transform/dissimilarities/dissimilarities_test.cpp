/*
 * Checks the distances that test2Click saves between rows, columns or whole matrices, and the 0/1
 * node sets that Select1Click builds from an attribute. The distance tests read their results
 * under the default name, which joins the input's name to a short form of the measure.
 */
#include <cmath>

#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Dissimilarities : public CommandTest {};

TEST_F(Dissimilarities, RowsLeaveTheirOwnCellsOutOfSquareData) {
    write_dataset("net", Rows{{0, 1, 2}, {3, 0, 4}, {5, 6, 0}});
    play("command test2Click\nset Inputfn = net\nok");
    // Rows 1 and 2 are compared over column 3 alone; rows 1 and 3 over column 2; a row with itself over the others.
    EXPECT_EQ(read_stack("net-EucDis")[0], (Rows{{0, 2, 5}, {2, 0, 2}, {5, 2, 0}}));

    play(
        "command test2Click\nset Inputfn = net\nset pMeasure = Hamming distance\nset pDiagonal = on\nset pMode = "
        "Columns\nok");
    // With the diagonal counted, columns 1 and 2 are 0 3 5 and 1 0 6, which differ in all three
    // places.
    EXPECT_EQ(read_stack("net-HamDis")[0], (Rows{{0, 3, 3}, {3, 0, 3}, {3, 3, 0}}));
}

TEST_F(Dissimilarities, MatricesAreComparedAsLongVectors) {
    write_stack("stack", {{{9, 1}, {2, 9}}, {{0, 1}, {2, 0}}, {{0, 4}, {6, 0}}}, {.matrices = {"a", "b", "c"}});
    play("command test2Click\nset Inputfn = stack\nset pMeasure = Manhattan distance\nset pMode = Matrices\nok");
    const tsmat result = read_dataset("stack-ManDis");
    // The diagonal stays out here too: a and b differ only in their 9s and 0s there, so their
    // distance is 0. From a to c it is |1-4| + |2-6| = 7.
    EXPECT_EQ(rows_of(result), (Rows{{0, 0, 7}, {0, 0, 7}, {7, 7, 0}}));
    EXPECT_EQ(texts_of(result.rdvn), (Texts{"a", "b", "c"}));
}

class NodeSets : public CommandTest {
protected:
    NodeSets() { write_dataset("att", Rows{{3, 1}, {7, 3}, {NA, 0}, {5, 9}}, {.rows = {"p", "q", "r", "s"}}); }

    // The criterion is always the first column of att: 3, 7, NA, 5.
    Rows selected(const std::string& settings) {
        const Transcript t = play("command Select1Click\nset Argument1 = att COL 1\n" + settings + "\nok");
        EXPECT_THAT(t.messages, ElementsAre()) << settings;
        return read_stack("SELECTED")[0];
    }
};

TEST_F(NodeSets, ValuesOrASecondAttribute) {
    EXPECT_EQ(selected("set SMethod = ge\nset Argument2 = 5"), (Rows{{0}, {1}, {0}, {1}}));
    // Several values mean a match with any of them, so both 3 and 5 are selected.
    EXPECT_EQ(selected("set SMethod = EQ\nset Argument2 = 3 5"), (Rows{{1}, {0}, {0}, {1}}));
    // A second attribute is compared node by node: 3 > 1 and 7 > 3 hold, 5 > 9 does not, and the
    // missing value gives 0.
    EXPECT_EQ(selected("set SMethod = GT\nset Argument2 = att COL 2"), (Rows{{1}, {1}, {0}, {0}}));
    EXPECT_EQ(texts_of(read_dataset("SELECTED").rdvn), (Texts{"p", "q", "r", "s"}));
    EXPECT_EQ(read_dataset("SELECTED").title, "If \"att COL 1\" GT \"att COL 2\" then 1 else 0");

    write_dataset("short", Rows{{1}});
    EXPECT_THAT(play("command Select1Click\nset Argument1 = att COL 1\nset Argument2 = short COL 1\nok").messages,
                ElementsAre("ERROR: short has fewer values than the criterion vector."));
}

}  // namespace
}  // namespace kovalt::test
