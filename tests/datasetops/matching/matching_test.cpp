/*
 * Checks the three forms that bring datasets onto a shared list of nodes: labels are intersected
 * or united, put in order, and the cells moved along into a dataset named with -Matched. A second
 * play in a test names just the settings it changes, because the form still holds the earlier
 * ones. The plays therefore depend on their order, and a later run replaces the -Matched datasets
 * of an earlier one.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Matching : public CommandTest {};

TEST_F(Matching, OneModeNetworksComeOntoTheSortedCommonNodes) {
    // The common nodes are a and b, stored here in the order b, a, C. In Work the cell from a to b
    // is 3, at row 2 and column 1, and moves to row 1 and column 2 of the result.
    write_stack("a", {{{0, 1, 2}, {3, 0, 4}, {5, 6, 0}}, {{0, 7, 0}, {0, 0, 0}, {0, 0, 8}}},
                {.rows = {"b", "a", "C"}, .matrices = {"Work", "Play"}});
    write_dataset("b", {{0, 9}, {8, 0}}, {{"a", "b"}});
    // Neither the empty entry between the bars nor the unknown dataset stops a and b from being
    // matched.
    const Transcript t = play(R"(
        command Match1modedatasets1Click
        set Memo1 = a||nowhere|b
        ok)");
    EXPECT_THAT(t.log(), HasSubstr("WARNING: Dataset nowhere does not exist"));
    const tsmat a = read_dataset("a-Matched", 2);
    EXPECT_EQ(texts_of(a.rdvn), (Texts{"a", "b"}));
    EXPECT_EQ(texts_of(a.mdvn), (Texts{"Work", "Play"}));
    EXPECT_THAT(read_stack("a-Matched"), ElementsAre(Rows{{0, 3}, {1, 0}}, Rows{{0, 0}, {7, 0}}));
    EXPECT_TRUE(has_cells(read_dataset("b-Matched"), {{0, 9}, {8, 0}}));

    // The union gives each dataset rows and columns of missing cells for the nodes it lacks; case counts.
    play(R"(
        command Match1modedatasets1Click
        set Method = Union - nodes found in ANY of the datasets
        set SortMethod = Primary - Order of nodes in first dataset
        ok)");
    EXPECT_EQ(texts_of(read_dataset("b-Matched").cdvn), (Texts{"b", "a", "C"}));
    // The order is now b, a, C, so the 8 from b to a comes first. C is unknown to this dataset,
    // and even its diagonal cell is missing.
    EXPECT_TRUE(has_cells(read_dataset("b-Matched"), {{0, 8, NA}, {9, 0, NA}, {NA, NA, NA}}));
}

TEST_F(Matching, RowsAndColumnsOfANetworkLabelledDifferentlyAreLookedUpApart) {
    // Rows x, y, z; columns z, x: the intersection is x, z, and x's column is the second.
    write_dataset("odd", {{1, 2}, {3, 4}, {5, 6}}, {{"x", "y", "z"}, {"z", "x"}});
    // A repeated label gives no single place for a node, so this dataset is refused and nothing is
    // saved.
    write_dataset("dup", {{0, 1}, {1, 0}}, {{"x", "x"}});
    const Transcript t = play(R"(
        command Match1modedatasets1Click
        set Memo1 = odd
        ok
        command Match1modedatasets1Click
        set Memo1 = dup
        ok
        command Match1modedatasets1Click
        set Memo1 = nowhere
        ok)");
    EXPECT_EQ(texts_of(read_dataset("odd-Matched").rdvn), (Texts{"x", "z"}));
    // Row x held 1, 2 under z, x and becomes 2, 1 under x, z; row y has no column of its name and
    // drops out.
    EXPECT_TRUE(has_cells(read_dataset("odd-Matched"), {{2, 1}, {6, 5}}));
    // The first run shows no message. The last has just an unknown dataset in its list, which
    // leaves no labels to match.
    EXPECT_THAT(t.messages, ElementsAre("Duplicates not allowed", "No labels in common across datasets."));
    EXPECT_FALSE(HeaderFileExists("dup-Matched"));
}

TEST_F(Matching, TwoModeDatasetsMatchRowsAndEitherMatchOrKeepTheirColumns) {
    write_dataset("p", {{1, 2}, {3, 4}}, {{"n1", "n2"}, {"age", "size"}});
    write_dataset("q", {{5, 6, 7}}, {{"n3"}, {"size", "weight", "age"}});
    // By first occurrence the columns are age and size from p, then weight from q. Row n3 of q,
    // stored as size 5, weight 6, age 7, thus becomes 7, 5, 6, and recoding turns its missing rows
    // into zeros.
    play(R"(
        command Match2modedatasets1Click
        set Memo1 = p|q
        set WhichRows = Union - rows found in ANY of the datasets
        set WhichCols = Union - cols found in ANY of the datasets
        set SortCols = First Occurrence - Order of first appearance
        set RecodeNA = on
        ok)");
    const tsmat q = read_dataset("q-Matched");
    EXPECT_EQ(texts_of(q.rdvn), (Texts{"n1", "n2", "n3"}));
    EXPECT_EQ(texts_of(q.cdvn), (Texts{"age", "size", "weight"}));
    EXPECT_TRUE(has_cells(q, {{0, 0, 0}, {0, 0, 0}, {7, 5, 6}}));

    // The union of rows still holds from the play before. With columns unused, each dataset keeps
    // its own, in their old order, and without recoding the added rows stay missing.
    play(R"(
        command Match2modedatasets1Click
        set UseColumns = off
        set RecodeNA = off
        ok)");
    EXPECT_EQ(texts_of(read_dataset("q-Matched").cdvn), (Texts{"size", "weight", "age"}));
    EXPECT_TRUE(has_cells(read_dataset("q-Matched"), {{NA, NA, NA}, {NA, NA, NA}, {5, 6, 7}}));
    EXPECT_TRUE(has_cells(read_dataset("p-Matched"), {{1, 2}, {3, 4}, {NA, NA}}));
}

TEST_F(Matching, NetworksAndAttributesShareOneNodeList) {
    write_dataset("net", {{0, 1}, {2, 0}}, {{"b", "a"}});
    // Unlike a network, an attribute dataset may repeat a label: a has the rows 20 and 30, and 20
    // is kept. Node b has no attributes and becomes a missing row.
    write_dataset("att", {{10}, {20}, {30}}, {{"c", "a", "a"}, {"age"}});
    const Transcript t = play(R"(
        command Match1modenetwattribdata1Click
        set NetworkFiles = net
        set AttributeFiles = att
        set WhichNodes = Union - nodes found in either network or attribute datasets
        ok)");
    EXPECT_THAT(t.log(), HasSubstr("Newly Created Attribute Datasets:"));
    EXPECT_EQ(texts_of(read_dataset("net-Matched").rdvn), (Texts{"a", "b", "c"}));
    EXPECT_TRUE(has_cells(read_dataset("net-Matched"), {{0, 2, NA}, {1, 0, NA}, {NA, NA, NA}}));
    // The first row of a repeated label counts.
    EXPECT_TRUE(has_cells(read_dataset("att-Matched"), {{20}, {NA}, {10}}));

    // Now c drops out, as it is in no network, and first appearance puts b before a, so the
    // missing row comes first.
    play(R"(
        command Match1modenetwattribdata1Click
        set WhichNodes = Network - only nodes found in the network datasets
        set SortNodes = First Occurrence - Order of first appearance
        ok)");
    EXPECT_TRUE(has_cells(read_dataset("att-Matched"), {{NA}, {20}}));
}

}  // namespace
}  // namespace kovalt::test
