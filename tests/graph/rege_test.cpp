/*
 * Checks similarities between nodes that are matched through their most similar partners. A plain
 * version of one iteration is applied to its own result again and again, while RegeSimilarities
 * starts afresh for one, two and three iterations. Small networks then cover isolates, ignored
 * cells and geodesics.
 */
#include "graph/rege.h"

#include <random>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

tsmat3 one_relation(const tsmat& m) {
    tsmat3 stack(m.nr(), m.nc(), 1);
    stack.level(1) = m;
    return stack;
}

/// One iteration by the definition, over whole rows. No node may be an isolate.
tsmat next_iteration(const tsmat3& relations, const tsmat& previous) {
    const int n = relations.nr();
    // What i's ties with k, out and in, have in common with j's ties with m. A self-tie on either
    // side counts as 0.
    const auto shared = [&](int i, int k, int j, int m) {
        double sum = 0;
        for (const tsmat& r : relations.levels()) sum += std::min(r(i, k), r(j, m)) + std::min(r(k, i), r(m, j));
        return i == k || j == m ? 0 : sum;
    };
    tdmat matched(n, n);
    tdvec degree(n);
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= n; ++k) {
            // Matched with itself a tie gives its full value, so this adds up i's ties in both
            // directions.
            degree[i] += shared(i, k, i, k);
            for (int j = 1; j <= n; ++j) {
                double best = 0;
                for (int m = 1; m <= n; ++m) best = std::max(best, shared(i, k, j, m) * previous(k, m));
                matched(i, j) += best;
            }
        }
    }
    tsmat next(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) next(i, j) = (matched(i, j) + matched(j, i)) / (degree[i] + degree[j]);
    }
    return next;
}

TEST(Rege, AgreesWithTheDefinitionOnTwoValuedRelations) {
    std::mt19937 random(3);
    tsmat3 relations(9, 9, 2);
    for (tsmat& relation : relations.levels()) {
        for (float& cell : relation.cells()) cell = random() % 3 == 0 ? 1 + random() % 4 : 0;
    }
    tsmat expected(9, 9, 1);
    for (int iterations = 1; iterations <= 3; ++iterations) {
        expected = next_iteration(relations, expected);
        EXPECT_TRUE(has_cells(RegeSimilarities(relations, {.iterations = iterations}), rows_of(expected)));
    }
}

TEST(Rege, IsolatesSelfTiesAndMissingCells) {
    const tsmat3 ties = one_relation(matrix_of({{0, 1, NA, 0}, {0, 0, 0, 0}, {0, 0, 5, 0}, {NA, 0, 0, -1}}));
    // Without self-ties and missing cells, nodes 3 and 4 are isolates. Before the first iteration
    // isolates are alike and so are the other nodes, but not across.
    EXPECT_TRUE(
        has_cells(RegeSimilarities(ties, {.iterations = 0}), {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}}));
    // Node 1 only sends and node 2 only receives, so nothing matches and their 1 falls to 0.
    EXPECT_TRUE(has_cells(RegeSimilarities(ties), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}}));
    EXPECT_ANY_THROW((void)RegeSimilarities(ties, {.diagonal = Diagonal::included}));
}

TEST(Rege, GeodesicsTellTheCentreOfAStarFromItsLeaves) {
    tsmat star = network(4, {{1, 2}, {1, 3}, {1, 4}});
    star(2, 3) = missing;
    // A leaf's one tie can match each of the centre's three, which gives (6 + 2) / (6 + 2) = 1.
    // Geodesics add the distance 2, found between leaves but not from the centre.
    EXPECT_EQ(RegeSimilarities(one_relation(star))(1, 2), 1);
    const tsmat s = RegeSimilarities(one_relation(star), {.to_geodesics = true});
    EXPECT_NEAR(s(1, 2), 0.715, 0.0005);
    EXPECT_EQ(s(2, 4), 1);
}

}  // namespace
}  // namespace kovalt::test
