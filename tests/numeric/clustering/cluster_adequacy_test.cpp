#include "numeric/clustering/cluster_adequacy.h"

#include <cmath>
#include <random>

#include "core/columns.h"
#include "core/renumber.h"
#include "numeric/clustering/hierarchical_clustering.h"
#include "numeric/clustering/partition_modularity.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::Pointwise;

TEST(ClusterAdequacy, HandWorkedPartitions) {
    // Two pairs with a tie each, split into the pairs: every tie within, none between.
    const tsmat pairs = matrix_of({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}});
    const timat partitions = matrix_of<timat>({{7, 1, 1}, {7, 1, 2}, {3, 2, 1}, {3, 2, 2}});
    const tsmat table = ClusterAdequacy(pairs, partitions, false);
    EXPECT_THAT(table.rdvn[3], "Q-prime");
    EXPECT_EQ(table.title, "Measures of cluster adequacy");
    // Split into the pairs: eta 1, Q 0.5, Q' 1, E-I -1. Across the pairs: every tie between clusters, and for each
    // cluster Q adds (0 - 2 * 2 / 4) / 4.
    EXPECT_TRUE(has_cells(table, {{1, 1, -0.5}, {0.5, 0.5, -0.5}, {1, 1, -1}, {-1, -1, 1}}));

    // One cluster, and a network without ties, have no measures.
    EXPECT_TRUE(
        has_cells(ClusterAdequacy(pairs, matrix_of<timat>({{1}, {1}, {1}, {1}}), false), {{NA}, {NA}, {NA}, {NA}}));
    const tsvec without_ties = AdequacyOfPartition(tsmat(4, 4), tivec(std::vector{1, 1, 2, 2}), false);
    EXPECT_THAT(without_ties, ElementsAre(NA, NA, NA, NA));
    // The diagonal counts only when asked: a loop on node 1 is then a tie within its cluster.
    tsmat looped = pairs;
    looped(1, 1) = 2;
    EXPECT_FLOAT_EQ(AdequacyOfPartition(looped, tivec(std::vector{1, 2, 1, 2}), false)[4], 1);
    EXPECT_FLOAT_EQ(AdequacyOfPartition(looped, tivec(std::vector{1, 2, 1, 2}), true)[4], (4 - 2) / 6.f);
}

TEST(ClusterAdequacy, EitherOrderOfSumsGivesSAndKappaOnWholeWeights) {
    // Node 4 sends a tie across, and one cell is missing. The orders differ in rounding alone.
    const tsmat weights = matrix_of({{0, 2, 0, 0}, {2, 0, 0, NA}, {0, 0, 0, 1}, {1, 0, 1, 0}});
    const tivec partition(std::vector{5, 5, 8, 8});
    const auto by_cells = partition_adequacy(weights, partition, false, AdequacySums::by_cells);
    const auto by_blocks = partition_adequacy(weights, partition, false, AdequacySums::by_blocks);
    EXPECT_THAT(by_cells, Pointwise(DoubleNear(1e-6), by_blocks));
    const tsvec four = AdequacyOfPartition(weights, partition, false);
    for (int m = 0; m < 4; ++m) EXPECT_EQ(static_cast<float>(by_cells[m]), four[m + 1]);
    // Weight 7, 1 between: 4 of the 6 pairs lie between clusters, holding 7 x 4 / 6 at an even spread. Sent and
    // received: cluster 1 4 and 5, cluster 2 3 and 2, so 26 / 49 is expected within against 6 / 7 observed.
    EXPECT_FLOAT_EQ(by_cells[4], (28.f / 6 - 1) / (28.f / 6));
    EXPECT_DOUBLE_EQ(by_cells[5], (6.0 / 7 - 26.0 / 49) / (1 - 26.0 / 49));
    EXPECT_THAT(partition_adequacy(weights, tivec(std::vector{1, 1, 1, 1}), false, AdequacySums::by_blocks), Each(NA));
    EXPECT_THAT(partition_adequacy(tsmat(4, 4), partition, false, AdequacySums::by_blocks), Each(NA));

    // Beside a tie of 1E30 within cluster 1, in double that cluster is expected to hold all the weight, as it does:
    // chance agreement leaves no room, and Kappa has no value.
    tsmat heavy = weights;
    heavy(1, 2) = 1e30f;
    EXPECT_EQ(partition_adequacy(heavy, partition, false, AdequacySums::by_cells)[5], NA);

    // A complete network spreads its weight evenly between any two clusters, even where the weight of 72 ties of
    // 5E36 leaves the single range.
    tsmat complete(9, 9, 5e36f);
    for (int i = 1; i <= 9; ++i) complete(i, i) = 0;
    const tivec four_and_five(std::vector{1, 1, 1, 1, 2, 2, 2, 2, 2});
    EXPECT_NEAR(partition_adequacy(complete, four_and_five, false, AdequacySums::by_cells)[4], 0, 1e-6);
}

/// Random proximities with some missing, clustered, and each level numbered by first appearance.
struct Clustered {
    tsmat proximities;
    timat levels;
    tsvec values;
};

Clustered clustered_at_random(int n, unsigned seed) {
    std::mt19937 draws(seed);
    std::uniform_int_distribution<int> cell(0, 9);
    Clustered c{tsmat(n, n), {}, {}};
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) c.proximities(i, j) = cell(draws) == 0 ? missing : static_cast<float>(cell(draws));
    }
    tsmat symmetric = c.proximities;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j < i; ++j) symmetric(i, j) = symmetric(j, i);
    }
    Hierarchy h = JohnsonClusteringToMatrix(symmetric, Proximity::similarity, Linkage::weighted_average);
    c.levels = h.partitions;
    for (int r = 1; r <= c.levels.nr(); ++r) {
        const tivec codes = simplerenumber(tivec(std::vector(c.levels.row(r).begin(), c.levels.row(r).end()))).codes;
        std::ranges::copy(codes, c.levels.row(r).begin());
    }
    c.values = h.levels;
    return c;
}

TEST(SummarizeHierarchy, FollowingTheMergesGivesWhatEachLevelGivesOnItsOwn) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        const Clustered c = clustered_at_random(23, seed);
        const HierarchySummary summary = summarize_hierarchy(c.proximities, c.levels, c.values, true);
        ASSERT_EQ(summary.adequacy.nc(), c.levels.nr());
        for (int r = 1; r <= c.levels.nr(); ++r) {
            const tivec level(std::vector(c.levels.row(r).begin(), c.levels.row(r).end()));
            const tsvec alone = AdequacyOfPartition(c.proximities, level, false);
            for (int m = 1; m <= 4; ++m) {
                const float merged = summary.adequacy(m, r);
                if (is_missing(alone[m])) {
                    EXPECT_TRUE(is_missing(merged)) << "level " << r;
                } else {
                    EXPECT_NEAR(merged, alone[m], 1e-5) << "level " << r << " measure " << m;
                }
            }
        }
        // A pair's ultrametric is the value of the first level that joins it.
        for (int i = 1; i <= c.levels.nc(); ++i) {
            for (int j = 1; j <= c.levels.nc(); ++j) {
                int r = 1;
                while (c.levels(r, i) != c.levels(r, j)) ++r;
                EXPECT_EQ(summary.ultrametric(i, j), i == j ? 0.f : c.values[r]) << i << ", " << j;
            }
        }
    }
}

/// The measures of each level from a full table of the ties between clusters, merged row and column as the levels
/// merge them: the order of additions the books of the summary must keep.
tsmat adequacy_from_full_table(const tsmat& p, const timat& levels) {
    const int n = p.nr();
    tdmat ties(n, n);
    timat present(n, n);
    tdvec sent(n), received(n), size(n);
    double pairs = 0, total = 0, squares = 0;
    for (int i = 1; i <= n; ++i) {
        size[i] = 1;
        for (int j = 1; j <= n; ++j) {
            if (i == j || is_missing(p(i, j))) continue;
            ties(i, j) = p(i, j);
            present(i, j) = 1;
            sent[i] += p(i, j);
            received[j] += p(i, j);
            pairs += 1;
            total += p(i, j);
            squares += double{p(i, j)} * p(i, j);
        }
    }
    tsmat table(4, levels.nr());
    tivec keeper_before = one2n(n), code_before = one2n(n);
    for (int r = 1; r <= levels.nr(); ++r) {
        tivec keeper(n);
        std::vector<int> keepers;
        for (int i = 1; i <= n; ++i) {
            if (keeper[levels(r, i)] == 0) keepers.push_back(keeper[levels(r, i)] = i);
        }
        for (int i = 1; i <= n; ++i) {
            const int into = keeper[levels(r, i)];
            if (keeper_before[code_before[i]] != i || into == i) continue;
            for (int j = 1; j <= n; ++j) ties(into, j) += ties(i, j), present(into, j) += present(i, j);
            for (int j = 1; j <= n; ++j) ties(j, into) += ties(j, i), present(j, into) += present(j, i);
            sent[into] += sent[i], received[into] += received[i], size[into] += size[i];
        }
        const int k = static_cast<int>(keepers.size());
        ClusterTies by_cluster{tdvec(k), tdvec(k), tdvec(k)};
        double within = 0, pairs_within = 0;
        for (int c = 1; c <= k; ++c) {
            const int m = keepers[c - 1];
            by_cluster.within[c] = ties(m, m);
            by_cluster.sent[c] = sent[m];
            by_cluster.received[c] = received[m];
            within += ties(m, m);
            pairs_within += present(m, m);
        }
        const double share = pairs_within / pairs, mean = total / pairs;
        const double variance = squares / pairs - mean * mean, indicator = share - share * share;
        const bool flat = variance < 1e-7 || indicator < 1e-7;
        const double q = modularity_of(by_cluster, total, ExpectedShare::out_times_in);
        const bool some = k >= 2;
        table(1, r) = some && !flat
                          ? static_cast<float>((within / pairs - share * mean) / std::sqrt(variance * indicator))
                          : missing;
        table(2, r) = some ? static_cast<float>(q) : missing;
        table(3, r) = some && !is_missing(q) ? static_cast<float>(q * k / (k - 1)) : missing;
        table(4, r) = some ? static_cast<float>((total - within - within) / total) : missing;
        keeper_before = std::move(keeper);
        code_before = extractrow<int>(levels, r);
    }
    return table;
}

TEST(SummarizeHierarchy, KeepsTheSumsOfAFullTableToTheLastBit) {
    // Fractions of unlike size, so that another order of additions would round otherwise, with repeated values, from
    // nearly every pair tied to few, and from no cell missing to nearly all.
    struct Mix {
        double missing, zeros;
    };
    for (const auto [share_missing, share_zeros] :
         {Mix{0, 0.3}, Mix{0, 0.9}, Mix{0.05, 0.5}, Mix{0.05, 0.85}, Mix{0.9, 0.5}}) {
        for (const unsigned seed : {4u, 5u}) {
            const int n = 40;
            std::mt19937 draws(seed);
            std::uniform_real_distribution<double> u(0, 1);
            tsmat p(n, n);
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    const double d = u(draws);
                    p(i, j) = d < share_missing                                       ? missing
                              : d < share_missing + (1 - share_missing) * share_zeros ? 0.0f
                              : d < share_missing + (1 - share_missing) * (share_zeros + 0.05)
                                  ? 1.0f
                                  : static_cast<float>(u(draws) * 1e3 / (i + j));
                }
            }
            tsmat symmetric = p;
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j)
                    symmetric(i, j) = is_missing(p(i, j)) ? 0 : p(i, j) + (is_missing(p(j, i)) ? 0 : p(j, i));
            }
            timat levels =
                JohnsonClusteringToMatrix(symmetric, Proximity::similarity, Linkage::simple_average).partitions;
            for (int r = 1; r <= levels.nr(); ++r) {
                const tivec codes =
                    simplerenumber(tivec(std::vector(levels.row(r).begin(), levels.row(r).end()))).codes;
                std::ranges::copy(codes, levels.row(r).begin());
            }
            const tsmat summary = summarize_hierarchy(p, levels, tsvec(levels.nr()), false).adequacy;
            const tsmat expected = adequacy_from_full_table(p, levels);
            for (int r = 1; r <= levels.nr(); ++r) {
                for (int m = 1; m <= 4; ++m) {
                    EXPECT_TRUE(summary(m, r) == expected(m, r) ||
                                (is_missing(summary(m, r)) && is_missing(expected(m, r))))
                        << "missing " << share_missing << ", zeros " << share_zeros << ", seed " << seed << ", level "
                        << r << ", measure " << m << ": " << summary(m, r) << " against " << expected(m, r);
                }
            }
        }
    }
}

TEST(SummarizeHierarchy, SizesAndRefusals) {
    const tsmat proximities(4, 4, 1);
    const timat levels = matrix_of<timat>({{1, 2, 3, 1}, {1, 1, 2, 1}, {1, 1, 1, 1}});
    const HierarchySummary summary = summarize_hierarchy(proximities, levels, tsvec(3, 1), false);
    EXPECT_TRUE(has_cells(summary.sizes, {{0.5, 0.75, 1}, {0.25, 0.25, NA}, {0.25, NA, NA}}));
    EXPECT_THAT(summary.sizes.rdvn[3], "CL3");
    EXPECT_EQ(summary.ultrametric.nr(), 0);

    const timat not_nested = matrix_of<timat>({{1, 1, 2, 2}, {1, 2, 2, 1}});
    EXPECT_THROW((void)summarize_hierarchy(proximities, not_nested, tsvec(2), false), Error);
    const timat not_first_appearance = matrix_of<timat>({{2, 1, 1, 1}});
    EXPECT_THROW((void)summarize_hierarchy(proximities, not_first_appearance, tsvec(1), false), Error);
}

}  // namespace
}  // namespace kovalt::test
