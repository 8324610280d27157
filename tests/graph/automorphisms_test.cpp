/*
 * Checks the enumeration of permutations by adjacent swaps, and a symmetry test that is driven by
 * it. The enumerator is stepped until done; each step returns the first of the two swapped
 * positions and leaves the new order in permutation(). The second test hands both to the symmetry
 * test, one order after another, and compares its answer with a full scan of the matrix.
 */
#include "graph/automorphisms.h"

#include <set>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

std::vector<int> order_of(const tivec& p) { return {p.begin(), p.end()}; }

TEST(PlainChanges, EveryOrderOnceByAdjacentSwaps) {
    PlainChanges three(3);
    std::vector<std::vector<int>> seen;
    while (!three.done()) {
        (void)three.next();
        seen.push_back(order_of(three.permutation()));
    }
    // The identity comes last, since next() runs before each reading and the order held beforehand
    // is not recorded.
    EXPECT_THAT(seen, ElementsAre(ElementsAre(2, 1, 3), ElementsAre(2, 3, 1), ElementsAre(3, 2, 1),
                                  ElementsAre(3, 1, 2), ElementsAre(1, 3, 2), ElementsAre(1, 2, 3)));
    PlainChanges six(6);
    std::set<std::vector<int>> distinct;
    int steps = 0;
    while (!six.done()) {
        const tivec before = six.permutation();
        const int swapped = six.next();
        ++steps;
        distinct.insert(order_of(six.permutation()));
        // Only the positions said to be swapped have changed.
        for (int i = 1; i <= 6; ++i) {
            if (i != swapped && i != swapped + 1) {
                ASSERT_EQ(before[i], six.permutation()[i]);
            }
        }
    }
    EXPECT_EQ(steps, 720);
    EXPECT_EQ(distinct.size(), 720);
}

TEST(AutomorphismTest, AgreesWithATestOfEveryCell) {
    // A path 1-2-3-4 with a pendant at 2: its only symmetry swaps 1 and 5.
    const tsmat x = network(5, {{1, 2}, {2, 3}, {3, 4}, {2, 5}});
    PlainChanges orders(5);
    AutomorphismTest remembering(x);
    int found = 0;
    while (!orders.done()) {
        const int swapped = orders.next();
        const tivec& p = orders.permutation();
        bool every_cell = true;
        for (int i = 1; i <= 5; ++i) {
            for (int j = 1; j <= 5; ++j) every_cell = every_cell && x(i, j) == x(p[i], p[j]);
        }
        ASSERT_EQ(remembering(p, swapped), every_cell) << testing::PrintToString(order_of(p));
        found += every_cell;
    }
    // The identity counts too, so the one swap makes two.
    EXPECT_EQ(found, 2);
}

}  // namespace
}  // namespace kovalt::test
