#include <set>

#include "graph/group_overlap.h"
#include "platform/error.h"
#include "platform/progress.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

/// The columns of a membership matrix, each as its members, whatever their order.
std::set<std::vector<int>> columns_as_sets(const tbmat& m) {
    std::set<std::vector<int>> sets;
    for (int k = 1; k <= m.nc(); ++k) {
        std::vector<int> members;
        for (int i = 1; i <= m.nr(); ++i) {
            if (m(i, k) == 1) members.push_back(i);
        }
        sets.insert(members);
    }
    return sets;
}

TEST(CliqueMembership, NodesByCliquesOfAtLeastTheMinimumSize) {
    // A triangle, a pendant on its third node, and an isolate.
    const tbmat net = matrix_of<tbmat>(rows_of(network(5, {{1, 2}, {1, 3}, {2, 3}, {3, 4}})));
    using Sets = std::set<std::vector<int>>;
    EXPECT_EQ(columns_as_sets(CliqueMembershipMatrix(net, 1)), (Sets{{1, 2, 3}, {3, 4}, {5}}));
    EXPECT_EQ(columns_as_sets(CliqueMembershipMatrix(net, 3)), (Sets{{1, 2, 3}}));
    // None of four: one column of zeros.
    EXPECT_TRUE(has_cells(CliqueMembershipMatrix(net, 4), {{0}, {0}, {0}, {0}, {0}}));
    // A complete graph is one clique; its diagonal makes no difference.
    tbmat complete(4, 4, 1);
    EXPECT_TRUE(has_cells(CliqueMembershipMatrix(complete, 2), {{1}, {1}, {1}, {1}}));

    // On a path, the sets within two steps overlap by two nodes.
    const Graph path(network(4, {{1, 2}, {2, 3}, {3, 4}}));
    EXPECT_EQ(columns_as_sets(NCliqueMembershipMatrix(path, 2, 2)), (Sets{{1, 2, 3}, {2, 3, 4}}));
}

using GroupIndicator = Sandbox;

TEST_F(GroupIndicator, IsSavedARowAtATimeAndStopLeavesNothing) {
    // Groups {1, 2} and {2, 3} of three labelled nodes, and one empty group.
    tsmat rows;
    rows.setdim(3, 0, 1);
    rows.rdvn = tstrvec{"a", "b", "c"};
    rows.title = "Groups";
    const Groups groups{{1, 2}, {2, 3}, {}};
    save_group_indicator("g", groups, rows, {.dt = datatype::bytedt});
    const tsmat saved = read_dataset("g");
    EXPECT_EQ(rows_of(saved), (Rows{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    EXPECT_EQ(texts_of(saved.rdvn), (Texts{"a", "b", "c"}));
    EXPECT_EQ(saved.title, "Groups");
    EXPECT_EQ(stored_type("g"), datatype::bytedt);

    const Waiting waiting("Calculating ...");
    seen.presses_stop = true;
    EXPECT_THROW(save_group_indicator("h", groups, rows, {.dt = datatype::bytedt}), Stopped);
    EXPECT_FALSE(HeaderFileExists("h"));
}

}  // namespace
}  // namespace kovalt::test
