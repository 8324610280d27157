/*
 * Checks which nodes make up each block of small undirected networks, and the order in which the
 * blocks are returned.
 */
#include "graph/bicomponents.h"

#include <gtest/gtest.h>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using Blocks = std::vector<std::vector<int>>;

TEST(Bicomponents, BlocksInTheOrderTheyComplete) {
    struct Case {
        const char* name;
        tsmat network;
        Blocks blocks;
    };
    const std::vector<Case> cases{
        {"one edge", network(2, {{1, 2}}), {{1, 2}}},
        {"path, the far end first", network(3, {{1, 2}, {2, 3}}), {{2, 3}, {1, 2}}},
        {"triangles sharing node 3",
         network(5, {{1, 2}, {2, 3}, {1, 3}, {3, 4}, {4, 5}, {3, 5}}),
         {{3, 4, 5}, {1, 2, 3}}},
        // Node 3 is alone; the second tree starts at node 4.
        {"isolate and a second tree", network(6, {{1, 2}, {4, 5}, {5, 6}}), {{1, 2}, {5, 6}, {4, 5}}},
        {"cycle with a tail", network(5, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {4, 5}}), {{4, 5}, {1, 2, 3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The nested lists are compared whole, so the order of blocks and of nodes within a block
        // counts: in the path, the block {2, 3} must come before {1, 2}, which holds node 1.
        EXPECT_EQ(bicomponents(Graph(c.network)), c.blocks);
    }
}

}  // namespace
}  // namespace kovalt::test
