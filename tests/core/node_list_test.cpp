/*
 * Checks lists of ties, in which row i holds the numbers of the nodes that i is tied to. The tests
 * build small lists, edit, convert or symmetrize them, and compare the result as plain lists, so
 * the order within a row counts as much as its contents. Shapes that are not square recur because
 * symmetrizing depends on them.
 */
#include "core/node_list_conversion.h"
#include "core/node_list_editing.h"
#include "core/node_list_queries.h"
#include "core/simple_node_list.h"
#include "platform/error.h"
#include "support/matrices.h"
#include "support/node_lists.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(NodeList, AddsOnceOrAgainAndRemovesEveryCopy) {
    tnodelist list = list_of({{3, 2}, {}, {}});
    EXPECT_EQ(list.addarc(1, 2), 2);
    EXPECT_EQ(list.appendalter(1, 3), 3);
    list.addedge(1, 1);
    EXPECT_THAT(list.getalters(1), ElementsAre(3, 2, 3, 1));
    // removearc takes out both copies of 3, leaving 2 and 1; removejth at place 3 then finds
    // nothing there and changes nothing.
    list.removearc(1, 3);
    list.removejth(1, 3);
    EXPECT_THAT(list.getalters(1), ElementsAre(2, 1));
    list.removejth(1, 1);
    list.fput(2, 1, 0.5);
    // Storing a missing value makes no tie, whereas 0.5 in the line before does.
    list.fput(3, 1, NA);
    EXPECT_TRUE(has_cells(list, {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
}

TEST(SimpleNodeList, GrowsWithItsTiesAndKeepsRepeats) {
    tsimplenodelist list;
    EXPECT_EQ(list.getn(), -1);
    EXPECT_FALSE(list.istie(1, 2));
    list.addtie(5, 2);
    list.addtie(5, 2);
    EXPECT_EQ(list.getn(), 5);
    EXPECT_THAT(list.getalters(5), ElementsAre(2, 2));
    // Repeats count: two arcs over 5 * 4 ordered pairs.
    EXPECT_DOUBLE_EQ(list.getdensity(), 2.0 / 20);
    EXPECT_TRUE(list.istie(5, 2));
    EXPECT_FALSE(list.istie(6, 2) || list.istie(0, 2));
    // setn does not shrink below the five nodes in use, so addnode makes the sixth.
    list.setn(3);
    list.addnode();
    EXPECT_EQ(list.getn(), 6);
    list.clear();
    EXPECT_EQ(list.getn(), 6);
    EXPECT_EQ(list.countarcs(), 0);

    tsimplenodelist one;
    one.addnode();
    // A single node has 1 * 0 pairs, so there is no density to give.
    EXPECT_TRUE(is_missing(one.getdensity()));
    // Only positive cells off the diagonal become ties: 1 and 7 are dropped as loops, -1 and the
    // missing cell as no ties.
    one.copyfromtmat(matrix_of({{1, 2, -1}, {NA, 0, 0.5}, {3, 0, 7}}));
    EXPECT_EQ(lists_of(one), (Lists{{2}, {3}, {1}}));
}

TEST(NodeList, RefusesNodesOutsideItsShape) {
    tnodelist list = list_of({{3, 1}, {2}}, 3);
    EXPECT_THROW(list.addarc(3, 1), Error);
    EXPECT_THROW(list.appendalter(1, 4), Error);
    EXPECT_THROW(list.setalters(1, {0}), Error);
    // The new shape has three rows and two columns: alter 3 falls out of the first list and an
    // empty third list appears.
    list.reallocsize(3, 2);
    EXPECT_EQ(lists_of(list), (Lists{{1}, {2}, {}}));
}

TEST(NodeList, ConvertsFromCellsByRule) {
    tsmat m = matrix_of({{2, 0, 0.5}, {1, 0, NA}, {0, -1, 0}});
    EXPECT_EQ(lists_of(CopyFromTmat(m)), (Lists{{1, 3}, {1}, {}}));
    // A cell must exceed the cutoff, so the 1 in row 2 no longer counts.
    EXPECT_EQ(lists_of(CopyFromTmat(m, {.cutoff = 1})), (Lists{{1}, {}, {}}));
    // Node 1 gets 2 from cell (2, 1), 3 from its own row, and its loop last.
    EXPECT_EQ(lists_of(CopyFromTmat(m, {.symmetrize = true})), (Lists{{2, 3, 1}, {1}, {1}}));
    EXPECT_EQ(lists_of(CopyFromTmat(m, {0, true, Diagonal::excluded})), (Lists{{2, 3}, {1}, {1}}));
    EXPECT_TRUE(has_cells(CopyToTmat(CopyFromTmat(m)), {{1, 0, 1}, {1, 0, 0}, {0, 0, 0}}));

    m.rdvn = {"a", "b", "c"};
    m.rdsl = {2, 1};
    m.cdsl = {3, 1};
    // Alters are numbered by their place in the selection. Row 2 comes first with cells (missing,
    // 1), giving {2}; row 1 follows with (0.5, 2), giving {1, 2}.
    const tnodelist selected = CopyFromTmatDsl(m);
    EXPECT_EQ(lists_of(selected), (Lists{{2}, {1, 2}}));
    EXPECT_THAT(selected.rdvn, ElementsAre("b", "a"));

    const timat wide = matrix_of<timat>({{0, 1, 1}, {0, 0, 0}});
    // With two rows and three columns, nodelist_of leaves the ties one-way, while CopyFromTmat
    // symmetrizes the leading square and loses column 3.
    EXPECT_EQ(lists_of(nodelist_of(wide, {.symmetrize = true})), (Lists{{2, 3}, {}}));
    EXPECT_EQ(lists_of(CopyFromTmat(wide, {.symmetrize = true})), (Lists{{2}, {1}}));
}

TEST(NodeList, SymmetrizesKeepingListOrder) {
    // These arcs are not symmetric, so "expected != arcs" tells for each case whether the method
    // was recognized and whether the outcome is symmetric.
    const Lists arcs{{4, 2}, {1, 3}, {3}, {}};
    const std::pair<const char*, Lists> cases[] = {
        {"union", {{4, 2}, {1, 3}, {3, 2}, {1}}}, {"I", {{2}, {1}, {3}, {}}}, {"X", arcs}, {"", arcs}};
    for (const auto& [method, expected] : cases) {
        tnodelist list = list_of(arcs);
        EXPECT_EQ(symmetrize(list, method), expected != arcs) << method;
        EXPECT_EQ(lists_of(list), expected) << method;
        EXPECT_EQ(issymmetric(list), expected != arcs) << method;
    }
    tnodelist wide = list_of({{3}, {}}, 3);
    EXPECT_FALSE(symunion(wide) || symintersection(wide) || issymmetric(wide));
    EXPECT_EQ(lists_of(transposeof(wide)), (Lists{{}, {}, {1}}));
}

TEST(NodeList, EditsNodesAndRows) {
    const tnodelist start = list_of({{2, 1}, {3, 1}, {2}});
    const auto after = [&](auto edit) {
        tnodelist list = start;
        edit(list);
        return lists_of(list);
    };
    // Node 3 is renumbered 2, and its only tie went to the removed node.
    EXPECT_EQ(after([](tnodelist& list) { removenode(list, 2); }), (Lists{{1}, {}}));
    EXPECT_EQ(after([](tnodelist& list) { zerofill(list, Diagonal::excluded); }), (Lists{{1}, {}, {}}));
    EXPECT_EQ(after([](tnodelist& list) { sortalters(list, Order::ascending); }), (Lists{{1, 2}, {1, 3}, {2}}));
    EXPECT_EQ(lists_of(makestar(3)), (Lists{{2, 3}, {1}, {1}}));
    EXPECT_EQ(lists_of(makeoutstar(3)), (Lists{{2, 3}, {}, {}}));

    tnodelist sorted = start;
    sorted.rdvn = {"a", "b", "c"};
    // The keys put rows 2, 3, 1 in that order; alters keep their numbers, only rows and row labels
    // move.
    sortegosby(sorted, {30, 10, 20});
    EXPECT_TRUE(isidentical(sorted, list_of({{3, 1}, {2}, {2, 1}})));
    EXPECT_THAT(sorted.rdvn, ElementsAre("b", "c", "a"));
}

TEST(NodeList, FindsNeighbourhoodsAndPairs) {
    const tnodelist list = list_of({{2}, {4, 2, 3}, {2, 4}, {}});
    // Own alters come first in list order without node 2 itself, then those that only point to it;
    // 3 does both and appears once.
    EXPECT_THAT(getneighbors(list, 2), ElementsAre(4, 3, 1));
    // The common alters follow the list of the second node, {4, 2, 3}, not {2, 4}.
    EXPECT_THAT(getalterintersection(list, 3, 2), ElementsAre(4, 2));
    // Pairs are counted row by row: 12, 13, 14, 23, 24, 34.
    EXPECT_EQ(indextopair(4, 4), std::pair(2, 3));
    EXPECT_EQ(indextopair(6, 4), std::pair(3, 4));
}

}  // namespace
}  // namespace kovalt::test
